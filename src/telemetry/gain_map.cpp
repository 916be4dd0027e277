/*
 * Builds the gain map's axes and flies each of its cells. Axis gains are spread geometrically from
 * centre / kSpan to centre × kSpan, rounded to three significant digits and passed through the
 * text form a pilot would type. mapCentre takes each axis's centre from its box, from the applied
 * gain or from a default, and notes why. GainMapJob::fly runs one CellFlight from the snapshot for
 * ticks_ ticks, watches the speed and altitude errors against their settle bands, and classes the
 * cell as crashed, settled or swinging. Cancellation is polled every 2048 ticks.
 */
#include "telemetry/gain_map.h"

#include "model/autopilot.h"
#include "model/units.h"
#include "telemetry/settle_band.h"
#include "toolkit/number_text.h"
#include "toolkit/record_copy.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace gainmap {

namespace {

constexpr double kDefaultAngleGain = 0.01;
constexpr double kDefaultThrustGain = 0.1;
// Flights look at the cancel flag this often: well under a millisecond.
constexpr std::int64_t kTicksBetweenCancelChecks = 2048;

// For example, v = 0.012345 gives floor(log10 v) = -2 and scale 10^4, so round(123.45) / 10^4 =
// 0.0123.
double threeDigits(double v) {
    const double scale = std::pow(10.0, 2 - std::floor(std::log10(v)));
    return std::round(v * scale) / scale;
}

// One axis's centre: the box's number, or the last applied gain, or the default.
double centreGain(const tk::Item& box, double applied, double fallback, const QString& what,
                  QStringList& notes) {
    const auto typed = tk::parseNumber(box.text());
    if (typed && usableCentreGain(*typed)) return *typed;
    // The note tells apart a box holding no number from one holding a number outside the usable
    // range.
    const QString holds = typed ? QStringLiteral("holds no gain a map can centre on")
                                : QStringLiteral("holds no number");
    if (usableCentreGain(applied)) {
        notes << QStringLiteral("The %1 gain box %2: the map starts from the last applied %1 gain, %3.")
                     .arg(what, holds, tk::numberText(applied));
        return applied;
    }
    // The fallback is returned without a usableCentreGain check.
    notes << QStringLiteral("The %1 gain box %2 and the applied %1 gain (%3) is no centre either: the map starts from the default, %4.")
                 .arg(what, holds, tk::numberText(applied), tk::numberText(fallback));
    return fallback;
}

// Tracks one signal's distance from its desired value against its band.
struct BandWatch {
    double band = 0;
    std::int64_t lastOutside = -1;  // the last tick that ended outside the band
    double swing = 0;               // the largest distance over the judged ticks

    void see(double error, std::int64_t tick, std::int64_t judgedFrom) {
        const double distance = std::abs(error);
        // Written as !(distance <= band) so that a NaN distance also counts as outside.
        // lastOutside stays -1 when the signal never leaves the band.
        if (!(distance <= band)) lastOutside = tick;
        // The swing counts only the judged ticks, while lastOutside tracks every tick.
        if (tick >= judgedFrom) swing = std::max(swing, distance);
    }
};

}  // namespace

bool validGrid(int grid) { return grid == kCoarseGrid || grid == kFineGrid; }
bool validSeconds(int seconds) { return seconds >= kMinSeconds && seconds <= kMaxSeconds; }
bool usableCentreGain(double gain) { return gain >= kMinCentreGain && gain <= kMaxCentreGain; }

// With n = 3 the gains are centre / kSpan, centre and centre × kSpan, since the step is taken in
// log space. With n = 1 the only gain is the centre itself. Each gain goes through numberText and
// parseNumber, so it equals what typing its text would apply.
std::vector<double> axisGains(double centre, int n) {
    std::vector<double> gains;
    gains.reserve(std::size_t(n));
    const double lowest = std::log(centre / kSpan);
    const double step = n > 1 ? (std::log(centre * kSpan) - lowest) / (n - 1) : 0;
    for (int i = 0; i < n; ++i) {
        const double g = n > 1 ? std::exp(lowest + step * i) : centre;
        gains.push_back(*tk::parseNumber(tk::numberText(threeDigits(g))));
    }
    return gains;
}

QString outcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Settled: return QStringLiteral("settled");
    case Outcome::Swinging: return QStringLiteral("swinging");
    case Outcome::Crashed: return QStringLiteral("crashed");
    }
    return QString();
}

