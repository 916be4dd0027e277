#pragma once
// How a logged flight reads in the logbook panel: the table's cells, the map
// the automation surface gives for it, the title a rename keeps and the
// file name an export suggests. One place, so the table and the property
// never disagree.

#include "recorder/flight_info.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace logbook {

// "2024-11-21 14:35", local time: sorts as it reads, in any locale.
QString dateText(const QDateTime& started);
// Simulated time as minutes and seconds ("0:07", "12:30", "75:00"): the
// seconds are cut, not rounded, as a clock shows them.
QString durationText(double simulatedSeconds);
// The step a flight started with, in seconds ("0.001 s").
QString stepText(double sampleTime);

// The flight as `flights` lists it; `live`: it is the flight being flown,
// whatever the logbook has stored for it so far.
QVariantMap flightMap(const rec::FlightInfo& flight, bool live);

// The title a rename stores: the text without the blanks around it. None
// when nothing is left: a flight keeps a name to be found by.
std::optional<QString> renamedTitle(const QString& typed);

// The file name Export… offers: the title with what file systems refuse
// taken out, or "flight-<id>" when nothing is left; with our suffix.
QString suggestedFileName(const QString& title, std::int64_t id);

}  // namespace logbook
