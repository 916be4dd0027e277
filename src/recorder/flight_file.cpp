#include "recorder/flight_file.h"

#include "recorder/bytes.h"
#include "recorder/checksum.h"
#include "recorder/start_state.h"
#include "recorder/tape.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace rec {

namespace {

// The first byte is not text, so no text file and no tool sniffing for text
// mistakes a flight file for one; the rest says what it is to anyone who
// looks at its bytes.
constexpr char kMagic[] = "\x89" "AEROVANE FLIGHT";
constexpr qsizetype kMagicSize = sizeof kMagic - 1;
static_assert(kMagicSize == 16);

// The layout of everything after the header. Every format keeps the header
// as it is, so that any Aerovane can tell a newer file from a damaged one.
constexpr std::uint32_t kFormat = 1;

// The header: the magic, the format, the whole file's length, and a checksum
// of these: a flipped bit in the format or the length then reads as damage,
// not as a newer file or a file cut short.
constexpr qsizetype kFormatAt = kMagicSize;
constexpr qsizetype kLengthAt = kFormatAt + 4;
constexpr qsizetype kHeaderSumAt = kLengthAt + 8;
constexpr qsizetype kHeaderSize = kHeaderSumAt + 4;
constexpr qsizetype kChecksumSize = 4;

// An hour at a millisecond a tick makes a file of 125 KB; flown all the hour
// at a thrust or wing limit, when every tick keeps its clock readings, some
// 144 MB. No file beyond 256 MiB is written, and none is read: one that large
// is refused before it is read.
constexpr std::int64_t kLargestFile = std::int64_t(256) << 20;
// 2^40 ticks are 35 years at a millisecond a tick.
constexpr std::int64_t kMostTicks = std::int64_t(1) << 40;
// Showing the targets again brings back all three, so a long flight may
// destroy many, but not a million.
constexpr int kMostTargets = 1'000'000;
// The program version, the title and the outcome are short; a long one is
// damage that happens to have a sound checksum.
constexpr std::uint64_t kLongestText = 64 * 1024;
// A flight that never had its start time (only ever one made in code).
constexpr std::int64_t kNoStartTime = std::numeric_limits<std::int64_t>::min();
// The widest offsets from UTC any clock shows.
constexpr int kWidestOffset = 14 * 3600;
// The fixed-width facts after the three texts.
// Four 64-bit integers, nine doubles and two 32-bit integers.
constexpr std::int64_t kFixedFactsSize = 4 * 8 + 9 * 8 + 2 * 4;

void put32(QByteArray& bytes, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

void put64(QByteArray& bytes, qsizetype at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = char(v >> (8 * i));
}

std::uint32_t get32(const QByteArray& bytes, qsizetype at) {
    return ByteReader(bytes.constData() + at, 4).u32();
}

// Fills in the length and both checksums of a file whose last four bytes
// are the place of its checksum.
void seal(QByteArray& bytes) {
    put64(bytes, kLengthAt, std::uint64_t(bytes.size()));
    put32(bytes, kHeaderSumAt, crc32(bytes.constData(), kHeaderSumAt));
    const qsizetype sumAt = bytes.size() - kChecksumSize;
    put32(bytes, sumAt, crc32(bytes.constData(), sumAt));
}

// A varint length and that many bytes, refused with the part's name when the
// length is absurd or goes beyond what is left.
QByteArray readPart(ByteReader& r, const QString& what, std::uint64_t longest) {
    if (!r.ok()) return {};
    ByteReader peek(r.position(), r.left());
    const std::uint64_t size = peek.varint();
    if (!peek.ok())
        r.fail(QStringLiteral("the length of the flight's %1 is unreadable").arg(what));
    else if (size > std::uint64_t(peek.left()))
        r.fail(QStringLiteral("the flight's %1 claims %2 bytes, more than the %3 left in the file")
                   .arg(what)
                   .arg(size)
                   .arg(peek.left()));
    else if (size > longest)
        r.fail(QStringLiteral("the flight's %1 is longer than any (%2 bytes)").arg(what).arg(size));
    return r.blob();
}

QString readText(ByteReader& r, const QString& what) {
    const QByteArray bytes = readPart(r, what, kLongestText);
    // Strictly: a text that is not UTF-8 would come back as another text,
    // and a file would no longer say what it said.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) r.fail(QStringLiteral("the flight's %1 is not UTF-8 text").arg(what));
    return text;
}

// The instant in milliseconds since 1970 UTC and the offset from UTC the
// pilot's clock showed: the two give back the local date and time exactly,
// wherever and in whatever time zone the file is opened.
void writeStarted(ByteWriter& w, const QDateTime& started) {
    w.u64(std::uint64_t(started.isValid() ? started.toMSecsSinceEpoch() : kNoStartTime));
    w.u32(std::uint32_t(started.isValid() ? started.offsetFromUtc() : 0));
}

std::optional<QDateTime> startedFrom(std::int64_t msecs, std::int32_t offset) {
    if (msecs == kNoStartTime) return offset == 0 ? std::optional<QDateTime>(QDateTime()) : std::nullopt;
    if (offset < -kWidestOffset || offset > kWidestOffset) return std::nullopt;
    const QDateTime started = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone(offset));
    if (!started.isValid() || started.toMSecsSinceEpoch() != msecs) return std::nullopt;
    if (started.date().year() < 1 || started.date().year() > 9999) return std::nullopt;
    return started;
}

bool isKnownOutcome(const QString& text) {
    using namespace outcome;
    for (const QString& known : {kFlying, kLanded, kCrashed, kReset, kClosed, kInterrupted})
        if (text == known) return true;
    return false;
}

// "" when every fact is one a recorded flight can have.
QString factFault(const FlightInfo& info) {
    auto finite = [](double v) { return std::isfinite(v); };
    auto duration = [](double v) { return std::isfinite(v) && v >= 0; };
    if (info.id < 0) return QStringLiteral("the flight's logbook number (%1) is negative").arg(info.id);
    if (info.parentId < 0)
        return QStringLiteral("the number of the flight it was taken over from (%1) is negative").arg(info.parentId);
    if (!duration(info.wallSeconds))
        return QStringLiteral("the flight's time on the wall clock (%1 s) is not a duration").arg(info.wallSeconds);
    if (!duration(info.simulatedSeconds))
        return QStringLiteral("the flight's simulated time (%1 s) is not a duration").arg(info.simulatedSeconds);
    if (info.ticks < 0) return QStringLiteral("the flight counts fewer than no ticks (%1)").arg(info.ticks);
    if (info.ticks > kMostTicks)
        return QStringLiteral("the flight counts %1 ticks, more than any flight runs").arg(info.ticks);
    if (!(info.sampleTime > 0 && info.sampleTime <= 1))
        return QStringLiteral("the flight's step (%1 s) is not above 0 and at most 1 second").arg(info.sampleTime);
    if (!finite(info.angleGainStart) || !finite(info.thrustGainStart) || !finite(info.angleGainEnd) ||
        !finite(info.thrustGainEnd))
        return QStringLiteral("one of the flight's gains is not a number");
    if (!isKnownOutcome(info.outcome))
        return QStringLiteral("the flight's outcome \"%1\" is none of the ways a flight ends").arg(info.outcome);
    if (info.targetsDestroyed < 0 || info.targetsDestroyed > kMostTargets)
        return QStringLiteral("the flight claims %1 targets destroyed").arg(info.targetsDestroyed);
    if (!finite(info.highestAltitude))
        return QStringLiteral("the flight's highest altitude (%1 m) is not a number").arg(info.highestAltitude);
    if (!duration(info.topSpeed))
        return QStringLiteral("the flight's top speed (%1 m/s) is not a speed").arg(info.topSpeed);
    return QString();
}

// The header and the checksums, before any of the rest is trusted.
QString frameFault(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QStringLiteral("the file is empty");
    const QByteArray magic = QByteArray::fromRawData(kMagic, kMagicSize);
    if (!bytes.startsWith(magic.left(bytes.size()))) return QStringLiteral("this is not an Aerovane flight file");
    if (bytes.size() < kHeaderSize) return QStringLiteral("the file is cut short (it ends inside its header)");
    ByteReader header(bytes.constData() + kFormatAt, kHeaderSize - kFormatAt);
    const std::uint32_t format = header.u32();
    const std::uint64_t length = header.u64();
    const std::uint32_t headerSum = header.u32();
    const QString damaged = QStringLiteral("the file is damaged (its checksum does not match)");
    if (crc32(bytes.constData(), kHeaderSumAt) != headerSum) return damaged;
    if (format > kFormat)
        return QStringLiteral("this flight file was written by a newer Aerovane (format %1); this one reads format %2")
            .arg(format)
            .arg(kFormat);
    if (format != kFormat) return QStringLiteral("the file names format %1, which no Aerovane wrote").arg(format);
    if (length < std::uint64_t(kHeaderSize + kChecksumSize))
        return QStringLiteral("the file gives its length as %1 bytes, fewer than any flight file has").arg(length);
    if (std::uint64_t(bytes.size()) < length)
        return QStringLiteral("the file is cut short (it holds %1 of its %2 bytes)").arg(bytes.size()).arg(length);
    if (std::uint64_t(bytes.size()) > length)
        return QStringLiteral("the file has %1 bytes after its end").arg(std::uint64_t(bytes.size()) - length);
    const qsizetype sumAt = bytes.size() - kChecksumSize;
    if (crc32(bytes.constData(), sumAt) != get32(bytes, sumAt)) return damaged;
    return QString();
}

std::optional<FlightData> decode(const QByteArray& bytes, QString& why) {
    why = frameFault(bytes);
    if (!why.isEmpty()) return std::nullopt;

    ByteReader r(bytes.constData() + kHeaderSize, bytes.size() - kHeaderSize - kChecksumSize);
    FlightData flight;
    FlightInfo& info = flight.info;
    info.programVersion = readText(r, QStringLiteral("program version"));
    info.title = readText(r, QStringLiteral("title"));
    info.outcome = readText(r, QStringLiteral("outcome"));
    if (r.ok() && r.left() < kFixedFactsSize) r.fail(QStringLiteral("the file ends inside the flight's facts"));
    info.id = std::int64_t(r.u64());
    const std::int64_t startedMsecs = std::int64_t(r.u64());
    const std::int32_t startedOffset = std::int32_t(r.u32());
    info.wallSeconds = r.f64();
    info.simulatedSeconds = r.f64();
    info.ticks = std::int64_t(r.u64());
    info.sampleTime = r.f64();
    info.angleGainStart = r.f64();
    info.thrustGainStart = r.f64();
    info.angleGainEnd = r.f64();
    info.thrustGainEnd = r.f64();
    info.targetsDestroyed = int(std::int32_t(r.u32()));
    info.highestAltitude = r.f64();
    info.topSpeed = r.f64();
    info.parentId = std::int64_t(r.u64());
    flight.start = readPart(r, QStringLiteral("starting state"), kLargestFile);
    flight.tape = readPart(r, QStringLiteral("tape"), kLargestFile);
    if (r.ok() && !r.atEnd())
        r.fail(QStringLiteral("the file holds %1 bytes between the flight's tape and its checksum").arg(r.left()));
    if (!r.ok()) {
        why = r.fault();
        return std::nullopt;
    }

    const std::optional<QDateTime> started = startedFrom(startedMsecs, startedOffset);
    if (!started) {
        why = QStringLiteral("the flight's start time is not a time between the years 1 and 9999");
        return std::nullopt;
    }
    info.started = *started;
    why = factFault(info);
    if (!why.isEmpty()) return std::nullopt;
    QString fault;
    if (!decodeStart(flight.start, &fault)) {
        why = QStringLiteral("the flight's starting state is unusable: %1").arg(fault);
        return std::nullopt;
    }
    fault = checkTape(flight.tape, info.ticks, Layout::current().records);
    if (!fault.isEmpty()) {
        why = QStringLiteral("the flight's tape is unusable: %1").arg(fault);
        return std::nullopt;
    }
    return flight;
}

QString named(const QString& path, const QString& what) {
    return QStringLiteral("%1: %2.").arg(QFileInfo(path).fileName(), what);
}

}  // namespace

