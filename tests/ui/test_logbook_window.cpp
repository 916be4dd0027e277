// The window keeps every flight in its logbook: the flight being flown is
// there as "flying" and gets its id, a reset or a crash ends it with its
// outcome, a flight replays from the logbook panel and is taken over as a
// new flight linked to it, and a logbook that cannot be written is said
// once in the corner while the flight flies on.

#include "recorder/logbook.h"
#include "recorder/recorder.h"
#include "support/fake_services.h"
#include "ui/logbook/logbook_panel.h"
#include "ui/main_window.h"
#include "ui/replay/flight_recording.h"

#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

class TestLogbookWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<FakeServices> services_;
    std::unique_ptr<MainWindow> window_;
    qint64 wallNs_ = 1'000'000'000;

    QString logbookPath() const { return home_->filePath(QStringLiteral("aerovane/logbook.sqlite")); }

    void open(const QString& logbook) {
        services_ = std::make_unique<FakeServices>();
        services_->clockStep = 0.0007;
        window_ = std::make_unique<MainWindow>(services_.get());
        window_->setWallClock([this] { return wallNs_; });
        window_->keepFlightsIn(logbook);
        window_->start();
        qobject_cast<QTimer*>(named("Timer1"))->stop();  // the test runs every tick
    }
    QObject* named(const QString& name) { return window_->findChild<QObject*>(name); }
    void press(const QString& name) { QVERIFY(named(name)->setProperty("Value", true)); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) QMetaObject::invokeMethod(window_.get(), "Timer1_Timer");
    }
    QString corner() { return qobject_cast<QLabel*>(window_->menuBar()->cornerWidget())->text(); }
    LogbookPanel* panel() {
        QMetaObject::invokeMethod(window_.get(), "logbook_m_Click");
        return window_->findChild<LogbookPanel*>(QStringLiteral("logbook"));
    }
    QVariantMap flight(int id) {
        for (const QVariant& f : panel()->property("flights").toList())
            if (f.toMap()["id"].toInt() == id) return f.toMap();
        return {};
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path()));
    }
    void cleanup() {
        window_.reset();
        services_.reset();
    }

    void theFlightBeingFlownIsKeptAndEndsWithItsOutcome() {
        open(logbookPath());
        // The logbook hears of a flight once it has flown a tick.
        window_->recording().flush();
        QCOMPARE(window_->property("flightId").toInt(), 0);
        for (int i = 0; i < 10; ++i) press("Command4");
        ticks(1500);
        window_->recording().flush();
        QTRY_VERIFY(window_->property("flightId").toInt() > 0);
        const int first = window_->property("flightId").toInt();
        QTRY_COMPARE(flight(first)["outcome"].toString(), QStringLiteral("flying"));
        QTRY_COMPARE(flight(first)["ticks"].toInt(), 1500);
        press("Command1");  // Reset: the flight ends, the next begins
        press("Command1");  // and again: a flight of no tick is not kept
        ticks(1);
        window_->recording().flush();
        QTRY_VERIFY(window_->property("flightId").toInt() > first);
        QTRY_COMPARE(flight(first)["outcome"].toString(), QStringLiteral("reset"));
        QCOMPARE(flight(first)["ticks"].toInt(), 1500);
        QCOMPARE(flight(window_->property("flightId").toInt())["outcome"].toString(), QStringLiteral("flying"));
        QCOMPARE(panel()->property("flights").toList().size(), qsizetype(2));

        // Turned round at the runway's start and off it: a crash ends the flight.
        const int second = window_->property("flightId").toInt();
        press("Command13");
        for (int i = 0; i < 40; ++i) press("Command4");
        for (int i = 0; i < 5000 && window_->cockpit().sim.f.Timer1.interval() > 0; ++i) ticks(1);
        QCOMPARE(services_->messages.count("You Crashed"), 1);
        window_->recording().flush();
        QTRY_COMPARE(flight(second)["outcome"].toString(), QStringLiteral("crashed"));
        QCOMPARE(window_->property("flightId").toInt(), 0);  // nothing flies until Reset
    }

    void aKeptFlightReplaysAndIsTakenOver() {
        open(logbookPath());
        press("Command7");  // the autopilot takes off
        ticks(2500);
        window_->recording().flush();
        QTRY_VERIFY(window_->property("flightId").toInt() > 0);
        const int flown = window_->property("flightId").toInt();
        const QVariantMap end = window_->flightState();
        press("Command1");
        window_->recording().flush();
        QTRY_COMPARE(flight(flown)["ticks"].toInt(), 2500);

        bool started = false;
        QVERIFY(QMetaObject::invokeMethod(panel(), "replay", Q_RETURN_ARG(bool, started), Q_ARG(int, flown)));
        QVERIFY(started);
        QVERIFY(window_->property("replaying").toBool());
        QCOMPARE(window_->property("replayTicks").toInt(), 2500);
        QCOMPARE(corner(), QStringLiteral("Replay"));
        bool sought = false;
        QMetaObject::invokeMethod(window_.get(), "replaySeek", Q_RETURN_ARG(bool, sought), Q_ARG(int, 2500));
        QVERIFY(sought);
        QCOMPARE(window_->flightState(), end);

        QMetaObject::invokeMethod(window_.get(), "replaySeek", Q_ARG(int, 1200));
        QMetaObject::invokeMethod(window_.get(), "takeOver");
        QVERIFY(!window_->property("replaying").toBool());
        ticks(10);
        window_->recording().flush();
        QTRY_VERIFY(window_->property("flightId").toInt() > flown);
        const int taken = window_->property("flightId").toInt();
        QTRY_COMPARE(flight(taken)["parentId"].toInt(), flown);
        QCOMPARE(flight(taken)["title"].toString(), "Taken over from " + flight(flown)["title"].toString());
        QCOMPARE(flight(taken)["outcome"].toString(), QStringLiteral("flying"));
    }

    void anUnwritableLogbookIsSaidOnceAndTheFlightFliesOn() {
        // Not a database: the logbook is refused, and left as it is.
        QDir().mkpath(QFileInfo(logbookPath()).path());
        QFile file(logbookPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("these are not the flights you are looking for");
        file.close();
        open(logbookPath());
        QTRY_VERIFY2(corner().startsWith(QStringLiteral("Logbook unavailable: ")), qPrintable(corner()));
        const double x = window_->flightState()["planeX"].toDouble();
        for (int i = 0; i < 10; ++i) press("Command4");
        ticks(500);
        QVERIFY(window_->flightState()["planeX"].toDouble() > x);
        QVERIFY(window_->recording().recorder().flying());
        QCOMPARE(window_->property("flightId").toInt(), 0);
        QFile again(logbookPath());
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("these are not the flights you are looking for"));
    }
};

QTEST_MAIN(TestLogbookWindow)
#include "test_logbook_window.moc"
