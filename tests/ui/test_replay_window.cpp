// The window replays a flight it recorded: paused at the start, every tick
// as flown (flight state and every record, as the automation surface shows
// them), seeking forwards and backwards, the pilot's controls idle, the
// corner saying "Replay"; Take Over flies on from the moment shown as a new
// flight, and Exit Replay starts afresh as Reset does.

#include "paced_window.h"
#include "recorder/recorder.h"
#include "replay_window.h"
#include "ui/replay/flight_recording.h"
#include "ui/replay/replay_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

class TestReplayWindow : public QObject, PacedWindow {
    Q_OBJECT

    // The script's flight without its Reset, on past the first hash.
    static constexpr int kTicks = 1200;
    // flown_[k]: after k ticks. The window was shown after the flight
    // began: the replay shows that at tick 0 as the input it was, before
    // the first tick, so tick 0 is compared by the flight state alone.
    QStringList flown_;
    rec::FlightData flight_;

    // Flies the script's first flight tick by tick through the surface.
    void fly() {
        services->clockStep = 0.00073;
        const Script script = this->script();
        flown_ = {exactText(window->flightState())};
        for (int t = 0; t < kTicks; ++t) {
            if (auto it = script.find(t); it != script.end() && t < 650) it->second();
            click("Timer1_Timer");
            flown_ << flightText(*window);
        }
        rec::Recorder& recorder = window->recording().recorder();
        flight_ = {recorder.info(), recorder.start(), recorder.tape()};
        flight_.info.ticks = recorder.ticks();
    }

    QString replayFlight() { return window->recording().replay(flight_); }
    QString shown(int tick) { return tick == 0 ? exactText(window->flightState()) : flightText(*window); }

private slots:
    void init() {
        open();
        fly();
    }
    void cleanup() { close(); }

    void opensPausedAtTheStartWithTheControlsIdle() {
        QCOMPARE(replayFlight(), QString());
        QVERIFY(window->property("replaying").toBool());
        QCOMPARE(window->property("replayTick").toInt(), 0);
        QCOMPARE(window->property("replayTicks").toInt(), kTicks);
        QVERIFY(window->paused());
        QCOMPARE(paceLabel(), QStringLiteral("Replay"));
        auto* bar = window->findChild<QWidget*>("replayBar");
        QVERIFY(bar && bar->isVisible());
        for (const char* name : {"replayPlay", "replayTakeOver", "replayExit", "replaySlider"})
            QVERIFY2(window->findChild<QWidget*>(name), name);
        QCOMPARE(shown(0), flown_[0]);
        // The pilot's presses and typing change nothing of the replayed flight.
        const QString before = flightText(*window);
        press("Command4");
        press("Command7");
        auto* box = window->findChild<QLineEdit*>("Text3");
        QVERIFY(box->isReadOnly());
        QTest::keyClicks(box, "900");
        QCOMPARE(flightText(*window), before);
        QCOMPARE(window->property("flightId").toInt(), 0);
    }

    void everyTickAsFlown() {
        QCOMPARE(replayFlight(), QString());
        for (int t = 1; t <= kTicks; ++t) {
            click("Timer1_Timer");
            QCOMPARE(window->property("replayTick").toInt(), t);
            const QString now = flightText(*window);
            QVERIFY2(now == flown_[t], qPrintable(QString("tick %1: %2").arg(t).arg(firstDifference(now, flown_[t]))));
        }
        // At the end the replay stands still.
        click("Timer1_Timer");
        QCOMPARE(window->property("replayTick").toInt(), kTicks);
        QCOMPARE(flightText(*window), flown_[kTicks]);
    }

    void seeksForwardsAndBackwards_data() {
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("forwards") << QList<int>{1, 99, 300, 639, 1199, 1200};
        QTest::newRow("backwards") << QList<int>{1200, 1000, 999, 451, 2, 0};
        QTest::newRow("to and fro") << QList<int>{320, 10, 1100, 150, 151, 149};
    }
    void seeksForwardsAndBackwards() {
        QFETCH(QList<int>, ticks);
        QCOMPARE(replayFlight(), QString());
        for (int t : ticks) {
            bool sought = false;
            QVERIFY(QMetaObject::invokeMethod(window.get(), "replaySeek", Q_RETURN_ARG(bool, sought), Q_ARG(int, t)));
            QVERIFY(sought);
            QCOMPARE(window->property("replayTick").toInt(), t);
            const QString now = shown(t);
            QVERIFY2(now == flown_[t], qPrintable(QString("tick %1: %2").arg(t).arg(firstDifference(now, flown_[t]))));
            // And plays on from there as flown.
            if (t < kTicks) {
                click("Timer1_Timer");
                QCOMPARE(flightText(*window), flown_[t + 1]);
            }
        }
        bool sought = true;
        QVERIFY(QMetaObject::invokeMethod(window.get(), "replaySeek", Q_RETURN_ARG(bool, sought), Q_ARG(int, kTicks + 1)));
        QVERIFY(!sought);
    }

