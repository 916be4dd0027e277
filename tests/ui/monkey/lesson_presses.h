#pragma once
// The monkey's hand on the lessons panel, once it is open: a lesson chosen
// in the list, Start, Try Again, Show a Solution, Stop and Replay pressed
// (while enabled, as a user can), and lesson files opened: a teacher's sound
// one, the same again (its id is taken), a damaged one and a missing one.
// Whatever it does, the panel's account must agree with itself.

#include "ui/lessons/lessons_panel.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

struct LessonPresses {
    QTemporaryDir files;
    int opened = 0, refused = 0;

    LessonPresses() {
        write("teacher.json", R"({"id": "monkey-hold", "title": "Hold on", "text": "Hold 1 km.", "timeLimit": 30,
            "setUp": {"step": 0.15, "boxes": {"speed": "300", "altitude": "1"}, "autopilot": true},
            "checks": [{"text": "Below 2 km", "when": "throughout", "condition": {"quantity": "altitude", "below": 2}},
                       {"text": "Near 1 km", "when": "end", "condition": {"quantity": "altitudeError", "atMost": 100}}],
            "solution": {"gains": {"angle": 0.001, "thrust": 0.1}}})");
        write("damaged.json", R"({"id": "monkey-broken", "title": "Broken", "timeLimit": -1, "checks": [)");
    }

    static QString pick(QRandomGenerator& rng) {
        static const char* const names[] = {"lessonsList", "lessonStart", "lessonTryAgain", "lessonSolution",
                                            "lessonStop", "lessonReplay", "openLessonFile"};
        return QLatin1String(names[rng.bounded(7)]);
    }

    // Does what `name` stands for; a problem, or empty text.
    QString press(LessonsPanel& panel, const QString& name, QRandomGenerator& rng) {
        if (name == QLatin1String("lessonsList")) {
            auto* list = panel.findChild<QListWidget*>(name);
            if (!list || list->count() == 0) return QStringLiteral("the lessons list is missing or empty");
            list->setCurrentRow(int(rng.bounded(quint32(list->count()))));
            return QString();
        }
        if (name == QLatin1String("openLessonFile")) return open(panel, rng);
        auto* button = panel.findChild<QPushButton*>(name);
        if (!button) return name + QStringLiteral(" is missing from the lessons panel");
        if (button->isEnabled()) button->click();
        return QString();
    }

    static bool startsAFlight(const QString& name) {
        return name == QLatin1String("lessonStart") || name == QLatin1String("lessonTryAgain") ||
               name == QLatin1String("lessonSolution");
    }

    // The panel's account of the current lesson: a known state, one row per
    // check in a known state, and a running attempt that is watching the
    // flight and has not outlived its time limit.
    static QString checkAccount(const LessonsPanel* panel) {
        if (!panel) return QString();
        const QVariantMap current = panel->property("current").toMap();
        const QString state = current.value(QStringLiteral("state")).toString();
        static const QStringList runStates{"idle", "running", "passed", "failed"};
        if (!runStates.contains(state)) return QStringLiteral("the lesson's state is ") + state;
        static const QStringList checkStates{"pending", "met", "failed"};
        for (const QVariant& c : current.value(QStringLiteral("checks")).toList())
            if (!checkStates.contains(c.toMap().value(QStringLiteral("state")).toString()))
                return QStringLiteral("a check's state is ") + c.toMap().value(QStringLiteral("state")).toString();
        const lessons::LessonRun& run = panel->run();
        if (run.state() == lessons::RunState::Running) {
            if (!run.attached()) return QStringLiteral("a running attempt watches no flight");
            if (run.elapsed() > run.lesson().timeLimit + 1) return QStringLiteral("an attempt outlived its time limit");
        }
        return QString();
    }

private:
    void write(const char* name, const QByteArray& text) {
        QFile file(files.filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly)) file.write(text);
    }

    static bool lists(const LessonsPanel& panel, const QString& id) {
        for (const QVariant& l : panel.property("lessons").toList())
            if (l.toMap().value(QStringLiteral("id")).toString() == id) return true;
        return false;
    }

    // The teacher's file loads once into a panel; the second time, like the
    // damaged and the missing file, it is refused with a message.
    QString open(LessonsPanel& panel, QRandomGenerator& rng) {
        static const char* const names[] = {"teacher.json", "damaged.json", "missing.json"};
        const QString file = QLatin1String(names[rng.bounded(3)]);
        const bool loads = file == QLatin1String("teacher.json") && !lists(panel, QStringLiteral("monkey-hold"));
        const QString error = panel.openLessonFile(files.filePath(file));
        if (loads != error.isEmpty() || (loads && !lists(panel, QStringLiteral("monkey-hold"))))
            return QStringLiteral("opening %1 said \"%2\"").arg(file, error);
        (loads ? opened : refused) += 1;
        return QString();
    }
};
