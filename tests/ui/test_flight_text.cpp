// How a logged flight reads in the logbook panel: the duration as a clock
// shows it, the title a rename keeps, and the file name Export… offers for
// any title a pilot may have typed.

#include "support/hostile_texts.h"
#include "ui/logbook/flight_text.h"

#include <QTest>

#include <limits>

// Runs the logbook panel's text helpers against rows of inputs and expected strings, checking the
// exact text for ordinary input and only properties of the result for hostile titles.
class TestFlightText : public QObject {
    Q_OBJECT

private slots:
    void duration_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "0:00";
        // 7.99 s keeps its whole 7 seconds and drops the fraction, so 59.999 s stays below a
        // minute too.
        QTest::newRow("cut, not rounded") << 7.99 << "0:07";
        QTest::newRow("just under a minute") << 59.999 << "0:59";
        QTest::newRow("a minute") << 60.0 << "1:00";
        QTest::newRow("twelve and a half") << 750.0 << "12:30";
        // 4500 s is 75 minutes; there is no hour field, so the minutes run past 59.
        QTest::newRow("over an hour, still minutes") << 4500.0 << "75:00";
        // Negative, NaN and infinite inputs all show as zero rather than as garbage minutes.
        QTest::newRow("negative") << -3.0 << "0:00";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "0:00";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0:00";
    }
    void duration() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(logbook::durationText(seconds), text);
    }

    void dateAndStep() {
        // Seconds are dropped, not rounded: 07:08:09 shows as 07:08.
        QCOMPARE(logbook::dateText(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), QStringLiteral("2024-03-05 07:08"));
        QCOMPARE(logbook::stepText(0.001), QStringLiteral("0.001 s"));
        QCOMPARE(logbook::stepText(0.15), QStringLiteral("0.15 s"));
    }

    // Only the blanks around go; nothing else is touched.
    void renamedTitle_data() {
        QTest::addColumn<QString>("typed");
        // An empty kept value means renamedTitle must return no value at all.
        QTest::addColumn<QString>("kept");  // "": refused
        QTest::newRow("plain") << "Dawn patrol" << "Dawn patrol";
        // Tabs and newlines at the ends go, but the double blank inside stays.
        QTest::newRow("blanks around") << " \tDawn  patrol \n" << "Dawn  patrol";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << " \t\n " << "";
        QTest::newRow("a number") << "1e39" << "1e39";
    }
    void renamedTitle() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const std::optional<QString> title = logbook::renamedTitle(typed);
        // The value is compared only when present, since an empty row expects none.
        QCOMPARE(title.has_value(), !kept.isEmpty());
        if (title) QCOMPARE(*title, kept);
    }

    void suggestedFileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Dawn patrol" << "Dawn patrol.aerovane-flight";
        QTest::newRow("separators") << "a/b\\c:d" << "a-b-c-d.aerovane-flight";
        // The five characters after the blank each become '-', and the blank itself stays.
        QTest::newRow("what Windows refuses") << "Why? <\"*|>" << "Why- -----.aerovane-flight";
        QTest::newRow("empty") << "" << "flight-42.aerovane-flight";
        QTest::newRow("dots only") << ".." << "flight-42.aerovane-flight";
        // A leading dot is dropped rather than replaced, so the file is not hidden.
        QTest::newRow("hidden") << ".profile" << "profile.aerovane-flight";
        // NUL, tab and newline are removed outright: "1", NUL, "5", tab, newline gives "15".
        QTest::newRow("control characters") << QStringLiteral("1") + QChar(u'\0') + QStringLiteral("5\t\n")
                                            << "15.aerovane-flight";
        QTest::newRow("another script") << "Vol \u0663 \U0001F6E9" << "Vol \u0663 \U0001F6E9.aerovane-flight";
    }
    void suggestedFileName() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // The 42 is the number the fallback name carries when no usable title is left.
        QCOMPARE(logbook::suggestedFileName(title, 42), name);
    }

    // Whatever the title, the name is one a file system takes: no folder in
    // it, not hidden, at most 255 bytes, never a character cut in half.
    void everyHostileTitleMakesAFileName_data() {
        QTest::addColumn<QString>("title");
        for (const HostileText& row : hostileTexts()) QTest::newRow(row.name) << row.text;
        // 300 letters of 2 UTF-8 bytes each make 600 bytes, so the name must be cut.
        QTest::newRow("long, two bytes a letter") << QString(300, QChar(0xE9));
        // Each letter is a surrogate pair in QString, so a cut between its halves would leave half
        // a character.
        QTest::newRow("long, four bytes a letter") << QString::fromUcs4(std::u32string(100, U'\U0001F6E9').c_str());
    }
    void everyHostileTitleMakesAFileName() {
        QFETCH(QString, title);
        const QString name = logbook::suggestedFileName(title, 7);
        QVERIFY(name.endsWith(QStringLiteral(".aerovane-flight")));
        QVERIFY(name.size() > QStringLiteral(".aerovane-flight").size());
        QVERIFY(!name.startsWith(QLatin1Char('.')));
        QVERIFY(!name.contains(QLatin1Char('/')));
        QVERIFY(!name.contains(QChar(u'\0')));
        // The limit counts UTF-8 bytes, not QString's UTF-16 units.
        QVERIFY(name.toUtf8().size() <= 255);
        // A lone surrogate does not survive the UTF-8 round trip, so equality shows no pair was
        // split.
        QCOMPARE(QString::fromUtf8(name.toUtf8()), name);  // no lone surrogate
    }
};

QTEST_MAIN(TestFlightText)
#include "test_flight_text.moc"
