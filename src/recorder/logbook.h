#pragma once
// The logbook: every flight in one SQLite file (Qt SQL, WAL), with schema
// versions and migrations. One Logbook is one connection, used on the thread
// that opened it; the window's panel has one, the writer thread its own.
// Nothing above this file runs SQL.

#include "recorder/flight_info.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <memory>
#include <optional>

namespace rec {

// The logbook file under a data folder: <dataDir>/logbook.sqlite, where
// dataDir is QStandardPaths::AppDataLocation if that is "…/aerovane", and
// GenericDataLocation + "/aerovane" otherwise (the program's name,
// "Aerovane", would make it "…/Aerovane").
QString defaultLogbookPath();

// A flight flown as an attempt at a lesson, and how it went.
struct LessonAttempt {
    std::int64_t flightId = 0;
    QString lessonId;
    bool passed = false;
    QString result;       // the line the lessons panel showed at its end
    double seconds = 0;   // simulated seconds the attempt took
    QDateTime started;    // the flight's start, as the logbook has it
};

// How the panel sorts its table.
enum class FlightColumn { Started, Title, Duration, Step, Outcome, Targets };

struct FlightQuery {
    QString filter;  // matched, case-insensitively, in the title, the outcome and the date
    FlightColumn sortBy = FlightColumn::Started;
    bool descending = true;  // newest first by default
};

class Logbook {
public:
    // Opens the logbook at `path`, making the file and its folder if need be,
    // and brings an older schema up to date (after a backup beside it).
    // A logbook of a newer schema opens read-only, with notice() saying so.
    // Returns null, with the reason in `error`, when it cannot be opened.
    static std::unique_ptr<Logbook> open(const QString& path, QString* error);
    ~Logbook();

    bool readOnly() const;
    // The one message the user sees about this logbook ("" when all is well).
    QString notice() const;
    int schemaVersion() const;

    // The flights a query matches, a page at a time (the panel fetches lazily).
    int count(const FlightQuery& query);
    QList<FlightInfo> page(const FlightQuery& query, int offset, int limit);
    std::optional<FlightInfo> info(std::int64_t id);
    // The whole flight, for replay and export.
    std::optional<FlightData> load(std::int64_t id, QString* error);

    // Import: adds a flight (its id is set anew; a parentId not in this
    // logbook becomes 0). Returns the new id, or 0 with `error` set.
    std::int64_t add(const FlightData& flight, QString* error);
    bool rename(std::int64_t id, const QString& title, QString* error);
    bool remove(std::int64_t id, QString* error);

    // Links a flight of this logbook to the lesson it attempted; false,
    // with `error` set, when the flight is not here or the logbook cannot
    // be written.
    bool recordAttempt(const LessonAttempt& attempt, QString* error);
    // A lesson's attempts, newest first.
    QList<LessonAttempt> attempts(const QString& lessonId);
    // The ids of the lessons with an attempt that passed.
    QStringList passedLessons();

    // Flights left "flying" by a program that is no longer running become
    // "interrupted". Returns how many.
    int markInterrupted();

private:
    struct Impl;
    explicit Logbook(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace rec
