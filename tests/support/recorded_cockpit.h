#pragma once
// A cockpit flown with the recorder around it, on fake surroundings whose
// clock moves a little at every reading and whose random numbers are the
// program's fixed sequence; the pieces the recorder hands over are kept in
// memory. And a cockpit that replays them, tick by tick.

#include "cockpit/cockpit.h"
#include "recorder/flight_services.h"
#include "recorder/flight_sink.h"
#include "recorder/recorder.h"
#include "recorder/start_state.h"
#include "recorder/tape_player.h"
#include "support/fake_services.h"

#include <functional>
#include <memory>
#include <vector>

struct MemorySink : rec::FlightSink {
    std::vector<rec::FlightData> flights;  // by key - 1
    int grew = 0;
    int ended = 0;

    void flightBegan(int key, const rec::FlightInfo& info, const QByteArray& start) override {
        flights.resize(std::size_t(key));
        flights[std::size_t(key - 1)] = {info, start, {}};
    }
    void flightGrew(int key, const rec::FlightInfo& info, const QByteArray& more) override {
        flights[std::size_t(key - 1)].info = info;
        flights[std::size_t(key - 1)].tape += more;
        ++grew;
    }
    void flightEnded(int key, const rec::FlightInfo& info, const QByteArray& more) override {
        flightGrew(key, info, more);
        --grew;
        ++ended;
    }
};

struct SequenceServices : FakeServices {
    tk::FixedSequenceRandom sequence;
    // Runs while a box waits for its answer, as the window's events do.
    std::function<void()> whileABoxIsOpen;
    double random() override { return sequence.next(); }
    tk::Answer message(const QString& text, tk::Buttons buttons, tk::Icon icon) override {
        if (whileABoxIsOpen) whileABoxIsOpen();
        return FakeServices::message(text, buttons, icon);
    }
    QString input(const QString& prompt) override {
        if (whileABoxIsOpen) whileABoxIsOpen();
        return FakeServices::input(prompt);
    }
};

struct RecordedCockpit {
    SequenceServices live;
    rec::FlightServices services{&live};
    Cockpit cockpit{services};
    MemorySink sink;
    rec::Recorder recorder{cockpit, services, &sink};
    Sim& sim = cockpit.sim;
    MainForm& f = cockpit.sim.f;

    // The clock moves `clockStep` seconds at each reading.
    explicit RecordedCockpit(double clockStep = 0.00061) {
        live.clockStep = clockStep;
        f.main.setWidth(15360);
        f.main.setHeight(11520);
        cockpit.Form_Load();
        recorder.wire();
        recorder.begin();
    }
    void press(tk::Item& item) { item.press(); }
    void tick() { recorder.tick(); }
};

struct ReplayingCockpit {
    rec::FlightServices services{nullptr};
    Cockpit cockpit{services};
    std::unique_ptr<rec::TapePlayer> player;

    explicit ReplayingCockpit(const rec::FlightData& flight) {
        services.setMode(rec::FlightServices::Mode::Replaying);
        QString error;
        const std::optional<rec::StartState> start = rec::decodeStart(flight.start, &error);
        if (!start) return;
        Sim& sim = cockpit.sim;
        const std::vector<tk::Item*> items = sim.f.all();
        for (std::size_t i = 0; i < items.size(); ++i) items[i]->setState(start->records[i]);
        sim.s = start->s;
        sim.limitNoteShownAt = start->limitNoteShownAt;
        services.resetQueues(start->clock);
        player = std::make_unique<rec::TapePlayer>(
            sim, services,
            rec::TapePlayer::Drive{[this] { cockpit.Timer1_Timer(); },
                                   [&sim](std::uint32_t i) { sim.f.all()[i]->press(); }},
            flight.tape, flight.info.ticks);
    }
};
