/*
 * A docked panel that lists a catalog's lessons, sets a flight up for one through the host and has
 * run_ judge the attempt. While an attempt runs, a 100 ms timer redraws its checks and status.
 * When run_ reports an end, noteEnded() takes what the logbook needs at once, and ended() follows
 * on the event loop. Attempts wait in pending_ until the host can turn their flight key into a
 * logbook flight id; keepAttempt() then records them. Passed lessons come from the logbook at
 * construction and are added to as attempts pass.
 */
#include "ui/lessons/lessons_panel.h"

#include "lessons/lesson_setup.h"
#include "model/sim.h"
#include "recorder/logbook.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

using namespace lessons;

namespace {

// Live rows follow the flight ten times a second; no tick waits for them.
constexpr int kRefreshMs = 100;

// The prefix of a check row: pending, met or failed. The empty fallback covers a value outside the
// three.
QString mark(CheckState state) {
    switch (state) {
    case CheckState::Pending: return QStringLiteral("\u2026 ");
    case CheckState::Met: return QStringLiteral("\u2713 ");
    case CheckState::Failed: return QStringLiteral("\u2717 ");
    }
    return QString();
}

// Holds only what the solution sets: no gains key without gains, and no boxes map when no box is
// given.
QVariantMap solutionMap(const Solution& s) {
    QVariantMap out;
    if (s.gains) out[QStringLiteral("gains")] = QVariantMap{{QStringLiteral("angle"), s.gains->angle},
                                                            {QStringLiteral("thrust"), s.gains->thrust}};
    QVariantMap boxes;
    if (s.boxes.speed) boxes[QStringLiteral("speed")] = *s.boxes.speed;
    if (s.boxes.altitude) boxes[QStringLiteral("altitude")] = *s.boxes.altitude;
    if (s.boxes.target) boxes[QStringLiteral("target")] = *s.boxes.target;
    if (!boxes.isEmpty()) out[QStringLiteral("boxes")] = boxes;
    return out;
}

}  // namespace

// The logbook opens only when a path is given. If it fails to open, logbook_ stays null and its
// error text is not used. passed_ then stays empty and no attempts are shown or kept.
LessonsPanel::LessonsPanel(LessonHost host, Catalog catalog, QWidget* parent)
    : QDockWidget(QStringLiteral("Lessons"), parent), host_(std::move(host)), catalog_(std::move(catalog)) {
    setObjectName(QStringLiteral("lessons"));
    if (!host_.logbookPath.isEmpty()) {
        QString error;
        logbook_ = rec::Logbook::open(host_.logbookPath, &error);
        if (logbook_) passed_ = logbook_->passedLessons();
    }

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("lessonsList"));
    list_->setAccessibleName(QStringLiteral("Lessons"));
    text_ = new QTextBrowser;
    text_->setObjectName(QStringLiteral("lessonText"));
    text_->setAccessibleName(QStringLiteral("What the lesson asks"));
    checks_ = new QListWidget;
    checks_->setObjectName(QStringLiteral("lessonChecks"));
    checks_->setAccessibleName(QStringLiteral("Checks"));
    checks_->setWordWrap(true);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("lessonStatus"));
    status_->setWordWrap(true);
    best_ = new QLabel;
    best_->setObjectName(QStringLiteral("lessonBest"));
    best_->setWordWrap(true);
    attempts_ = new QListWidget;
    attempts_->setObjectName(QStringLiteral("lessonAttempts"));
    attempts_->setAccessibleName(QStringLiteral("Attempts"));

    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        return b;
    };
    startButton_ = button("lessonStart", QStringLiteral("&Start"), QStringLiteral("Set the flight up as the lesson asks and begin"));
    againButton_ = button("lessonTryAgain", QStringLiteral("Try &Again"),
                          QStringLiteral("The same set-up, with the gains and boxes as you left them"));
    solutionButton_ = button("lessonSolution", QStringLiteral("Show a S&olution"), QStringLiteral("Fly the lesson with its solution"));
    stopButton_ = button("lessonStop", QStringLiteral("S&top"), QStringLiteral("End this attempt"));
    openButton_ = button("lessonOpenFile", QStringLiteral("Open Lesson &File\u2026"), QStringLiteral("Add a lesson from a file"));
    replayButton_ = button("lessonReplay", QStringLiteral("&Replay"), QStringLiteral("Replay the selected attempt"));
    connect(startButton_, &QPushButton::clicked, this, [this] {
        if (const Lesson* l = selected()) start(l->id);
    });
    connect(againButton_, &QPushButton::clicked, this, &LessonsPanel::tryAgain);
    connect(solutionButton_, &QPushButton::clicked, this, &LessonsPanel::showSolution);
    connect(stopButton_, &QPushButton::clicked, this, &LessonsPanel::stop);
    connect(openButton_, &QPushButton::clicked, this, &LessonsPanel::chooseFile);
    connect(replayButton_, &QPushButton::clicked, this, &LessonsPanel::replaySelected);
    // While an attempt runs, the refresh timer keeps showing the running lesson, so a change of
    // row is only shown after it ends.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        if (run_.state() != RunState::Running) showCurrent();
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {startButton_, againButton_, solutionButton_, stopButton_}) buttons->addWidget(b);
    auto* below = new QHBoxLayout;
    below->addWidget(openButton_);
    below->addStretch(1);
    below->addWidget(replayButton_);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(list_, 2);
    layout->addWidget(text_, 3);
    layout->addLayout(buttons);
    layout->addWidget(status_);
    layout->addWidget(checks_, 3);
    layout->addWidget(best_);
    layout->addWidget(attempts_, 2);
    layout->addLayout(below);
    setWidget(content);

    run_.onEnded([this] {
        // Told inside the tick or command that ended the attempt, while the
        // flight being flown is still the attempt's: what the logbook keeps
        // is taken now; the rest waits for the window's own time, by which
        // another attempt may have begun.
        noteEnded();
        QMetaObject::invokeMethod(this, &LessonsPanel::ended, Qt::QueuedConnection);
    });
    // Started in begin(); stopped in ended() once run_ is no longer running.
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &LessonsPanel::showCurrent);
    showLessons();
    // Selects the first lesson so the panel opens showing one.
    list_->setCurrentRow(0);
    showCurrent();
}

