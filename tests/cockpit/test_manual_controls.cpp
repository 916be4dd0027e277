/*
 * Drives the cockpit's manual controls through a started fixture and checks the simulation state
 * and display captions after each press. Each data-driven case sets a starting thrust or wing
 * angle and plants kEarlier in the warning display. It then presses a named button or menu entry
 * through press() and compares state exactly and captions as text. Menu entries are checked
 * against their buttons on twin cockpits. The exit question runs on a hand-built Cockpit whose
 * AskingServices records the buttons each message box offered.
 */
#include "model/limits.h"
#include "support/cockpit_fixture.h"
#include "support/exact_compare.h"
#include "toolkit/number_text.h"

#include "support/limit_notes.h"

#include <QTest>

#include <vector>

namespace {

// Planted in the warning display before a press. A row expecting kEarlier proves the press left
// the warning untouched, while a limit note proves the press wrote it.
const QString kEarlier = QStringLiteral("earlier text");
const QString kUpper = expected::kUpperAngleNote;
const QString kLower = expected::kLowerAngleNote;
const QString kThrust = expected::kThrustNote;
using expected::wingLimit;

// Finds the item by object name and presses it `times` times. A missing name records the failure
// with that name through QVERIFY2 and returns before any press.
void press(StartedCockpit& c, const QString& name, int times) {
    tk::Item* item = c.f.find(name);
    QVERIFY2(item, qPrintable(name));
    for (int i = 0; i < times; ++i) item->press();
}

// Message boxes also remember the buttons they offered.
struct AskingServices : FakeServices {
    // One entry per message() call, in call order; exitQuestion expects exactly one, and it must
    // be YesNo.
    std::vector<tk::Buttons> offered;
    tk::Answer message(const QString& text, tk::Buttons buttons, tk::Icon icon) override {
        offered.push_back(buttons);
        return FakeServices::message(text, buttons, icon);
    }
};

}  // namespace

