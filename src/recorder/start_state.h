#pragma once
// Everything the tick and the handlers read at the moment a flight starts
// (or at a snapshot taken during a replay): the flight state, every record's
// changeable properties, the limit note's time and the last clock reading.
// Random numbers and later clock readings travel on the tape.

#include "model/flight_state.h"
#include "toolkit/item.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

struct Sim;
struct MainForm;

namespace rec {

struct StartState {
    FlightState s;
    std::vector<tk::ItemState> records;  // in MainForm::all() order
    double limitNoteShownAt = 0;
    double clock = 0;  // the last clock reading before the start

    static StartState of(const Sim& sim, double lastClock);
    // Puts the state into `sim`; the records of the window's view keep theirs.
    void applyTo(Sim& sim) const;
};

// The window's records as a recording knows them: a fingerprint of their
// names and kinds, and how many there are. A recording made with other
// records cannot be replayed here.
struct Layout {
    std::uint64_t fingerprint = 0;
    std::uint32_t records = 0;
    static Layout of(const MainForm& f);
    // This program's layout.
    static const Layout& current();
};

QByteArray encodeStart(const StartState& start, const Layout& layout = Layout::current());
// Reads what encodeStart wrote; on a fault says what is wrong.
std::optional<StartState> decodeStart(const QByteArray& bytes, QString* error,
                                      const Layout& layout = Layout::current());

}  // namespace rec