LessonsPanel::~LessonsPanel() { run_.detach(); }

void LessonsPanel::open() {
    show();
    raise();
}

// Null when no row is selected or the row lies beyond the catalog.
const Lesson* LessonsPanel::selected() const {
    const int row = list_->currentRow();
    return row >= 0 && row < int(catalog_.lessons().size()) ? &catalog_.lessons()[std::size_t(row)] : nullptr;
}

QVariantList LessonsPanel::lessonList() const {
    QVariantList out;
    for (const Lesson& l : catalog_.lessons())
        out << QVariantMap{{QStringLiteral("id"), l.id}, {QStringLiteral("title"), l.title},
                           {QStringLiteral("passed"), passed_.contains(l.id)}};
    return out;
}

// The state reads Idle until some lesson has been begun. Checks are listed only when run_ holds
// the lesson shown as current.
QVariantMap LessonsPanel::current() const {
    QVariantMap out;
    const Lesson* lesson = currentId_.isEmpty() ? nullptr : catalog_.find(currentId_);
    out[QStringLiteral("id")] = currentId_;
    out[QStringLiteral("state")] = stateName(currentId_.isEmpty() ? RunState::Idle : run_.state());
    QVariantList checks;
    if (lesson && run_.lesson().id == currentId_)
        for (int i = 0; i < run_.checkCount(); ++i)
            checks << QVariantMap{{QStringLiteral("text"), run_.lesson().checks[std::size_t(i)].text},
                                  {QStringLiteral("state"), stateName(run_.checkState(i))},
                                  {QStringLiteral("value"), run_.valueText(i)},
                                  {QStringLiteral("row"), run_.rowText(i)}};
    out[QStringLiteral("checks")] = checks;
    out[QStringLiteral("solution")] = lesson ? solutionMap(lesson->solution) : QVariantMap();
    out[QStringLiteral("result")] = run_.resultText();
    return out;
}

// False for an unknown id.
bool LessonsPanel::start(const QString& id) {
    const Lesson* lesson = catalog_.find(id);
    if (!lesson) return false;
    // The lesson points into the catalog's array, so the pointer difference is its row;
    // showLessons() adds one row per lesson in that order.
    list_->setCurrentRow(int(lesson - catalog_.lessons().data()));
    begin(*lesson, lesson->setUp, QStringLiteral("Lesson"));
    return true;
}

