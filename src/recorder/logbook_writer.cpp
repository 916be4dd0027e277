// The writer thread: the recorder's calls queue their pieces under a mutex
// and return; the thread writes each piece in a transaction of its own as
// soon as it comes, so that what was handed over is on disk at once and a
// killed program loses at most the piece being written.

#include "recorder/logbook_writer.h"

#include "recorder/flight_rows.h"
#include "recorder/logbook_sql.h"
#include "recorder/logbook_store.h"
#include "recorder/process_owner.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace rec {

namespace {

enum class PieceKind {
    Began,
    Grew,
    Ended,
    // Not a piece of a flight: a callback was set, and the thread looks
    // whether it has something to tell it.
    Hooks,
};

struct Piece {
    PieceKind kind = PieceKind::Hooks;
    int key = 0;
    FlightInfo info;
    QByteArray bytes;  // the start, or more tape
};

// A flight being recorded: where its next chunk goes.
struct Recording {
    std::int64_t id = 0;
    std::int64_t nextSeq = 1;
};

}  // namespace

struct LogbookWriter::Impl {
    const QString path;
    const int busyTimeoutMs;

    // Shared with the recorder's thread, under the mutex.
    std::mutex mutex;
    std::condition_variable wake;      // a piece came, or it is time to stop
    std::condition_variable finished;  // a piece was written (flush waits on it)
    std::deque<Piece> queue;
    std::uint64_t pushed = 0;
    std::uint64_t done = 0;
    bool stopping = false;
    std::function<void(int, std::int64_t)> stored;
    std::function<void(const QString&)> unavailable;

    // The writer thread's own.
    std::unique_ptr<LogbookStore> store;
    std::unordered_map<int, Recording> recordings;
    ProcessOwner owner;
    QString fault;  // why the logbook cannot be written; "" while it can
    bool faultTold = false;

    std::thread thread;

    Impl(const QString& p, int timeout) : path(p), busyTimeoutMs(timeout) {}

    void push(Piece piece);
    void run();
    void write(const Piece& piece);
    void began(const Piece& piece);
    void grew(const Piece& piece);
    void fail(const QString& reason);
    void tellFault();
};

void LogbookWriter::Impl::push(Piece piece) {
    {
        const std::lock_guard lock(mutex);
        queue.push_back(std::move(piece));
        ++pushed;
    }
    wake.notify_one();
}

void LogbookWriter::Impl::run() {
    owner = thisProcess();
    QString reason;
    store = LogbookStore::open(path, busyTimeoutMs, &reason);
    if (!store) fail(reason);
    else if (store->readOnly()) fail(newerLogbookReason());
    tellFault();
    for (;;) {
        Piece piece;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) break;
            piece = std::move(queue.front());
            queue.pop_front();
        }
        if (fault.isEmpty()) write(piece);
        tellFault();
        {
            const std::lock_guard lock(mutex);
            ++done;
        }
        finished.notify_all();
    }
    // Qt wants a connection closed on the thread that opened it.
    store.reset();
}

void LogbookWriter::Impl::write(const Piece& piece) {
    switch (piece.kind) {
    case PieceKind::Began: began(piece); break;
    case PieceKind::Grew:
    case PieceKind::Ended: grew(piece); break;
    case PieceKind::Hooks: break;
    }
}

void LogbookWriter::Impl::began(const Piece& piece) {
    const QSqlDatabase& db = store->db();
    std::int64_t id = 0;
    QSqlError error;
    if (!sql::writeTransaction(db, [&](QSqlError* e) {
            return rows::insertFlight(db, piece.info, piece.bytes, &owner, &id, e);
        }, &error))
        return fail(sql::reasonFor(error, path));
    recordings[piece.key] = Recording{id, 1};
    std::function<void(int, std::int64_t)> tell;
    {
        const std::lock_guard lock(mutex);
        tell = stored;
    }
    if (tell) tell(piece.key, id);
}

void LogbookWriter::Impl::grew(const Piece& piece) {
    const auto recording = recordings.find(piece.key);
    // A flight whose start could not be kept has nowhere to grow.
    if (recording == recordings.end()) return;
    Recording& flight = recording->second;
    const QSqlDatabase& db = store->db();
    bool found = false;
    QSqlError error;
    const bool written = sql::writeTransaction(db, [&](QSqlError* e) {
        // The pilot may have deleted the flight from the panel while it is
        // flown: then there is nothing left to append to.
        if (!rows::updateFacts(db, flight.id, piece.info, &found, e)) return false;
        return !found || piece.bytes.isEmpty() || rows::appendTape(db, flight.id, flight.nextSeq, piece.bytes, e);
    }, &error);
    if (!written) return fail(sql::reasonFor(error, path));
    if (found && !piece.bytes.isEmpty()) ++flight.nextSeq;
    if (!found || piece.kind == PieceKind::Ended) recordings.erase(recording);
}

void LogbookWriter::Impl::fail(const QString& reason) {
    if (!fault.isEmpty()) return;
    fault = reason;
    recordings.clear();
    // Let go of the file: a logbook we cannot write, we do not hold open.
    store.reset();
}

void LogbookWriter::Impl::tellFault() {
    if (fault.isEmpty() || faultTold) return;
    std::function<void(const QString&)> tell;
    {
        const std::lock_guard lock(mutex);
        tell = unavailable;
    }
    if (!tell) return;
    faultTold = true;
    tell(fault);
}

LogbookWriter::LogbookWriter(const QString& path, int busyTimeoutMs)
    : d(std::make_unique<Impl>(path, busyTimeoutMs)) {
    d->thread = std::thread([impl = d.get()] { impl->run(); });
}

LogbookWriter::~LogbookWriter() {
    flush();
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_one();
    d->thread.join();
}

void LogbookWriter::onFlightStored(std::function<void(int key, std::int64_t id)> stored) {
    {
        const std::lock_guard lock(d->mutex);
        d->stored = std::move(stored);
    }
}

void LogbookWriter::onUnavailable(std::function<void(const QString& reason)> unavailable) {
    {
        const std::lock_guard lock(d->mutex);
        d->unavailable = std::move(unavailable);
    }
    d->push(Piece{});  // a Hooks piece: the thread tells a fault it found before
}

void LogbookWriter::flightBegan(int key, const FlightInfo& info, const QByteArray& start) {
    d->push(Piece{PieceKind::Began, key, info, start});
}

void LogbookWriter::flightGrew(int key, const FlightInfo& info, const QByteArray& moreTape) {
    d->push(Piece{PieceKind::Grew, key, info, moreTape});
}

void LogbookWriter::flightEnded(int key, const FlightInfo& info, const QByteArray& moreTape) {
    d->push(Piece{PieceKind::Ended, key, info, moreTape});
}

void LogbookWriter::flush() {
    std::unique_lock lock(d->mutex);
    const std::uint64_t target = d->pushed;
    d->finished.wait(lock, [&] { return d->done >= target; });
}

}  // namespace rec
