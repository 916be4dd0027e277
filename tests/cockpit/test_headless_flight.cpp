// The flight a program drives without a window: start-up as the window's,
// a clock of a millisecond a tick, the controller's commands through the
// autopilot's limits, copies that fly on alone, and the names it presses.

#include "cockpit/headless_flight.h"
#include "support/flight_compare.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {
// The rows below expect the wing angle to be clamped to a quarter of this float, widened to
// double, not to a quarter of the exact constant.
const float kPi = 22.0f / 7.0f;
const double kLim = double(kPi / 4);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

class TestHeadlessFlight : public QObject {
    Q_OBJECT
private slots:
    // Checks the state a freshly built flight has after start-up, before any tick: the window
    // size, the one-millisecond timer, the start clock and a tick count of zero.
    void startsAsTheWindowAfterStartUp() {
        HeadlessFlight flight;
        const Sim& sim = flight.sim();
        QCOMPARE(sim.s.sampleTime, 0.15);  // a clock that stands still calibrates the reference step
        QCOMPARE(sim.f.main.width(), 10170.0);
        QCOMPARE(sim.f.main.height(), 8655.0);
        QVERIFY(sim.f.main.visible());
        QCOMPARE(sim.f.Timer1.interval(), 1);
        QCOMPARE(double(sim.s.startTime), HeadlessServices::kStartClock);
        // The panel and the line laid out for that window.
        QCOMPARE(sim.f.Frame1.top(), double(float(8655.0 - 1.75 * sim.f.Frame1.height())));
        QCOMPARE(sim.f.DesAltline.x2(), 10170.0);
        QCOMPARE(flight.ticksRun(), std::int64_t(0));
    }

    void eachTickMovesTheClockAMillisecond() {
        HeadlessFlight flight;
        // Command7 switches the autopilot on, as the press rows show, so the ticks fly something.
        flight.sim().f.Command7.press();
        for (int i = 0; i < 1000; ++i) QVERIFY(flight.tick());
        QCOMPARE(flight.clockNow(), HeadlessServices::kStartClock + 1000 * 0.001);
        QCOMPARE(flight.ticksRun(), std::int64_t(1000));
        double sum = 0;
        // The expected seconds are built by adding 0.15 a thousand times, so they carry the same
        // rounding as a sum taken tick by tick, which is not exactly 1000 * 0.15.
        for (int i = 0; i < 1000; ++i) sum += 0.15;
        QCOMPARE(flight.seconds(), sum);
    }