// Needs a lesson begun before. asLeft takes the lesson's set-up with the gains and boxes as they
// stand in the sim.
void LessonsPanel::tryAgain() {
    const Lesson* lesson = catalog_.find(currentId_);
    if (!lesson || !host_.sim) return;
    begin(*lesson, asLeft(lesson->setUp, *host_.sim), QStringLiteral("Lesson"));
}

// With no lesson begun yet, the selected one is used.
void LessonsPanel::showSolution() {
    const Lesson* lesson = catalog_.find(currentId_);
    if (!lesson) lesson = selected();
    if (!lesson || lesson->solution.empty()) return;
    begin(*lesson, withSolution(lesson->setUp, lesson->solution), QStringLiteral("Solution"));
}

void LessonsPanel::stop() {
    if (run_.state() == RunState::Running) run_.stop();
    run_.detach();
    showCurrent();
}

void LessonsPanel::begin(const Lesson& lesson, const SetUp& setUp, const QString& how) {
    if (!host_.sim || !host_.prepare) return;
    // A lesson copies what it judges: the catalog may change meanwhile.
    const Lesson copy = lesson;
    // Stopping before prepare ends any running attempt while the flight is still that attempt's,
    // which is the moment noteEnded() relies on.
    run_.stop();
    host_.prepare(setUp, QStringLiteral("%1: %2").arg(how, copy.title));
    currentId_ = copy.id;
    run_.start(*host_.sim, copy);
    refresh_.start();
    showCurrent();
}

// A pass is added to passed_ once. An attempt ended by Stop is not kept. The flight key is read
// now, while the flight is still the attempt's.
void LessonsPanel::noteEnded() {
    if (run_.passed() && !passed_.contains(run_.lesson().id)) passed_ << run_.lesson().id;
    if (run_.ending() != Ending::Stopped && host_.flightKey)
        pending_.push_back(Pending{host_.flightKey(), run_.lesson().id, run_.passed(), run_.resultText(), run_.elapsed()});
}

// By the time this runs another attempt may have started; then run_ and the timer are left alone
// and only the lists are redrawn.
void LessonsPanel::ended() {
    if (run_.state() != RunState::Running) {
        run_.detach();
        refresh_.stop();
    }
    if (!pending_.empty()) keepAttempt();
    showLessons();
    showCurrent();
}

// A change in the logbook may mean a flight has got its id, so waiting attempts are tried again.
void LessonsPanel::logbookChanged() {
    if (!pending_.empty()) keepAttempt();
}

// The flight's id comes from the logbook's writer after its first tick; an
// attempt waits for it.
void LessonsPanel::keepAttempt() {
    // Without a logbook or a way to look up ids, pending_ keeps every attempt.
    if (!logbook_ || !host_.idOfKey) return;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Key 0 means the attempt had no flight.
        const std::int64_t id = it->key == 0 ? 0 : host_.idOfKey(it->key);
        if (id == 0) {
            // No flight (it never ticked) keeps nothing; one still on its way waits.
            it = it->key == 0 ? pending_.erase(it) : it + 1;
            continue;
        }
        rec::LessonAttempt attempt;
        attempt.flightId = id;
        attempt.lessonId = it->lessonId;
        attempt.passed = it->passed;
        attempt.result = it->result;
        attempt.seconds = it->seconds;
        QString error;
        // The entry is erased after the write whether or not the write succeeds.
        logbook_->recordAttempt(attempt, &error);
        it = pending_.erase(it);
    }
    showAttempts();
}

// Returns the catalog's error text, or an empty string on success. The new lesson is selected as
// the last row, on the understanding that addFile appends it.
QString LessonsPanel::openLessonFile(const QString& path) {
    const QString error = catalog_.addFile(path);
    if (!error.isEmpty()) return error;
    showLessons();
    list_->setCurrentRow(int(catalog_.lessons().size()) - 1);
    return QString();
}

