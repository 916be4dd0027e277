// Replay on a real X server, as the README shows it: an autopilot flight at
// 0.15 s, kept in a logbook of its own, replayed from the logbook panel
// and halfway through, with the telemetry scope showing the replayed
// response. The replay bar lies whole inside the window below the cockpit,
// its timeline marks the autopilot's start, the corner says "Replay", and
// the scope's charts drew the replayed flight. The picture stays in the
// picture directory.

#include "support/fake_services.h"
#include "ui/logbook/logbook_panel.h"
#include "ui/main_window.h"
#include "ui/x_server_pictures.h"
#include "ui/replay/flight_recording.h"
#include "ui/replay/replay_bar.h"
#include "telemetry/sampler.h"
#include "ui/scope/scope_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestReplayScreenshot : public QObject {
    Q_OBJECT

    FakeServices services;
    QTemporaryDir home;
    MainWindow* window = nullptr;

    QObject* named(const QString& name) { return window->findChild<QObject*>(name); }
    void press(const QString& name) { QVERIFY(named(name)->setProperty("Value", true)); }
    void tick(int n) {
        for (int i = 0; i < n; ++i) QVERIFY(QMetaObject::invokeMethod(window, "Timer1_Timer"));
    }

private slots:
    void initTestCase() {
        if (const QString why = whyNoPictures(); !why.isEmpty()) QSKIP(qPrintable(why));
        QApplication::setStyle("Fusion");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        window = new MainWindow(&services);
        window->keepFlightsIn(home.filePath("aerovane/logbook.sqlite"));
        window->start();
        qobject_cast<QTimer*>(named("Timer1"))->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanupTestCase() { delete window; }

    void replayWithTheScopeOpen() {
        press("scope_m");
        auto* scope = window->findChild<ScopeWindow*>("scope");
        QVERIFY(scope);
        // Two minutes of the autopilot from the runway at 0.15 s.
        press("Command7");
        tick(800);
        window->recording().flush();
        QTRY_VERIFY(window->property("flightId").toInt() > 0);
        const int flown = window->property("flightId").toInt();
        press("Command1");
        QMetaObject::invokeMethod(window, "logbook_m_Click");
        auto* logbook = window->findChild<LogbookPanel*>("logbook");
        QVERIFY(logbook);
        QTRY_VERIFY(!logbook->property("flights").toList().isEmpty());
        bool started = false;
        QVERIFY(QMetaObject::invokeMethod(logbook, "replay", Q_RETURN_ARG(bool, started), Q_ARG(int, flown)));
        QVERIFY(started);
        QCOMPARE(window->property("replayTicks").toInt(), 800);
        scope->raise();  // the scope's tab in front: it shows the replayed flight
        // Played to the middle on the window's own ticks, a step at a time.
        auto* bar = window->findChild<ReplayBar*>("replayBar");
        auto* step = bar->findChild<QPushButton*>("replayStep");
        QVERIFY(step);
        for (int i = 0; i < 400; ++i) step->click();
        QCOMPARE(window->property("replayTick").toInt(), 400);
        // The scope sampled the replay from its start, as if it were flown.
        QCOMPARE(scope->sampler().ticks(), 400);
        scope->refresh();
        QApplication::processEvents();

        QVERIFY(bar->isVisible());
        QVERIFY(window->rect().contains(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())));
        QCOMPARE(bar->slider()->value(), 400);
        QCOMPARE(qobject_cast<QLabel*>(window->menuBar()->cornerWidget())->text(), QStringLiteral("Replay"));
        QVERIFY(window->findChild<QLabel*>("replayTime")->text().contains("tick 400 of 800"));

        QVERIFY(keepPicture(grabWhole(window).toImage(), "replay.png"));
        // The timeline marks the autopilot's start in its colour at tick 0.
        const QImage timeline = bar->slider()->grab().toImage();
        const QColor mark = TimelineSlider::colorOf(rec::ReplayMark::Kind::AutopilotOn);
        bool marked = false;
        for (int x = 0; x < timeline.width() / 10 && !marked; ++x)
            for (int y = 0; y < timeline.height() && !marked; ++y) marked = timeline.pixelColor(x, y) == mark;
        QVERIFY(marked);
    }
};

QTEST_MAIN(TestReplayScreenshot)
#include "test_replay_screenshot.moc"
