// The evaluator, tick by tick: a check met on a single tick is seen; a
// "throughout" check fails at its first breach and ends the attempt there;
// the time limit, a crash, a reset and the learner's stop end it; the rows
// name what was measured; and the figures it judges are the scope's.

#include "support/exact_compare.h"
#include "support/flight_compare.h"
#include "support/lesson_flight.h"

#include "lessons/condition.h"
#include "telemetry/sampler.h"

#include <QTest>

#include <cmath>
#include <cstring>

using namespace lessons;

namespace {

QByteArray lessonText(const char* checks, double timeLimit) {
    return QStringLiteral(R"({"id": "t", "title": "T", "text": "t", "timeLimit": %1, "setUp": {"reset": false},
                             "checks": [%2]})")
        .arg(timeLimit)
        .arg(QLatin1String(checks))
        .toUtf8();
}

// Flying fast and low over the runway, sinking a little: the wheels touch
// in the third tick, and the pilot's pull on the wing at once lifts it off
// in the fourth. Lift just about carries the weight until then.
void touchAndGo(StartedCockpit& c) {
    c.s.planeX = 500;
    c.s.altitude = c.s.groundLevel + 2;
    c.s.speedX = 100;
    c.s.speedY = -5;
    c.s.wingAngle = 0.0049;
}
void pullUpOnTheGround(StartedCockpit& c) {
    if (c.s.altitude > c.s.groundLevel || c.s.wingAngle > 0.1) return;
    for (int i = 0; i < 20; ++i) c.f.Command3.press();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QString figureDifference(const telemetry::StepFigures& a, const telemetry::StepFigures& b) {
    const std::pair<const char*, std::pair<double, double>> figures[] = {
        {"riseTime", {a.riseTime, b.riseTime}},       {"overshootPercent", {a.overshootPercent, b.overshootPercent}},
        {"peakTime", {a.peakTime, b.peakTime}},       {"settlingTime", {a.settlingTime, b.settlingTime}},
        {"error", {a.error, b.error}},                {"from", {a.from, b.from}},
        {"target", {a.target, b.target}},             {"startTime", {a.startTime, b.startTime}}};
    for (const auto& [name, values] : figures)
        if (!sameBits(values.first, values.second))
            return QStringLiteral("%1: %2 against %3").arg(QLatin1String(name)).arg(values.first, 0, 'g', 17).arg(values.second, 0, 'g', 17);
    if (a.startTick != b.startTick || a.measuring != b.measuring || a.frozen != b.frozen) return QStringLiteral("the step's start");
    return QString();
}

}  // namespace