void LessonsPanel::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open Lesson File"), QString(),
                                                      QStringLiteral("Lessons (*.json)"));
    if (path.isEmpty()) return;
    const QString error = openLessonFile(path);
    if (error.isEmpty()) return;
    // The box is not modal and deletes itself on close; open() returns at once.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Aerovane"), error, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The row is read before clear(), which drops the selection. With no row selected, the first
// lesson is chosen.
void LessonsPanel::showLessons() {
    const int row = list_->currentRow();
    list_->clear();
    for (const Lesson& l : catalog_.lessons())
        list_->addItem((passed_.contains(l.id) ? QStringLiteral("\u2713 ") : QStringLiteral("    ")) + l.title);
    list_->setCurrentRow(std::max(0, row));
}

// Shows the running lesson while an attempt runs, else the selected one. Marks and live rows
// appear only when run_ holds that lesson and has checks.
void LessonsPanel::showCurrent() {
    const bool running = run_.state() == RunState::Running;
    const Lesson* shown = running ? catalog_.find(currentId_) : selected();
    text_->setPlainText(shown ? shown->text : QString());
    checks_->clear();
    const bool ofThisLesson = shown && run_.lesson().id == shown->id && run_.checkCount() > 0;
    if (shown) {
        for (int i = 0; i < int(shown->checks.size()); ++i) {
            const QString text = shown->checks[std::size_t(i)].text;
            checks_->addItem(ofThisLesson ? mark(run_.checkState(i)) + text + QStringLiteral("\n    ") + run_.rowText(i)
                                          : QStringLiteral("    ") + text);
        }
    }
    // The elapsed time is shown to one decimal: 12.34 s reads 12.3.
    if (ofThisLesson && running)
        status_->setText(QStringLiteral("Running: %1 of %2 s").arg(run_.elapsed(), 0, 'f', 1).arg(run_.lesson().timeLimit));
    else if (ofThisLesson && run_.state() != RunState::Idle)
        status_->setText(QStringLiteral("%1: %2").arg(run_.passed() ? QStringLiteral("Passed") : QStringLiteral("Failed"),
                                                      run_.resultText()));
    else
        status_->setText(shown ? QStringLiteral("Time limit %1 s of simulated time").arg(shown->timeLimit) : QString());
    // Start needs a selection; Try Again needs a lesson begun before, whichever row is selected.
    startButton_->setEnabled(shown);
    againButton_->setEnabled(!currentId_.isEmpty());
    solutionButton_->setEnabled(shown && !shown->solution.empty());
    stopButton_->setEnabled(running);
    showAttempts();
}

void LessonsPanel::showAttempts() {
    attempts_->clear();
    const Lesson* shown = selected();
    replayButton_->setEnabled(false);
    if (!logbook_ || !shown) {
        best_->setText(QString());
        return;
    }
    QList<rec::LessonAttempt> all = logbook_->attempts(shown->id);
    // The best: a pass, the quickest; else the newest try.
    const auto best = std::min_element(all.begin(), all.end(), [](const rec::LessonAttempt& a, const rec::LessonAttempt& b) {
        // Passes order before fails. Among passes the fewest seconds wins; among fails the highest
        // flight id does. For example, passes of 40 s and 35 s and a failed flight 9 give the 35 s
        // pass.
        if (a.passed != b.passed) return a.passed;
        return a.passed ? a.seconds < b.seconds : a.flightId > b.flightId;
    });
    best_->setText(best == all.end() ? QStringLiteral("No attempt yet")
                                     : QStringLiteral("Best attempt: flight %1, %2").arg(best->flightId).arg(best->result));
    for (const rec::LessonAttempt& a : all) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 flight %2: %3")
                                             .arg(a.passed ? QStringLiteral("\u2713") : QStringLiteral("\u2717"))
                                             .arg(a.flightId)
                                             .arg(a.result));
        // The flight id rides on the row for replaySelected().
        item->setData(Qt::UserRole, qint64(a.flightId));
        attempts_->addItem(item);
    }
    replayButton_->setEnabled(!all.isEmpty());
}

void LessonsPanel::replaySelected() {
    QListWidgetItem* item = attempts_->currentItem();
    // With no row chosen, the first attempt listed is replayed.
    if (!item && attempts_->count() > 0) item = attempts_->item(0);
    if (!item || !host_.replay) return;
    host_.replay(item->data(Qt::UserRole).toLongLong());
}
