#include "toolkit/number_text.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void doubleText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 45.0 << "45";
        QTest::newRow("fraction") << 0.57 << "0.57";
        QTest::newRow("negative fraction") << -0.58 << "-0.58";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("gain") << 0.01 << "0.01";
        QTest::newRow("fifteen digits") << 1.0 / 3 << "0.333333333333333";
        QTest::newRow("sample time") << 0.15 << "0.15";
        QTest::newRow("no trailing zeros") << 10.5 << "10.5";
        QTest::newRow("large") << 1234567.0 << "1234567";
    }
    void doubleText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(tk::numberText(value), text);
    }

    void singleTextKeepsSevenDigits() {
        QCOMPARE(tk::numberText(22.0f / 7.0f), QString("3.142857"));
        QCOMPARE(tk::numberText(0.1f), QString("0.1"));
    }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "500" << true << 500.0;
        QTest::newRow("fraction") << "0.05" << true << 0.05;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("point last") << "5." << true << 5.0;
        QTest::newRow("plus sign") << "+5" << true << 5.0;
        QTest::newRow("minus") << "-1" << true << -1.0;
        QTest::newRow("exponent") << "5e-3" << true << 0.005;
        QTest::newRow("blanks around") << " 12 " << true << 12.0;
        QTest::newRow("underflow") << "1e-400" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("comma") << "1,5" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("infinity") << "-Infinity" << false << 0.0;
        QTest::newRow("overflow") << "1e309" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("bare exponent") << "1e" << false << 0.0;
        QTest::newRow("arabic digit") << QString::fromUtf8("\u0663") << false << 0.0;
        QTest::newRow("embedded nul") << QString::fromUtf8("1\0002", 3) << false << 0.0;
        QTest::newRow("trailing text") << "12abc" << false << 0.0;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto parsed = tk::parseNumber(text);
        QCOMPARE(parsed.has_value(), isNumber);
        if (isNumber) QCOMPARE(*parsed, value);
    }

    void singleOverflowIsNotANumber() {
        QVERIFY(tk::parseNumber(QStringLiteral("1e39")).has_value());
        QVERIFY(!tk::parseSingle(QStringLiteral("1e39")).has_value());
        QCOMPARE(*tk::parseSingle(QStringLiteral("1e-50")), 0.0f);
        QCOMPARE(*tk::parseSingle(QStringLiteral("0.1")), 0.1f);
    }

    void millionDigitsOverflow() {
        const QString huge(1000000, QLatin1Char('9'));
        QVERIFY(!tk::parseNumber(huge).has_value());
        const QString tiny = QStringLiteral("0.") + QString(1000000, QLatin1Char('0')) + "1";
        QCOMPARE(*tk::parseNumber(tiny), 0.0);
    }

    void cutGoesTowardMinusInfinity() {
        QCOMPARE(tk::cutToHundredths(0.5729), 0.57);
        QCOMPARE(tk::cutToHundredths(-0.5729), -0.58);
        QCOMPARE(tk::cutToHundredths(45.0), 45.0);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
