/*
 * Checks the limits three ways. limitCommands clamps thrust to 0..800 and the wing angle to plus
 * or minus a quarter of piValue, and names the note. clampCommands does the same on the state and
 * writes each note to dispWarn. showCommandReadouts writes thrust and the angle in degrees, both
 * cut to hundredths. kPi, 22/7 in float, is the piValue used by the rows.
 */
#include "model/limits.h"
#include "support/cockpit_fixture.h"
#include "support/item_recorder.h"

#include <QTest>

#include <limits>

namespace {
const float kPi = 22.0f / 7.0f;
const double kLim = double(kPi / 4);
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

class TestLimits : public QObject {
    Q_OBJECT
private slots:
    void wingLimitIsAQuarterOfPiValue() {
        QCOMPARE(limits::wingLimit(kPi), double(0.78571427f));
        QVERIFY(qAbs(limits::wingLimit(kPi) - 0.7857143) < 1e-7);
    }

    // Rows exactly at 800, 0 and plus or minus kLim give no note, so the bounds are inclusive. The
    // wing is checked before the thrust, so when both are out of range the thrust note is the one
    // message() returns. Infinite values are clamped like any others.
    void limitCommands_data() {
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wing");
        QTest::addColumn<double>("newThrust");
        QTest::addColumn<double>("newWing");
        QTest::addColumn<QString>("message");
        QTest::newRow("inside") << 400.0 << 0.5 << 400.0 << 0.5 << QString();
        QTest::newRow("at both upper limits") << 800.0 << kLim << 800.0 << kLim << QString();
        QTest::newRow("at both lower limits") << 0.0 << -kLim << 0.0 << -kLim << QString();
        QTest::newRow("wing above") << 400.0 << 0.8 << 400.0 << kLim << "Angle limit was reached!";
        QTest::newRow("wing below") << 400.0 << -0.8 << 400.0 << -kLim << "angle limit was reached!";
        QTest::newRow("thrust above") << 800.001 << 0.0 << 800.0 << 0.0 << "Thrust limit was reached!";
        QTest::newRow("thrust below") << -1e-9 << 0.0 << 0.0 << 0.0 << "Thrust limit was reached!";
        QTest::newRow("both: thrust note last") << 900.0 << 1.0 << 800.0 << kLim << "Thrust limit was reached!";
        QTest::newRow("infinite commands") << -kInf << kInf << 0.0 << kLim << "Thrust limit was reached!";
    }
    void limitCommands() {
        QFETCH(double, thrust);
        QFETCH(double, wing);
        QFETCH(double, newThrust);
        QFETCH(double, newWing);
        QFETCH(QString, message);
        const LimitedCommands l = ::limitCommands(thrust, wing, kPi);
        QCOMPARE(l.thrust, newThrust);
        QCOMPARE(l.wingAngle, newWing);
        QCOMPARE(l.message(), message);

        // The same through the state, with every note written in order.
        StartedCockpit c;
        c.s.thrust = thrust;
        c.s.wingAngle = wing;
        c.f.dispWarn.setCaption("earlier");
        ItemRecorder recorder;
        recorder.listenTo({&c.f.dispWarn});
        // clampCommands writes dispWarn once per note, wing note first. When nothing is clamped it
        // leaves "earlier" in place, and the recorder checks that order, not only the final
        // caption.
        clampCommands(c.sim);
        QCOMPARE(c.s.thrust, newThrust);
        QCOMPARE(c.s.wingAngle, newWing);
        QStringList expected;
        if (!l.wingMessage().isEmpty()) expected << "dispWarn:Caption=" + l.wingMessage();
        if (!l.thrustMessage().isEmpty()) expected << "dispWarn:Caption=" + l.thrustMessage();
        QCOMPARE(recorder.events, expected);
        QCOMPARE(c.f.dispWarn.caption(), message.isEmpty() ? QString("earlier") : message);
    }

    // Angles become degrees through piValue and are floored to hundredths. 0.01 rad is 0.5729°,
    // shown as "0.57", and -0.01 rad is -0.5729°, shown as "-0.58". A thrust of 799.999 shows
    // "799.99".
    void readouts_data() {
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wing");
        QTest::addColumn<QString>("thrustText");
        QTest::addColumn<QString>("angleText");
        QTest::newRow("zero") << 0.0 << 0.0 << "0" << "0";
        QTest::newRow("small angles") << 5.0 << 0.01 << "5" << "0.57";
        QTest::newRow("negative: floor") << 31.544444 << -0.01 << "31.54" << "-0.58";
        QTest::newRow("limits") << 800.0 << kLim << "800" << "45";
        QTest::newRow("lower limit") << 799.999 << -kLim << "799.99" << "-45";
    }
    void readouts() {
        QFETCH(double, thrust);
        QFETCH(double, wing);
        QFETCH(QString, thrustText);
        QFETCH(QString, angleText);
        StartedCockpit c;
        c.s.thrust = thrust;
        c.s.wingAngle = wing;
        showCommandReadouts(c.sim);
        QCOMPARE(c.f.dispThrust.caption(), thrustText);
        QCOMPARE(c.f.dispAngle.caption(), angleText);
    }
};

QTEST_APPLESS_MAIN(TestLimits)
#include "test_limits.moc"
