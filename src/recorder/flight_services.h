#pragma once
// The surroundings as a recorded flight sees them. Flying, it passes every
// call on to the real surroundings and writes down what the flight depends
// on; replaying, it answers from the tape instead and shows no box.
//
// The clock: a tick reads it every time, but the flight depends on it only
// through the minutes shown and the limit note's age. A replay answers a
// reading it has no tape for with the last one kept, so the recorder keeps
// a tick's readings only where that would show otherwise: when the minutes
// shown changed (the minutes move with the clock, so any reading between
// two kept ones shows the same minutes), and when the note would go at
// another tick (then with the note's time); and every reading a pilot's
// input makes.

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
    explicit FlightServices(tk::Services* live) : live_(live) { tickReadings_.reserve(8); }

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
    // This tick's readings so far, in order.
    const std::vector<double>& tickReadings() const { return tickReadings_; }
    // What a replay's clock would read now: the last reading kept.
    double keptClock() const { return keptClock_; }
    void setKeptClock(double v) { keptClock_ = v; }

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
    double keptClock_ = 0;
    std::vector<double> tickReadings_;
    std::deque<double> clocks_, randoms_;
    std::deque<QString> inputs_;
    std::deque<tk::Answer> messages_;
    QString shortfall_;
};

}  // namespace rec
