/*
 * Replays a tape tick by tick. step applies every entry due by the ticks already run, runs one
 * tick through the Drive, and compares any hash recorded for that tick with stateHash. peek holds
 * the next entry in Position until take clears it, so one loop can look at an entry and another
 * can consume it. Inputs run under the Input context and the tick under Tick, with recorded
 * answers queued into FlightServices beforehand. The first fault stops the player, and position
 * with setPosition lets another player resume at the same point.
 */
#include "recorder/tape_player.h"

#include "model/sim.h"
#include "model/startup.h"
#include "recorder/flight_services.h"
#include "recorder/state_hash.h"

namespace rec {

TapePlayer::TapePlayer(Sim& sim, FlightServices& services, Drive drive, const QByteArray& tape,
                       std::int64_t ticks)
    : sim_(sim), services_(services), drive_(std::move(drive)), reader_(tape), ticks_(ticks) {}

// The saved offset lies just past the saved pending entry, which comes back through position_, so
// reading resumes after it.
void TapePlayer::setPosition(const Position& position) {
    position_ = position;
    reader_.seek(position.offset, position.lastTick);
    fault_.clear();
}

// Reads ahead at most one entry and copies the reader's offset and tick into Position each time. A
// clean end of tape returns false without a fault.
bool TapePlayer::peek() {
    if (position_.hasPending) return true;
    if (!reader_.next(position_.pending)) {
        if (!reader_.ok()) stop(QStringLiteral("The recording is damaged: %1.").arg(reader_.fault()));
        return false;
    }
    position_.hasPending = true;
    position_.offset = reader_.offset();
    position_.lastTick = reader_.lastTick();
    return true;
}

void TapePlayer::queueAnswer(const TapeEntry& e) {
    switch (e.kind) {
    case EntryKind::Clock: services_.queueClock(e.value); break;
    case EntryKind::Random: services_.queueRandom(e.value); break;
    case EntryKind::Input: services_.queueInput(e.text); break;
    case EntryKind::Message: services_.queueMessage(tk::Answer(e.answer)); break;
    default: break;
    }
}

void TapePlayer::apply(const TapeEntry& e) {
    MainForm& f = sim_.f;
    // The answers the input's handler read come right after it.
    while (peek() && position_.pending.tick == e.tick && !isInput(position_.pending.kind) &&
           position_.pending.kind != EntryKind::Hash) {
        queueAnswer(position_.pending);
        take();
    }
    services_.setContext(FlightServices::Context::Input);
    switch (e.kind) {
    case EntryKind::Press: drive_.press(e.record); break;
    case EntryKind::Text: f.all()[e.record]->setText(e.text); break;
    case EntryKind::Window:
        f.main.setWidth(e.width);
        f.main.setHeight(e.height);
        f.main.setVisible(e.visible);
        break;
    case EntryKind::PlacePanel:
        placeControlPanel(f);
        stretchDesiredAltitudeLine(f);
        break;
    case EntryKind::Calibrate: sampletime(sim_); break;
    default: break;
    }
    services_.setContext(FlightServices::Context::Idle);
}

void TapePlayer::stop(const QString& why) {
    if (fault_.isEmpty()) fault_ = why;
}

// A hash whose tick lies below ticksRun is consumed without being compared; only one at exactly
// ticksRun is checked.
void TapePlayer::checkHashes() {
    while (fault_.isEmpty() && peek() && position_.pending.kind == EntryKind::Hash &&
           position_.pending.tick <= position_.ticksRun) {
        const TapeEntry e = position_.pending;
        take();
        if (e.tick == position_.ticksRun && stateHash(sim_) != e.hash)
            stop(QStringLiteral("The replay differs from the recorded flight at tick %1: this "
                                "Aerovane flies it otherwise than the one that recorded it.")
                     .arg(e.tick));
    }
}

// Hashes are checked first, so one due at the current tick is compared before new inputs change
// the state. NoteTime is written straight into the sim rather than queued.
bool TapePlayer::step() {
    if (!fault_.isEmpty() || atEnd()) return false;
    checkHashes();
    while (fault_.isEmpty() && peek() && position_.pending.tick <= position_.ticksRun) {
        const TapeEntry e = position_.pending;
        take();
        if (isInput(e.kind)) apply(e);
        else if (e.kind == EntryKind::NoteTime) sim_.limitNoteShownAt = e.value;
        else if (e.kind != EntryKind::Hash) queueAnswer(e);
    }
    if (!fault_.isEmpty()) return false;
    services_.setContext(FlightServices::Context::Tick);
    drive_.tick();
    services_.setContext(FlightServices::Context::Idle);
    ++position_.ticksRun;
    // A shortfall means the tick asked FlightServices for an answer the tape had not queued. It is
    // reported with the count after this tick, so a shortfall in the first tick reads as tick 1.
    if (!services_.shortfall().isEmpty())
        stop(QStringLiteral("The recording has no %1 at tick %2.").arg(services_.shortfall()).arg(position_.ticksRun));
    // This second check compares the hash recorded for the tick just run.
    checkHashes();
    return fault_.isEmpty();
}

}  // namespace rec
