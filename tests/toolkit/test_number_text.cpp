/*
 * Checks the number helpers in the tk namespace against fixed references: numberText, and
 * numberChars for extreme values, must match printf's "%.15g" text; parseNumber must accept or
 * reject each text as its table says; parseSingle must agree with singleFrom applied to
 * parseNumber; and cutToHundredths must round down. The sweeps compare every value against
 * printfG15 and stop at the first mismatch, so a failure names the one double that differs. No
 * test shares state with another, so they can run in any order.
 */
#include "toolkit/number_text.h"

#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The text numberText must give: printf's %.15g in the "C" locale.
QString printfG15(double value) {
    // The equality also holds for -0, so both zeros give "0" where printf would write "-0"; the
    // "negative zero" row depends on this.
    if (value == 0) return QStringLiteral("0");  // -0 too
    char buf[64];
    // %.15g keeps at most fifteen significant digits and drops trailing zeros, so 10.5 stays
    // "10.5" and 1.0 / 3 becomes fifteen threes.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return QString::fromLatin1(buf);
}

}  // namespace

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

    // Readouts show whole hundredths, which numberText writes from their
    // count; every value around them, and every other value, goes the long
    // way. Both must give %.15g: each row sweeps counts of hundredths from
    // the first one, taking k / 100 and its neighbours one bit above and below.
    void hundredthsAreWrittenAsPrintfWould_data() {
        QTest::addColumn<qint64>("firstCount");
        QTest::addColumn<int>("counts");
        // Counts -200000 through 200000 are 400001 values, so the sweep runs from -2000 to 2000 in
        // hundredths and includes zero itself.
        QTest::newRow("around zero") << qint64(-200000) << 400001;
        QTest::newRow("readout range") << qint64(99'990'000) << 20000;
        QTest::newRow("negative readouts") << qint64(-1'000'050'000) << 100000;
        // Count 99'999'999'990 is 999999999.9; ten counts later the sweep crosses exactly 1e9,
        // where the integer part gains a digit.
        QTest::newRow("near 1e9") << qint64(99'999'999'990) << 20;
        // 999'999'999'999'000 hundredths is 9999999999990.00: thirteen integer digits plus two
        // decimals, exactly fifteen significant digits.
        QTest::newRow("largest 15 digits") << qint64(999'999'999'999'000) << 1000;
        // At 1e13 a hundredth needs sixteen significant digits, for example 10000000000000.01, so
        // %.15g must round those values away.
        QTest::newRow("16 digits") << qint64(1'000'000'000'000'000) << 1000;
        QTest::newRow("largest negative 15 digits") << qint64(-999'999'999'999'999) << 1000;
    }
    void hundredthsAreWrittenAsPrintfWould() {
        QFETCH(qint64, firstCount);
        QFETCH(int, counts);
        const double inf = std::numeric_limits<double>::infinity();
        for (qint64 k = firstCount; k < firstCount + counts; ++k) {
            // k / 100 is usually not exact in binary, so v is the nearest double and not
            // necessarily the decimal the count names.
            const double v = double(k) / 100;
            // Stepping toward plus and minus infinity gives the adjacent doubles, which must not
            // be mistaken for whole hundredths.
            for (const double x : {v, std::nextafter(v, inf), std::nextafter(v, -inf)}) {
                if (tk::numberText(x) != printfG15(x))
                    QFAIL(qPrintable(QStringLiteral("%1: %2, printf %3")
                                         .arg(QString::number(x, 'g', 17), tk::numberText(x), printfG15(x))));
            }
        }
    }

    // The readouts' own values, cut from a sweep of speeds, positions and
    // times, and numbers that are no hundredths at all.
    void readoutValuesAreWrittenAsPrintfWould_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("step");
        QTest::newRow("speeds in km/h") << -1800.0 << 0.0137;
        QTest::newRow("positions in km") << -50.0 << 0.000151;
        QTest::newRow("minutes") << 0.0 << 0.0000166;
        QTest::newRow("large") << 1e10 << 123.456789;
    }
    void readoutValuesAreWrittenAsPrintfWould() {
        QFETCH(double, first);
        QFETCH(double, step);
        for (int i = 0; i < 100000; ++i) {
            const double raw = first + i * step;
            // The cut value lands on a whole hundredth, while raw, and raw / 7 even more so,
            // usually do not, so each row tests both ways of writing a number.
            for (const double x : {tk::cutToHundredths(raw), raw, raw / 7}) {
                if (tk::numberText(x) != printfG15(x))
                    QFAIL(qPrintable(QStringLiteral("%1: %2, printf %3")
                                         .arg(QString::number(x, 'g', 17), tk::numberText(x), printfG15(x))));
            }
        }
    }

    void extremesAreWrittenAsPrintfWould_data() {
        QTest::addColumn<double>("value");
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
        QTest::newRow("smallest denormal") << std::numeric_limits<double>::denorm_min();
        QTest::newRow("hundredth of 1e15") << 1e13;
        QTest::newRow("beyond the counts") << -1.5e13;
        QTest::newRow("1e-5") << 1e-5;
        QTest::newRow("one hundredth below") << -0.01;
    }
    void extremesAreWrittenAsPrintfWould() {
        QFETCH(double, value);
        QCOMPARE(tk::numberText(value), printfG15(value));
        // The character buffer from numberChars must give the same text as the QString form.
        QCOMPARE(QString(tk::numberChars(value).view()), printfG15(value));
    }

    void notANumberIsWrittenAsBefore() {
        QCOMPARE(tk::numberText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("nan"));
        QCOMPARE(tk::numberText(std::numeric_limits<double>::infinity()), QStringLiteral("inf"));
        QCOMPARE(tk::numberText(-std::numeric_limits<double>::infinity()), QStringLiteral("-inf"));
    }

    void singleTextKeepsSevenDigits() {
        // With float arguments only seven digits are kept, so 0.1f reads "0.1" instead of the
        // longer text its exact value would give at fifteen digits.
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
        // An exponent too small for a double is accepted as 0, but one too large, as in "1e309"
        // below, is rejected.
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
        // The explicit length of three keeps the NUL between 1 and 2, which would otherwise end
        // the text after "1".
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

    void singleFromAParsedNumber_data() {
        QTest::addColumn<QString>("text");
        // The texts cover float overflow, float underflow, a value near the float limit, and texts
        // that are not numbers.
        for (const char* t : {"0.1", "1e39", "1e-50", "-3.4e38", "abc", "", "2.5"}) QTest::newRow(t) << QString(t);
    }
    void singleFromAParsedNumber() {
        QFETCH(QString, text);
        const auto single = tk::singleFrom(tk::parseNumber(text));
        const auto direct = tk::parseSingle(text);
        QCOMPARE(single.has_value(), direct.has_value());
        // Comparing bytes separates -0 from 0, which a float == would treat as equal.
        if (single) QCOMPARE(std::memcmp(&*single, &*direct, sizeof(float)), 0);
    }

    void singleOverflowIsNotANumber() {
        QVERIFY(tk::parseNumber(QStringLiteral("1e39")).has_value());
        // 1e39 fits in a double but is beyond the largest float, about 3.4e38, so only the single
        // parse rejects it.
        QVERIFY(!tk::parseSingle(QStringLiteral("1e39")).has_value());
        QCOMPARE(*tk::parseSingle(QStringLiteral("1e-50")), 0.0f);
        QCOMPARE(*tk::parseSingle(QStringLiteral("0.1")), 0.1f);
    }

    void millionDigitsOverflow() {
        const QString huge(1000000, QLatin1Char('9'));
        QVERIFY(!tk::parseNumber(huge).has_value());
        const QString tiny = QStringLiteral("0.") + QString(1000000, QLatin1Char('0')) + "1";
        // A fraction a million digits long underflows to 0 and is accepted, unlike the million
        // nines, which overflow.
        QCOMPARE(*tk::parseNumber(tiny), 0.0);
    }

    void cutGoesTowardMinusInfinity() {
        // The cut rounds toward minus infinity, so -0.5729 becomes -0.58, not -0.57.
        QCOMPARE(tk::cutToHundredths(0.5729), 0.57);
        QCOMPARE(tk::cutToHundredths(-0.5729), -0.58);
        QCOMPARE(tk::cutToHundredths(45.0), 45.0);
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_number_text.moc"
