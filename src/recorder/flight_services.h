#pragma once
// The surroundings as a recorded flight sees them. Flying, it passes every
// call on to the real surroundings and writes down what the flight depends
// on; replaying, it answers from the tape instead and shows no box.
//
// The clock: a tick reads it every time, but the flight depends on it only
// through the minutes shown and the limit note's age. So the recorder keeps
// a tick's readings only when one of those changed in it (and every reading
// a pilot's input makes). A replay answers a reading it has no tape for with
// the last one kept: the minutes shown move with the clock, so any reading
// between two kept ones shows the same minutes, and a note that stayed up
// stays up on an older reading.

#include "toolkit/services.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

namespace rec {

class TapeWriter;

class FlightServices : public tk::Services {
public:
    // `live` answers while flying; a replay-only user may pass none.
    explicit FlightServices(tk::Services* live) : live_(live) {}

    enum class Mode { Flying, Replaying };
    Mode mode() const { return mode_; }
    void setMode(Mode mode);

    // Flying: where the answers go; none while no flight is recorded. `tick`
    // counts the ticks run so far.
    void recordInto(TapeWriter* tape, const std::int64_t* tick) {
        tape_ = tape;
        tick_ = tick;
    }
    // What the recorder is running: a tick, a pilot's input, or neither.
    enum class Context { Idle, Tick, Input };
    void setContext(Context context) { context_ = context; }
    // After a tick: keeps its clock readings if the flight depended on them.
    void endTick(bool keepClockReadings);
    // The last clock reading handed out.
    double lastClock() const { return lastClock_; }

    // Replaying: the answers of the tape, queued before the tick or the
    // input that reads them.
    void resetQueues(double lastClock);
    void queueClock(double v) { clocks_.push_back(v); }
    void queueRandom(double v) { randoms_.push_back(v); }
    void queueInput(const QString& v) { inputs_.push_back(v); }
    void queueMessage(tk::Answer v) { messages_.push_back(v); }
    // Why a replay asked for an answer the tape does not have ("" if never).
    const QString& shortfall() const { return shortfall_; }
    // How many readings, numbers and answers are queued and not yet taken.
    std::size_t queued() const { return clocks_.size() + randoms_.size() + inputs_.size() + messages_.size(); }

    double clock() override;
    double random() override;
    tk::Answer message(const QString& text, tk::Buttons buttons, tk::Icon icon) override;
    QString input(const QString& prompt) override;
    void quit() override;

private:
    bool recording() const { return tape_ && context_ != Context::Idle; }
    void fallShort(const QString& what);

    tk::Services* live_;
    Mode mode_ = Mode::Flying;
    Context context_ = Context::Idle;
    TapeWriter* tape_ = nullptr;
    const std::int64_t* tick_ = nullptr;
    double lastClock_ = 0;
    std::vector<double> tickReadings_;
    std::deque<double> clocks_, randoms_;
    std::deque<QString> inputs_;
    std::deque<tk::Answer> messages_;
    QString shortfall_;
};

}  // namespace rec