QByteArray encodeFlightFile(const FlightData& flight) {
    const FlightInfo& info = flight.info;
    QByteArray out;
    out.reserve(kHeaderSize + 256 + flight.start.size() + flight.tape.size());
    out.append(kMagic, kMagicSize);
    ByteWriter w(out);
    w.u32(kFormat);
    w.u64(0);  // the length, and the header's checksum: sealed at the end
    w.u32(0);
    w.text(info.programVersion);
    w.text(info.title);
    w.text(info.outcome);
    w.u64(std::uint64_t(info.id));
    writeStarted(w, info.started);
    w.f64(info.wallSeconds);
    w.f64(info.simulatedSeconds);
    w.u64(std::uint64_t(info.ticks));
    w.f64(info.sampleTime);
    w.f64(info.angleGainStart);
    w.f64(info.thrustGainStart);
    w.f64(info.angleGainEnd);
    w.f64(info.thrustGainEnd);
    w.u32(std::uint32_t(info.targetsDestroyed));
    w.f64(info.highestAltitude);
    w.f64(info.topSpeed);
    w.u64(std::uint64_t(info.parentId));
    w.blob(flight.start);
    w.blob(flight.tape);
    w.u32(0);  // the checksum
    seal(out);
    return out;
}

std::optional<FlightData> decodeFlightFile(const QByteArray& bytes, QString* error) {
    QString why;
    std::optional<FlightData> flight = decode(bytes, why);
    if (!flight && error) *error = why;
    return flight;
}

