// The breakdown of the law in charge adds up, term by term, to the command
// that the tick applied: the autopilot's and the lock's, inside the limits
// and cut to them.

#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "telemetry/breakdown.h"
#include "telemetry/sampler.h"

#include <QTest>

#include <algorithm>
#include <functional>

using telemetry::Breakdown;
using telemetry::LawInCharge;
using telemetry::LawRows;

Q_DECLARE_METATYPE(std::function<void(StartedCockpit&)>)
Q_DECLARE_METATYPE(LawInCharge)
Q_DECLARE_METATYPE(LimitSide)

namespace {

using Setup = std::function<void(StartedCockpit&)>;

const double kWingLimit = double(22.0f / 7.0f / 4.0f);
const double kDesiredSpeed = double(500.0f) / 3.6;

Setup autopilotAt(double altitude, double speedX, double speedY, double thrust) {
    return [=](StartedCockpit& c) {
        c.f.Command7.press();
        c.s.planeX = 5000;
        c.s.altitude = altitude;
        c.s.speedX = speedX;
        c.s.speedY = speedY;
        c.s.thrust = thrust;
    };
}

// Target 0 shown and locked, the plane dx behind and dy below its aim point.
Setup lockedAt(double dx, double dy) {
    return [=](StartedCockpit& c) {
        c.f.Command9.press();
        c.f.Command11.press();
        c.ticks(1);  // places the targets
        c.s.planeX = c.s.targetX[0] - 250 - dx;
        c.s.altitude = c.s.targetY[0] + 400 - dy;
        c.s.speedX = 0;
        c.s.speedY = 0;
        c.s.thrust = 100;
    };
}

// The rows' terms added in their order, times the gain, onto the base:
// what the law commanded before any limit.
double commandFromTerms(const LawRows& rows) {
    double sum = 0;
    for (int i = 0; i < rows.termCount; ++i) sum += rows.terms[i].value;
    return rows.base + rows.gain * sum;
}

}  // namespace

