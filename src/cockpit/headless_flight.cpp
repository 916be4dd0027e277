/*
 * Runs the cockpit without a window. HeadlessServices supplies the clock, the random numbers and
 * the dialog boxes, and keeps every message and prompt it was shown. HeadlessFlight sizes the
 * form, runs start-up, and then drives Timer1_Timer one tick at a time; each tick moves the
 * services' clock forward by one timer interval and counts the step it flew. press and type find
 * the form's items by name and refuse any item of the wrong kind.
 */
#include "cockpit/headless_flight.h"

#include "model/limits.h"
#include "model/startup.h"
#include "toolkit/record_copy.h"

// Every message is kept. A Yes/No question gets No and anything else gets Ok, so the Exit question
// never quits.
tk::Answer HeadlessServices::message(const QString& text, tk::Buttons buttons, tk::Icon) {
    messages_ << text;
    return buttons == tk::Buttons::YesNo ? tk::Answer::No : tk::Answer::Ok;
}

// Queued answers are used first in, first out; once none are left, the prompt gets empty text.
QString HeadlessServices::input(const QString& prompt) {
    prompts_ << prompt;
    if (answers_.empty()) return QString();
    const QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

HeadlessFlight::HeadlessFlight(std::optional<double> sampleTime) {
    MainForm& f = cockpit_.sim.f;
    f.main.setWidth(kWindowWidth);
    f.main.setHeight(kWindowHeight);
    f.main.setVisible(true);  // shown, so the radar screen follows the flight
    // The size is set before Form_Load, so start-up sees the window's outer size.
    cockpit_.Form_Load();
    // This is stored after Form_Load, so it replaces whatever start-up left in the state.
    if (sampleTime) cockpit_.sim.s.sampleTime = *sampleTime;
}

// cockpit_ is not copied but built from its member initializer on this object's own services_, so
// it reads this flight's clock and random numbers. Only then does it take the other flight's
// state, form records and limit-note time.
HeadlessFlight::HeadlessFlight(const HeadlessFlight& other)
    : TickedFlight(other), services_(other.services_) {
    Sim& sim = cockpit_.sim;
    sim.s = other.cockpit_.sim.s;
    copyRecords(other.cockpit_.sim.f, sim.f);
    sim.limitNoteShownAt = other.cockpit_.sim.limitNoteShownAt;
}

std::optional<double> HeadlessFlight::sampleTimeFor(double seconds) {
    // Seventeen digits give the number back exactly; the box then reads it
    // as it reads any typed answer.
    return sampleTimeAnswer(QString::number(seconds, 'g', 17));
}

bool HeadlessFlight::tick() {
    if (!canTick()) return false;
    // The step is read before the tick runs, so the count records the step the tick flew with.
    const double step = cockpit_.sim.s.sampleTime;
    cockpit_.Timer1_Timer();
    // The clock moves only after the handlers ran, so during a tick they read the time at the
    // tick's start.
    services_.advance();
    counted(step);
    return true;
}

QString HeadlessFlight::whyStopped() const {
    return canTick() ? QString() : QStringLiteral("the airplane crashed; press Reset (Command1) to fly again");
}

std::unique_ptr<TickedFlight> HeadlessFlight::copy() const { return std::make_unique<HeadlessFlight>(*this); }

void HeadlessFlight::standIn(double thrust, double wingAngle) { flyCommands(cockpit_.sim, thrust, wingAngle); }

bool HeadlessFlight::press(const QString& name, QString* error) {
    const tk::Item* item = cockpit_.sim.f.find(name);
    // Only buttons and menu entries qualify. One without a click handler is refused below, because
    // pressing it would do nothing here.
    if (!item || (item->kind() != tk::Kind::Button && item->kind() != tk::Kind::MenuEntry)) {
        if (error) *error = QStringLiteral("no button or menu entry is named '%1'").arg(name);
        return false;
    }
    if (!item->clickHandler()) {
        if (error) *error = QStringLiteral("'%1' belongs to the window: a flight without one has nothing for it to do").arg(name);
        return false;
    }
    item->press();
    return true;
}

bool HeadlessFlight::type(const QString& name, const QString& text, QString* error) {
    tk::Item* item = cockpit_.sim.f.find(name);
    if (!item || item->kind() != tk::Kind::TextBox) {
        if (error) *error = QStringLiteral("no text box is named '%1'").arg(name);
        return false;
    }
    // The text is not checked; it is stored as given.
    item->setText(text);
    return true;
}
