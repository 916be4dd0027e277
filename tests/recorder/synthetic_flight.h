#pragma once
// A made-up flight whose every piece is known in advance, for the writer's
// tests and the child program they run: a test can then say exactly how
// much of it a logbook kept, and that nothing else crept in.

#include "recorder/flight_info.h"

#include <QByteArray>
#include <QString>

namespace synthetic {

constexpr int kTicksPerPiece = 10;
constexpr double kStep = 0.01;

// Piece `index` of flight `flight` of the program tagged `tag`: bytes that
// name it, then filler of a length that varies from piece to piece.
inline QByteArray piece(const QString& tag, int flight, int index) {
    QByteArray bytes = QStringLiteral("<%1/%2/%3>").arg(tag).arg(flight).arg(index).toUtf8();
    const int filler = 16 + (index * 37) % 200;
    for (int i = 0; i < filler; ++i) bytes.append(char((index * 31 + i * 7 + flight) & 0xff));
    return bytes;
}

// The first `pieces` pieces, as the tape holds them.
inline QByteArray tape(const QString& tag, int flight, int pieces) {
    QByteArray bytes;
    for (int i = 0; i < pieces; ++i) bytes += piece(tag, flight, i);
    return bytes;
}

inline QByteArray start(const QString& tag, int flight) {
    return QStringLiteral("start of %1/%2").arg(tag).arg(flight).toUtf8();
}

// The facts after `pieces` pieces.
inline rec::FlightInfo info(const QString& tag, int flight, int pieces) {
    rec::FlightInfo f;
    f.title = QStringLiteral("%1 flight %2").arg(tag).arg(flight);
    f.started = QDateTime(QDate(2026, 5, 1), QTime(9, 0)).addSecs(flight * 60);
    f.ticks = std::int64_t(pieces) * kTicksPerPiece;
    f.simulatedSeconds = double(f.ticks) * kStep;
    f.wallSeconds = f.simulatedSeconds;
    f.sampleTime = kStep;
    f.highestAltitude = 100.0 + pieces;
    f.topSpeed = 50.0 + pieces * 0.5;
    f.programVersion = QStringLiteral("test");
    return f;
}

}  // namespace synthetic
