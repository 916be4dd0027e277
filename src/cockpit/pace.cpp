/*
 * Schedules ticks against a wall clock for the chosen pace and measures the pace actually reached.
 * A driver asks ticksDue at each wake-up, runs that many ticks calling tickRan after each one, and
 * sleeps until nextWake. setSpeed, setPaused and restart reset both the schedule and the ring of
 * tick moments that realTimeFactor reads. wirePaceEntries binds the Simulator menu's entries to
 * one Pace and keeps their check marks in step with it.
 */
#include "cockpit/pace.h"

#include "toolkit/main_form.h"

#include <algorithm>
#include <cmath>

double Pace::factorOf(PaceSpeed speed) {
    switch (speed) {
    case PaceSpeed::Full: return 0;
    case PaceSpeed::Hundred: return 100;
    case PaceSpeed::TenTimes: return 10;
    case PaceSpeed::RealTime: return 1;
    case PaceSpeed::Quarter: return 0.25;
    case PaceSpeed::Tenth: return 0.1;
    }
    // Reached only for a value outside the enum, which is then treated as Full.
    return 0;
}

void Pace::setSpeed(PaceSpeed speed, double now) {
    speed_ = speed;
    restart(now);
}

void Pace::setPaused(bool paused, double now) {
    paused_ = paused;
    restart(now);
}

void Pace::restart(double now) {
    nextDue_ = now;
    newest_ = -1;
    measured_ = 0;
}

double Pace::gap(double sampleTime) const {
    // Example: a 0.01 s step at ten times real time gives 0.001 s between ticks. Full ignores the
    // step and uses the timer's gap.
    return paced() ? sampleTime / factorOf(speed_) : kTimerGap;
}

int Pace::mostAtOnce(double sampleTime) const {
    // Example: a 1/60 s frame with a 0.001 s gap gives ceil(33.3) = 34 ticks, which lies inside
    // the 4 to 4096 bounds.
    const double frameAndLateFrame = std::ceil(2 * frame_ / gap(sampleTime));
    return int(std::clamp<double>(frameAndLateFrame, kFewestAtOnce, kMostAtOnce));
}

int Pace::ticksDue(double now, double sampleTime) {
    // Not yet due: nothing runs, and nextDue_ stays where it is.
    if (paused_ || now + kSlack < nextDue_) return 0;
    const double g = gap(sampleTime);
    const int most = mostAtOnce(sampleTime);
    // Behind by more than a catch-up: start afresh from now.
    if (now - nextDue_ > std::max(kForgivenStall, most * g)) nextDue_ = now;
    // Example: gap 0.001, due at 10.000, now 10.0035 gives floor(3.5) = 3 late ticks plus the one
    // due, so 4 run unless most is smaller.
    const double behind = std::max(0.0, std::floor((now + kSlack - nextDue_) / g));
    return int(std::min<double>(1 + behind, most));
}

double Pace::nextWake(double lastWake) const { return std::max(nextDue_ - kSlack, lastWake + frame_); }

void Pace::tickRan(double now, double sampleTime) {
    // Ticks run while paused, as single steps, leave the schedule alone; ending the pause restarts
    // it anyway.
    if (!paused_) nextDue_ += gap(sampleTime);
    // The ticks of one wake-up share the same now, so they add their steps to one ring entry
    // instead of each taking a new one.
    if (measured_ > 0 && tickAt_[newest_] == now) {
        tickStep_[newest_] += sampleTime;
        return;
    }
    newest_ = (newest_ + 1) % kRing;
    tickAt_[newest_] = now;
    tickStep_[newest_] = sampleTime;
    // Once the ring is full, the oldest entry is overwritten and measured_ stays at kRing.
    measured_ = std::min(measured_ + 1, kRing);
}

double Pace::realTimeFactor(double now) const {
    if (paused_ || measured_ < 2) return 0;
    const auto at = [this](int back) { return (newest_ - back + kRing) % kRing; };
    const double newest = tickAt_[newest_];
    // The ticks stopped (a crash, a timer stopped from outside): no pace.
    const double lastGap = newest - tickAt_[at(1)];
    // Example: if the last two ticks were 0.2 s apart and 0.5 s has passed since, 0.5 is below
    // max(1, 0.4), so the pace is still measured.
    if (now - newest > std::max(kMeasuredSpan, 2 * lastGap)) return 0;
    // From the oldest tick within the span (but over two gaps at least) to
    // the newest: the simulated time of the ticks after the oldest, over the
    // wall time between them.
    double simulated = 0;
    int back = 0;
    // The walk stops at the oldest entry it reaches, and that entry's own step is left out because
    // it ran at the start of the wall interval.
    while (back + 1 < measured_ && (tickAt_[at(back + 1)] >= now - kMeasuredSpan || back < 2)) {
        simulated += tickStep_[at(back)];
        ++back;
    }
    const double wall = newest - tickAt_[at(back)];
    return wall > 0 ? simulated / wall : 0;
}

QString Pace::captionOf(bool paused, double f) {
    if (paused) return QStringLiteral("Paused");
    // Below 9.95 one decimal is shown (9.94 reads 9.9). From 9.95 on the number is rounded to a
    // whole one, so 9.96 reads 10 rather than 10.0.
    const QString number = f < 9.95 ? QString::number(f, 'f', 1) : QString::number(std::llround(f));
    return number + QStringLiteral("\u00D7 real time");
}

void wirePaceEntries(MainForm& f, Pace& pace, std::function<double()> clock,
                     std::function<void()> changed, std::function<void()> step) {
    // The handlers keep references to f and pace, so both must outlive the menu entries.
    const auto show = [&f, &pace] {
        f.pause_m.setChecked(pace.paused());
        f.step_m.setEnabled(pace.paused());
        f.pace_full.setChecked(pace.speed() == PaceSpeed::Full);
        f.pace_x100.setChecked(pace.speed() == PaceSpeed::Hundred);
        f.pace_x10.setChecked(pace.speed() == PaceSpeed::TenTimes);
        f.pace_x1.setChecked(pace.speed() == PaceSpeed::RealTime);
        f.pace_x025.setChecked(pace.speed() == PaceSpeed::Quarter);
        f.pace_x01.setChecked(pace.speed() == PaceSpeed::Tenth);
    };
    f.pause_m.onClick([&pace, clock, changed, show] {
        pace.setPaused(!pace.paused(), clock());
        show();
        changed();
    });
    // Like any handler pressed through the automation surface, the step runs
    // even when its entry is disabled: it checks the pause itself.
    f.step_m.onClick([&pace, step] {
        if (pace.paused()) step();
    });
    const std::pair<tk::Item*, PaceSpeed> speeds[] = {
        {&f.pace_full, PaceSpeed::Full},  {&f.pace_x100, PaceSpeed::Hundred},
        {&f.pace_x10, PaceSpeed::TenTimes}, {&f.pace_x1, PaceSpeed::RealTime},
        {&f.pace_x025, PaceSpeed::Quarter}, {&f.pace_x01, PaceSpeed::Tenth},
    };
    for (const auto& entryAndSpeed : speeds) {
        const PaceSpeed speed = entryAndSpeed.second;  // clang 14 captures no structured binding
        entryAndSpeed.first->onClick([&pace, clock, changed, show, speed] {
            pace.setSpeed(speed, clock());
            show();
            changed();
        });
    }
    // Sets the marks once at wiring time, so the menu matches the pace before any click.
    show();
}
