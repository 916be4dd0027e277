// The real window, offscreen, driven only through its automation surface:
// named objects, their properties, handler slots, shortcuts and modal boxes.

#include "support/automation.h"
#include "support/cockpit_fixture.h"
#include "support/hostile_texts.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Answers the modal boxes that open, one scripted answer each, and notes
// their texts.
class ModalAnswerer : public QObject {
public:
    // Polls every 5 ms for a modal widget. The timer fires only while an event loop runs, so it
    // answers only from inside the loop of a box that is already open. Each scripted answer is
    // used once, in order, for one new box.
    explicit ModalAnswerer(QList<std::function<void(QWidget*)>> answers)
        : answers_(std::move(answers)) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start();
    }
    // One entry per answered box: a message box's text or an input dialog's label. Boxes of other
    // types add a title but no text, so texts can be shorter than titles.
    QStringList texts;
    QStringList titles;

private:
    // Records the box before answering it, because the answer closes the box. Nothing happens when
    // no modal is open, when the answers have run out, or while the same box is still showing from
    // an earlier poll.
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || answers_.isEmpty() || modal == last_) return;
        last_ = modal;
        titles << modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) texts << box->text();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) texts << input->labelText();
        // A box that opens after the last answer is used stays unanswered.
        answers_.takeFirst()(modal);
    }
    QList<std::function<void(QWidget*)>> answers_;
    QTimer timer_;
    // A QPointer becomes null once its box is destroyed. A later box created at the same address
    // is then not mistaken for the one already answered.
    QPointer<QWidget> last_;
};

// QVERIFY inside a void lambda only returns from the lambda, but QTest still records the failure
// in the running test.
std::function<void(QWidget*)> typeAndAccept(QString text) {
    return [text](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        QVERIFY(input);
        input->setTextValue(text);
        input->accept();
    };
}

// Clicking one of the box's standard buttons closes it, which ends its exec loop and lets the code
// that opened it go on.
std::function<void(QWidget*)> pressButton(QMessageBox::StandardButton which) {
    return [which](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        box->button(which)->click();
    };
}

}  // namespace

// init and cleanup bracket every test function, so each test starts from a freshly opened window.
class TestMainWindow : public QObject {
    Q_OBJECT

    MainWindow* window = nullptr;
    // The same object as window, seen as a plain QObject; every lookup by name starts from it.
    QObject* main = nullptr;

    QObject* named(const QString& name) { return automation::named(main, name); }
    // A property that is missing gives an invalid QVariant, which reads as 0.0.
    double number(const QString& name, const char* property) {
        return named(name)->property(property).toDouble();
    }
    void tick(int n) { automation::tick(main, n); }
    void press(const QString& name) { automation::press(main, name); }
    // Null if the object named Timer1 is not a QTimer.
    QTimer* timer1() { return qobject_cast<QTimer*>(named("Timer1")); }

private slots:
    // start() runs before the timer is stopped, so the window's start-up code has already run by
    // the time any test begins.
    void init() {
        window = new MainWindow;
        window->start();
        main = window;
        // The tests tick by hand: no tick may run while the window opens.
        timer1()->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The window itself is reachable under the name "main", as used by number("main", ...)
        // below.
        QCOMPARE(main->objectName(), QString("main"));
    }
    // Deleting the window after each test keeps flight state from carrying over between tests.
    void cleanup() {
        delete window;
        window = nullptr;
    }

    // Walks every record the simulation holds and checks that a same-named object exists and
    // mirrors its geometry and visibility. QVERIFY2 prints the name of a record that has no
    // object.
    void everyRecordIsANamedObjectWithItsProperties() {
        for (tk::Item* record : window->cockpit().sim.f.all()) {
            QObject* object = named(record->name());
            QVERIFY2(object, qPrintable(record->name()));
            QCOMPARE(object->property("Left").toDouble(), record->left());
            QCOMPARE(object->property("Top").toDouble(), record->top());
            QCOMPARE(object->property("Width").toDouble(), record->width());
            QCOMPARE(object->property("Height").toDouble(), record->height());
            QCOMPARE(object->property("Visible").toBool(), record->visible());
        }
    }

