// The step figures: synthetic responses whose figures are known in closed
// form, and a real autopilot flight whose figures agree with a plain
// recomputation from its recorded ticks.

#include "support/cockpit_fixture.h"
#include "model/units.h"
#include "telemetry/sampler.h"
#include "telemetry/settle_band.h"
#include "telemetry/step_response.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

using telemetry::StepFigures;
using telemetry::StepResponse;

using Response = std::function<double(double)>;  // value at a time since the step
Q_DECLARE_METATYPE(Response)

namespace {

constexpr double kNo = telemetry::kNotYet;

// Compares a figure with its expected value, both possibly "not yet".
bool sameFigure(double got, double want, double tolerance) {
    if (std::isnan(want)) return std::isnan(got);
    return std::abs(got - want) <= tolerance;
}

// One recorded tick of a real flight.
struct Tick {
    double time;
    double speed;  // km/h
    double altitude;
};

// The figures of a whole record, worked out after the fact the plain way:
// the first crossings of 10 % and 90 %, the largest excursion, the last
// tick outside the band.
struct Recomputed {
    double rise = kNo, overshoot = kNo, peakTime = kNo, settling = kNo;
};
Recomputed recomputeSettling(const std::vector<double>& t, const std::vector<double>& y, double target,
                             double floor, Recomputed r);
Recomputed recompute(const std::vector<double>& t, const std::vector<double>& y, double target, double floor) {
    Recomputed r;
    const double from = y.front(), step = target - from;
    if (step == 0) {
        // Nothing to rise to or overshoot: only the band counts.
        return recomputeSettling(t, y, target, floor, r);
    }
    auto at = [&](std::size_t i, double level) {  // time where progress passes level, between i-1 and i
        const double a = (y[i - 1] - from) / step, b = (y[i] - from) / step;
        return t[i - 1] + (level - a) / (b - a) * (t[i] - t[i - 1]);
    };
    double t10 = kNo;
    for (std::size_t i = 1; i < y.size(); ++i) {
        const double p = (y[i] - from) / step;
        if (std::isnan(t10) && p >= 0.1) t10 = at(i, 0.1);
        if (!std::isnan(t10) && p >= 0.9) {
            r.rise = at(i, 0.9) - t10;
            break;
        }
    }
    for (std::size_t i = 1; i < y.size(); ++i) {
        const double beyond = ((y[i] - from) / step - 1) * 100;
        if (beyond > 0 && !(beyond <= r.overshoot)) {
            r.overshoot = beyond;
            r.peakTime = t[i] - t[0];
        }
    }
    return recomputeSettling(t, y, target, floor, r);
}

Recomputed recomputeSettling(const std::vector<double>& t, const std::vector<double>& y, double target,
                             double floor, Recomputed r) {
    const double band = std::max(0.02 * std::abs(target - y.front()), floor);
    std::size_t lastOutside = 0;
    bool any = false;
    for (std::size_t i = 0; i < y.size(); ++i)
        if (std::abs(y[i] - target) > band) lastOutside = i, any = true;
    if (!any) {
        r.settling = 0;
    } else if (lastOutside + 1 < y.size()) {
        const double a = y[lastOutside] - target, b = y[lastOutside + 1] - target;
        const double edge = a > 0 ? band : -band;
        r.settling = t[lastOutside] + (edge - a) / (b - a) * (t[lastOutside + 1] - t[lastOutside]) - t[0];
    }
    return r;
}

}  // namespace

