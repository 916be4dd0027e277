#pragma once
// Lessons flown without a window: a lesson read from text or from the
// program's own, set up on a started cockpit (calibrated to 0.15 s) and
// judged tick by tick until its attempt ends.

#include "support/cockpit_fixture.h"

#include "lessons/lesson_reader.h"
#include "lessons/lesson_run.h"
#include "lessons/lesson_setup.h"

#include <QFile>
#include <QTest>

#include <functional>

// The lesson of a text known to be sound; a fault in it fails the test.
inline lessons::Lesson lessonFrom(const QByteArray& json) {
    lessons::ReadLesson read = lessons::readLesson(json, QStringLiteral("test.json"));
    if (!read.lesson) qFatal("a test's lesson is refused: %s", qPrintable(read.error));
    return *read.lesson;
}

// One of the program's own lessons, by file name under assets/lessons.
inline lessons::Lesson builtInLesson(const QString& fileName) {
    lessons::ReadLesson read = lessons::readLessonFile(QStringLiteral(":/lessons/") + fileName);
    if (!read.lesson) qFatal("a built-in lesson is refused: %s", qPrintable(read.error));
    return *read.lesson;
}

struct LessonFlight {
    StartedCockpit c;
    lessons::LessonRun run;
    std::int64_t ticks = 0;

    explicit LessonFlight(const lessons::Lesson& lesson) : LessonFlight(lesson, lesson.setUp) {}
    LessonFlight(const lessons::Lesson& lesson, const lessons::SetUp& setUp) {
        lessons::applySetUp(c.sim, setUp);
        run.start(c.sim, lesson);
    }

    // Whole ticks until the attempt ends (or `most` ticks), the pilot's
    // hand on the controls before each.
    void fly(const std::function<void(StartedCockpit&)>& pilot = {}, std::int64_t most = 10'000'000) {
        while (run.state() == lessons::RunState::Running && ticks < most) {
            if (pilot) pilot(c);
            c.cockpit.Timer1_Timer();
            ++ticks;
        }
    }
};
