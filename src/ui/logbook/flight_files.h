#pragma once
// How the logbook panel reads and writes flight files. The program hands it
// the recorder's own (realFlightFiles()); the panel holds only these two
// calls, so that what it shows of the logbook builds and runs without them.

#include "recorder/flight_info.h"

#include <QString>

#include <functional>
#include <optional>

struct FlightFiles {
    std::function<bool(const QString& path, const rec::FlightData& flight, QString* error)> write;
    std::function<std::optional<rec::FlightData>(const QString& path, QString* error)> read;
};

// rec::writeFlightFile and rec::readFlightFile.
FlightFiles realFlightFiles();