bool writeFlightFile(const QString& path, const FlightData& flight, QString* error) {
    // A file no Aerovane would open is not written: the old one stays.
    if (flight.start.size() + flight.tape.size() > kLargestFile) {
        if (error)
            *error = named(path, QStringLiteral("the flight is too long for a flight file (over %1 MiB)")
                                     .arg(kLargestFile >> 20));
        return false;
    }
    const QByteArray bytes = encodeFlightFile(flight);
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly))
        why = QStringLiteral("it cannot be written (%1)").arg(file.errorString());
    else if (file.write(bytes) != bytes.size())
        why = QStringLiteral("it could not be written whole (%1)").arg(file.errorString());
    // commit() ignores a failure to write out what is still buffered (a
    // disk that fills up) and would put a file cut short in place of the
    // old one: the buffer goes out first, where its failure can be seen.
    else if (!file.flush())
        why = QStringLiteral("it could not be written whole (%1)").arg(file.errorString());
    // Only a whole file replaces the old one: commit() renames it into place.
    else if (!file.commit())
        why = QStringLiteral("it could not be saved (%1)").arg(file.errorString());
    if (why.isEmpty()) return true;
    file.cancelWriting();
    if (error) *error = named(path, why);
    return false;
}

std::optional<FlightData> readFlightFile(const QString& path, QString* error) {
    QFile file(path);
    auto refuse = [&](const QString& why) -> std::optional<FlightData> {
        if (error) *error = named(path, why);
        return std::nullopt;
    };
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("it cannot be opened (%1)").arg(file.errorString()));
    const QString tooLarge = QStringLiteral("it is larger than any flight file (over %1 MiB)").arg(kLargestFile >> 20);
    if (!file.isSequential() && file.size() > kLargestFile) return refuse(tooLarge);
    // In pieces, up to the limit: a pipe or a file still growing says
    // nothing of its size beforehand.
    QByteArray bytes;
    for (;;) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty()) break;
        bytes += piece;
        if (bytes.size() > kLargestFile) return refuse(tooLarge);
    }
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("it cannot be read (%1)").arg(file.errorString()));
    QString why;
    std::optional<FlightData> flight = decode(bytes, why);
    if (!flight) return refuse(why);
    return flight;
}

}  // namespace rec
