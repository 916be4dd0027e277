// What the lock makes of typed text: every hostile text in TargetIndex with
// the targets shown and the lock engaged, and gains typed into Apply so large
// that the lock laws overflow.

#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "support/hostile_texts.h"
#include "targets/lock.h"
#include "targets/target_planes.h"

#include <QMap>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNone = -1;

// The target each text makes the lock chase: none of the hostile texts
// names one of "1", "2" or "3".
const QMap<QString, int> kIndexBox = {
    {"empty", kNone},
    {"spaces only", kNone},
    {"letters", kNone},
    {"decimal comma", kNone},
    {"hex", kNone},
    {"nan", kNone},
    {"negative nan", kNone},
    {"inf", kNone},
    {"negative infinity", kNone},
    {"overflows single", kNone},
    {"overflows double", kNone},
    {"underflows", kNone},          // 0 - 1
    {"negative zero", kNone},       // -1
    {"plus sign", kNone},           // 4
    {"blanks around", kNone},       // 11
    {"exponent", kNone},            // 0.005 - 1 rounds to -1
    {"non-ASCII digit", kNone},
    {"million characters", kNone},
    {"embedded NUL", kNone},
    {"near the largest double", kNone},
    {"near the largest single", kNone},
    {"single denormal", kNone},     // rounds to -1
};

// The lock laws written out, then the limits.
struct Commands {
    double thrust = 0;
    double wingAngle = 0;
};
Commands lockCommands(const FlightState& s, int k) {
    const double dx = (s.targetX[k] - 250) - s.planeX;
    const double dy = (s.targetY[k] + 400) - s.altitude;
    const double sign = dx < 0 ? -1 : 1;
    Commands c{((500 * s.thrustGain) * sign) * std::log(std::abs(dx) + 0.01), (10 * s.angleGain) * dy};
    const double limit = double(s.piValue / 4.0f);
    c.wingAngle = std::clamp(c.wingAngle, -limit, limit);
    c.thrust = std::clamp(c.thrust, 0.0, 800.0);
    return c;
}

// The plane 700 m behind and 2300 m below the aim points, commands and
// readouts marked.
void marked(StartedCockpit& c) {
    c.s.planeX = 5000;
    c.s.altitude = 3000;
    c.s.thrust = 123;
    c.s.wingAngle = 0.2;
    for (int k = 0; k < 3; ++k) c.s.targetDX[k] = c.s.targetDY[k] = -12345;
    c.f.dispThrust.setCaption(QStringLiteral("thrust before"));
    c.f.dispAngle.setCaption(QStringLiteral("angle before"));
}

// Targets shown, lock engaged, and marked.
void chasing(StartedCockpit& c) {
    c.s.planeX = 5000;
    c.s.altitude = 3000;
    c.f.Command9.press();
    c.f.Command11.press();
    marked(c);
}

// One target pass with the text in TargetIndex, from the marked state:
// only the chased target's offsets and the lock's commands change.
void verifyPass(StartedCockpit& c, const QString& text, int chased) {
    marked(c);
    c.f.TargetIndex.setText(text);
    const FlightState before = c.s;
    targetPass(c.sim);
    QCOMPARE(c.s.targetClock, before.targetClock + 1);  // the pass ran
    QCOMPARE(c.f.TargetIndex.text(), text);
    QVERIFY(!c.f.Shape10.visible());  // the lamps go on showing the lock engaged
    for (int k = 0; k < 3; ++k) {
        if (k == chased) continue;
        QCOMPARE(c.s.targetDX[k], -12345.0);
        QCOMPARE(c.s.targetDY[k], -12345.0);
    }
    if (chased == kNone) {
        QCOMPARE_EXACT(c.s.thrust, 123.0);
        QCOMPARE_EXACT(c.s.wingAngle, 0.2);
        QCOMPARE(c.f.dispThrust.caption(), QStringLiteral("thrust before"));
        QCOMPARE(c.f.dispAngle.caption(), QStringLiteral("angle before"));
        return;
    }
    const Commands expected = lockCommands(c.s, chased);
    QCOMPARE_EXACT(c.s.targetDX[chased], (c.s.targetX[chased] - 250) - 5000);
    QCOMPARE_EXACT(c.s.targetDY[chased], (c.s.targetY[chased] + 400) - 3000);
    QCOMPARE_EXACT(c.s.thrust, expected.thrust);
    QCOMPARE_EXACT(c.s.wingAngle, expected.wingAngle);
}

}  // namespace

