#pragma once
// One attempt at a lesson: the evaluator. It watches the flight as a
// read-only observer and judges every check after every tick, so that a
// touch-down or a hit that lasts a single tick is seen. It knows no widget:
// a panel reads its states and rows at its own pace.
//
// An attempt ends at the time limit, at a crash, at the first check that
// fails, when the flight is reset, or early as soon as every "once" check
// has been met (if it has any) while every "end" check holds. Then the
// checks still open are judged: "once" not met fails, "throughout" not
// broken is met, "end" is met if it holds. It passes when every check is met.

#include "lessons/flight_watch.h"
#include "lessons/lesson.h"

#include <QString>

#include <functional>
#include <vector>

namespace lessons {

enum class CheckState : std::uint8_t { Pending, Met, Failed };
enum class RunState : std::uint8_t { Idle, Running, Passed, Failed };

// Why an attempt ended.
enum class Ending : std::uint8_t { None, AllMet, CheckFailed, TimeLimit, Crash, Reset, Stopped };

QString stateName(CheckState state);
QString stateName(RunState state);

class LessonRun final : public SimObserver {
public:
    LessonRun() = default;
    ~LessonRun();
    LessonRun(const LessonRun&) = delete;
    LessonRun& operator=(const LessonRun&) = delete;

    // Starts judging from the flight as it stands (set up already), and
    // watches `sim` until detach(). The lesson is copied.
    void start(Sim& sim, const Lesson& lesson);
    // The learner gives up: the attempt ends, not passed, and the run is idle.
    void stop();
    // Stops watching. Never from inside one of the simulation's calls: an
    // attempt that ends within a tick stays attached, idle, until then.
    void detach();
    bool attached() const { return sim_ != nullptr; }

    // Told once when an attempt ends, from inside the tick or the command
    // that ended it.
    void onEnded(std::function<void()> ended) { ended_ = std::move(ended); }

    const Lesson& lesson() const { return lesson_; }
    RunState state() const { return state_; }
    Ending ending() const { return ending_; }
    bool passed() const { return state_ == RunState::Passed; }
    int checkCount() const { return int(progress_.size()); }
    CheckState checkState(int i) const { return progress_[std::size_t(i)].state; }
    // The readings a check's row shows: live while the check is open, those
    // of the tick that decided it once decided.
    const Readings& shownReadings(int i) const;
    // The measured values as shown, "57.4 %".
    QString valueText(int i) const;
    // "speed overshoot 57.4 % (at most 40 %): failed"
    QString rowText(int i) const;
    // A line for the logbook: "passed in 83.2 s", or the first failed row.
    QString resultText() const;
    // Simulated seconds since the attempt started.
    double elapsed() const { return watch_.time(); }
    const FlightWatch& watch() const { return watch_; }

    void autopilotApplies(const Sim& sim, const AutopilotTerms& terms) override;
    void lockApplies(const Sim&, int, const LockLaw&) override {}
    void tickDone(const Sim& sim) override;
    void happened(SimEvent event) override;

private:
    struct Progress {
        CheckState state = CheckState::Pending;
        bool decided = false;
        Readings shown{};
    };
    void judge();
    void finish(Ending ending);

    Sim* sim_ = nullptr;
    Lesson lesson_;
    std::vector<Progress> progress_;
    FlightWatch watch_;
    RunState state_ = RunState::Idle;
    Ending ending_ = Ending::None;
    bool hasOnce_ = false;
    std::function<void()> ended_;
};

}  // namespace lessons
