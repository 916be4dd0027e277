#pragma once
// The cockpit flown without a window, as a program drives it (the Python
// module): the real handlers and the real tick on surroundings of its own.
// Its clock moves a millisecond a tick, as the window's timer asks for
// ticks at full speed; its random numbers are the program's fixed sequence;
// an input box takes the answers given beforehand; a message box is
// answered as by a pilot who flies on: OK, and No to a question.

#include "cockpit/cockpit.h"
#include "cockpit/ticked_flight.h"
#include "toolkit/services.h"

#include <QStringList>

#include <deque>
#include <optional>

class HeadlessServices : public tk::Services {
public:
    // Ten in the morning, in seconds since midnight: far from midnight, so a
    // flight of days would pass it before its clock turned.
    static constexpr double kStartClock = 36000;
    // The window's timer asks for a tick every millisecond.
    static constexpr double kTickSeconds = 0.001;

    void advance() { now_ += kTickSeconds; }
    double now() const { return now_; }
    // Where the random sequence stands: a copy draws the numbers still to come.
    tk::FixedSequenceRandom randomSequence() const { return random_; }
    // The answer the next input box gets (empty text: Cancel).
    void queueAnswer(const QString& answer) { answers_.push_back(answer); }
    const QStringList& messages() const { return messages_; }
    const QStringList& prompts() const { return prompts_; }

    double clock() override { return now_; }
    double random() override { return random_.next(); }
    tk::Answer message(const QString& text, tk::Buttons buttons, tk::Icon icon) override;
    QString input(const QString& prompt) override;
    // Nothing to end: a question to exit is answered No.
    void quit() override {}

private:
    double now_ = kStartClock;
    tk::FixedSequenceRandom random_;
    std::deque<QString> answers_;
    QStringList messages_;
    QStringList prompts_;
};

class HeadlessFlight final : public TickedFlight {
public:
    // The restored window as the window without a window manager opens it:
    // a client area of 10110 x 8310 twips below the menu bar, inside the
    // frame. These outer sizes are what start-up and the tick see of it.
    static constexpr double kFrameTwips = 2 * 2 * 15;  // two pixels on each side
    static constexpr double kMenuBarTwips = 19 * 15;   // a menu bar 19 pixels high
    static constexpr double kWindowWidth = 10110 + kFrameTwips;
    static constexpr double kWindowHeight = 8310 + kMenuBarTwips + kFrameTwips;

    // After start-up (calibration and reset) on a clock that stands still,
    // which calibrates the reference step. `sampleTime`, when given, is
    // then stored as the answer to Change Sample Time would store it; check
    // it first with acceptsSampleTime.
    explicit HeadlessFlight(std::optional<double> sampleTime = std::nullopt);
    HeadlessFlight(const HeadlessFlight& other);
    HeadlessFlight& operator=(const HeadlessFlight&) = delete;

    // The step Change Sample Time would store for an answer of this number,
    // or nothing when it would call the answer not reasonable.
    static std::optional<double> sampleTimeFor(double seconds);

    Sim& sim() override { return cockpit_.sim; }
    using TickedFlight::sim;
    bool tick() override;
    bool canTick() const override { return cockpit_.sim.f.Timer1.interval() > 0; }
    QString whyStopped() const override;
    std::unique_ptr<TickedFlight> copy() const override;
    double clockNow() const override { return services_.now(); }
    tk::FixedSequenceRandom randomSequence() const override { return services_.randomSequence(); }

    // A controller's commands in place of the autopilot's, before the next
    // tick: they fly as the autopilot's would, through the same limits.
    void standIn(double thrust, double wingAngle);

    HeadlessServices& services() { return services_; }

    // Presses the button or menu entry `name`, or types `text` into the box
    // `name`; false, with the reason in `error`, when there is no such one.
    bool press(const QString& name, QString* error);
    bool type(const QString& name, const QString& text, QString* error);

private:
    HeadlessServices services_;
    Cockpit cockpit_{services_};
};