class TestStepResponse : public QObject {
    Q_OBJECT
private slots:
    void knownResponses_data() {
        QTest::addColumn<Response>("response");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("rise");
        QTest::addColumn<double>("overshoot");
        QTest::addColumn<double>("peakTime");
        QTest::addColumn<double>("settling");
        // Expected figures; kNo: not reached; -1: not checked here (the
        // recomputation still is).

        const double tau = 2;
        auto firstOrder = [tau](double from, double to) {
            return Response([=](double t) { return to + (from - to) * std::exp(-t / tau); });
        };
        // rise = tau ln 9; the 2 % band is entered at tau ln 50.
        QTest::newRow("first order up") << firstOrder(0, 500) << 0.0 << 500.0 << 1.0 << 30.0 << tau * std::log(9.0)
                                        << kNo << kNo << tau * std::log(50.0);
        QTest::newRow("first order down") << firstOrder(3000, 1000) << 3000.0 << 1000.0 << 10.0 << 30.0
                                          << tau * std::log(9.0) << kNo << kNo << tau * std::log(50.0);
        // 1 km/h of a 20 km/h step is 5 %: the floor sets the band.
        QTest::newRow("first order, the floor wider than 2 %")
            << firstOrder(100, 120) << 100.0 << 120.0 << 1.0 << 30.0 << tau * std::log(9.0) << kNo << kNo
            << tau * std::log(20.0);
        QTest::newRow("first order, not yet settled")
            << firstOrder(0, 500) << 0.0 << 500.0 << 1.0 << 6.0 << tau * std::log(9.0) << kNo << kNo << kNo;
        QTest::newRow("first order, not yet risen")
            << firstOrder(0, 500) << 0.0 << 500.0 << 1.0 << 3.0 << kNo << kNo << kNo << kNo;

        // Underdamped second order: overshoot exp(-zeta pi / sqrt(1 - zeta^2))
        // at pi / omega_d.
        for (double zeta : {0.2, 0.5}) {
            const double wn = 1.5, wd = wn * std::sqrt(1 - zeta * zeta);
            const double A = 2000;
            Response second = [=](double t) {
                return 1000 + A * (1 - std::exp(-zeta * wn * t) *
                                           (std::cos(wd * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * t)));
            };
            const double overshoot = 100 * std::exp(-zeta * M_PI / std::sqrt(1 - zeta * zeta));
            // Settled once the envelope A e^(-zeta wn t) / sqrt(1 - zeta^2)
            // stays inside 2 %: the exact entry is checked against the
            // recomputation below, here only that it happened.
            QTest::addRow("second order, zeta %.1f", zeta)
                << second << 1000.0 << 3000.0 << 10.0 << 60.0 << -1.0 << overshoot << M_PI / wd << -1.0;
        }

        // A swing of 10 % about the target forever: never settles.
        QTest::newRow("never settles") << Response([](double t) { return 500 + 50 * std::sin(t); }) << 0.0 << 500.0
                                       << 1.0 << 100.0 << -1.0 << 10.0 << -1.0 << kNo;
        // Switched on at the desired value: nothing to rise or overshoot,
        // settled from the start.
        QTest::newRow("step of zero") << Response([](double) { return 3000.0; }) << 3000.0 << 3000.0 << 10.0
                                      << 20.0 << kNo << kNo << kNo << 0.0;
        // A step of zero knocked out of its band, then back: settled at the
        // return into the 10 m floor.
        QTest::newRow("step of zero, disturbed")
            << Response([](double t) { return t < 5 ? 3000 + 4 * t : 3020 - 2 * (t - 5); }) << 3000.0 << 3000.0
            << 10.0 << 20.0 << kNo << kNo << kNo << 10.0;
    }

