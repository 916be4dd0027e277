#pragma once
// The window's flight recorder: records every flight of the window's
// cockpit, keeps it in the logbook through the writer thread, and puts the
// cockpit into replay and back. The window's ticks come here; in replay
// they play the tape into the cockpit, so the instruments see the replayed
// flight as if it were flown.

#include "recorder/flight_info.h"
#include "recorder/replay_engine.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class Cockpit;

namespace rec {
class FlightServices;
class Logbook;
class LogbookWriter;
class Recorder;
class TapePlayer;
}  // namespace rec

class FlightRecording : public QObject {
    Q_OBJECT
public:
    FlightRecording(Cockpit& cockpit, rec::FlightServices& services, QObject* parent = nullptr);
    ~FlightRecording() override;

    // After every handler of the window is wired.
    void wire();
    // Keeps the flights from now on in the logbook at `path`.
    void keepIn(const QString& path);
    QString logbookPath() const { return logbookPath_; }
    // Starts recording the flight start-up (or a lesson's set-up) left,
    // under `title` if one is given.
    void begin(const QString& title = QString());
    // The window closes: the flight ends as closed and is written out.
    void close();
    // Waits until every flight so far is in the logbook (tests).
    void flush();
    // While no tick can run (paused) the flight is handed over once and the
    // once-a-second hand-over sleeps.
    void setHeld(bool held);

    // A tick of the window: recorded while flying, played in replay.
    void tick();
    // The panel placed again for a new zoom, and the step calibrated anew.
    void placePanel();
    void calibrate();

    // The logbook id of the flight being recorded, 0 while none is.
    std::int64_t flightId() const;
    // The recorder's key of the flight being recorded, and the logbook id a
    // key got (0 until the logbook has it): an id comes after the flight's
    // first tick, and may come after the flight has ended.
    int flightKey() const;
    std::int64_t idOfKey(int key) const { return ids_.value(key, 0); }
    rec::Recorder& recorder() { return *recorder_; }

    // Replay of a logbook flight or of one in hand; "" on success, else the
    // message the user sees.
    QString replay(std::int64_t id);
    QString replay(const rec::FlightData& flight);
    bool replaying() const { return engine_ != nullptr; }
    std::int64_t replayTick() const;
    std::int64_t replayTicks() const;
    std::int64_t replayedId() const { return replayedId_; }
    const rec::ReplayEngine* engine() const { return engine_.get(); }
    bool seek(std::int64_t tick);
    void takeOver();
    void exitReplay();

signals:
    // A flight got its logbook id, or ended: the logbook has changed.
    void logbookChanged();
    void logbookUnavailable(const QString& reason);
    void replayStarted();
    void replayEnded();
    // The replay stopped at a fault (a hash that differs): the message says where.
    void replayStopped(const QString& why);
    // The replay ran to the end of its flight.
    void replayFinished();

private:
    void leaveReplay();
    void keepHandingOver();

    Cockpit& cockpit_;
    rec::FlightServices& services_;
    std::unique_ptr<rec::Recorder> recorder_;
    std::unique_ptr<rec::LogbookWriter> writer_;
    QString logbookPath_;
    QTimer flushTimer_;
    QHash<int, std::int64_t> ids_;  // the recorder's keys to logbook ids
    bool unavailable_ = false;
    bool held_ = false;

    std::unique_ptr<rec::ReplayEngine> engine_;
    std::unique_ptr<rec::TapePlayer> player_;
    std::int64_t replayedId_ = 0;
    bool opening_ = false;
};