class TestLockTypedText : public QObject {
    Q_OBJECT
private slots:
    void everyRowHasAnOutcome() { QCOMPARE(sorted(kIndexBox.keys()), sorted(hostileTextNames())); }

    void targetIndex_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("chased");
        for (const HostileText& row : hostileTexts())
            if (kIndexBox.contains(QString::fromLatin1(row.name)))
                QTest::newRow(row.name) << row.text << kIndexBox.value(QString::fromLatin1(row.name));
        // Ordinary texts beside them, so that the same checks see a chase.
        QTest::newRow("ordinary: plus two") << QStringLiteral("+2") << 1;
        QTest::newRow("ordinary: three between blanks") << QStringLiteral("\t3 ") << 2;
        QTest::newRow("ordinary: one as an exponent") << QStringLiteral("1e0") << 0;
    }
    void targetIndex() {
        QFETCH(QString, text);
        QFETCH(int, chased);
        StartedCockpit c;
        chasing(c);
        verifyPass(c, text, chased);
    }

    // The box is read at every pass, whatever it held before: a target,
    // the row's text, the same target again, another, and the text once more.
    void everyEditIsReadAtTheNextPass_data() { targetIndex_data(); }
    void everyEditIsReadAtTheNextPass() {
        QFETCH(QString, text);
        QFETCH(int, chased);
        StartedCockpit c;
        chasing(c);
        for (int round = 0; round < 2 && !QTest::currentTestFailed(); ++round) {
            verifyPass(c, QStringLiteral("2"), 1);
            verifyPass(c, text, chased);
            verifyPass(c, QStringLiteral("2"), 1);
            verifyPass(c, QStringLiteral("3"), 2);
            verifyPass(c, text, chased);
        }
    }

    // A gain near the largest double makes 10 x gain (or 500 x gain) overflow;
    // an error of exactly zero then multiplies infinity by zero. The true
    // product is 0, and no NaN may reach the flight state.
    void overflowingGainsAtTheAimPoint_data() {
        QTest::addColumn<double>("angleGain");
        QTest::addColumn<double>("thrustGain");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wingAngle");
        const double limit = double((22.0f / 7.0f) / 4.0f);
        QTest::newRow("wing law, level with the aim point")
            << 1.7e308 << 0.1 << 1000.0 << 0.0 << 50 * std::log(1000.01) << 0.0;
        QTest::newRow("thrust law, 0.99 m from the aim point")
            << 0.01 << 1.7e308 << 0.99 << 5.0 << 0.0 << 0.5;
        QTest::newRow("both at once") << 1.7e308 << 1.7e308 << 0.99 << 0.0 << 0.0 << 0.0;
        QTest::newRow("overflow elsewhere still meets the limits")
            << 1.7e308 << 1.7e308 << 1000.0 << -5.0 << 800.0 << -limit;
    }
    void overflowingGainsAtTheAimPoint() {
        QFETCH(double, angleGain);
        QFETCH(double, thrustGain);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, thrust);
        QFETCH(double, wingAngle);
        StartedCockpit c;
        chasing(c);
        c.s.angleGain = angleGain;
        c.s.thrustGain = thrustGain;
        // Placed so that both errors come out exactly: 0.99 + 0.01 is 1.
        c.s.targetX[0] = 250;
        c.s.planeX = -dx;
        c.s.targetY[0] = c.s.altitude - 400 + dy;
        lockPass(c.sim);
        QCOMPARE_EXACT(c.s.thrust, thrust);
        QCOMPARE_EXACT(c.s.wingAngle, wingAngle);
    }
};

QTEST_APPLESS_MAIN(TestLockTypedText)
#include "test_lock_typed_text.moc"
