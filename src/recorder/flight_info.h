#pragma once
// What the logbook keeps about one flight besides its recording: when it
// started, how long it ran, how it ended, and what it achieved.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace rec {

// How a flight ended. A flight still being recorded is "flying"; one whose
// program died before it ended is "interrupted".
namespace outcome {
inline const QString kFlying = QStringLiteral("flying");
inline const QString kLanded = QStringLiteral("landed");
inline const QString kCrashed = QStringLiteral("crashed");
inline const QString kReset = QStringLiteral("reset");
inline const QString kClosed = QStringLiteral("closed");
inline const QString kInterrupted = QStringLiteral("interrupted");
}  // namespace outcome

struct FlightInfo {
    std::int64_t id = 0;        // the logbook's number; 0 before it has one
    QString title;              // the pilot may edit it
    QDateTime started;          // local date and time
    double wallSeconds = 0;     // how long it was flown on the wall clock
    double simulatedSeconds = 0;  // the sum of every tick's step
    std::int64_t ticks = 0;
    double sampleTime = 0;      // the step at its start
    double angleGainStart = 0, thrustGainStart = 0;
    double angleGainEnd = 0, thrustGainEnd = 0;
    QString outcome = outcome::kFlying;
    int targetsDestroyed = 0;
    double highestAltitude = 0;  // metres
    double topSpeed = 0;         // metres per second
    std::int64_t parentId = 0;   // the flight it was taken over from; 0 if none
    QString programVersion;      // the Aerovane that recorded it
};

// A whole recorded flight: its facts, its starting state and its tape
// (the pilot's inputs, the surroundings' answers and the state checks),
// both in their stored encodings.
struct FlightData {
    FlightInfo info;
    QByteArray start;
    QByteArray tape;
};

}  // namespace rec