    // Shape7 and Shape8 share one position and are both visible at start. The menu entries sit at
    // 0,0, and their captions keep the & that marks a mnemonic.
    void layoutAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("caption");
        QTest::newRow("radar") << "radar" << 0.0 << 4200.0 << true << "";
        QTest::newRow("welcome hidden") << "Frame5" << 2280.0 << 2760.0 << false << "Welcome";
        QTest::newRow("plane(0)") << "plane(0)" << 3600.0 << 2040.0 << true << "";
        QTest::newRow("plane(1)") << "plane(1)" << 4320.0 << 2040.0 << false << "";
        QTest::newRow("tree(4)") << "tree(4)" << 14400.0 << 8280.0 << true << "";
        QTest::newRow("Tplane(0)") << "Tplane(0)" << 3720.0 << 360.0 << false << "";
        QTest::newRow("breaks") << "Command14" << 3120.0 << 240.0 << true << "Breaks";
        QTest::newRow("target lamp grey") << "Shape7" << 11760.0 << 600.0 << true << "";
        QTest::newRow("target lamp red") << "Shape8" << 11760.0 << 600.0 << true << "";
        QTest::newRow("autopilot lamp red") << "Shape6" << 9000.0 << 240.0 << false << "";
        QTest::newRow("status label") << "dispWarn" << 2880.0 << 840.0 << false << "";
        QTest::newRow("reset entry") << "Engine_ON_M" << 0.0 << 0.0 << true << "Res&et";
        QTest::newRow("show entry") << "show_m" << 0.0 << 0.0 << true << "Sho&w";
    }
    void layoutAtStart() {
        QFETCH(QString, name);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(bool, visible);
        QFETCH(QString, caption);
        QObject* object = named(name);
        QVERIFY(object);
        QCOMPARE(object->property("Left").toDouble(), left);
        QCOMPARE(object->property("Top").toDouble(), top);
        QCOMPARE(object->property("Visible").toBool(), visible);
        QCOMPARE(object->property("Caption").toString(), caption);
    }

    // Checks the state the start-up code leaves: 1 ms interval, Text3 at "500", Level1 checked,
    // Command11 disabled, the plane at x 100 and altitude 540, and 11 targets.
    void startUpRanAndTheTimerTicks() {
        QCOMPARE(timer1()->interval(), 1);
        QCOMPARE(named("Text3")->property("Text").toString(), QString("500"));
        QCOMPARE(named("Level1")->property("Checked").toBool(), true);
        QCOMPARE(named("Command11")->property("Enabled").toBool(), false);
        const QVariantMap state = window->flightState();
        QCOMPARE(state["planeX"].toDouble(), 100.0);
        QCOMPARE(state["altitude"].toDouble(), 540.0);
        QCOMPARE(state["targetX"].toList().size(), 11);
        QVERIFY(state["sampleTime"].toDouble() > 0);
        // The panel sits 1.75 panel heights above the window's outer bottom.
        QCOMPARE(number("Frame1", "Top"), double(float(number("main", "Height") - 1.75 * 1455)));
        // Label6 gets its caption only from a tick, which is why one tick is run here.
        tick(1);
        QCOMPARE(named("Label6")->property("Caption").toString(), QString("0.54"));
    }

    void menuShortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("reset") << "Engine_ON_M" << "F8";
        QTest::newRow("radar") << "showradar_m" << "F9";
        QTest::newRow("thrust up") << "thrustup_m" << "Ctrl+A";
        QTest::newRow("thrust down") << "thrustdown_m" << "Ctrl+Z";
        QTest::newRow("angle up") << "angleup_m" << "Ctrl+K";
        QTest::newRow("angle down") << "angledown_m" << "Ctrl+M";
        QTest::newRow("reverse") << "reverse_m" << "Ctrl+R";
        QTest::newRow("autopilot") << "AutoActivate_m" << "F3";
        QTest::newRow("targets") << "show_m" << "F4";
        QTest::newRow("lock") << "lock_m" << "F5";
        QTest::newRow("shoot") << "shoot_m" << "Ctrl+S";
    }
    void menuShortcuts() {
        QFETCH(QString, name);
        QFETCH(QString, shortcut);
        auto* action = qobject_cast<QAction*>(named(name));
        QVERIFY(action);
        // QKeySequence parses portable text such as "Ctrl+A", so the comparison does not depend on
        // how the platform spells keys.
        QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    }

    // The first press goes through the button; the second calls the handler slot directly.
    // Together they show that each call toggles the lamp pair. invokeMethod returns false when no
    // such slot exists.
    void breaksButtonTogglesItsLamps() {
        press("Command14");
        QCOMPARE(named("Shape13")->property("Visible").toBool(), false);
        QCOMPARE(named("Shape12")->property("Visible").toBool(), true);
        QVERIFY(QMetaObject::invokeMethod(main, "Command14_Click"));
        QCOMPARE(named("Shape13")->property("Visible").toBool(), true);
    }

    // After 30 ticks of the U-turn the heading reads 1. F8 must then set reversing at once and
    // bring the heading back to 0 within 60 ticks.
    void f8ResetsAndRenamesItsEntry() {
        press("Command13");  // a U-turn on the spot
        tick(30);
        QCOMPARE(window->flightState()["heading"].toInt(), 1);
        QVERIFY(named("plane(1)")->property("Visible").toBool());
        // A shortcut is delivered only to the active window, hence the wait before the key press.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F8);
        // At start the caption read "Res&et"; after F8 it must read exactly "Reset".
        QCOMPARE(named("Engine_ON_M")->property("Caption").toString(), QString("Reset"));
        QCOMPARE(window->flightState()["reversing"].toBool(), true);
        tick(60);
        QCOMPARE(window->flightState()["heading"].toInt(), 0);
    }

    void textWritesActAsTyping() {
        // setProperty returns true only for a declared property, so this also checks that Text is
        // declared rather than added dynamically.
        QVERIFY(named("Text4")->setProperty("Text", QString("7")));
        QCOMPARE(qobject_cast<QLineEdit*>(named("Text4"))->text(), QString("7"));
        // The typed "1" lands after the existing "500" because the cursor starts at the end of the
        // text.
        QTest::keyClicks(qobject_cast<QWidget*>(named("Text3")), "1");
        QCOMPARE(named("Text3")->property("Text").toString(), QString("5001"));
    }

    void shortcutsDoWhatTheirButtonsDo_data() {
        // Keys and modifiers are stored as ints and cast back when used. Each expected value is
        // the field's value after one key press from the start state.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::newRow("Ctrl+A thrust up") << int(Qt::Key_A) << int(Qt::ControlModifier) << "thrust" << 5.0;
        QTest::newRow("Ctrl+K wing up") << int(Qt::Key_K) << int(Qt::ControlModifier) << "wingAngle" << 0.01;
        QTest::newRow("Ctrl+M wing down") << int(Qt::Key_M) << int(Qt::ControlModifier) << "wingAngle" << -0.01;
        QTest::newRow("Ctrl+S shoot") << int(Qt::Key_S) << int(Qt::ControlModifier) << "rocketFlying" << 1.0;
        QTest::newRow("F3 autopilot") << int(Qt::Key_F3) << 0 << "autoPilotOn" << 1.0;
    }
    void shortcutsDoWhatTheirButtonsDo() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, field);
        QFETCH(double, value);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Also from inside a text box, whose own editing keys would take Ctrl+A.
        auto* box = qobject_cast<QWidget*>(named("Text3"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window->flightState()[field].toDouble(), value);
        // Text3 still reading "500" shows that the key went to the shortcut and not to the box's
        // own editing.
        QCOMPARE(named("Text3")->property("Text").toString(), QString("500"));
    }

    // The answerer must exist before the ticks: the crash box opens inside a tick and blocks it
    // until Ok is clicked.
    void crashShowsItsBoxAndStopsTheTimer() {
        press("Command13");  // turn round on the runway, then roll off its start
        tick(60);
        for (int i = 0; i < 40; ++i) press("Command4");
        ModalAnswerer answers({pressButton(QMessageBox::Ok)});
        // Stops as soon as the crash sets the interval to 0, and gives up after at most 400 ticks.
        for (int i = 0; i < 400 && timer1()->interval() != 0; ++i) tick(1);
        QCOMPARE(answers.texts, QStringList{"You Crashed"});
        QCOMPARE(timer1()->interval(), 0);
        QVERIFY(!timer1()->isActive());
        QVERIFY(window->flightState()["planeX"].toDouble() < 100);
        // Pressing Command1 restores the 1 ms interval, restarts the timer and puts the plane back
        // at x 100.
        press("Command1");
        QCOMPARE(timer1()->interval(), 1);
        QVERIFY(timer1()->isActive());
        QCOMPARE(window->flightState()["planeX"].toDouble(), 100.0);
    }

    void exitAnsweredNoChangesNothing() {
        const QVariantMap before = window->flightState();
        ModalAnswerer answers({pressButton(QMessageBox::No)});
        QVERIFY(QMetaObject::invokeMethod(main, "exitting_Click"));
        QCOMPARE(answers.texts, QStringList{"Are sure your want to Exit?"});
        // Answering No must leave every field of the flight state unchanged.
        QCOMPARE(window->flightState(), before);
        QVERIFY(window->isVisible());
    }

    void longTextsReachTheBoxWhole() {
        // One million characters is far over QLineEdit's default maxLength of 32767, so a box that
        // kept that default would fail the size check.
        const QString text(1000000, QLatin1Char('7'));
        QVERIFY(named("Text3")->setProperty("Text", text));
        QCOMPARE(qobject_cast<QLineEdit*>(named("Text3"))->text().size(), text.size());
    }

    void changeSampleTimeThroughTheModalBoxes() {
        // Three answers serve two calls. The first call consumes "2" and then Ok for the rejection
        // message; the second consumes "0.05".
        ModalAnswerer answers({typeAndAccept("2"), pressButton(QMessageBox::Ok),
                               typeAndAccept("0.05")});
        QVERIFY(QMetaObject::invokeMethod(main, "sampletime_m_Click"));
        QCOMPARE(answers.texts.size(), 2);
        QVERIFY(answers.texts[0].startsWith("Current Sample time is: "));
        QCOMPARE(answers.texts[1], QString("Your entered value is not reasonable"));
        // The step is held as float, hence the comparisons with double(0.05f).
        QVERIFY(window->flightState()["sampleTime"].toDouble() != double(0.05f));
        QVERIFY(QMetaObject::invokeMethod(main, "sampletime_m_Click"));
        QCOMPARE(window->flightState()["sampleTime"].toDouble(), double(0.05f));
        QCOMPARE(answers.titles, QStringList({"Aerovane", "Aerovane", "Aerovane"}));
    }

    // The input box hands over what was typed: every hostile answer ends as
    // it does in the cockpit without a window, message and step alike.
    void sampleTimeAnswersAsWithoutAWindow_data() {
        QTest::addColumn<QString>("answer");
        // Each hostile text becomes its own data row, named after the row.
        for (const HostileText& row : hostileTexts()) QTest::newRow(row.name) << row.text;
    }
    // The same answer goes first through a windowless cockpit that starts from the window's
    // current step, then through the window's modal boxes. Messages after the prompt and the
    // resulting step must match.
    void sampleTimeAnswersAsWithoutAWindow() {
        QFETCH(QString, answer);
        StartedCockpit cockpit;
        cockpit.s.sampleTime = window->flightState()["sampleTime"].toDouble();
        cockpit.services.inputAnswers = {answer};
        cockpit.f.sampletime_m.press();
        ModalAnswerer answers({typeAndAccept(answer), pressButton(QMessageBox::Ok)});
        QVERIFY(QMetaObject::invokeMethod(main, "sampletime_m_Click"));
        // mid(1) drops the prompt's label. An answer that raises no message leaves the scripted Ok
        // unused.
        QCOMPARE(answers.texts.mid(1), cockpit.services.messages);
        QCOMPARE(window->flightState()["sampleTime"].toDouble(), cockpit.s.sampleTime);
    }
};

// QTEST_MAIN supplies main() with a QApplication. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
