// The autopilot flying the whole way: from a standing start on the runway
// with the default desired values, "500" km/h and "3" km, at a step of 0.15 s.

#include "support/cockpit_fixture.h"

#include <QTest>

#include <cmath>

namespace {
constexpr int kTicksPerTenSeconds = 67;  // at 0.15 s
const double kDesiredSpeed = double(500.0f) / 3.6;
}  // namespace

class TestAutopilotFlight : public QObject {
    Q_OBJECT
private slots:
    void takesOffClimbsAndHolds() {
        StartedCockpit c;
        c.f.Command7.press();

        // Off the ground well before the runway ends.
        int tick = 0;
        while (c.s.altitude <= c.s.groundLevel && tick < 200) {
            c.ticks(1);
            ++tick;
        }
        QVERIFY2(c.s.altitude > c.s.groundLevel, "never left the runway");
        QVERIFY(c.s.planeX < 1100);

        // Five simulated minutes: no crash, the commands within their limits,
        // and from the second minute on the desired speed and altitude held.
        const int fiveMinutes = 30 * kTicksPerTenSeconds;
        for (; tick < fiveMinutes; ++tick) {
            c.ticks(1);
            QVERIFY(c.services.messages.isEmpty());
            QCOMPARE(c.f.Timer1.interval(), 1);
            QVERIFY(c.s.altitude > c.s.groundLevel);
            QVERIFY(c.s.thrust >= 0 && c.s.thrust <= 800);
            QVERIFY(std::abs(c.s.wingAngle) <= double(c.s.piValue / 4));
            if (tick >= 6 * kTicksPerTenSeconds) {
                QVERIFY2(std::abs(c.s.altitude - 3000) < 5, qPrintable(QString::number(c.s.altitude)));
                QVERIFY2(std::abs(c.s.speedX - kDesiredSpeed) < 1, qPrintable(QString::number(c.s.speedX)));
                QVERIFY(std::abs(c.s.speedY) < 0.5);
            }
        }
        QCOMPARE(c.f.Label6.caption(), QString("2.99"));  // cut, not rounded
        QCOMPARE(c.f.Label7.caption().left(3), QString("500"));
    }
};

QTEST_APPLESS_MAIN(TestAutopilotFlight)
#include "test_autopilot_flight.moc"
