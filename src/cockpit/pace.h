#pragma once
// The pilot's pause and pace: when the ticks fall due, how many one wake-up
// may run, and how fast the simulated time actually ran over about the last
// second. Only the moments of the ticks change with the pace; every tick
// stays one whole Timer1_Timer, so a flight is the same at any pace. Times
// are wall-clock seconds from any fixed origin, given by the caller.

#include <QString>

#include <array>
#include <functional>

struct MainForm;

enum class PaceSpeed { Full, Hundred, TenTimes, RealTime, Quarter, Tenth };

class Pace {
public:
    // At Full Speed a tick follows the one before a millisecond later, the
    // Interval of Timer1.
    static constexpr double kTimerGap = 0.001;
    // A late wake-up catches up at least this many ticks, and at slow paces
    // no more.
    static constexpr int kFewestAtOnce = 4;
    // However fast the pace, one wake-up never runs more ticks than this:
    // the window must get back to painting and to the pilot's input.
    static constexpr int kMostAtOnce = 4096;
    // Nor does it run ticks for longer than this: with the paint after it,
    // a frame still comes at least thirty times a second. Ticks left over
    // wait for the next wake-up.
    static constexpr double kLongestRun = 0.012;
    // Behind by more than this (and more than a catch-up's worth): a stall
    // (a modal box, a busy machine) is forgiven rather than made up in a burst.
    static constexpr double kForgivenStall = 0.05;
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

    // The display's frame: the window wakes at most once per frame and runs
    // there the ticks that fell due since the last one.
    void setFramePeriod(double seconds) { frame_ = seconds; }
    double framePeriod() const { return frame_; }

    // Both restart the schedule (the next tick is due at once) and the
    // measurement.
    void setSpeed(PaceSpeed speed, double now);
    void setPaused(bool paused, double now);

    // The ticks start again (a reset after a crash): the next one is due at
    // once, and the measurement starts afresh.
    void restart(double now);

    // Wall seconds from one tick to the next at this pace with this step.
    double gap(double sampleTime) const;
    // The most ticks one wake-up may run: those of a frame and a late frame,
    // at least kFewestAtOnce, at most kMostAtOnce.
    int mostAtOnce(double sampleTime) const;
    // Running: the ticks due at `now`, at most mostAtOnce(). Ticks left
    // over stay due; a stall of more than a catch-up's worth is forgiven.
    int ticksDue(double now, double sampleTime);
    // When the next tick falls due.
    double nextDue() const { return nextDue_; }
    // When a driver that last woke at `lastWake` should wake again: when the
    // next tick falls due, but not sooner than a frame after the last wake-up.
    double nextWake(double lastWake) const;

    // A tick of `sampleTime` ran at `now`: counted for the measurement, and
    // the next one falls due one gap after its due time.
    void tickRan(double now, double sampleTime);

    // Simulated seconds per wall second over about the last second (longer
    // at slow paces, so that at least two gaps are measured); 0 while
    // paused, before ticks at two moments were measured, or once the ticks
    // stopped.
    double realTimeFactor(double now) const;
    // What the menu bar's corner shows: "Paused" or "1.4× real time".
    QString caption(double now) const { return captionOf(paused_, realTimeFactor(now)); }
    static QString captionOf(bool paused, double factor);

private:
    // The moments at which ticks ran, with the simulated time they covered:
    // the ticks of one wake-up share one moment and one entry, so the ring
    // holds more than a second at any pace and the tick adds no allocation.
    static constexpr int kRing = 2048;
    std::array<double, kRing> tickAt_{};
    std::array<double, kRing> tickStep_{};
    int newest_ = -1;  // index into the ring
    int measured_ = 0;

    PaceSpeed speed_ = PaceSpeed::Full;
    bool paused_ = false;
    double nextDue_ = 0;
    double frame_ = 1.0 / 60;
};

// Wires the Simulator menu's pause, step and pace entries to `pace`: their
// check marks and the step's enabled state follow it. `clock` tells the wall
// time, `changed` runs after every change of pause or speed, and `step` runs
// one whole tick; the step entry does so only while paused.
void wirePaceEntries(MainForm& f, Pace& pace, std::function<double()> clock,
                     std::function<void()> changed, std::function<void()> step);
