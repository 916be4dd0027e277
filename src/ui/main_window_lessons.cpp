// The window's side of the lessons: the panel, and the flights its attempts
// fly. An attempt's flight starts as a reset starts one: the flight flown
// so far ends, the set-up is made before the first tick, and the recorder
// keeps the new flight from that state, titled with the lesson.

#include "ui/main_window.h"

#include "lessons/lesson_catalog.h"
#include "lessons/lesson_setup.h"
#include "recorder/recorder.h"
#include "ui/lessons/lessons_panel.h"
#include "ui/replay/flight_recording.h"
#include "ui/scope/scope_window.h"

void MainWindow::buildLessons() { form().lessons_m.onClick([this] { openLessons(); }); }

void MainWindow::openLessons() {
    if (!lessons_) {
        LessonHost host;
        host.sim = &cockpit_->sim;
        host.prepare = [this](const lessons::SetUp& setUp, const QString& title) { prepareLessonFlight(setUp, title); };
        host.flightKey = [this] { return recording_->flightKey(); };
        host.idOfKey = [this](int key) { return recording_->idOfKey(key); };
        host.replay = [this](std::int64_t id) { return replayFromLogbook(id); };
        host.logbookPath = recording_->logbookPath();
        lessons_ = new LessonsPanel(std::move(host), lessons::standardCatalog(), this);
        connect(recording_, &FlightRecording::logbookChanged, lessons_, &LessonsPanel::logbookChanged);
        // A replay flies another flight: the attempt ends.
        connect(recording_, &FlightRecording::replayStarted, lessons_, &LessonsPanel::stop);
    }
    showInstrument(lessons_);
    lessons_->open();
}

void MainWindow::prepareLessonFlight(const lessons::SetUp& setUp, const QString& title) {
    if (replaying()) recording_->exitReplay();
    recording_->recorder().end(rec::outcome::kReset);
    lessons::applySetUp(cockpit_->sim, setUp);
    recording_->begin(title);
    MainForm& f = form();
    tk::Item* pace[] = {nullptr, &f.pace_full, &f.pace_x100, &f.pace_x10, &f.pace_x1, &f.pace_x025, &f.pace_x01};
    if (tk::Item* entry = pace[int(setUp.pace)]) entry->press();
    if (setUp.scope && *setUp.scope) {
        openScope();
        // The scope's figures start with the attempt, as the lesson's do.
        scope_->sampleAfresh();
    } else if (setUp.scope && scope_) {
        scope_->close();
    }
    if (lessons_) lessons_->raise();
}
