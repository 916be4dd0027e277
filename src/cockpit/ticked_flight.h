#pragma once
// A flight that something other than the window's timer ticks: flown live
// on surroundings of its own (HeadlessFlight), or played from a recording
// (rec::ReplayedFlight). Whoever drives it sees one interface.

#include "model/sim.h"
#include "toolkit/services.h"

#include <QString>

#include <cstdint>
#include <memory>

class TickedFlight {
public:
    virtual ~TickedFlight() = default;

    virtual Sim& sim() = 0;
    const Sim& sim() const { return const_cast<TickedFlight*>(this)->sim(); }

    // One whole tick; false when none could run, with the reason in
    // whyStopped() (a crash stopped the timer, the recording ended, ...).
    virtual bool tick() = 0;
    virtual QString whyStopped() const = 0;
    // Whether a tick can run now.
    virtual bool canTick() const = 0;
    // What stopped the flight short, if something did that a pilot did not
    // ask for (a replay that differs from its recording); "" otherwise.
    virtual QString fault() const { return QString(); }
    // The clock as the flight's surroundings read it now, and the random
    // numbers still to come, for flights that continue this one elsewhere
    // (the gain map's cells).
    virtual double clockNow() const = 0;
    virtual tk::FixedSequenceRandom randomSequence() const = 0;
    // A flight of its own from here on: the same state, records, clock and
    // random sequence; what one does later changes nothing in the other.
    virtual std::unique_ptr<TickedFlight> copy() const = 0;

    // Ticks run since the flight was made, and the simulated seconds they
    // took (each tick its own step).
    std::int64_t ticksRun() const { return ticksRun_; }
    double seconds() const { return seconds_; }

protected:
    TickedFlight() = default;
    TickedFlight(const TickedFlight&) = default;
    // Counts a tick that has just run with the step `step`.
    void counted(double step) {
        ++ticksRun_;
        seconds_ += step;
    }
    // Takes over the count of the flight this one copies.
    void countedAs(const TickedFlight& other) {
        ticksRun_ = other.ticksRun_;
        seconds_ = other.seconds_;
    }

private:
    std::int64_t ticksRun_ = 0;
    double seconds_ = 0;
};