MapCentre mapCentre(const Sim& sim) {
    QStringList notes;
    MapCentre c;
    c.angleGain = centreGain(sim.f.AngleGainTxtBox, sim.s.angleGain, kDefaultAngleGain,
                             QStringLiteral("angle"), notes);
    c.thrustGain = centreGain(sim.f.ThrustGainTxtBox, sim.s.thrustGain, kDefaultThrustGain,
                              QStringLiteral("thrust"), notes);
    c.note = notes.join(QLatin1Char(' '));
    return c;
}

// Builds a throwaway Sim holding only the snapshot's records, just to check whether
// readDesiredValues can read them. The state fields are not copied.
bool desiredValuesReadable(const FlightSnapshot& snapshot) {
    tk::FixedSequenceRandom unused;
    CellServices services(0, unused);
    Sim sim(services);
    copyRecords(*snapshot.f, sim.f);
    return readDesiredValues(sim).has_value();
}

GainMapJob::GainMapJob(FlightSnapshot snapshot, double angleCentre, double thrustCentre, int grid,
                       int seconds)
    : snapshot_(std::move(snapshot)), grid_(grid) {
    // At least one tick, so the loop in fly runs at least once and its tick count is never 0.
    ticks_ = std::max<std::int64_t>(1, ticksFor(seconds, snapshot_.s.sampleTime));
    angleGains_ = axisGains(angleCentre, grid);
    thrustGains_ = axisGains(thrustCentre, grid);
}

std::optional<GainCell> GainMapJob::fly(int index, FlightState* finalState) const {
    GainCell cell;
    cell.angleGain = angleGain(index);
    cell.thrustGain = thrustGain(index);
    CellFlight flight(snapshot_, cell.angleGain, cell.thrustGain);
    const Sim& sim = flight.sim();
    const FlightState& s = sim.s;
    // When the desired values cannot be read, a default-made DesiredValues stands in.
    const DesiredValues desired = readDesiredValues(sim).value_or(DesiredValues{});

    // The bands are those of a step from where the flight stands now to the
    // desired values.
    BandWatch speed, altitude;
    const auto speedError = [&] { return kmhFromMetresPerSecond(std::abs(s.speedX) - desired.speed); };
    const auto altitudeError = [&] { return s.altitude - desired.altitude; };
    // Both bands are sized from the errors at the start of the cell's flight.
    speed.band = settleBandHalfWidth(speedError(), kSpeedBandFloorKmh);
    altitude.band = settleBandHalfWidth(altitudeError(), kAltitudeBandFloorMetres);

    // The judged ticks are the last kJudgedShare of the run, and always at least the final tick.
    const std::int64_t judgedFrom = ticks_ - std::max<std::int64_t>(1, std::llround(ticks_ * kJudgedShare));
    const double dt = s.sampleTime;
    std::int64_t tick = 0;
    bool crashed = false;
    for (; tick < ticks_; ++tick) {
        if (tick % kTicksBetweenCancelChecks == 0 && cancelled()) return std::nullopt;
        // Any end of the flight counts as a crash here, whether the timer stopped or a box was
        // asked for. The errors of that tick are not watched.
        if (!flight.tick()) {
            crashed = true;
            // The tick that ended the flight still counts, which keeps cell.ticks and the crash
            // time including it.
            ++tick;
            break;
        }
        speed.see(speedError(), tick, judgedFrom);
        altitude.see(altitudeError(), tick, judgedFrom);
    }

    if (finalState) *finalState = s;
    cell.ticks = tick;
    // tick is at least 1 here, because the loop ran at least once before leaving.
    cell.limitShare = double(flight.limits().limitedTicks) / double(tick);
    // The settling time runs to the end of the last tick outside the band. For example,
    // lastOutside 99 with dt 0.01 gives 1.0 s, and -1 gives 0 s.
    cell.speedSettlingTime = double(speed.lastOutside + 1) * dt;
    cell.altitudeSettlingTime = double(altitude.lastOutside + 1) * dt;
    cell.speedSwingKmh = speed.swing;
    cell.altitudeSwingMetres = altitude.swing;
    // The swing is measured in band widths, so 1 means the larger of the two swings just reached
    // its band's edge.
    cell.swing = std::max(speed.swing / speed.band, altitude.swing / altitude.band);
    if (crashed) {
        cell.outcome = Outcome::Crashed;
        cell.settlingTime = double(tick) * dt;
    } else if (speed.lastOutside < judgedFrom && altitude.lastOutside < judgedFrom) {
        cell.outcome = Outcome::Settled;
        cell.settlingTime = std::max(cell.speedSettlingTime, cell.altitudeSettlingTime);
    } else {
        cell.outcome = Outcome::Swinging;
        // A swinging cell reports no settling time.
        cell.settlingTime = 0;
    }
    return cell;
}

}  // namespace gainmap
