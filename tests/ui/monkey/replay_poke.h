#pragma once
// The monkey's turn at the replay: the flight flown so far is replayed,
// sought about and played a little, then taken over or left. What it shows
// at the flight's end is the flight as it stood when the replay began.

#include "recorder/recorder.h"
#include "ui/main_window.h"
#include "ui/replay/flight_recording.h"
#include "ui/replay/replay_bar.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QVariantMap>

// "" when all went as it should, else what did not.
inline QString pokeTheReplay(MainWindow& window, QRandomGenerator& rng) {
    FlightRecording& recording = window.recording();
    const rec::Recorder& recorder = recording.recorder();
    if (!recorder.flying() || recorder.ticks() == 0) return QString();
    rec::FlightData flight{recorder.info(), recorder.start(), recorder.tape()};
    flight.info.ticks = recorder.ticks();
    const QVariantMap end = window.flightState();
    const QString error = recording.replay(flight);
    // A slow opening shows its progress in a box, which the monkey may
    // cancel: then a new flight flies, as after a reset.
    if (error == QLatin1String("Opening the flight was cancelled."))
        return window.replaying() || !recorder.flying() ? QStringLiteral("a cancelled replay left no flight") : QString();
    if (!error.isEmpty()) return QStringLiteral("the flight so far does not replay: ") + error;
    if (!window.replaying()) return QStringLiteral("no replay after it began");
    if (!window.replaySeek(int(flight.info.ticks)))
        return QStringLiteral("the replay's end cannot be sought: %1 of %2 ticks replay (%3)")
            .arg(recording.engine()->playableTicks())
            .arg(flight.info.ticks)
            .arg(recording.engine()->fault());
    // The end shows the flight after its last tick, before what the pilot
    // did after it: that is compared only when the pilot did nothing since.
    bool inputsAfterTheLastTick = false;
    rec::TapeReader reader(flight.tape);
    for (rec::TapeEntry e; reader.next(e);)
        inputsAfterTheLastTick |= e.tick == flight.info.ticks && rec::isInput(e.kind);
    const QVariantMap replayed = inputsAfterTheLastTick ? end : window.flightState();
    for (auto it = end.begin(); it != end.end(); ++it)
        if (replayed.value(it.key()) != it.value())
            return QStringLiteral("the replay's end is not the flight's: %1 %2 against %3")
                .arg(it.key(), replayed.value(it.key()).toString(), it.value().toString());
    auto* bar = window.findChild<ReplayBar*>(QStringLiteral("replayBar"));
    for (int i = int(rng.bounded(6)); i > 0; --i) {
        const int tick = int(rng.bounded(quint32(flight.info.ticks + 1)));
        if (!window.replaySeek(tick) || window.replayTick() != tick) return QStringLiteral("a seek went astray");
        const char* button = rng.bounded(2) ? "replayStep" : "replayPlay";
        bar->findChild<QPushButton*>(QLatin1String(button))->click();
    }
    if (rng.bounded(2)) {
        QMetaObject::invokeMethod(&window, "takeOver");
    } else {
        QMetaObject::invokeMethod(&window, "exitReplay");
        if (window.flightState()["planeX"].toDouble() != 100) return QStringLiteral("Exit Replay did not reset");
    }
    if (window.replaying() || !recorder.flying()) return QStringLiteral("no flight flies after the replay");
    if (bar->isVisible()) return QStringLiteral("the replay bar stays after the replay");
    return QString();
}
