#pragma once
// The gain map: a grid of autopilot gain pairs around the present ones, on
// logarithmic axes, each flown from a copy of the present flight for a chosen
// simulated time and judged by how it ended. Nothing here knows a screen or
// a thread: any number of threads may fly cells of one job at once.

#include "telemetry/gain_cell_flight.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace gainmap {

// Each axis runs from 1/kSpan to kSpan times the centre gain.
constexpr double kSpan = 30;
// The grids offered, coarse and fine.
constexpr int kCoarseGrid = 25;
constexpr int kFineGrid = 41;
// Simulated seconds a cell flies: long enough to climb from the runway,
// short enough that a map at the calibrated step stays a matter of minutes.
constexpr int kDefaultSeconds = 120;
constexpr int kMinSeconds = 10;
constexpr int kMaxSeconds = 600;
// A centre gain must leave room for the span on both sides and stay a number
// the boxes show plainly.
constexpr double kMinCentreGain = 1e-9;
constexpr double kMaxCentreGain = 1e9;
// The part of the flight at its end over which a cell must have held both
// bands to count as settled, and over which a swinging cell's swing is taken.
constexpr double kJudgedShare = 0.2;

bool validGrid(int grid);
bool validSeconds(int seconds);
bool usableCentreGain(double gain);

// The n gains of one axis, lowest first, each rounded to three significant
// digits and then to what its text in a gain box reads back as: a cell flies
// exactly the gain a click on it applies.
std::vector<double> axisGains(double centre, int n);

enum class Outcome : std::uint8_t { Settled, Swinging, Crashed };
QString outcomeName(Outcome outcome);

struct GainCell {
    double angleGain = 0;
    double thrustGain = 0;
    Outcome outcome = Outcome::Swinging;
    // Settled: the slower of the two settling times, simulated seconds from
    // the start of the cell's flight. Crashed: when it crashed.
    double settlingTime = 0;
    double speedSettlingTime = 0;
    double altitudeSettlingTime = 0;
    // Over the last fifth of the flight: the largest departure from the
    // desired value, and the larger of the two in multiples of its band.
    double speedSwingKmh = 0;
    double altitudeSwingMetres = 0;
    double swing = 0;
    // Share of the ticks flown in which a limit cut a command of the autopilot.
    double limitShare = 0;
    std::int64_t ticks = 0;
};

// Where the map's centre comes from, and why.
struct MapCentre {
    double angleGain = 0;
    double thrustGain = 0;
    QString note;  // empty when both came from the gain boxes
};
// The gain boxes' numbers; a box that holds no usable number gives way to
// the last applied gain, and that to the default when it is no use either.
MapCentre mapCentre(const Sim& sim);

class GainMapJob {
public:
    // The snapshot's desired values must be numbers (see desiredValuesReadable).
    GainMapJob(FlightSnapshot snapshot, double angleCentre, double thrustCentre, int grid,
               int seconds);

    int grid() const { return grid_; }
    int cellCount() const { return grid_ * grid_; }
    std::int64_t ticksPerCell() const { return ticks_; }
    const std::vector<double>& angleGains() const { return angleGains_; }
    const std::vector<double>& thrustGains() const { return thrustGains_; }
    // Cell i lies in column i % grid (angle gain) and row i / grid (thrust gain).
    double angleGain(int index) const { return angleGains_[std::size_t(index % grid_)]; }
    double thrustGain(int index) const { return thrustGains_[std::size_t(index / grid_)]; }
    const FlightSnapshot& snapshot() const { return snapshot_; }

    // Flies one cell; nullopt once the job was cancelled, mid-flight too.
    // `finalState`, when given, receives the flight state the cell ended with.
    std::optional<GainCell> fly(int index, FlightState* finalState = nullptr) const;
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    FlightSnapshot snapshot_;
    int grid_;
    std::int64_t ticks_;
    std::vector<double> angleGains_;
    std::vector<double> thrustGains_;
    std::atomic<bool> cancelled_{false};
};

// Whether the autopilot can read both desired-value boxes of the snapshot.
bool desiredValuesReadable(const FlightSnapshot& snapshot);

}  // namespace gainmap
