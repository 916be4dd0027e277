// The numbers a record keeps beside its texts: a readout's caption rewritten
// in place for every new number, and a box's text read as a number once per
// edit. Both must read exactly as the texts themselves would.

#include "support/hostile_texts.h"
#include "toolkit/item.h"
#include "toolkit/number_text.h"

#include <QTest>

#include <cstring>
#include <limits>
#include <optional>

namespace {

struct CountingListener : tk::Listener {
    int captions = 0;
    int texts = 0;
    void itemChanged(tk::Item&, tk::Prop what) override {
        if (what == tk::Prop::Caption) ++captions;
        if (what == tk::Prop::Text) ++texts;
    }
};

bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;  // -0 apart from 0
}

}  // namespace

class TestItemNumbers : public QObject {
    Q_OBJECT
private slots:
    // Each number in turn, as a readout sees them: the caption is the
    // number's text, and the listener hears of it only when that text changes.
    void readoutCaptionFollowsEveryNumber() {
        tk::Item readout(tk::Kind::Label, QStringLiteral("readout"));
        CountingListener listener;
        readout.setListener(&listener);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Step {
            double value;
            const char* caption;
            int captionChanges;
        };
        const Step steps[] = {
            {0.57, "0.57", 1},     {0.57, "0.57", 1},  {0.58, "0.58", 2},   {0.0, "0", 3},
            {-0.0, "0", 3},        {-0.58, "-0.58", 4}, {1234.5, "1234.5", 5}, {1.0 / 3, "0.333333333333333", 6},
            {nan, "nan", 7},       {nan, "nan", 7},     {12, "12", 8},      {0.57, "0.57", 9},
        };
        for (const Step& step : steps) {
            readout.setNumber(step.value);
            QCOMPARE(readout.caption(), QString::fromLatin1(step.caption));
            QCOMPARE(listener.captions, step.captionChanges);
        }
    }

    // A reader that kept the caption keeps its text: the readout writes its
    // next number into a buffer of its own.
    void readoutLeavesAKeptCaptionAlone() {
        tk::Item readout(tk::Kind::Label, QStringLiteral("readout"));
        readout.setNumber(1.25);
        const QString kept = readout.caption();
        readout.setNumber(2.5);
        QCOMPARE(kept, QStringLiteral("1.25"));
        QCOMPARE(readout.caption(), QStringLiteral("2.5"));
        const QString longer = readout.caption();
        readout.setNumber(-98765.43);
        readout.setNumber(7);
        QCOMPARE(longer, QStringLiteral("2.5"));
        QCOMPARE(readout.caption(), QStringLiteral("7"));
    }

    // A caption set as text ends the readout's memory of its number: the
    // same number then writes its text again.
    void captionThenTheSameNumber() {
        tk::Item readout(tk::Kind::Label, QStringLiteral("readout"));
        readout.setNumber(3.5);
        readout.setCaption(QStringLiteral("before"));
        readout.setNumber(3.5);
        QCOMPARE(readout.caption(), QStringLiteral("3.5"));
    }

    // Every hostile text, typed between numbers and typed again: after each
    // edit the box's number is what parsing its text gives, never the
    // number of an earlier text.
    void boxNumberFollowsEveryEdit_data() {
        QTest::addColumn<QString>("text");
        for (const HostileText& row : hostileTexts()) QTest::newRow(row.name) << row.text;
        QTest::newRow("the same number") << QStringLiteral("500");
        QTest::newRow("another number") << QStringLiteral("0.5");
        QTest::newRow("a number that looks the same") << QStringLiteral("500.0");
    }
    void boxNumberFollowsEveryEdit() {
        QFETCH(QString, text);
        tk::Item box(tk::Kind::TextBox, QStringLiteral("box"));
        CountingListener listener;
        box.setListener(&listener);
        QVERIFY(!box.number());  // empty at first
        const QString edits[] = {QStringLiteral("500"), text, QStringLiteral("500"), QStringLiteral("450"),
                                 text, text, QStringLiteral("garbage"), text, QStringLiteral("500")};
        for (const QString& edit : edits) {
            box.setText(edit);
            QCOMPARE(box.text(), edit);
            QVERIFY2(sameNumber(box.number(), tk::parseNumber(edit)), qPrintable(edit.left(40)));
        }
        QVERIFY(listener.texts > 0);
    }

    // A copied record reads its copied text, whatever it read before.
    void copyReadsTheCopiedText() {
        tk::Item original(tk::Kind::TextBox, QStringLiteral("box"));
        tk::Item copy(tk::Kind::TextBox, QStringLiteral("box"));
        copy.setText(QStringLiteral("3"));
        original.setText(QStringLiteral("2.5"));
        copy.takeStateOf(original);
        QCOMPARE(copy.number(), std::optional<double>(2.5));
        original.setText(QStringLiteral("x"));
        copy.takeStateOf(original);
        QVERIFY(!copy.number());
    }
};

QTEST_APPLESS_MAIN(TestItemNumbers)
#include "test_item_numbers.moc"