class TestManualControls : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the starting angle, the button (Command3 raises and Command2 lowers by 0.01 a
    // press, per the rows), the presses, the expected angle, the readout and the warning. 78
    // presses up stay inside at 0.78. The 79th lands exactly on wingLimit(), showing "45" and the
    // upper note. A press at either limit keeps the angle and writes the note again over kEarlier.
    void wingSteps_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QString>("warning");
        const double lim = wingLimit();
        QTest::newRow("one up") << 0.0 << "Command3" << 1 << 0.01 << "0.57" << kEarlier;
        QTest::newRow("one down: cut towards minus infinity")
            << 0.0 << "Command2" << 1 << -0.01 << "-0.58" << kEarlier;
        QTest::newRow("ten up") << 0.0 << "Command3" << 10 << 0.1 << "5.72" << kEarlier;
        QTest::newRow("78 up: still inside") << 0.0 << "Command3" << 78 << 0.78 << "44.67" << kEarlier;
        QTest::newRow("79 up: the limit") << 0.0 << "Command3" << 79 << lim << "45" << kUpper;
        QTest::newRow("up at the limit") << lim << "Command3" << 1 << lim << "45" << kUpper;
        QTest::newRow("one down from the upper limit")
            << lim << "Command2" << 1 << lim - 0.01 << "44.42" << kEarlier;
        QTest::newRow("79 down: the lower limit") << 0.0 << "Command2" << 79 << -lim << "-45" << kLower;
        QTest::newRow("down at the lower limit") << -lim << "Command2" << 1 << -lim << "-45" << kLower;
        QTest::newRow("one up from the lower limit")
            << -lim << "Command3" << 1 << -lim + 0.01 << "-44.43" << kEarlier;
    }
    // Besides the angle itself, checks that the angle never leaves ±wingLimit(). It also checks
    // that thrust and its readout stay 0, so a wing button touches nothing of the engine.
    void wingSteps() {
        QFETCH(double, start);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(double, angle);
        QFETCH(QString, readout);
        QFETCH(QString, warning);
        StartedCockpit c;
        c.s.wingAngle = start;
        c.f.dispWarn.setCaption(kEarlier);
        press(c, button, presses);
        // Repeated additions of 0.01 need not land exactly on the decimal value in binary. The
        // angle is therefore compared within 1e-12 and printed to 17 digits on failure.
        QVERIFY2(qAbs(c.s.wingAngle - angle) < 1e-12, qPrintable(QString::number(c.s.wingAngle, 'g', 17)));
        QVERIFY(qAbs(c.s.wingAngle) <= wingLimit());
        QCOMPARE(c.f.dispAngle.caption(), readout);
        QCOMPARE(c.f.dispWarn.caption(), warning);
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.f.dispThrust.caption(), QString("0"));
    }

    // A fresh cockpit starts with an empty warning. So this shows the note first appears on the
    // very press that reaches the limit, and that the stored angle equals the limit exactly rather
    // than approximately.
    void theLimitIsMetExactlyAtThe79thPress() {
        StartedCockpit c;
        press(c, "Command3", 78);
        QVERIFY(c.s.wingAngle < wingLimit());
        QVERIFY(c.f.dispWarn.caption().isEmpty());
        press(c, "Command3", 1);
        QCOMPARE_EXACT(c.s.wingAngle, wingLimit());
        QCOMPARE(c.f.dispWarn.caption(), kUpper);
    }

    // Command4 adds 5 and Command5 subtracts 5, kept within 0..800. 160 presses reach 800 without
    // a warning. The 161st, a press at 800, 797 + 5, or anything going below 0 clamps and writes
    // the thrust note. The readout after a raise is cut to hundredths (36.544… shows 36.54); after
    // a lowering it shows every digit.
    void thrustSteps_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QString>("warning");
        QTest::newRow("up from 0") << 0.0 << "Command4" << 1 << 5.0 << "5" << kEarlier;
        QTest::newRow("160 up reach 800") << 0.0 << "Command4" << 160 << 800.0 << "800" << kEarlier;
        QTest::newRow("161 up meet the limit") << 0.0 << "Command4" << 161 << 800.0 << "800" << kThrust;
        QTest::newRow("up at 800: warning written again") << 800.0 << "Command4" << 1 << 800.0 << "800" << kThrust;
        QTest::newRow("up from 797") << 797.0 << "Command4" << 1 << 800.0 << "800" << kThrust;
        QTest::newRow("down from 5") << 5.0 << "Command5" << 1 << 0.0 << "0" << kEarlier;
        QTest::newRow("down at 0") << 0.0 << "Command5" << 1 << 0.0 << "0" << kThrust;
        QTest::newRow("down from 3") << 3.0 << "Command5" << 1 << 0.0 << "0" << kThrust;
        QTest::newRow("up from a fraction: cut") << 31.544444444444448 << "Command4" << 1
                                                 << 36.544444444444448 << "36.54" << kEarlier;
        QTest::newRow("down from a fraction: every digit")
            << 31.544444444444448 << "Command5" << 1 << 26.544444444444448 << "26.5444444444444"
            << kEarlier;
        QTest::newRow("down from a negative-going fraction")
            << 0.129 << "Command5" << 1 << 0.0 << "0" << kThrust;
    }
    void thrustSteps() {
        QFETCH(double, start);
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(double, thrust);
        QFETCH(QString, readout);
        QFETCH(QString, warning);
        StartedCockpit c;
        c.s.thrust = start;
        c.f.dispWarn.setCaption(kEarlier);
        press(c, button, presses);
        QCOMPARE_EXACT(c.s.thrust, thrust);
        QCOMPARE(c.f.dispThrust.caption(), readout);
        QCOMPARE(c.f.dispWarn.caption(), warning);
        QCOMPARE(c.s.wingAngle, 0.0);
        QCOMPARE(c.f.dispAngle.caption(), QString("0"));
    }

    // Pressing Command7 before and after one tick leaves the thrust the autopilot set, a value
    // with digits past the hundredths. Lowering shows it in full via numberText; raising again
    // shows it cut to 31.54.
    void thrustDownShowsWhatTheAutopilotLeft() {
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(1);
        c.f.Command7.press();
        const double left = c.s.thrust;
        QVERIFY(left != tk::cutToHundredths(left));  // a fraction beyond two decimals
        c.f.Command5.press();
        QCOMPARE_EXACT(c.s.thrust, left - 5);
        QCOMPARE(c.f.dispThrust.caption(), tk::numberText(left - 5));
        QCOMPARE(c.f.dispThrust.caption(), QString("26.5444444444444"));
        c.f.Command4.press();
        QCOMPARE(c.f.dispThrust.caption(), QString("31.54"));
    }

    // Crosses four entry/button pairs with four states, 16 rows. The states include both limits,
    // where a press may only rewrite the warning, and the autopilot's fraction, where the readout
    // differs between raising and lowering.
    void menuEntryDoesWhatItsButtonDoes_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("thrust");
        QTest::addColumn<double>("wing");
        const double lim = wingLimit();
        const struct { const char* entry; const char* button; } pairs[] = {
            {"thrustup_m", "Command4"}, {"thrustdown_m", "Command5"},
            {"angleup_m", "Command3"}, {"angledown_m", "Command2"}};
        const struct { const char* name; double thrust, wing; } states[] = {
            {"inside", 400.5, 0.3}, {"upper limits", 800, lim}, {"lower limits", 0, -lim},
            {"fraction", 31.544444444444448, -0.123}};
        for (const auto& p : pairs)
            for (const auto& st : states)
                QTest::addRow("%s, %s", p.entry, st.name)
                    << p.entry << p.button << st.thrust << st.wing;
    }
    // Two cockpits start from identical states, one pressed by menu entry and one by button. Every
    // value and caption must then match exactly.
    void menuEntryDoesWhatItsButtonDoes() {
        QFETCH(QString, entry);
        QFETCH(QString, button);
        QFETCH(double, thrust);
        QFETCH(double, wing);
        StartedCockpit byMenu, byButton;
        for (StartedCockpit* c : {&byMenu, &byButton}) {
            c->s.thrust = thrust;
            c->s.wingAngle = wing;
            c->f.dispWarn.setCaption(kEarlier);
        }
        press(byMenu, entry, 1);
        press(byButton, button, 1);
        QCOMPARE_EXACT(byMenu.s.thrust, byButton.s.thrust);
        QCOMPARE_EXACT(byMenu.s.wingAngle, byButton.s.wingAngle);
        QCOMPARE(byMenu.f.dispThrust.caption(), byButton.f.dispThrust.caption());
        QCOMPARE(byMenu.f.dispAngle.caption(), byButton.f.dispAngle.caption());
        QCOMPARE(byMenu.f.dispWarn.caption(), byButton.f.dispWarn.caption());
        // The press changed something: the entry is wired to its button.
        QVERIFY(byMenu.s.thrust != thrust || byMenu.s.wingAngle != wing ||
                byMenu.f.dispWarn.caption() != kEarlier);
    }

    void menuEntryOnlyPressesItsButton_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("button");
        QTest::newRow("Thrust UP") << "thrustup_m" << "Command4";
        QTest::newRow("Thrust DOWN") << "thrustdown_m" << "Command5";
        QTest::newRow("Angle UP") << "angleup_m" << "Command3";
        QTest::newRow("Angle DOWN") << "angledown_m" << "Command2";
        QTest::newRow("Exit") << "exitting" << "Command6";
    }
    // A counter hooked on the button's click must fire once when the entry is pressed. Thrust and
    // angle stay 0, and no message box or quit appears, even for the Exit row.
    void menuEntryOnlyPressesItsButton() {
        QFETCH(QString, entry);
        QFETCH(QString, button);
        StartedCockpit c;
        int presses = 0;
        c.f.find(button)->onClick([&presses] { ++presses; });
        c.f.find(entry)->press();
        QCOMPARE(presses, 1);
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.s.wingAngle, 0.0);
        QVERIFY(c.services.messages.isEmpty());
        QCOMPARE(c.services.quits, 0);
    }

    // Command15 zeroes thrust and its readout but leaves the wing angle and the warning as they
    // were.
    void turnOffEngine() {
        StartedCockpit c;
        c.s.thrust = 437.25;
        c.s.wingAngle = 0.2;
        c.f.dispWarn.setCaption(kEarlier);
        c.f.Command15.press();
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.f.dispThrust.caption(), QString("0"));
        QCOMPARE(c.s.wingAngle, 0.2);
        QCOMPARE(c.f.dispWarn.caption(), kEarlier);
        c.f.Command4.press();  // no engine state: the next step raises it again
        QCOMPARE(c.s.thrust, 5.0);
    }

    // The autopilot stays engaged after the engine is cut. Its next tick raises thrust from 0, and
    // the readout shows it cut to hundredths.
    void turnOffEngineWithTheAutopilotEngaged() {
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(3);
        QVERIFY(c.s.thrust > 0);
        c.f.Command15.press();
        QCOMPARE(c.s.thrust, 0.0);
        QCOMPARE(c.f.dispThrust.caption(), QString("0"));
        c.ticks(1);
        QVERIFY(c.s.thrust > 0);  // the autopilot's correction starts from 0 again
        QCOMPARE(c.f.dispThrust.caption(), tk::numberText(tk::cutToHundredths(c.s.thrust)));
    }

    // Both the Command6 button and the exitting entry ask the question. Only No keeps the program
    // running, so Ok quits just as Yes does.
    void exitQuestion_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("quits");
        for (const char* handler : {"Command6", "exitting"}) {
            QTest::addRow("%s, Yes", handler) << handler << int(tk::Answer::Yes) << true;
            QTest::addRow("%s, No", handler) << handler << int(tk::Answer::No) << false;
            QTest::addRow("%s, anything but No", handler) << handler << int(tk::Answer::Ok) << true;
        }
    }
    void exitQuestion() {
        QFETCH(QString, handler);
        QFETCH(int, answer);
        QFETCH(bool, quits);
        // Builds the cockpit by hand rather than through StartedCockpit so the message box runs
        // through AskingServices. The form size is set before Form_Load, and one tick at thrust
        // 200 gets the plane moving before the question.
        AskingServices services;
        Cockpit cockpit{services};
        Sim& sim = cockpit.sim;
        sim.f.main.setWidth(15360);
        sim.f.main.setHeight(11520);
        cockpit.Form_Load();
        sim.s.thrust = 200;
        cockpit.Timer1_Timer();
        const double x = sim.s.planeX, speed = sim.s.speedX;

        // The queued answer is what the faked message box returns to the exit handler.
        services.answers.push_back(tk::Answer(answer));
        sim.f.find(handler)->press();
        QCOMPARE(services.messages, QStringList{"Are sure your want to Exit?"});
        QCOMPARE(services.offered.size(), std::size_t(1));
        QVERIFY(services.offered[0] == tk::Buttons::YesNo);
        QCOMPARE(services.quits, quits ? 1 : 0);
        if (!quits) {
            // Nothing changed and the flight goes on.
            QCOMPARE(sim.s.planeX, x);
            QCOMPARE(sim.s.speedX, speed);
            QCOMPARE(sim.s.thrust, 200.0);
            // Interval 1 shows the timer still runs after a refused exit; one more tick must carry
            // planeX forward.
            QCOMPARE(sim.f.Timer1.interval(), 1);
            cockpit.Timer1_Timer();
            QVERIFY(sim.s.planeX > x);
        }
    }
};

QTEST_APPLESS_MAIN(TestManualControls)
#include "test_manual_controls.moc"
