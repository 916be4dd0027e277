/*
 * Implements the clock, random, message and input calls for a recorded flight. Flying, each is
 * answered by the live services, or by a fixed fallback when there are none; while a tick or an
 * input runs with a tape attached, the answer is also written to the tape under the current tick
 * count. Replaying, each takes the next answer from a queue filled from the tape, and running dry
 * returns a default and notes the first shortfall. A tick's clock readings wait in tickReadings_
 * until endTick decides whether to write them.
 */
#include "recorder/flight_services.h"

#include "recorder/tape.h"

namespace rec {

// Readings held from an unfinished tick are dropped, so a later endTick cannot write them under
// the new mode.
void FlightServices::setMode(Mode mode) {
    mode_ = mode;
    tickReadings_.clear();
}

void FlightServices::endTick(bool keepClockReadings) {
    // With readings 10.0, 10.2 and 10.4 kept, all three go on the tape at the current tick and
    // keptClock_ becomes 10.4.
    if (keepClockReadings && tape_ && !tickReadings_.empty()) {
        for (double v : tickReadings_) tape_->clock(*tick_, v);
        keptClock_ = tickReadings_.back();
    }
    // The readings are cleared whether kept or not, so each tick starts empty.
    tickReadings_.clear();
}

void FlightServices::resetQueues(double lastClock) {
    lastClock_ = lastClock;
    clocks_.clear();
    randoms_.clear();
    inputs_.clear();
    messages_.clear();
    shortfall_.clear();
}

void FlightServices::fallShort(const QString& what) {
    // Only the first missing answer is kept.
    if (shortfall_.isEmpty()) shortfall_ = what;
}

double FlightServices::clock() {
    if (mode_ == Mode::Replaying) {
        // When idle or out of readings, the previous reading is repeated; this is not a shortfall.
        if (context_ != Context::Idle && !clocks_.empty()) {
            lastClock_ = clocks_.front();
            clocks_.pop_front();
        }
        return lastClock_;
    }
    lastClock_ = live_ ? live_->clock() : lastClock_;
    if (recording()) {
        // A tick's readings wait for endTick; an input's are written at once and become the kept
        // reading.
        if (context_ == Context::Tick) {
            tickReadings_.push_back(lastClock_);
        } else {
            tape_->clock(*tick_, lastClock_);
            keptClock_ = lastClock_;
        }
    }
    return lastClock_;
}

double FlightServices::random() {
    if (mode_ == Mode::Replaying) {
        if (randoms_.empty()) {
            fallShort(QStringLiteral("random number"));
            return 0.5;
        }
        const double v = randoms_.front();
        randoms_.pop_front();
        return v;
    }
    const double v = live_ ? live_->random() : 0.5;
    if (recording()) tape_->random(*tick_, v);
    return v;
}

tk::Answer FlightServices::message(const QString& text, tk::Buttons buttons, tk::Icon icon) {
    if (mode_ == Mode::Replaying) {
        if (messages_.empty()) {
            fallShort(QStringLiteral("answer to \"%1\"").arg(text));
            // Without a taped answer, a Yes/No box answers No and any other answers Ok.
            return buttons == tk::Buttons::YesNo ? tk::Answer::No : tk::Answer::Ok;
        }
        const tk::Answer a = messages_.front();
        messages_.pop_front();
        return a;
    }
    const tk::Answer a = live_ ? live_->message(text, buttons, icon) : tk::Answer::Ok;
    if (recording()) tape_->message(*tick_, std::uint8_t(a));
    return a;
}

QString FlightServices::input(const QString& prompt) {
    if (mode_ == Mode::Replaying) {
        if (inputs_.empty()) {
            fallShort(QStringLiteral("answer to \"%1\"").arg(prompt));
            return QString();
        }
        const QString a = inputs_.front();
        inputs_.pop_front();
        return a;
    }
    const QString a = live_ ? live_->input(prompt) : QString();
    if (recording()) tape_->input(*tick_, a);
    return a;
}

void FlightServices::quit() {
    // A replayed Exit ends nothing: the replay goes on to the flight's end.
    if (mode_ == Mode::Flying && live_) live_->quit();
}

}  // namespace rec