    // Flown by hand on the same surroundings, the cockpit flies the same flight.
    void isTheCockpitOnItsSurroundings() {
        HeadlessFlight flight;
        HeadlessServices services;
        Cockpit cockpit(services);
        // The hand-built cockpit gets the same window size and visibility before Form_Load, so
        // that start-up lays out both alike.
        cockpit.sim.f.main.setWidth(HeadlessFlight::kWindowWidth);
        cockpit.sim.f.main.setHeight(HeadlessFlight::kWindowHeight);
        cockpit.sim.f.main.setVisible(true);
        cockpit.Form_Load();
        flight.sim().f.Command7.press();
        cockpit.sim.f.Command7.press();
        for (int t = 0; t < 3000; ++t) {
            QVERIFY(flight.tick());
            cockpit.Timer1_Timer();
            // The hand-built cockpit's clock is moved on after its timer has run, matching the one
            // tick the flight took.
            services.advance();
            const QString diff =
                differenceBetween(FlightPicture::of(flight.sim()), FlightPicture::of(cockpit.sim), cockpit.sim.f);
            // The picture is compared after every tick, so a failure names the first tick where
            // the two differ.
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("after tick %1: %2").arg(t + 1).arg(diff)));
        }
    }

    void sampleTimeAsChangeSampleTimeStoresIt_data() {
        QTest::addColumn<double>("asked");
        QTest::addColumn<bool>("taken");
        // Steps are taken in the range above zero up to one: 1e-30 passes, while zero, negatives,
        // anything above one, NaN and infinity are refused.
        QTest::newRow("reference") << 0.15 << true;
        QTest::newRow("a millisecond") << 0.001 << true;
        QTest::newRow("the largest") << 1.0 << true;
        QTest::newRow("a third") << 1.0 / 3 << true;
        QTest::newRow("tiny") << 1e-30 << true;
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -0.1 << false;
        QTest::newRow("above one") << 1.0000001 << false;
        QTest::newRow("nan") << kNaN << false;
        QTest::newRow("inf") << kInf << false;
    }
    void sampleTimeAsChangeSampleTimeStoresIt() {
        QFETCH(double, asked);
        QFETCH(bool, taken);
        const std::optional<double> step = HeadlessFlight::sampleTimeFor(asked);
        QCOMPARE(step.has_value(), taken);
        if (!taken) return;
        // A taken step is the asked value rounded through float: one third is stored as
        // double(float(1.0 / 3)), not as one third itself.
        QCOMPARE(*step, double(float(asked)));
        QCOMPARE(HeadlessFlight(step).sim().s.sampleTime, double(float(asked)));
    }

    void standInGoesThroughTheAutopilotsLimits_data() {
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wing");
        QTest::addColumn<double>("flownThrust");
        QTest::addColumn<double>("flownWing");
        QTest::addColumn<QString>("note");
        // Thrust stays between 0 and 800 and the wing between -kLim and kLim. When both are out of
        // range, as in "above both", only the thrust note is expected; negative infinite thrust
        // lands on 0.
        QTest::newRow("inside") << 300.0 << 0.2 << 300.0 << 0.2 << QString();
        QTest::newRow("at the limits") << 800.0 << -kLim << 800.0 << -kLim << QString();
        QTest::newRow("above both") << 900.0 << 1.0 << 800.0 << kLim << "Thrust limit was reached!";
        QTest::newRow("wing below") << 10.0 << -1.0 << 10.0 << -kLim << "angle limit was reached!";
        QTest::newRow("infinite") << -kInf << kInf << 0.0 << kLim << "Thrust limit was reached!";
    }
    void standInGoesThroughTheAutopilotsLimits() {
        QFETCH(double, thrust);
        QFETCH(double, wing);
        QFETCH(double, flownThrust);
        QFETCH(double, flownWing);
        QFETCH(QString, note);
        HeadlessFlight flight;
        flight.standIn(thrust, wing);
        const Sim& sim = flight.sim();
        QCOMPARE(sim.s.thrust, flownThrust);
        QCOMPARE(sim.s.wingAngle, flownWing);
        QCOMPARE(sim.f.limitWarning.visible(), !note.isEmpty());
        if (!note.isEmpty()) QCOMPARE(sim.f.dispWarn.caption(), note);
        // The shown thrust is rounded down to hundredths, so 800 shows 800 and 0 shows 0.
        QCOMPARE(sim.f.dispThrust.shownNumber(), std::floor(100 * flownThrust) / 100);
    }

    void aCopyFliesOnAlone() {
        HeadlessFlight flight;
        flight.sim().f.Command7.press();
        for (int i = 0; i < 200; ++i) flight.tick();
        // The copy keeps the 200 ticks and the clock of the flight it was taken from.
        std::unique_ptr<TickedFlight> copy = flight.copy();
        QCOMPARE(copy->ticksRun(), std::int64_t(200));
        QCOMPARE(copy->clockNow(), flight.clockNow());
        // The same future, the random sequence's included...
        std::unique_ptr<TickedFlight> twin = flight.copy();
        for (int i = 0; i < 3000; ++i) {
            copy->tick();
            twin->tick();
        }
        QCOMPARE(differenceBetween(FlightPicture::of(copy->sim()), FlightPicture::of(twin->sim()), flight.sim().f),
                 QString());
        // Equal next draws show the random sequence's state went into each copy.
        QCOMPARE(copy->randomSequence().next(), twin->randomSequence().next());
        // ...and the original stood still meanwhile; the copy's buttons are its own.
        QCOMPARE(flight.ticksRun(), std::int64_t(200));
        // Command1 turns the autopilot off on the copy only; the original, switched on by
        // Command7, keeps it.
        copy->sim().f.Command1.press();
        QVERIFY(flight.sim().s.autoPilotOn);
        QVERIFY(!copy->sim().s.autoPilotOn);
    }

    void pressesAndTypesOnlyWhatItHas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("press");
        QTest::addColumn<QString>("error");
        // press accepts buttons and menu entries; labels, unknown names and the window's own
        // entries are refused. type accepts text boxes only.
        QTest::newRow("button") << "Command7" << true << QString();
        QTest::newRow("menu entry") << "thrustup_m" << true << QString();
        QTest::newRow("unknown") << "Command99" << true << "no button or menu entry is named 'Command99'";
        QTest::newRow("a label") << "Label7" << true << "no button or menu entry is named 'Label7'";
        QTest::newRow("the window's own") << "scope_m" << true << "'scope_m' belongs to the window";
        QTest::newRow("box") << "Text3" << false << QString();
        QTest::newRow("not a box") << "Command7" << false << "no text box is named 'Command7'";
    }
    void pressesAndTypesOnlyWhatItHas() {
        QFETCH(QString, name);
        QFETCH(bool, press);
        QFETCH(QString, error);
        HeadlessFlight flight;
        QString why;
        const bool done = press ? flight.press(name, &why) : flight.type(name, "42", &why);
        QCOMPARE(done, error.isEmpty());
        // An empty expected error is a prefix of any text, so only the refused rows check the
        // message.
        QVERIFY2(why.startsWith(error), qPrintable(why));
        if (name == "Command7") QCOMPARE(flight.sim().s.autoPilotOn, press);
        if (name == "Text3") QCOMPARE(flight.sim().f.Text3.text(), QString("42"));
    }

    void boxesAreAnsweredAsByAPilotFlyingOn() {
        HeadlessFlight flight;
        // Queued answers feed the input boxes in order; once they run out, a box is answered as if
        // Cancel were pressed.
        flight.services().queueAnswer("0.05");
        QString why;
        QVERIFY(flight.press("sampletime_m", &why));
        // The answer is stored rounded through float, like any taken step.
        QCOMPARE(flight.sim().s.sampleTime, double(0.05f));
        QVERIFY(flight.press("sampletime_m", &why));  // no answer left: Cancel
        QCOMPARE(flight.sim().s.sampleTime, double(0.05f));
        QVERIFY(flight.press("exitting", &why));      // asked to exit: No
        QCOMPARE(flight.services().messages(), QStringList{"Are sure your want to Exit?"});
        // After the exit question is answered No, the flight can still tick.
        QVERIFY(flight.canTick());
    }

    void aCrashStopsTheTicks() {
        HeadlessFlight flight;
        flight.sim().f.Command13.press();  // backwards, off the runway's start
        for (int i = 0; i < 40; ++i) flight.sim().f.Command4.press();
        int ran = 0;
        while (flight.tick()) ++ran;
        // The crash has to come within 10000 ticks; after it, tick returns false and canTick stays
        // false.
        QVERIFY(ran > 0 && ran < 10000);
        QVERIFY(!flight.canTick());
        QVERIFY(flight.whyStopped().contains("crashed"));
        QCOMPARE(flight.services().messages().last(), QString("You Crashed"));
        // Pressing Command1 after the crash lets tick succeed again.
        flight.sim().f.Command1.press();
        QVERIFY(flight.tick());
    }
};

// Runs the tests with a core application only, so no window system is needed.
QTEST_GUILESS_MAIN(TestHeadlessFlight)
#include "test_headless_flight.moc"