class TestLessonRun : public QObject {
    Q_OBJECT
private slots:
    // A touch-down that lasts one tick meets a "once" check; the same
    // condition asked at the end is long gone.
    void aTouchDownOfOneTickIsSeen_data() {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("state");
        QTest::newRow("once") << "once" << "passed";
        QTest::newRow("at the end") << "end" << "failed";
    }
    void aTouchDownOfOneTickIsSeen() {
        QFETCH(QString, when);
        QFETCH(QString, state);
        const QByteArray check = QStringLiteral(
            R"({"text": "Touch the runway", "when": "%1", "condition": {"all": [
                {"quantity": "airborne", "is": true}, {"quantity": "onGround", "is": true},
                {"quantity": "onRunway", "is": true}]}})").arg(when).toUtf8();
        LessonFlight flight(lessonFrom(lessonText(check.constData(), 1.5)));
        touchAndGo(flight.c);
        flight.run.start(flight.c.sim, flight.run.lesson());  // from the flight just placed
        int ticksOnTheGround = 0;
        flight.fly([&](StartedCockpit& c) {
            pullUpOnTheGround(c);
        });
        QCOMPARE(stateName(flight.run.state()), state);
        if (when == QLatin1String("once")) {
            QCOMPARE(flight.ticks, std::int64_t(3));
            QCOMPARE(flight.run.rowText(0), QStringLiteral("airborne: yes (must be yes); on the ground: yes (must be yes); "
                                                           "over the runway: yes (must be yes): met"));
        }
        // The fixture: the wheels were on the runway in one tick only.
        LessonFlight again(lessonFrom(lessonText(check.constData(), 1.5)));
        touchAndGo(again.c);
        for (int i = 0; i < 10; ++i) {
            pullUpOnTheGround(again.c);
            again.c.ticks(1);
            ticksOnTheGround += again.c.s.altitude <= again.c.s.groundLevel;
        }
        QCOMPARE(ticksOnTheGround, 1);
    }

    // The first breach fails the check and ends the attempt in that tick,
    // with the value it read; a check still open stays open.
    void aThroughoutCheckBrokenOnce() {
        LessonFlight flight(lessonFrom(lessonText(R"(
            {"text": "Keep the thrust down", "when": "throughout", "condition": {"quantity": "thrust", "atMost": 400}},
            {"text": "Roll", "when": "end", "condition": {"quantity": "x", "atLeast": 0}})", 60)));
        flight.c.s.thrust = 390;
        flight.fly([](StartedCockpit& c) {
            if (c.cockpit.sim.s.thrust < 400 && c.s.speedX > 2) c.f.Command4.press(), c.f.Command4.press(), c.f.Command4.press();
        });
        QCOMPARE(flight.run.state(), RunState::Failed);
        QCOMPARE(flight.run.ending(), Ending::CheckFailed);
        QCOMPARE(flight.run.checkState(0), CheckState::Failed);
        QCOMPARE(flight.run.checkState(1), CheckState::Pending);
        QCOMPARE(flight.run.rowText(0), QStringLiteral("thrust 405 (at most 400): failed"));
        QCOMPARE(flight.run.valueText(0), QStringLiteral("405"));
        QCOMPARE(flight.run.resultText(), QStringLiteral("thrust 405 (at most 400): failed"));
        // Ended in the tick of the breach: the thrust is still that tick's.
        QCOMPARE_EXACT(flight.c.s.thrust, 405.0);
        QVERIFY(flight.ticks > 1);
    }

    // An "end" check is judged when the attempt ends; until then its row
    // says whether it would pass now, and afterwards only how it was judged.
    void anEndCheckSaysHowItStandsNow() {
        LessonFlight flight(lessonFrom(lessonText(R"(
            {"text": "Wait", "when": "end", "condition": {"quantity": "time", "atLeast": 1}})", 3)));
        flight.fly({}, 1);
        QCOMPARE(flight.run.checkState(0), CheckState::Pending);
        QCOMPARE(flight.run.rowText(0), QStringLiteral("time 0.1 s (at least 1 s): pending, not met now"));
        flight.fly({}, 7);
        QCOMPARE(flight.run.checkState(0), CheckState::Pending);
        QCOMPARE(flight.run.rowText(0), QStringLiteral("time 1.1 s (at least 1 s): pending, holds now"));
        flight.fly();
        QCOMPARE(flight.run.rowText(0), QStringLiteral("time 3.0 s (at least 1 s): met"));
    }

    // A row names the measured value with its unit and the requirement; a
    // value just past its threshold gets the digits that show it is.
    void aRowShowsTheValueAsMeasured_data() {
        QTest::addColumn<QByteArray>("condition");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("row");
        QTest::newRow("degrees") << QByteArray(R"({"quantity": "wingAngle", "below": 45})") << "wingAngle" << 45.0
                                 << QStringLiteral("wing angle 45.0\u00B0 (below 45\u00B0)");
        QTest::newRow("kilometres") << QByteArray(R"({"quantity": "farthest", "above": 2})") << "farthest" << 2.4567
                                    << "farthest from the start 2.46 km (above 2 km)";
        QTest::newRow("just past") << QByteArray(R"({"quantity": "farthest", "above": 2})") << "farthest" << 2.0003
                                   << "farthest from the start 2.0003 km (above 2 km)";
        QTest::newRow("hair's breadth past") << QByteArray(R"({"quantity": "farthest", "above": 2})") << "farthest"
                                             << 2.0000001 << "farthest from the start 2.00000 km (above 2 km)";
        QTest::newRow("on it") << QByteArray(R"({"quantity": "farthest", "atLeast": 2})") << "farthest" << 2.0
                               << "farthest from the start 2.00 km (at least 2 km)";
        QTest::newRow("percent") << QByteArray(R"({"quantity": "speedOvershoot", "atMost": 40})") << "speedOvershoot"
                                 << 39.96 << "speed overshoot 39.96 % (at most 40 %)";
        QTest::newRow("runaway") << QByteArray(R"({"quantity": "farthest", "above": 2})") << "farthest" << 1.5e300
                                 << "farthest from the start 1.5e+300 km (above 2 km)";
        QTest::newRow("not yet") << QByteArray(R"({"quantity": "speedSettlingTime", "atMost": 100})")
                                 << "speedSettlingTime" << std::nan("") << "speed settling time not settled (at most 100 s)";
    }
    void aRowShowsTheValueAsMeasured() {
        QFETCH(QByteArray, condition);
        QFETCH(QString, quantity);
        QFETCH(double, value);
        QFETCH(QString, row);
        const Lesson lesson = lessonFrom(lessonText(
            QByteArray(R"({"text": "c", "when": "end", "condition": )" + condition + "}").constData(), 10));
        Readings readings{};
        readings[std::size_t(*quantityNamed(quantity))] = value;
        QCOMPARE(measuredText(lesson.checks[0].condition, readings), row);
    }

    // The time limit ends the attempt in the tick that reaches it, where the
    // "end" checks are judged.
    void theTimeLimit_data() {
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("ticks");
        QTest::newRow("one tick") << 0.15 << 1;
        QTest::newRow("twenty ticks") << 3.0 << 20;
        QTest::newRow("a little more") << 3.01 << 21;
    }
    void theTimeLimit() {
        QFETCH(double, limit);
        QFETCH(int, ticks);
        LessonFlight flight(lessonFrom(lessonText(R"(
            {"text": "Wait", "when": "end", "condition": {"quantity": "time", "atLeast": 0.1}},
            {"text": "Never", "when": "once", "condition": {"quantity": "height", "above": 1000}},
            {"text": "Stay", "when": "throughout", "condition": {"quantity": "crashed", "is": false}})", limit)));
        flight.fly();
        QCOMPARE(flight.ticks, std::int64_t(ticks));
        QCOMPARE(flight.run.ending(), Ending::TimeLimit);
        QCOMPARE(flight.run.checkState(0), CheckState::Met);
        QCOMPARE(flight.run.checkState(1), CheckState::Failed);
        QCOMPARE(flight.run.checkState(2), CheckState::Met);
        QCOMPARE(flight.run.state(), RunState::Failed);
        QCOMPARE(flight.run.rowText(1), QStringLiteral("height above the runway 0 m (above 1000 m): failed"));
    }

    // A crash ends the attempt: failed at once by a check that forbids it,
    // else judged as at the end.
    void aCrashEndsTheAttempt_data() {
        QTest::addColumn<QByteArray>("checks");
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("result");
        QTest::newRow("forbidden") << QByteArray(R"({"text": "No crash", "when": "throughout", "condition": {"quantity": "crashed", "is": false}})")
                                   << int(Ending::CheckFailed) << "crashed: yes (must be no): failed";
        QTest::newRow("not forbidden") << QByteArray(R"({"text": "Far", "when": "end", "condition": {"quantity": "x", "atLeast": 2}})")
                                       << int(Ending::Crash) << "crashed at 0.3 s; X 1.10 km (at least 2 km): failed";
    }
    void aCrashEndsTheAttempt() {
        QFETCH(QByteArray, checks);
        QFETCH(int, ending);
        QFETCH(QString, result);
        LessonFlight flight(lessonFrom(lessonText(checks.constData(), 600)));
        flight.c.s.planeX = 1090;  // rolling off the runway's end
        flight.c.s.speedX = 50;
        flight.fly();
        QCOMPARE(int(flight.run.ending()), ending);
        QCOMPARE(flight.run.state(), RunState::Failed);
        QCOMPARE(flight.c.f.Timer1.interval(), 0);
        QCOMPARE(flight.run.resultText(), result);
    }

    void aResetOrAStopEndsTheAttempt() {
        const Lesson lesson = lessonFrom(lessonText(R"({"text": "Fly", "when": "end", "condition": {"quantity": "time", "atLeast": 0}})", 60));
        LessonFlight reset(lesson);
        reset.fly({}, 5);
        reset.c.f.Command1.press();
        QCOMPARE(reset.run.ending(), Ending::Reset);
        QCOMPARE(reset.run.state(), RunState::Failed);
        QCOMPARE(reset.run.resultText(), QStringLiteral("the flight was reset at 0.8 s"));
        QCOMPARE(reset.run.checkState(0), CheckState::Pending);

        LessonFlight stopped(lesson);
        stopped.fly({}, 5);
        stopped.run.stop();
        QCOMPARE(stopped.run.state(), RunState::Idle);
        QCOMPARE(stopped.run.resultText(), QStringLiteral("stopped at 0.8 s"));
        QVERIFY(!stopped.c.sim.observer);
    }

    // Every "once" check met while the "end" ones hold: the attempt is over.
    void anAttemptEndsWhenAllIsDone() {
        LessonFlight flight(lessonFrom(lessonText(R"(
            {"text": "Roll", "when": "once", "condition": {"quantity": "distance", "atLeast": 0.01}},
            {"text": "On the runway", "when": "end", "condition": {"quantity": "onRunway", "is": true}})", 600)));
        flight.c.s.speedX = 20;
        flight.fly();
        QCOMPARE(flight.run.ending(), Ending::AllMet);
        QCOMPARE(flight.run.state(), RunState::Passed);
        QCOMPARE(flight.ticks, std::int64_t(4));  // 3 m a tick: past 10 m in the fourth
        QCOMPARE(flight.run.resultText(), QStringLiteral("passed in 0.6 s"));
        // The one left attached, idle, until its owner detaches it.
        flight.c.ticks(3);
        QCOMPARE(flight.run.elapsed(), 0.6);
        flight.run.detach();
        QVERIFY(!flight.c.sim.observer);
    }

    // The figures a lesson judges are the scope's, through a new desired
    // speed and the autopilot switched off and on again between two ticks.
    void theFiguresAreTheScopes() {
        LessonFlight flight(lessonFrom(lessonText(R"({"text": "Fly", "when": "end", "condition": {"quantity": "time", "atLeast": 0}})", 600)));
        telemetry::Sampler scope;
        flight.run.detach();
        scope.attach(flight.c.sim);
        flight.run.start(flight.c.sim, flight.run.lesson());
        QCOMPARE(flight.c.sim.observer, static_cast<SimObserver*>(&flight.c.sim.fan));
        flight.c.f.Command7.press();
        for (int tick = 1; tick <= 1200; ++tick) {
            if (tick == 400) flight.c.f.Text3.setText(QStringLiteral("400"));
            if (tick == 700) flight.c.f.Command7.press(), flight.c.f.Command7.press();
            if (tick == 900) flight.c.f.Text4.setText(QStringLiteral("3,"));  // no number for a while
            if (tick == 950) flight.c.f.Text4.setText(QStringLiteral("3.5"));
            flight.c.ticks(1);
            const telemetry::StepFollower& mine = flight.run.watch().steps();
            QCOMPARE(figureDifference(mine.speed(), scope.speedStep()), QString());
            QCOMPARE(figureDifference(mine.altitude(), scope.altitudeStep()), QString());
        }
        QCOMPARE(flight.run.state(), RunState::Running);
        QCOMPARE(flight.run.watch().steps().speed().startTick, std::int64_t(700));
        QCOMPARE(flight.run.watch().steps().altitude().startTick, std::int64_t(950));
        QVERIFY(telemetry::StepFigures::reached(scope.speedStep().overshootPercent));
    }

    // Watching changes nothing: a flight with a lesson and the scope on it
    // is bit for bit the flight without.
    void aLessonChangesNoTick() {
        const Lesson lesson = lessonFrom(lessonText(R"(
            {"text": "Hit", "when": "once", "condition": {"quantity": "targetsDestroyed", "atLeast": 99}},
            {"text": "Stay", "when": "throughout", "condition": {"quantity": "crashed", "is": false}})", 86400));
        StartedCockpit watched, alone;
        telemetry::Sampler scope;
        scope.attach(watched.sim);
        LessonRun run;
        run.start(watched.sim, lesson);
        for (StartedCockpit* c : {&watched, &alone}) {
            c->f.Command7.press();
            c->f.Text4.setText(QStringLiteral("2"));
        }
        for (int tick = 1; tick <= 3000; ++tick) {
            for (StartedCockpit* c : {&watched, &alone}) {
                if (tick == 600) c->f.Command9.press();                              // the targets
                if (tick % 200 == 0) c->f.Command12.press();                         // a shot
                c->ticks(1);
            }
            if (tick % 100 == 0)
                QCOMPARE(differenceBetween(FlightPicture::of(watched.sim), FlightPicture::of(alone.sim), alone.f), QString());
        }
        QCOMPARE(run.state(), RunState::Running);
        QCOMPARE(run.watch().ticks(), std::int64_t(3000));
    }
};

QTEST_GUILESS_MAIN(TestLessonRun)
#include "test_lesson_run.moc"
