/*
 * Keeps a constant table, indexed by the Quantity value, that gives each quantity its name in
 * lesson files, its label, its unit, its decimals, whether it is a yes-or-no flag, and the text
 * shown while it has no value. Looking up a name scans the table. showValue() and withUnit() turn
 * a reading into the text of a result row.
 */
#include "lessons/quantity.h"

#include <QStringList>

#include <cmath>

namespace lessons {

namespace {

// In the order of the enumeration.
constexpr std::array<QuantityInfo, kQuantityCount> kInfo = {{
    {"time", "time", "s", 1, false, ""},
    {"x", "X", "km", 2, false, ""},
    {"distance", "distance from the start", "km", 2, false, ""},
    {"farthest", "farthest from the start", "km", 2, false, ""},
    {"altitude", "Y", "km", 2, false, ""},
    {"height", "height above the runway", "m", 0, false, ""},
    {"speed", "speed", "km/h", 0, false, ""},
    {"verticalSpeed", "vertical speed", "m/s", 1, false, ""},
    {"thrust", "thrust", "", 0, false, ""},
    {"wingAngle", "wing angle", "\u00B0", 1, false, ""},
    {"heading", "heading", "", 0, false, ""},
    {"onGround", "on the ground", "", 0, true, ""},
    {"onRunway", "over the runway", "", 0, true, ""},
    {"airborne", "airborne", "", 0, true, ""},
    {"landed", "landed", "", 0, true, ""},
    {"crashed", "crashed", "", 0, true, ""},
    {"autopilot", "autopilot on", "", 0, true, ""},
    {"locked", "lock engaged", "", 0, true, ""},
    {"targetsShown", "targets shown", "", 0, true, ""},
    {"targetsLeft", "targets left", "", 0, false, ""},
    {"targetsDestroyed", "targets destroyed", "", 0, false, ""},
    {"speedRiseTime", "speed rise time", "s", 1, false, "not risen"},
    {"speedOvershoot", "speed overshoot", "%", 1, false, "no step"},
    {"speedPeakTime", "speed peak time", "s", 1, false, "no peak"},
    {"speedSettlingTime", "speed settling time", "s", 1, false, "not settled"},
    {"speedError", "speed error", "km/h", 1, false, "no step"},
    {"altitudeRiseTime", "altitude rise time", "s", 1, false, "not risen"},
    {"altitudeOvershoot", "altitude overshoot", "%", 1, false, "no step"},
    {"altitudePeakTime", "altitude peak time", "s", 1, false, "no peak"},
    {"altitudeSettlingTime", "altitude settling time", "s", 1, false, "not settled"},
    {"altitudeError", "altitude error", "m", 0, false, "no step"},
}};

}  // namespace

// The std::array size makes the table hold exactly kQuantityCount entries, but only its order ties
// each entry to its enumerator.
const QuantityInfo& infoOf(Quantity quantity) { return kInfo[std::size_t(quantity)]; }

// The match is exact and case-sensitive over all entries; an unknown name gives nullopt.
std::optional<Quantity> quantityNamed(QStringView name) {
    for (int i = 0; i < kQuantityCount; ++i)
        if (name == QLatin1String(kInfo[std::size_t(i)].name)) return Quantity(i);
    return std::nullopt;
}

QString quantityNames() {
    QStringList names;
    for (const QuantityInfo& info : kInfo) names << QLatin1String(info.name);
    return names.join(QStringLiteral(", "));
}

namespace {
constexpr double kLargestInFull = 1e9;
}  // namespace

QString showValue(Quantity quantity, double value, int extraDecimals) {
    const QuantityInfo& info = infoOf(quantity);
    // Any nonzero value reads "yes", NaN included, because NaN != 0 is true.
    if (info.flag) return value != 0 ? QStringLiteral("yes") : QStringLiteral("no");
    // A NaN step figure shows its table text, such as "not settled". An entry whose text is ""
    // shows an empty value.
    if (std::isnan(value)) return QLatin1String(info.notYet);
    // A runaway flight's figures (1e300 m) in full would fill the panel.
    if (std::abs(value) >= kLargestInFull) return withUnit(info, QString::number(value, 'g', 6));
    // A rounded -0.0 would read "-0.0".
    QString number = QString::number(value, 'f', info.decimals + extraDecimals);
    // The text is a minus sign followed only by zeros and the point. For example, -0.04 at one
    // decimal gives "-0.0": 4 characters, 2 zeros and 1 point, and 2 == 4 - 1 - 1, so the minus is
    // dropped. "-0.5" has only 1 zero, so it keeps its sign.
    if (number.startsWith(QLatin1Char('-')) && number.count(QLatin1Char('0')) == number.size() - 1 -
                                                   number.count(QLatin1Char('.')))
        number.remove(0, 1);
    return withUnit(info, number);
}

QString withUnit(const QuantityInfo& info, const QString& number) {
    const QString unit = QString::fromUtf8(info.unit);
    if (unit.isEmpty()) return number;
    // The degree sign sits right after the number ("45°"); any other unit follows a space ("2
    // km").
    if (unit == QStringLiteral("\u00B0")) return number + unit;
    return number + QLatin1Char(' ') + unit;
}

}  // namespace lessons
