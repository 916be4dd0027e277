#pragma once
// A flight's tape: what came from outside the flight, in the order it came,
// each with the number of ticks run before it. The pilot's inputs (a
// handler run, a text typed, the window resized), the surroundings' answers
// (clock readings that mattered, random numbers, the boxes' answers) and,
// every thousand ticks, a hash of the state to check a replay against.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace rec {

enum class EntryKind : std::uint8_t {
    Press = 1,       // `record` was pressed
    Text = 2,        // `text` was typed into `record`
    Window = 3,      // the window's size and visibility as the rules see them
    PlacePanel = 4,  // the panel placed again for a new zoom
    Clock = 5,       // `value` is the next clock reading
    Random = 6,      // `value` is the next random number
    Input = 7,       // `text` answers the next input box
    Message = 8,     // `answer` answers the next message box
    Hash = 9,        // `hash` is the state's hash after `tick` ticks
    Calibrate = 10,  // the step calibrated anew (its clock readings follow)
    NoteTime = 11,   // `value` is the limit note's time, set before the next tick
};

// The pilot's inputs act on the flight; the rest answer or check it.
constexpr bool isInput(EntryKind kind) {
    return kind <= EntryKind::PlacePanel || kind == EntryKind::Calibrate;
}

struct TapeEntry {
    std::int64_t tick = 0;
    EntryKind kind = EntryKind::Press;
    std::uint32_t record = 0;  // index in MainForm::all()
    QString text;
    double value = 0;
    float width = 0, height = 0;
    bool visible = true;
    std::uint8_t answer = 0;  // tk::Answer
    std::uint64_t hash = 0;
};

// Appends entries in tick order; the bytes grow and never change behind.
class TapeWriter {
public:
    void press(std::int64_t tick, std::uint32_t record);
    void text(std::int64_t tick, std::uint32_t record, const QString& text);
    void window(std::int64_t tick, float width, float height, bool visible);
    void placePanel(std::int64_t tick);
    void calibrate(std::int64_t tick);
    void noteTime(std::int64_t tick, double value);
    void clock(std::int64_t tick, double value);
    void random(std::int64_t tick, double value);
    void input(std::int64_t tick, const QString& text);
    void message(std::int64_t tick, std::uint8_t answer);
    void hash(std::int64_t tick, std::uint64_t hash);

    const QByteArray& bytes() const { return bytes_; }

private:
    void head(std::int64_t tick, EntryKind kind);

    QByteArray bytes_;
    std::int64_t lastTick_ = 0;
};

// Reads entries back. A fault (bytes cut short, an unknown kind, a tick
// going back) ends the reading with the reason.
class TapeReader {
public:
    explicit TapeReader(const QByteArray& bytes) : bytes_(bytes) {}

    // The next entry; false at the end or on a fault.
    bool next(TapeEntry& entry);
    bool ok() const { return fault_.isEmpty(); }
    const QString& fault() const { return fault_; }
    // Where the next entry starts, and the tick of the last one read: a
    // reader can be put back there.
    std::int64_t offset() const { return offset_; }
    std::int64_t lastTick() const { return lastTick_; }
    void seek(std::int64_t offset, std::int64_t lastTick) {
        offset_ = offset;
        lastTick_ = lastTick;
    }
    bool atEnd() const { return offset_ >= bytes_.size(); }

private:
    QByteArray bytes_;
    std::int64_t offset_ = 0;
    std::int64_t lastTick_ = 0;
    QString fault_;
};

// Reads a whole tape and checks it against a flight of `ticks` ticks and a
// layout of `records` records; "" when it is sound, else what is wrong.
QString checkTape(const QByteArray& bytes, std::int64_t ticks, std::uint32_t records);

}  // namespace rec
