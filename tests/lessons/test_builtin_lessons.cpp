// The program's own lessons, each flown to a pass (by a scripted pilot or
// by its solution) and to a failure; and the claims of the two tuning
// lessons proved: the default gains fail, the solution passes, and the
// solution is a cell of the gain map that the map itself judges as the
// lesson asks.

#include "support/lesson_flight.h"

#include "telemetry/gain_map.h"

#include <QTest>

using namespace lessons;

namespace {

using Pilot = std::function<void(StartedCockpit&)>;

// The window's flight right after the lesson's set-up, as the gain map
// would fly its cells from it.
gainmap::FlightSnapshot snapshotAfterSetUp(const Lesson& lesson) {
    StartedCockpit c;
    applySetUp(c.sim, lesson.setUp);
    return gainmap::takeSnapshot(c.sim, c.services.now, tk::FixedSequenceRandom());
}

int cellOf(const gainmap::GainMapJob& job, const Gains& gains) {
    for (int i = 0; i < job.cellCount(); ++i)
        if (job.angleGain(i) == gains.angle && job.thrustGain(i) == gains.thrust) return i;
    return -1;
}

// Takes off under the autopilot, flies out past 2.3 km, turns back and,
// over the runway, asks for the ground: a hard landing, but on the runway.
void landingPilot(StartedCockpit& c) {
    MainForm& f = c.f;
    const FlightState& s = c.s;
    if (f.Shape5.visible() && s.heading == 0 && s.planeX < 200) {
        f.Text3.setText(QStringLiteral("300"));
        f.Text4.setText(QStringLiteral("0.8"));
        f.Command7.press();
    }
    if (s.heading == 0 && !s.reversing && s.planeX > 2300) f.Command13.press();
    if (s.heading == 1 && !s.reversing && s.planeX < 1050) f.Text4.setText(QStringLiteral("0"));
}

// Climbs under the autopilot above 1.2 km, turns, and flies home at 1.2 km.
void uTurnPilot(StartedCockpit& c) {
    MainForm& f = c.f;
    if (f.Shape5.visible() && c.s.planeX < 200 && c.s.heading == 0) {
        f.Text3.setText(QStringLiteral("300"));
        f.Text4.setText(QStringLiteral("1.3"));
        f.Command7.press();
    }
    if (c.s.heading == 0 && !c.s.reversing && c.s.altitude > 1250) f.Command13.press();
}

// Types gains into Control Parameters and applies them, unless in force.
void applyGains(MainForm& f, const QString& angle, const QString& thrust) {
    if (f.AngleGainTxtBox.text() == angle && f.ThrustGainTxtBox.text() == thrust) return;
    f.AngleGainTxtBox.setText(angle);
    f.ThrustGainTxtBox.setText(thrust);
    f.Command18.press();
}

// Locks on the first target plane still flying and fires once close to
// the lock's aim point, 250 m behind and 400 m above it, with no rocket in
// the air; after a hit it types the next target's number, which the engaged
// lock reads on every pass. The lock flies with the autopilot's gains: with
// the default wing gain it swings over kilometres and crashes, so the pilot
// softens it to 0.0001, and gives the faster targets more thrust.
void chasePilot(StartedCockpit& c) {
    MainForm& f = c.f;
    const FlightState& s = c.s;
    int next = 0;
    while (next < 3 && !f.Tplane[next].visible()) ++next;
    if (next == 3) return;
    applyGains(f, QStringLiteral("0.0001"), next == 0 ? QStringLiteral("0.03") : QStringLiteral("0.1"));
    const QString number = QString::number(next + 1);
    if (f.TargetIndex.text() != number) f.TargetIndex.setText(number);
    if (f.Shape10.visible()) f.Command11.press();  // the released lamp: engage
    const double behind = s.targetX[next] - 250 - s.planeX;
    const double below = s.targetY[next] + 400 - s.altitude;
    if (!s.rocketFlying && std::abs(behind) < 50 && std::abs(below) < 50) f.Command12.press();
}

}  // namespace