    void knownResponses() {
        QFETCH(Response, response);
        QFETCH(double, from);
        QFETCH(double, target);
        QFETCH(double, floor);
        QFETCH(double, duration);
        QFETCH(double, rise);
        QFETCH(double, overshoot);
        QFETCH(double, peakTime);
        QFETCH(double, settling);

        const double dt = 0.001;
        const double t0 = 7.5;  // the step's tick time: figures count from it
        StepResponse loop(floor);
        loop.start(42, t0, from, target);
        std::vector<double> ts{0}, ys{from};
        const int n = int(std::lround(duration / dt));
        for (int i = 1; i <= n; ++i) {
            loop.add(t0 + i * dt, response(i * dt));
            ts.push_back(i * dt);
            ys.push_back(response(i * dt));
        }
        const StepFigures& f = loop.figures();
        QCOMPARE(f.startTick, std::int64_t(42));
        QCOMPARE(f.startTime, t0);
        QCOMPARE(f.bandHalfWidth, settleBandHalfWidth(target - from, floor));
        QVERIFY(std::abs(f.error - (target - response(n * dt))) < 1e-9);
        QVERIFY(std::abs(f.elapsed - duration) < 1e-6);

        // Interpolated between ticks 1 ms apart: far closer than a tick.
        const double tol = 1e-4;
        if (rise != -1.0) QVERIFY2(sameFigure(f.riseTime, rise, tol), qPrintable(QString::number(f.riseTime)));
        // The peak is the tick with the largest excursion: within a tick.
        if (overshoot != -1.0)
            QVERIFY2(sameFigure(f.overshootPercent, overshoot, 1e-3), qPrintable(QString::number(f.overshootPercent)));
        if (peakTime != -1.0) QVERIFY2(sameFigure(f.peakTime, peakTime, dt), qPrintable(QString::number(f.peakTime)));
        if (settling != -1.0)
            QVERIFY2(sameFigure(f.settlingTime, settling, tol), qPrintable(QString::number(f.settlingTime)));

        // Every figure agrees with the plain recomputation of the record.
        const Recomputed r = recompute(ts, ys, target, floor);
        QVERIFY2(sameFigure(f.riseTime, r.rise, 1e-9), qPrintable(QString::number(f.riseTime)));
        QVERIFY(sameFigure(f.overshootPercent, r.overshoot, 1e-9));
        QVERIFY(sameFigure(f.peakTime, r.peakTime, 1e-9));
        QVERIFY2(sameFigure(f.settlingTime, r.settling, 1e-9),
                 qPrintable(QString::number(f.settlingTime) + " " + QString::number(r.settling)));
        // Second-order responses do settle within the minute.
        if (settling == -1.0) QVERIFY(StepFigures::reached(f.settlingTime));
    }

    // Frozen figures stay; a new start forgets the old ones.
    void freezeKeepsAndStartForgets() {
        StepResponse loop(1);
        loop.start(1, 0, 0, 100);
        for (int i = 1; i <= 100; ++i) loop.add(i * 0.1, 100);
        QVERIFY(StepFigures::reached(loop.figures().settlingTime));
        loop.freeze();
        loop.add(20, 0);
        QCOMPARE(loop.figures().value, 100.0);
        QVERIFY(loop.figures().frozen);
        loop.start(200, 30, 100, 50);
        QVERIFY(!loop.figures().frozen);
        QVERIFY(!StepFigures::reached(loop.figures().riseTime));
        QVERIFY(!StepFigures::reached(loop.figures().settlingTime));
        QCOMPARE(loop.figures().startTick, std::int64_t(200));
    }

