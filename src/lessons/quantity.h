#pragma once
// The named quantities a lesson's checks speak of: what the pilot reads off
// the panel, what the attempt has done so far, and the scope's step figures.
// Each has one name in lesson files, one label and unit in result rows.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

namespace lessons {

enum class Quantity : std::uint8_t {
    Time,               // s since the attempt started
    X,                  // km, the X readout
    Distance,           // km from where the attempt started, either way
    Farthest,           // km, the largest distance so far
    Altitude,           // km, the Y readout
    Height,             // m above the runway
    Speed,              // km/h, the speed readout
    VerticalSpeed,      // m/s, upward positive
    Thrust,
    WingAngle,          // degrees, as the angle readout
    Heading,            // 0 away from the start, 1 back towards it
    OnGround,
    OnRunway,           // over the runway, 0.1 to 1.1 km
    Airborne,           // has left the ground in this attempt
    Landed,             // on the ground again after leaving it, not crashed
    Crashed,
    Autopilot,
    Locked,             // the target lock is engaged
    TargetsShown,
    TargetsLeft,        // target planes shown and not destroyed
    TargetsDestroyed,   // hits in this attempt
    SpeedRiseTime,
    SpeedOvershoot,
    SpeedPeakTime,
    SpeedSettlingTime,
    SpeedError,         // km/h, desired minus flown
    AltitudeRiseTime,
    AltitudeOvershoot,
    AltitudePeakTime,
    AltitudeSettlingTime,
    AltitudeError,      // m, desired minus flown
};
constexpr int kQuantityCount = int(Quantity::AltitudeError) + 1;

struct QuantityInfo {
    const char* name;    // in lesson files
    const char* label;   // in result rows
    const char* unit;    // after the number, "" for none
    int decimals;
    bool flag;           // yes or no
    const char* notYet;  // shown while the value is not a number
};

const QuantityInfo& infoOf(Quantity quantity);
std::optional<Quantity> quantityNamed(QStringView name);
// Every name, in order, for a teacher told a name is unknown.
QString quantityNames();

// A value as a result row shows it: "57.4 %", "yes", "not settled".
QString showValue(Quantity quantity, double value, int extraDecimals = 0);
// A number followed by the quantity's unit: "2 km", "45°", "400".
QString withUnit(const QuantityInfo& info, const QString& number);

// Every quantity's value after one tick.
using Readings = std::array<double, kQuantityCount>;
inline double valueOf(const Readings& r, Quantity q) { return r[std::size_t(q)]; }

}  // namespace lessons
