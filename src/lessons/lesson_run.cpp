/*
 * One lesson attempt, run as an observer of the simulation. start() copies the lesson, makes one
 * Progress per check and attaches. After each tick, tickDone() feeds the FlightWatch and then
 * judge(), which settles checks as they are decided and may call finish(). finish() judges what is
 * still open, sets the run state and calls the ended callback from inside that tick or command,
 * without detaching. Only stop(), start() and the destructor detach. The row and result texts read
 * progress_ through shownReadings(), so a panel can poll them at any time.
 */
#include "lessons/lesson_run.h"

#include "lessons/condition.h"
#include "model/sim.h"

#include <algorithm>

namespace lessons {

QString stateName(CheckState state) {
    switch (state) {
    case CheckState::Pending: return QStringLiteral("pending");
    case CheckState::Met: return QStringLiteral("met");
    case CheckState::Failed: return QStringLiteral("failed");
    }
    return QString();
}

QString stateName(RunState state) {
    switch (state) {
    case RunState::Idle: return QStringLiteral("idle");
    case RunState::Running: return QStringLiteral("running");
    case RunState::Passed: return QStringLiteral("passed");
    case RunState::Failed: return QStringLiteral("failed");
    }
    return QString();
}

LessonRun::~LessonRun() { detach(); }

// Detaching first keeps a restarted run from staying registered with a previous Sim. progress_[i]
// always pairs with lesson_.checks[i].
void LessonRun::start(Sim& sim, const Lesson& lesson) {
    detach();
    lesson_ = lesson;
    progress_.assign(lesson_.checks.size(), Progress());
    // Without any "once" check, judge() never ends early with AllMet; the attempt runs on until a
    // failure, a crash, the time limit or a reset.
    hasOnce_ = std::any_of(lesson_.checks.begin(), lesson_.checks.end(),
                           [](const Check& c) { return c.when == When::Once; });
    watch_.start(sim);
    state_ = RunState::Running;
    ending_ = Ending::None;
    sim_ = &sim;
    sim.watch(this);
}

void LessonRun::stop() {
    if (state_ == RunState::Running) finish(Ending::Stopped);
    detach();
}

void LessonRun::detach() {
    if (sim_) sim_->unwatch(this);
    sim_ = nullptr;
}

void LessonRun::autopilotApplies(const Sim&, const AutopilotTerms& terms) {
    if (state_ == RunState::Running) watch_.autopilotApplies(terms);
}

void LessonRun::happened(SimEvent event) {
    if (state_ != RunState::Running) return;
    watch_.happened(event);
    // A reset ends the flight the attempt was flying.
    if (event == SimEvent::Reset) finish(Ending::Reset);
}

void LessonRun::tickDone(const Sim& sim) {
    if (state_ != RunState::Running) return;
    watch_.tickDone(sim);
    judge();
}

// A "once" check latches Met on the first tick it holds, and a "throughout" check latches Failed
// on the first tick it breaks. An "end" check is only tested here, never latched.
void LessonRun::judge() {
    const Readings& r = watch_.readings();
    bool failed = false;
    bool onceAllMet = true;
    bool endAllHold = true;
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        const Check& check = lesson_.checks[i];
        Progress& p = progress_[i];
        switch (check.when) {
        case When::Once:
            if (!p.decided && holds(check.condition, r)) {
                p.state = CheckState::Met;
                p.decided = true;
                p.shown = r;
            }
            onceAllMet = onceAllMet && p.decided;
            break;
        case When::Throughout:
            if (!p.decided && !holds(check.condition, r)) {
                p.state = CheckState::Failed;
                p.decided = true;
                p.shown = r;
                failed = true;
            }
            break;
        case When::End:
            endAllHold = endAllHold && holds(check.condition, r);
            break;
        }
    }
    const double limit = lesson_.timeLimit;
    // The order sets which reason wins when several apply on one tick: a failed check, then a
    // crash, then the time limit, then all met.
    if (failed) finish(Ending::CheckFailed);
    else if (valueOf(r, Quantity::Crashed) != 0) finish(Ending::Crash);
    else if (watch_.time() + 1e-9 * std::max(1.0, limit) >= limit) finish(Ending::TimeLimit);
    else if (hasOnce_ && onceAllMet && endAllHold) finish(Ending::AllMet);
}

void LessonRun::finish(Ending ending) {
    ending_ = ending;
    const Readings& r = watch_.readings();
    // A natural end judges what is still open; a failure, a reset or the
    // learner's stop leaves it open, as it was when the attempt ended.
    const bool judged = ending == Ending::AllMet || ending == Ending::TimeLimit || ending == Ending::Crash;
    bool allMet = true;
    for (std::size_t i = 0; i < progress_.size(); ++i) {
        Progress& p = progress_[i];
        if (!p.decided) {
            p.shown = r;
            if (judged) {
                const Check& check = lesson_.checks[i];
                // An open "throughout" check was never broken, so it is met. An open "once" check
                // was never met, so it fails. An "end" check is met only if it holds on this last
                // tick.
                const bool met = check.when == When::Throughout ||
                                 (check.when == When::End && holds(check.condition, r));
                p.state = met ? CheckState::Met : CheckState::Failed;
                p.decided = true;
            }
        }
        // Checks decided earlier also count here, so one failed check makes the attempt fail.
        allMet = allMet && p.state == CheckState::Met;
    }
    // Only the judged endings can pass, and a crash is one of them: a crash on a tick where every
    // check ends met gives Passed.
    if (ending == Ending::Stopped) state_ = RunState::Idle;
    else state_ = judged && allMet ? RunState::Passed : RunState::Failed;
    if (ended_) ended_();
}

// After the attempt ends, finish() has stored the final readings in every check that was still
// open, so the rows stop changing.
const Readings& LessonRun::shownReadings(int i) const {
    const Progress& p = progress_[std::size_t(i)];
    return p.decided || state_ != RunState::Running ? p.shown : watch_.readings();
}

QString LessonRun::valueText(int i) const {
    return valuesText(lesson_.checks[std::size_t(i)].condition, shownReadings(i));
}

QString LessonRun::rowText(int i) const {
    const Check& check = lesson_.checks[std::size_t(i)];
    const Readings& r = shownReadings(i);
    QString state = stateName(checkState(i));
    // An "end" check is judged only when the attempt ends, but a learner
    // wants to see now whether it would pass: an overshoot already past its
    // limit says so at once.
    if (check.when == When::End && checkState(i) == CheckState::Pending && state_ == RunState::Running)
        state += holds(check.condition, r) ? QStringLiteral(", holds now") : QStringLiteral(", not met now");
    return measuredText(check.condition, r) + QStringLiteral(": ") + state;
}

// A stop or a reset reports only its time. Any other ending reports the pass, or else the first
// failed row in check order, with the crash time put in front when the flight crashed.
QString LessonRun::resultText() const {
    const QString when = QString::number(elapsed(), 'f', 1);
    switch (ending_) {
    case Ending::None: return QString();
    case Ending::Stopped: return QStringLiteral("stopped at %1 s").arg(when);
    case Ending::Reset: return QStringLiteral("the flight was reset at %1 s").arg(when);
    default: break;
    }
    if (state_ == RunState::Passed) return QStringLiteral("passed in %1 s").arg(when);
    for (int i = 0; i < checkCount(); ++i)
        if (checkState(i) == CheckState::Failed) {
            const QString row = rowText(i);
            return ending_ == Ending::Crash ? QStringLiteral("crashed at %1 s; %2").arg(when, row) : row;
        }
    return QStringLiteral("ended at %1 s").arg(when);
}

}  // namespace lessons