    void takeOverFliesOnAsANewFlight() {
        QCOMPARE(replayFlight(), QString());
        const QVariantMap flownState = [&] {
            QMetaObject::invokeMethod(window.get(), "replaySeek", Q_ARG(int, 460));
            return window->flightState();
        }();
        click("takeOver");
        QVERIFY(!window->property("replaying").toBool());
        QVERIFY(!window->paused());
        QVERIFY(!window->findChild<QWidget*>("replayBar")->isVisible());
        rec::Recorder& recorder = window->recording().recorder();
        QVERIFY(recorder.flying());
        QCOMPARE(recorder.ticks(), 0);
        // The state shown, but for the reset's clock reading moved to today's.
        QVariantMap now = window->flightState();
        now.remove("startTime");
        QVariantMap shown = flownState;
        shown.remove("startTime");
        QCOMPARE(exactText(now), exactText(shown));
        // The pilot's controls act again, and the new flight records them.
        const double thrust = now["thrust"].toDouble();
        QVERIFY(thrust > 0);
        press("Command5");
        QVERIFY(window->flightState()["thrust"].toDouble() < thrust);
        click("Timer1_Timer");
        QCOMPARE(recorder.ticks(), 1);
        QVERIFY(recorder.tape().size() > 0);
    }

    void exitReplayStartsAfresh() {
        QCOMPARE(replayFlight(), QString());
        QMetaObject::invokeMethod(window.get(), "replaySeek", Q_ARG(int, 300));
        click("exitReplay");
        QVERIFY(!window->property("replaying").toBool());
        QVERIFY(window->recording().recorder().flying());
        const QVariantMap s = window->flightState();
        QCOMPARE(s["planeX"].toDouble(), 100.0);
        QCOMPARE(s["thrust"].toDouble(), 0.0);
        QCOMPARE(s["autoPilotOn"].toBool(), false);
        QVERIFY(paceLabel() != QStringLiteral("Replay"));
    }

    void theBarDrivesTheReplay() {
        QCOMPARE(replayFlight(), QString());
        auto* bar = window->findChild<ReplayBar*>("replayBar");
        auto* slider = bar->findChild<QSlider*>("replaySlider");
        QCOMPARE(slider->maximum(), kTicks);
        // A jump by a page in the groove seeks there.
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(window->property("replayTick").toInt(), slider->pageStep());
        QCOMPARE(flightText(*window), flown_[slider->pageStep()]);
        // Play runs the replay on the window's own ticks; Pause holds it.
        bar->findChild<QPushButton*>("replayPlay")->click();
        QVERIFY(!window->paused());
        bar->findChild<QPushButton*>("replayPlay")->click();
        QVERIFY(window->paused());
        bar->findChild<QPushButton*>("replayExit")->click();
        QVERIFY(!window->property("replaying").toBool());
    }

    void aFlightThatDiffersStopsAtTheFirstHash() {
        // A tape whose first hash is not the flight's: the replay plays up to
        // there and says where it stopped.
        QByteArray tape = flight_.tape;
        rec::TapeReader reader(tape);
        rec::TapeEntry e;
        qsizetype hashEnd = -1;
        while (reader.next(e))
            if (e.kind == rec::EntryKind::Hash) {
                hashEnd = qsizetype(reader.offset());
                break;
            }
        QVERIFY(hashEnd > 0);
        tape[hashEnd - 1] = char(tape[hashEnd - 1] ^ 0x40);
        flight_.tape = tape;
        QCOMPARE(replayFlight(), QString());
        QVERIFY(window->property("replaying").toBool());
        // Opening flew it through once and found the fault: it says so now.
        QTRY_VERIFY(window->findChild<QWidget*>("replayStoppedBox"));
        QCOMPARE(window->recording().engine()->playableTicks(), 1000);
        for (int t = 0; t < kTicks; ++t) click("Timer1_Timer");
        QCOMPARE(window->property("replayTick").toInt(), 1000);
        auto* box = window->findChild<QWidget*>("replayStoppedBox");
        QVERIFY(box->findChild<QLabel*>() != nullptr);
        bool said = false;
        for (QLabel* label : box->findChildren<QLabel*>()) said |= label->text().contains("tick 1000");
        QVERIFY(said);
    }
};

QTEST_MAIN(TestReplayWindow)
#include "test_replay_window.moc"
