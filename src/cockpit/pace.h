#pragma once
// The pilot's pause and pace: when the next tick falls due, and how fast the
// simulated time actually ran over about the last second. Only the moments
// of the ticks change with the pace; every tick stays one whole
// Timer1_Timer, so a flight is the same at any pace. Times are wall-clock
// seconds from any fixed origin, given by the caller.

#include <QString>

#include <array>
#include <functional>

struct MainForm;

enum class PaceSpeed { Full, TenTimes, RealTime, Quarter, Tenth };

class Pace {
public:
    // A tick never follows the one before sooner than this.
    static constexpr double kShortestGap = 0.001;
    // Catching up after a late wake-up runs at most this many ticks at once.
    static constexpr int kMostTicksAtOnce = 4;
    // The achieved pace is measured over about this much wall time.
    static constexpr double kMeasuredSpan = 1.0;
    // A tick this close before its due time counts as due: wake-ups come in
    // whole milliseconds, and the due times carry rounding.
    static constexpr double kSlack = 1e-6;

    // Simulated seconds per wall second; 0 for Full Speed, which keeps the
    // timer's own pace.
    static double factorOf(PaceSpeed speed);

    PaceSpeed speed() const { return speed_; }
    bool paced() const { return speed_ != PaceSpeed::Full; }
    bool paused() const { return paused_; }

    // Both restart the schedule (the next tick is due at once) and the
    // measurement.
    void setSpeed(PaceSpeed speed, double now);
    void setPaused(bool paused, double now);

    // The ticks start again (a reset after a crash): the next one is due at
    // once, and the measurement starts afresh.
    void restart(double now);

    // Wall seconds from one tick to the next at this pace with this step.
    double gap(double sampleTime) const;
    // Paced and running: the ticks due at `now`, at most kMostTicksAtOnce.
    // A stall of more than a few ticks (a modal box, a busy machine) is
    // forgiven rather than made up in a burst.
    int ticksDue(double now, double sampleTime);
    // When the next paced tick falls due.
    double nextDue() const { return nextDue_; }

    // A tick of `sampleTime` ran at `now`: counted for the measurement, and,
    // when paced, the next one falls due one gap after its due time.
    void tickRan(double now, double sampleTime);

    // Simulated seconds per wall second over about the last second (longer
    // at slow paces, so that at least two gaps are measured); 0 while
    // paused, before two ticks were measured, or once the ticks stopped.
    double realTimeFactor(double now) const;
    // What the menu bar's corner shows: "Paused" or "1.4× real time".
    QString caption(double now) const { return captionOf(paused_, realTimeFactor(now)); }
    static QString captionOf(bool paused, double factor);

private:
    // The last ticks measured: a ring holding more than a second's worth at
    // the fastest pace, so that the tick adds no allocation.
    static constexpr int kRing = 2048;
    std::array<double, kRing> tickAt_{};
    std::array<double, kRing> tickStep_{};
    int newest_ = -1;  // index into the ring
    int measured_ = 0;

    PaceSpeed speed_ = PaceSpeed::Full;
    bool paused_ = false;
    double nextDue_ = 0;
};

// Wires the Simulator menu's pause, step and pace entries to `pace`: their
// check marks and the step's enabled state follow it. `clock` tells the wall
// time, `changed` runs after every change of pause or speed, and `step` runs
// one whole tick; the step entry does so only while paused.
void wirePaceEntries(MainForm& f, Pace& pace, std::function<double()> clock,
                     std::function<void()> changed, std::function<void()> step);
