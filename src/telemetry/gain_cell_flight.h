#pragma once
// One cell of the gain map: a flight of its own, started from a copy of the
// window's flight, flown by the real cockpit tick with substitute
// surroundings. The pilot's part is played the way a pilot would play it:
// the lock released, the autopilot switched on with its button, the cell's
// gains typed into the gain boxes and applied.

#include "cockpit/cockpit.h"
#include "model/sim_observer.h"
#include "toolkit/services.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace gainmap {

// The window's flight at one moment: every field, every record, the
// clock reading and where the random sequence stands. Taken on the window's
// thread; afterwards read by any number of cell flights at once.
struct FlightSnapshot {
    FlightState s;
    std::unique_ptr<MainForm> f = std::make_unique<MainForm>();
    double limitNoteShownAt = 0;
    double clock = 0;  // seconds since midnight when it was taken
    tk::FixedSequenceRandom random;
};

FlightSnapshot takeSnapshot(const Sim& sim, double clockNow, tk::FixedSequenceRandom random);

// The surroundings of a cell: a clock that moves only when the flight says,
// the random sequence continued from the window's, and no boxes. A box the
// cell would open (a crash's "You Crashed") is noted instead of shown.
class CellServices : public tk::Services {
public:
    CellServices(double clock, tk::FixedSequenceRandom random) : now_(clock), random_(random) {}

    // The timer asks for a tick every millisecond; a cell keeps that pace in
    // simulated time.
    static constexpr double kTickSeconds = 0.001;
    void advance() { now_ += kTickSeconds; }
    int boxes() const { return boxes_; }

    double clock() override { return now_; }
    double random() override { return random_.next(); }
    tk::Answer message(const QString&, tk::Buttons buttons, tk::Icon) override;
    QString input(const QString&) override { ++boxes_; return QString(); }
    void quit() override { ++boxes_; }

private:
    double now_;
    tk::FixedSequenceRandom random_;
    int boxes_ = 0;
};

// A cell's autopilot: whether a limit cut either of its commands in a tick.
class LimitCounter : public SimObserver {
public:
    std::int64_t limitedTicks = 0;
    bool limitedThisTick = false;

    void autopilotApplies(const Sim&, const AutopilotTerms& terms) override;
    void lockApplies(const Sim&, int, const LockLaw&) override {}
    void tickDone(const Sim&) override {}
    void happened(SimEvent) override {}
};

// The copied flight, ready to fly with the given gains.
class CellFlight {
public:
    CellFlight(const FlightSnapshot& snapshot, double angleGain, double thrustGain);
    CellFlight(const CellFlight&) = delete;
    CellFlight& operator=(const CellFlight&) = delete;

    // One whole tick; false once the flight has ended (a crash stopped the
    // timer or the flight asked for a box).
    bool tick();
    bool ended() const { return services_.boxes() > 0 || cockpit_.sim.f.Timer1.interval() == 0; }

    Sim& sim() { return cockpit_.sim; }
    const Sim& sim() const { return cockpit_.sim; }
    const LimitCounter& limits() const { return limits_; }

private:
    CellServices services_;
    Cockpit cockpit_;
    LimitCounter limits_;
};

}  // namespace gainmap