class TestBuiltInLessons : public QObject {
    Q_OBJECT
private slots:
    void eachPassesAndFails_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Pilot>("pilot");
        QTest::addColumn<bool>("solution");
        QTest::addColumn<QString>("state");
        QTest::newRow("first landing, flown") << "01-first-landing.json" << Pilot(landingPilot) << false << "passed";
        QTest::newRow("first landing, left alone") << "01-first-landing.json" << Pilot() << false << "failed";
        QTest::newRow("the chase, flown") << "04-the-chase.json" << Pilot(chasePilot) << false << "passed";
        QTest::newRow("the chase, left alone") << "04-the-chase.json" << Pilot() << false << "failed";
        QTest::newRow("the U-turn, flown") << "05-u-turn.json" << Pilot(uTurnPilot) << false << "passed";
        QTest::newRow("the U-turn, left alone") << "05-u-turn.json" << Pilot() << false << "failed";
        QTest::newRow("the limits, solved") << "06-the-limits.json" << Pilot() << true << "passed";
        QTest::newRow("the limits, default gains") << "06-the-limits.json" << Pilot() << false << "failed";
    }
    void eachPassesAndFails() {
        QFETCH(QString, file);
        QFETCH(Pilot, pilot);
        QFETCH(bool, solution);
        QFETCH(QString, state);
        const Lesson lesson = builtInLesson(file);
        LessonFlight flight(lesson, solution ? withSolution(lesson.setUp, lesson.solution) : lesson.setUp);
        flight.fly(pilot);
        QString rows;
        for (int i = 0; i < flight.run.checkCount(); ++i) rows += flight.run.rowText(i) + QLatin1Char('\n');
        QVERIFY2(stateName(flight.run.state()) == state, qPrintable(flight.run.resultText() + QLatin1Char('\n') + rows));
    }

    // The lesson's table of limits at 0.15 s: the default gains overshoot the
    // speed by 70 %; the solution, a cell of the 25 x 25 map around the
    // defaults that the map judges settled, meets every row.
    void stepResponseClaims() {
        const Lesson lesson = builtInLesson(QStringLiteral("02-step-response.json"));
        LessonFlight defaults(lesson);
        defaults.fly();
        QCOMPARE(defaults.run.state(), RunState::Failed);
        QCOMPARE(defaults.run.ending(), Ending::TimeLimit);
        QCOMPARE(defaults.run.rowText(0), QStringLiteral("speed overshoot 69.8 % (at most 40 %): failed"));
        QCOMPARE(defaults.run.checkState(2), CheckState::Met);

        LessonFlight solved(lesson, withSolution(lesson.setUp, lesson.solution));
        solved.fly();
        QVERIFY2(solved.run.passed(), qPrintable(solved.run.resultText()));
        QCOMPARE(solved.run.valueText(0), QStringLiteral("35.9 %"));

        gainmap::FlightSnapshot snapshot = snapshotAfterSetUp(lesson);
        StartedCockpit probe;
        applySetUp(probe.sim, lesson.setUp);
        const gainmap::MapCentre centre = gainmap::mapCentre(probe.sim);
        QCOMPARE(centre.angleGain, 0.01);
        QCOMPARE(centre.thrustGain, 0.1);
        const gainmap::GainMapJob job(std::move(snapshot), centre.angleGain, centre.thrustGain, gainmap::kCoarseGrid,
                                      int(lesson.timeLimit));
        const int cell = cellOf(job, *lesson.solution.gains);
        QVERIFY(cell >= 0);
        const auto flown = job.fly(cell);
        QCOMPARE(flown->outcome, gainmap::Outcome::Settled);
    }

    // At 0.0014 s the same flight swings with the default gains; the
    // solution, a cell of a 600-s map centred where the lesson's text
    // points, holds both bands over the map's judged fifth, as the gain map
    // measures its swing, and so passes.
    void gainsAndTheStepClaims() {
        const Lesson lesson = builtInLesson(QStringLiteral("03-gains-and-the-step.json"));
        QCOMPARE(*lesson.setUp.step, double(0.0014f));
        LessonFlight defaults(lesson);
        defaults.fly();
        QCOMPARE(defaults.run.state(), RunState::Failed);

        LessonFlight solved(lesson, withSolution(lesson.setUp, lesson.solution));
        solved.fly();
        QVERIFY2(solved.run.passed(), qPrintable(solved.run.resultText()));

        const int seconds = int(lesson.timeLimit);
        QCOMPARE(seconds, gainmap::kMaxSeconds);
        const gainmap::GainMapJob job(snapshotAfterSetUp(lesson), 0.03, 0.0015, gainmap::kCoarseGrid, seconds);
        const int cell = cellOf(job, *lesson.solution.gains);
        QVERIFY(cell >= 0);
        const auto flown = job.fly(cell);
        QVERIFY2(flown->speedSwingKmh <= 50, qPrintable(QString::number(flown->speedSwingKmh)));
        QVERIFY2(flown->altitudeSwingMetres <= 100, qPrintable(QString::number(flown->altitudeSwingMetres)));
        // The map around the defaults: their own cell swings far wider.
        const gainmap::GainMapJob around(snapshotAfterSetUp(lesson), 0.01, 0.1, gainmap::kCoarseGrid, seconds);
        const auto swinging = around.fly(cellOf(around, Gains{0.01, 0.1}));
        QCOMPARE(swinging->outcome, gainmap::Outcome::Swinging);
        QVERIFY(swinging->altitudeSwingMetres > 100);
    }
};

QTEST_GUILESS_MAIN(TestBuiltInLessons)
#include "test_builtin_lessons.moc"
