/*
 * Maps each simulation event kind to the short label and colour of its mark on the scope's time
 * axis. The switch covers every listed enumerator.
 */
#pragma once
// How each kind of mark looks on the scope's time axis.

#include "model/sim_observer.h"

#include <QColor>
#include <QString>

struct EventStyle {
    QString label;
    QColor colour;
};

inline EventStyle eventStyle(SimEvent event) {
    switch (event) {
    case SimEvent::AutopilotOn: return {QStringLiteral("AP on"), QColor(0x2e, 0x7d, 0x32)};
    case SimEvent::AutopilotOff: return {QStringLiteral("AP off"), QColor(0x55, 0x8b, 0x2f)};
    case SimEvent::GainsApplied: return {QStringLiteral("gains"), QColor(0x15, 0x65, 0xc0)};
    case SimEvent::LockEngaged: return {QStringLiteral("lock"), QColor(0xad, 0x14, 0x57)};
    case SimEvent::LockReleased: return {QStringLiteral("unlock"), QColor(0x88, 0x0e, 0x4f)};
    case SimEvent::UTurn: return {QStringLiteral("U-turn"), QColor(0xe6, 0x51, 0x00)};
    case SimEvent::Crash: return {QStringLiteral("crash"), QColor(0xb7, 0x1c, 0x1c)};
    case SimEvent::Reset: return {QStringLiteral("reset"), QColor(0x61, 0x61, 0x61)};
    }
    // Reached only for a value outside the listed enumerators: it gives an empty label in black.
    return {QString(), Qt::black};
}
