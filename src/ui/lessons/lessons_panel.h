#pragma once
// The lessons, an instrument docked beside the cockpit: the lessons on
// offer with a mark for those passed, the current lesson's text, its checks
// live (state and measured value), Start, Try Again, Show a Solution, Stop,
// and the attempts kept in the logbook, the best first, each replayable.
// The panel only shows what the evaluator says; the window flies the
// flights the attempts need.

#include "lessons/lesson_catalog.h"
#include "lessons/lesson_run.h"

#include <QDockWidget>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
struct Sim;
namespace rec { class Logbook; }

// What the panel asks of the window.
struct LessonHost {
    Sim* sim = nullptr;
    // Ends the flight, sets the next up as given and starts recording it.
    std::function<void(const lessons::SetUp&, const QString& title)> prepare;
    // The recorder's key of the flight being flown, and the logbook id of a key.
    std::function<int()> flightKey;
    std::function<std::int64_t(int)> idOfKey;
    // Replays a logbook flight; false when it could not.
    std::function<bool(std::int64_t)> replay;
    QString logbookPath;  // "" when no logbook is kept
};

class LessonsPanel : public QDockWidget {
    Q_OBJECT
    Q_PROPERTY(QVariantList lessons READ lessonList)
    Q_PROPERTY(QVariantMap current READ current)
public:
    LessonsPanel(LessonHost host, lessons::Catalog catalog, QWidget* parent = nullptr);
    ~LessonsPanel() override;

    void open();
    QVariantList lessonList() const;
    QVariantMap current() const;
    const lessons::LessonRun& run() const { return run_; }
    // The logbook has changed: a flight may have got its id.
    void logbookChanged();

public slots:
    bool start(const QString& id);
    void tryAgain();
    void showSolution();
    void stop();
    QString openLessonFile(const QString& path);

private:
    void begin(const lessons::Lesson& lesson, const lessons::SetUp& setUp, const QString& how);
    void noteEnded();
    void ended();
    void keepAttempt();
    void showLessons();
    void showCurrent();
    void showAttempts();
    void chooseFile();
    void replaySelected();
    const lessons::Lesson* selected() const;

    LessonHost host_;
    lessons::Catalog catalog_;
    lessons::LessonRun run_;
    std::unique_ptr<rec::Logbook> logbook_;
    QStringList passed_;
    QString currentId_;
    // The attempts waiting for their flights' ids to be kept.
    struct Pending {
        int key = 0;
        QString lessonId;
        bool passed = false;
        QString result;
        double seconds = 0;
    };
    std::vector<Pending> pending_;
    QTimer refresh_;
    QListWidget* list_;
    QTextBrowser* text_;
    QListWidget* checks_;
    QLabel* status_;
    QLabel* best_;
    QListWidget* attempts_;
    QPushButton* startButton_;
    QPushButton* againButton_;
    QPushButton* solutionButton_;
    QPushButton* stopButton_;
    QPushButton* openButton_;
    QPushButton* replayButton_;
};