    // The autopilot from a standing start at 0.15 s with the given gains:
    // the sampler's figures agree with the record of the flight's ticks.
    void autopilotFlightAgreesWithItsRecord_data() {
        QTest::addColumn<double>("angleGain");
        QTest::addColumn<double>("thrustGain");
        QTest::newRow("default gains") << 0.01 << 0.1;
        QTest::newRow("softer wing") << 0.005 << 0.1;
        QTest::newRow("softer thrust") << 0.01 << 0.05;
    }
    void autopilotFlightAgreesWithItsRecord() {
        QFETCH(double, angleGain);
        QFETCH(double, thrustGain);
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.s.angleGain = angleGain;
        c.s.thrustGain = thrustGain;
        c.ticks(5);  // standing on the runway
        c.f.Command7.press();
        std::vector<double> t, speed, altitude;
        for (int i = 0; i < 2000; ++i) {
            c.ticks(1);
            t.push_back(sampler.time());
            speed.push_back(kmhFromMetresPerSecond(std::abs(c.s.speedX)));
            altitude.push_back(c.s.altitude);
        }
        QVERIFY(c.services.messages.isEmpty());  // no crash

        const StepFigures& s = sampler.speedStep();
        const StepFigures& a = sampler.altitudeStep();
        QCOMPARE(s.startTick, std::int64_t(6));
        QCOMPARE(a.startTick, std::int64_t(6));
        QCOMPARE(s.from, 0.0);
        QCOMPARE(a.from, 540.0);
        QCOMPARE(a.target, 3000.0);
        QVERIFY(std::abs(s.target - 500) < 1e-9);

        const Recomputed rs = recompute(t, speed, s.target, 1.0);
        const Recomputed ra = recompute(t, altitude, a.target, 10.0);
        for (const auto& [got, want] : {std::pair{&s, &rs}, std::pair{&a, &ra}}) {
            QVERIFY(sameFigure(got->riseTime, want->rise, 1e-9));
            QVERIFY(sameFigure(got->overshootPercent, want->overshoot, 1e-9));
            QVERIFY(sameFigure(got->peakTime, want->peakTime, 1e-9));
            QVERIFY2(sameFigure(got->settlingTime, want->settling, 1e-9),
                     qPrintable(QString::number(got->settlingTime) + " " + QString::number(want->settling)));
        }
        // The default gains get there within five minutes.
        if (angleGain == 0.01) QVERIFY(StepFigures::reached(a.settlingTime) && StepFigures::reached(s.settlingTime));
        qInfo("gains %g/%g  speed: rise %.2f s, overshoot %.2f %% at %.2f s, settled %.2f s, error %.3f km/h | "
              "altitude: rise %.2f s, overshoot %.2f %% at %.2f s, settled %.2f s, error %.3f m",
              angleGain, thrustGain, s.riseTime, s.overshootPercent, s.peakTime, s.settlingTime, s.error,
              a.riseTime, a.overshootPercent, a.peakTime, a.settlingTime, a.error);
    }

    // A new desired altitude while the autopilot flies starts the altitude's
    // step in the first tick that reads it; the speed's goes on. Switching
    // off freezes both.
    void newDesiredValueStartsAStep() {
        StartedCockpit c;
        telemetry::Sampler sampler;
        sampler.attach(c.sim);
        c.f.Command7.press();
        c.ticks(1500);
        const StepFigures speedBefore = sampler.speedStep();
        c.f.Text4.setText("2");
        c.ticks(1);
        QCOMPARE(sampler.altitudeStep().startTick, std::int64_t(1501));
        QCOMPARE(sampler.altitudeStep().from, c.s.altitude);
        QCOMPARE(sampler.altitudeStep().target, 2000.0);
        QCOMPARE(sampler.speedStep().startTick, speedBefore.startTick);
        c.f.Text4.setText("x");  // not a number: the same step goes on
        c.ticks(10);
        QCOMPARE(sampler.altitudeStep().startTick, std::int64_t(1501));
        c.f.Text4.setText("2");
        c.ticks(10);
        QCOMPARE(sampler.altitudeStep().startTick, std::int64_t(1501));
        QVERIFY(std::abs(sampler.altitudeStep().elapsed - 20 * 0.15) < 1e-9);

        c.f.Command7.press();  // off
        c.ticks(1);
        QVERIFY(sampler.altitudeStep().frozen && sampler.speedStep().frozen);
        const double error = sampler.altitudeStep().error;
        c.ticks(50);
        QCOMPARE(sampler.altitudeStep().error, error);
        c.f.Command7.press();  // on again: a new step from here
        c.ticks(1);
        QCOMPARE(sampler.speedStep().startTick, std::int64_t(1573));
        QVERIFY(!sampler.speedStep().frozen);
    }
};

QTEST_APPLESS_MAIN(TestStepResponse)
#include "test_step_response.moc"
