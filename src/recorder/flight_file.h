#pragma once
// A flight as a file to share: `.aerovane-flight`. Versioned, with a magic
// number, the program version, the flight's facts, its starting state, its
// tape and a checksum over the whole file (see docs/flight-file.md).

#include "recorder/flight_info.h"

#include <QString>

#include <optional>

namespace rec {

inline const QString kFlightFileSuffix = QStringLiteral("aerovane-flight");

// The file's bytes for a flight.
QByteArray encodeFlightFile(const FlightData& flight);
// Reads and checks every part of a file's bytes; on any fault returns
// nothing and says what is wrong in `error`.
std::optional<FlightData> decodeFlightFile(const QByteArray& bytes, QString* error);

// Writes through QSaveFile: the old file stays whole until the new one is.
bool writeFlightFile(const QString& path, const FlightData& flight, QString* error);
std::optional<FlightData> readFlightFile(const QString& path, QString* error);

}  // namespace rec
