/*
 * Writes and reads a flight's tape. Each entry is a varint gap in ticks since the previous entry,
 * then a kind byte, then a payload whose shape depends on the kind. TapeWriter appends each piece
 * through a temporary ByteWriter onto one QByteArray and keeps the last tick in order to form the
 * gaps. TapeReader::next decodes one entry at a time from its offset, moving offset and last tick
 * forward only when the whole entry has read cleanly. checkTape reads a whole tape and also bounds
 * each entry by the flight's tick count, record count and the range of random numbers.
 */
#include "recorder/tape.h"

#include "recorder/bytes.h"

namespace rec {

namespace {
// Longer texts than any box or answer holds are not texts of a flight.
constexpr std::uint64_t kLongestText = 1 << 20;
}  // namespace

// Entries at ticks 0, 5, 5 and 12 are written with gaps 0, 5, 0 and 7.
void TapeWriter::head(std::int64_t tick, EntryKind kind) {
    ByteWriter w(bytes_);
    // Entries come in tick order: the gap to the last one is never negative.
    w.varint(std::uint64_t(tick - lastTick_));
    w.u8(std::uint8_t(kind));
    lastTick_ = tick;
}

void TapeWriter::press(std::int64_t tick, std::uint32_t record) {
    head(tick, EntryKind::Press);
    // This temporary writer appends to the same bytes_ just after head's, so the payload follows
    // the head directly.
    ByteWriter(bytes_).varint(record);
}

void TapeWriter::text(std::int64_t tick, std::uint32_t record, const QString& text) {
    head(tick, EntryKind::Text);
    ByteWriter w(bytes_);
    w.varint(record);
    w.text(text);
}

void TapeWriter::window(std::int64_t tick, float width, float height, bool visible) {
    head(tick, EntryKind::Window);
    ByteWriter w(bytes_);
    w.f32(width);
    w.f32(height);
    w.boolean(visible);
}

void TapeWriter::placePanel(std::int64_t tick) { head(tick, EntryKind::PlacePanel); }

void TapeWriter::calibrate(std::int64_t tick) { head(tick, EntryKind::Calibrate); }

void TapeWriter::noteTime(std::int64_t tick, double value) {
    head(tick, EntryKind::NoteTime);
    ByteWriter(bytes_).f64(value);
}

void TapeWriter::clock(std::int64_t tick, double value) {
    head(tick, EntryKind::Clock);
    ByteWriter(bytes_).f64(value);
}

void TapeWriter::random(std::int64_t tick, double value) {
    head(tick, EntryKind::Random);
    ByteWriter(bytes_).f64(value);
}

void TapeWriter::input(std::int64_t tick, const QString& text) {
    head(tick, EntryKind::Input);
    ByteWriter(bytes_).text(text);
}

void TapeWriter::message(std::int64_t tick, std::uint8_t answer) {
    head(tick, EntryKind::Message);
    ByteWriter(bytes_).u8(answer);
}

void TapeWriter::hash(std::int64_t tick, std::uint64_t hash) {
    head(tick, EntryKind::Hash);
    ByteWriter(bytes_).u64(hash);
}

// Reads through a reader over the unread tail only. offset_ and lastTick_ change only after a
// complete entry, so a fault leaves them at the start of the bad entry with fault_ set, and every
// later call returns false.
bool TapeReader::next(TapeEntry& e) {
    if (!ok() || atEnd()) return false;
    ByteReader r(bytes_.constData() + offset_, bytes_.size() - offset_);
    const std::uint64_t gap = r.varint();
    // Refuses a gap that would make lastTick_ + gap overflow an int64; with lastTick_ at INT64_MAX
    // - 3, any gap above 3 fails.
    if (r.ok() && gap > std::uint64_t(INT64_MAX - lastTick_)) r.fail(QStringLiteral("a tick lies beyond any flight"));
    e = TapeEntry();
    // After a failed gap the tick stays at lastTick_, so the overflowing sum is never formed.
    e.tick = r.ok() ? lastTick_ + std::int64_t(gap) : lastTick_;
    const std::uint8_t kind = r.u8();
    e.kind = EntryKind(kind);
    auto readText = [&r]() {
        if (r.ok() && r.left() > 0) {
            // Peek at the length before reading: an absurd one is a fault.
            ByteReader peek(r.position(), r.left());
            // The length is read through a separate reader, so r stays in place and r.text() still
            // reads the length itself. A length above 1 << 20 fails r before any text is read.
            if (peek.varint() > kLongestText) r.fail(QStringLiteral("a text is longer than any box holds"));
        }
        return r.text();
    };
    switch (e.kind) {
    case EntryKind::Press: e.record = std::uint32_t(r.varint()); break;
    case EntryKind::Text:
        e.record = std::uint32_t(r.varint());
        e.text = readText();
        break;
    case EntryKind::Window:
        e.width = r.f32();
        e.height = r.f32();
        e.visible = r.boolean();
        break;
    case EntryKind::PlacePanel:
    case EntryKind::Calibrate: break;
    case EntryKind::Clock:
    case EntryKind::Random:
    case EntryKind::NoteTime: e.value = r.f64(); break;
    case EntryKind::Input: e.text = readText(); break;
    case EntryKind::Message:
        e.answer = r.u8();
        // Only answers 0, 1 and 2 are accepted.
        if (e.answer > 2) r.fail(QStringLiteral("a box's answer is none of its buttons"));
        break;
    case EntryKind::Hash: e.hash = r.u64(); break;
    default:
        // Covers kind 0 and any byte above 11. This message is set only when nothing failed before
        // it.
        if (r.ok()) r.fail(QStringLiteral("an entry of unknown kind %1").arg(kind));
    }
    if (!r.ok()) {
        fault_ = r.fault();
        return false;
    }
    // Moves forward by the bytes r consumed, which is its position less the start of the tail.
    offset_ += r.position() - (bytes_.constData() + offset_);
    lastTick_ = e.tick;
    return true;
}

// Stops at the first entry that breaks a bound. With ticks = 100, an entry at tick 100 passes and
// one at 101 is refused. Only Press and Text carry a record, so only those are checked against
// records.
QString checkTape(const QByteArray& bytes, std::int64_t ticks, std::uint32_t records) {
    TapeReader reader(bytes);
    TapeEntry e;
    while (reader.next(e)) {
        if (e.tick > ticks)
            return QStringLiteral("an entry at tick %1 lies beyond the flight's %2 ticks").arg(e.tick).arg(ticks);
        if ((e.kind == EntryKind::Press || e.kind == EntryKind::Text) && e.record >= records)
            return QStringLiteral("an entry names record %1 of %2").arg(e.record).arg(records);
        // The negated range test refuses a NaN as well as values outside [0, 1).
        if (e.kind == EntryKind::Random && !(e.value >= 0 && e.value < 1))
            return QStringLiteral("a random number at tick %1 is not between 0 and 1").arg(e.tick);
    }
    // Damage is reported after the loop, because next returns false both at the end and on a
    // fault.
    if (!reader.ok()) return QStringLiteral("its tape is damaged: %1").arg(reader.fault());
    return QString();
}

}  // namespace rec
