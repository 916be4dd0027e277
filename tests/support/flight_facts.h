/*
 * Names the first fact that differs between two flights' records, or returns an empty text when
 * every fact matches. Facts are checked in a fixed order from id to program version, so when
 * several differ only the earliest is named.
 */
#pragma once
// Compares two flights' facts field by field, numbers bit for bit and the
// start time as an instant and as the local time it showed, naming the first
// that differs.

#include "recorder/flight_info.h"

#include <QString>

#include <cstring>

inline QString differingFact(const rec::FlightInfo& a, const rec::FlightInfo& b) {
    // Compares the doubles' bytes rather than their values: 0.0 against -0.0 counts as a
    // difference, and a NaN matches one with the same bits.
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    if (a.id != b.id) return QStringLiteral("id");
    if (a.title != b.title) return QStringLiteral("title");
    // Two equal instants may still carry different UTC offsets and so show different local dates
    // and times; each is checked, and the message gives both as ISO text to the millisecond.
    if (a.started.isValid() != b.started.isValid() ||
        a.started.toMSecsSinceEpoch() != b.started.toMSecsSinceEpoch() ||
        a.started.offsetFromUtc() != b.started.offsetFromUtc() || a.started.date() != b.started.date() ||
        a.started.time() != b.started.time())
        return QStringLiteral("started (%1 against %2)")
            .arg(a.started.toString(Qt::ISODateWithMs), b.started.toString(Qt::ISODateWithMs));
    if (!same(a.wallSeconds, b.wallSeconds)) return QStringLiteral("wallSeconds");
    if (!same(a.simulatedSeconds, b.simulatedSeconds)) return QStringLiteral("simulatedSeconds");
    if (a.ticks != b.ticks) return QStringLiteral("ticks");
    if (!same(a.sampleTime, b.sampleTime)) return QStringLiteral("sampleTime");
    if (!same(a.angleGainStart, b.angleGainStart)) return QStringLiteral("angleGainStart");
    if (!same(a.thrustGainStart, b.thrustGainStart)) return QStringLiteral("thrustGainStart");
    if (!same(a.angleGainEnd, b.angleGainEnd)) return QStringLiteral("angleGainEnd");
    if (!same(a.thrustGainEnd, b.thrustGainEnd)) return QStringLiteral("thrustGainEnd");
    if (a.outcome != b.outcome) return QStringLiteral("outcome");
    if (a.targetsDestroyed != b.targetsDestroyed) return QStringLiteral("targetsDestroyed");
    if (!same(a.highestAltitude, b.highestAltitude)) return QStringLiteral("highestAltitude");
    if (!same(a.topSpeed, b.topSpeed)) return QStringLiteral("topSpeed");
    if (a.parentId != b.parentId) return QStringLiteral("parentId");
    if (a.programVersion != b.programVersion) return QStringLiteral("programVersion");
    return QString();
}
