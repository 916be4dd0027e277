// A lesson's set-up starts every attempt alike, whatever was flown before:
// the reset alone would leave a plane that faced home turning at the
// runway's start, and the images as wide as the last U-turn left them.

#include "support/exact_compare.h"
#include "support/lesson_flight.h"

#include <QTest>

using namespace lessons;

namespace {

using History = std::function<void(StartedCockpit&)>;

void ticks(StartedCockpit& c, int n) {
    for (int i = 0; i < n; ++i) c.cockpit.Timer1_Timer();
}

// Airborne on full wing and thrust, then whatever the row does.
void takeOff(StartedCockpit& c) {
    c.s.thrust = 300;
    c.s.wingAngle = 0.05;
    ticks(c, 300);
}

struct Attempt {
    StartedCockpit c;
    LessonRun run;

    Attempt(const Lesson& lesson, const History& before) {
        if (before) before(c);
        applySetUp(c.sim, lesson.setUp);
        run.start(c.sim, lesson);
        while (run.state() == RunState::Running) c.cockpit.Timer1_Timer();
    }
    QStringList rows() const {
        QStringList out;
        for (int i = 0; i < run.checkCount(); ++i) out << run.rowText(i);
        return out;
    }
};

}  // namespace

class TestLessonSetUp : public QObject {
    Q_OBJECT
private slots:
    void anAttemptStartsAlike_data() {
        QTest::addColumn<History>("before");
        QTest::newRow("facing home") << History([](StartedCockpit& c) {
            takeOff(c);
            c.f.Command13.press();
            ticks(c, 100);
        });
        QTest::newRow("in the middle of a U-turn") << History([](StartedCockpit& c) {
            takeOff(c);
            c.f.Command13.press();
            ticks(c, 20);
        });
        QTest::newRow("facing away after two U-turns") << History([](StartedCockpit& c) {
            takeOff(c);
            for (int turn = 0; turn < 2; ++turn) {
                c.f.Command13.press();
                ticks(c, 100);
            }
        });
        QTest::newRow("a chase with a rocket in the air") << History([](StartedCockpit& c) {
            c.f.Command9.press();
            c.f.Command11.press();
            ticks(c, 200);
            c.f.Command12.press();
            ticks(c, 5);
        });
    }
    // The same attempt as from a fresh start, to the last bit of every row
    // and of where the plane ended up.
    void anAttemptStartsAlike() {
        QFETCH(History, before);
        const Lesson lesson = builtInLesson(QStringLiteral("02-step-response.json"));
        const Attempt fresh(lesson, {});
        const Attempt after(lesson, before);
        QCOMPARE(after.rows(), fresh.rows());
        QCOMPARE_EXACT(after.c.s.planeX, fresh.c.s.planeX);
        QCOMPARE_EXACT(after.c.s.altitude, fresh.c.s.altitude);
        QCOMPARE_EXACT(after.c.s.speedX, fresh.c.s.speedX);
        QCOMPARE(after.c.s.heading, 0);
        for (int heading = 0; heading < 2; ++heading) {
            QCOMPARE(after.c.f.plane[heading].width(), fresh.c.f.plane[heading].width());
            QCOMPARE(after.c.f.Rocket[heading].width(), fresh.c.f.Rocket[heading].width());
            QCOMPARE(after.c.f.plane[heading].visible(), fresh.c.f.plane[heading].visible());
        }
    }
};

QTEST_MAIN(TestLessonSetUp)
#include "test_lesson_setup.moc"