class TestBreakdown : public QObject {
    Q_OBJECT
private slots:
    void termsAddUpToTheAppliedCommand_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<LawInCharge>("law");
        QTest::addColumn<LimitSide>("thrustSide");
        QTest::addColumn<LimitSide>("wingSide");
        const auto none = LimitSide::None, upper = LimitSide::Upper, lower = LimitSide::Lower;
        QTest::newRow("autopilot near its desired values") << autopilotAt(2990, kDesiredSpeed - 3, 1, 300)
                                                           << LawInCharge::Autopilot << none << none;
        QTest::newRow("autopilot on the runway: wing at the upper limit")
            << Setup([](StartedCockpit& c) { c.f.Command7.press(); }) << LawInCharge::Autopilot << none
            << upper;
        QTest::newRow("autopilot far too high: wing at the lower limit")
            << autopilotAt(3500, kDesiredSpeed, 0, 300) << LawInCharge::Autopilot << none << lower;
        QTest::newRow("autopilot thrust over 800") << autopilotAt(2000, 50, -20, 790) << LawInCharge::Autopilot
                                                   << upper << upper;
        QTest::newRow("autopilot thrust below 0") << autopilotAt(4000, 300, 30, 5) << LawInCharge::Autopilot
                                                  << lower << lower;
        QTest::newRow("lock behind and a little below") << lockedAt(1000, 3) << LawInCharge::Lock << none << none;
        QTest::newRow("lock far below: wing at the upper limit")
            << lockedAt(1000, 100) << LawInCharge::Lock << none << upper;
        QTest::newRow("lock far above: wing at the lower limit")
            << lockedAt(1000, -100) << LawInCharge::Lock << none << lower;
        QTest::newRow("lock past the aim point: thrust at 0")
            << lockedAt(-500, 2) << LawInCharge::Lock << lower << none;
    }
    void termsAddUpToTheAppliedCommand() {
        QFETCH(Setup, setup);
        QFETCH(LawInCharge, law);
        QFETCH(LimitSide, thrustSide);
        QFETCH(LimitSide, wingSide);
        StartedCockpit c;
        setup(c);
        const QString warningBefore = c.f.dispWarn.caption();
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.ticks(1);

        const Breakdown b = telemetry::breakdownOf(sampler.lastLaw());
        QCOMPARE(b.law, law);
        QCOMPARE(b.thrust.termCount, law == LawInCharge::Autopilot ? 3 : 1);
        QCOMPARE(b.thrust.side, thrustSide);
        QCOMPARE(b.wing.side, wingSide);

        // Before the limits: exactly what the law computed.
        QCOMPARE_EXACT(commandFromTerms(b.thrust), b.thrust.command);
        QCOMPARE_EXACT(commandFromTerms(b.wing), b.wing.command);

        // After them: exactly what the tick left for the next flight step.
        const double thrust = std::clamp(commandFromTerms(b.thrust), 0.0, 800.0);
        const double wing = std::clamp(commandFromTerms(b.wing), -kWingLimit, kWingLimit);
        QCOMPARE_EXACT(c.s.thrust, thrust);
        QCOMPARE_EXACT(c.s.wingAngle, wing);
        QCOMPARE_EXACT(b.thrust.limited, thrust);
        QCOMPARE_EXACT(b.wing.limited, wing);
        QCOMPARE(thrustSide == LimitSide::None, thrust == commandFromTerms(b.thrust));
        QCOMPARE(wingSide == LimitSide::None, wing == commandFromTerms(b.wing));

        // The note shown is the one the tick left in dispWarn.
        const bool limited = thrustSide != LimitSide::None || wingSide != LimitSide::None;
        QCOMPARE(b.limits.message(), limited ? c.f.dispWarn.caption() : QString());
        if (!limited) QCOMPARE(c.f.dispWarn.caption(), warningBefore);
    }

    void autopilotRowsCarryTheWeightsAndDesiredValues() {
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command7.press();
        c.f.Text3.setText("400");
        c.f.Text4.setText("2");
        c.ticks(1);
        const Breakdown b = telemetry::breakdownOf(sampler.lastLaw());
        QCOMPARE_EXACT(b.desiredSpeed, double(400.0f) / 3.6);
        QCOMPARE_EXACT(b.desiredAltitude, 2000.0);
        const double thrustWeights[] = {0.5, 1.2, 0.1};
        const double wingWeights[] = {1, 0.5, 0.5};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(b.thrust.terms[i].weight, thrustWeights[i]);
            QCOMPARE(b.wing.terms[i].weight, wingWeights[i]);
        }
        // On the runway at rest: the altitude error is the whole climb.
        QCOMPARE_EXACT(b.wing.terms[0].value, 2000.0 - 540);
        QCOMPARE_EXACT(b.thrust.terms[2].value, 0.1 * (2000.0 - 540));
        QCOMPARE_EXACT(b.thrust.gain, 0.1);
        QCOMPARE_EXACT(b.wing.gain, 0.01);
    }

    void noLawInChargeWhileFlyingByHand() {
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command7.press();
        c.ticks(1);
        c.f.Command7.press();  // off again
        c.ticks(1);
        const Breakdown b = telemetry::breakdownOf(sampler.lastLaw());
        QCOMPARE(b.law, LawInCharge::None);
        QCOMPARE(b.thrust.termCount, 0);
    }

    // Both on at once (presses from code ignore the disabled buttons): the
    // lock writes last, so its law is the one in charge.
    void lockWinsWhenBothRan() {
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command9.press();
        c.f.Command11.press();
        c.f.Command7.press();
        c.ticks(1);
        QCOMPARE(telemetry::breakdownOf(sampler.lastLaw()).law, LawInCharge::Lock);
        QCOMPARE_EXACT(c.s.thrust, telemetry::breakdownOf(sampler.lastLaw()).thrust.limited);
    }
};

QTEST_APPLESS_MAIN(TestBreakdown)
#include "test_breakdown.moc"
