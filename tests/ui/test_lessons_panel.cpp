// The lessons panel through the automation surface: Help › Lessons… opens
// the dock `lessons`; a lesson starts with its set-up, its checks follow the
// ticks, and its end is kept in the logbook as an attempt linked to the
// flight; Show a Solution flies the solution to a pass and marks the lesson
// passed; a teacher's file is opened, a broken one refused by name.

#include "support/fake_services.h"
#include "ui/lessons/lessons_panel.h"
#include "ui/scope/scope_window.h"
#include "ui/main_window.h"
#include "ui/replay/flight_recording.h"
#include "recorder/logbook.h"

#include <QTemporaryDir>
#include <QtTest>

// init and cleanup give each test its own temporary home, fake services and main window, so no
// lesson state, logbook or setting carries from one test into the next.
class TestLessonsPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<FakeServices> services_;
    // Declared after services_ and reset before it in cleanup, because the window is built with a
    // pointer to the services.
    std::unique_ptr<MainWindow> window_;

    // Searches every descendant of the window, and returns null when no object has that name.
    QObject* named(const QString& name) { return window_->findChild<QObject*>(name); }
    // Each call goes through the menu's click slot first, so the lessons dock exists to be found
    // even in a test that never opened it.
    QObject* panel() {
        QMetaObject::invokeMethod(window_.get(), "lessons_m_Click");
        return named(QStringLiteral("lessons"));
    }
    QVariantMap current() { return panel()->property("current").toMap(); }
    // Drives the window's tick slot by hand, at most `most` times, and stops as soon as the lesson
    // is no longer running; events are then processed so that notices queued during the last tick
    // reach the panel.
    void ticksUntilEnded(int most) {
        for (int i = 0; i < most && current()["state"].toString() == QLatin1String("running"); ++i)
            QMetaObject::invokeMethod(window_.get(), "Timer1_Timer");
        QCoreApplication::processEvents();
    }

private slots:
    // XDG_DATA_HOME is set before the window is built, so anything kept under the user's data
    // folder lands in the temporary directory.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path()));
        services_ = std::make_unique<FakeServices>();
        window_ = std::make_unique<MainWindow>(services_.get());
        window_->keepFlightsIn(home_->filePath(QStringLiteral("aerovane/logbook.sqlite")));
        window_->start();
        qobject_cast<QTimer*>(named(QStringLiteral("Timer1")))->stop();  // the test runs every tick
    }
    void cleanup() {
        window_.reset();
        services_.reset();
    }

    void theMenuEntryOpensTheDock() {
        QObject* entry = named(QStringLiteral("lessons_m"));
        QVERIFY(entry);
        QCOMPARE(entry->property("Caption").toString(), QStringLiteral("&Lessons\u2026"));
        // setProperty returns true only for a declared property, so this also proves the entry
        // exposes Value.
        QVERIFY(entry->setProperty("Value", true));
        auto* dock = qobject_cast<QDockWidget*>(named(QStringLiteral("lessons")));
        QVERIFY(dock);
        QVERIFY(dock->isVisible());
        QCOMPARE(window_->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        QStringList ids;
        for (const QVariant& l : dock->property("lessons").toList()) ids << l.toMap()["id"].toString();
        // Only the first four ids are checked, so the list may go on with further lessons.
        QCOMPARE(ids.mid(0, 4), (QStringList{"first-landing", "step-response", "gains-and-the-step", "the-chase"}));
        QCOMPARE(current()["state"].toString(), QStringLiteral("idle"));
    }

    // The default gains miss the lesson's limits; the solution passes, and
    // both attempts are kept, linked to their flights.
    void anAttemptAndASolution() {
        bool started = false;
        // invokeMethod returns true only when the slot was found and called; Q_RETURN_ARG brings
        // back the slot's own answer.
        QVERIFY(QMetaObject::invokeMethod(panel(), "start", Q_RETURN_ARG(bool, started), Q_ARG(QString, "step-response")));
        QVERIFY(started);
        // The sample time is compared with 0.15 as a float widened to double, because 0.15 as a
        // double would not equal the stored value.
        QCOMPARE(window_->flightState()["sampleTime"].toDouble(), double(0.15f));
        QVERIFY(window_->flightState()["autoPilotOn"].toBool());
        QVERIFY(window_->scope() && window_->scope()->isVisible());
        QCOMPARE(current()["state"].toString(), QStringLiteral("running"));
        QCOMPARE(current()["solution"].toMap()["gains"].toMap()["thrust"].toDouble(), 0.0322);
        ticksUntilEnded(2000);
        QCOMPARE(current()["state"].toString(), QStringLiteral("failed"));
        const QVariantList checks = current()["checks"].toList();
        QCOMPARE(checks[0].toMap()["state"].toString(), QStringLiteral("failed"));
        QCOMPARE(checks[0].toMap()["value"].toString(), QStringLiteral("69.8 %"));
        // Read right after the failure, the id may still be 0 while the logbook's writer has not
        // assigned it, which is why the later check accepts 0.
        const int failedFlight = window_->property("flightId").toInt();

        QMetaObject::invokeMethod(panel(), "showSolution");
        ticksUntilEnded(2000);
        QCOMPARE(current()["state"].toString(), QStringLiteral("passed"));
        bool passedMark = false;
        for (const QVariant& l : panel()->property("lessons").toList())
            if (l.toMap()["id"] == QStringLiteral("step-response")) passedMark = l.toMap()["passed"].toBool();
        QVERIFY(passedMark);

        // The flights' ids come from the logbook's writer: the attempts wait for them.
        window_->recording().flush();
        QString error;
        // The logbook is opened afresh on each retry, until the writer's thread has stored both
        // attempts or QTRY's timeout ends the test.
        QTRY_VERIFY(rec::Logbook::open(home_->filePath(QStringLiteral("aerovane/logbook.sqlite")), &error)
                        ->attempts(QStringLiteral("step-response")).size() == 2);
        const auto attempts = rec::Logbook::open(home_->filePath(QStringLiteral("aerovane/logbook.sqlite")), &error)
                                  ->attempts(QStringLiteral("step-response"));
        // Newest first: the solution's pass comes before the failed attempt.
        QVERIFY(attempts[0].passed);
        QVERIFY(!attempts[1].passed);
        QVERIFY(failedFlight == 0 || attempts[1].flightId == failedFlight);
        QCOMPARE(attempts[1].result, QStringLiteral("speed overshoot 69.8 % (at most 40 %): failed"));
    }

    // An attempt that ends in a tick is told to the panel later, in the
    // window's own time; a lesson started before then keeps watching its
    // flight, and the ended attempt is kept with its own flight.
    void anAttemptEndedJustBeforeTheNextStarts() {
        QMetaObject::invokeMethod(panel(), "start", Q_ARG(QString, "step-response"));
        for (int i = 0; i < 2000 && current()["state"].toString() == QLatin1String("running"); ++i)
            QMetaObject::invokeMethod(window_.get(), "Timer1_Timer");
        QCOMPARE(current()["state"].toString(), QStringLiteral("failed"));
        // Started before events are processed, so the failed attempt's queued notice arrives while
        // the new lesson already runs.
        QMetaObject::invokeMethod(panel(), "start", Q_ARG(QString, "u-turn"));
        QCoreApplication::processEvents();
        QCOMPARE(current()["state"].toString(), QStringLiteral("running"));
        auto* lessons = qobject_cast<LessonsPanel*>(panel());
        // After one more tick the new lesson is still attached and counting time, so the late
        // notice did not take its flight away.
        QVERIFY(lessons->run().attached());
        QMetaObject::invokeMethod(window_.get(), "Timer1_Timer");
        QVERIFY(lessons->run().elapsed() > 0);

        window_->recording().flush();
        QTRY_VERIFY(window_->property("flightId").toLongLong() != 0);
        const qint64 uTurnFlight = window_->property("flightId").toLongLong();
        QString error;
        const auto logbook = rec::Logbook::open(home_->filePath(QStringLiteral("aerovane/logbook.sqlite")), &error);
        QTRY_COMPARE(logbook->attempts(QStringLiteral("step-response")).size(), 1);
        const qint64 kept = logbook->attempts(QStringLiteral("step-response"))[0].flightId;
        // The failed attempt keeps its own flight, not the one the u-turn lesson is flying.
        QVERIFY(kept != 0 && kept != uTurnFlight);
    }

    // Try Again keeps the gains the learner applied.
    void tryAgainKeepsTheLearnersGains() {
        QMetaObject::invokeMethod(panel(), "start", Q_ARG(QString, "step-response"));
        // Gains typed into both boxes and applied with the button; after stop and tryAgain the
        // flight still carries a thrust gain of 0.0322, the solution's value, so the lesson
        // passes.
        named(QStringLiteral("AngleGainTxtBox"))->setProperty("Text", "0.01");
        named(QStringLiteral("ThrustGainTxtBox"))->setProperty("Text", "0.0322");
        QVERIFY(named(QStringLiteral("Command18"))->setProperty("Value", true));
        QMetaObject::invokeMethod(panel(), "stop");
        QCOMPARE(current()["state"].toString(), QStringLiteral("idle"));
        QMetaObject::invokeMethod(panel(), "tryAgain");
        QCOMPARE(window_->flightState()["thrustGain"].toDouble(), 0.0322);
        ticksUntilEnded(2000);
        QCOMPARE(current()["state"].toString(), QStringLiteral("passed"));
    }

    void aTeachersLessonFile() {
        const QString path = home_->filePath(QStringLiteral("roll.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A lesson with a single check, a distance of at least 0.01 reached once within a 10 s
        // limit.
        file.write(R"({"id": "roll", "title": "Roll", "text": "Roll 10 m.", "timeLimit": 10,
                      "setUp": {"step": 0.15},
                      "checks": [{"text": "Roll", "when": "once", "condition": {"quantity": "distance", "atLeast": 0.01}}]})");
        file.close();
        QString message;
        QMetaObject::invokeMethod(panel(), "openLessonFile", Q_RETURN_ARG(QString, message), Q_ARG(QString, path));
        // An empty message means the file was read and the lesson added.
        QCOMPARE(message, QString());
        QMetaObject::invokeMethod(panel(), "start", Q_ARG(QString, "roll"));
        // Twenty presses before the ticks; the check must be met within the 200 ticks allowed.
        for (int i = 0; i < 20; ++i) QVERIFY(named(QStringLiteral("Command4"))->setProperty("Value", true));
        ticksUntilEnded(200);
        QCOMPARE(current()["state"].toString(), QStringLiteral("passed"));

        QMetaObject::invokeMethod(panel(), "openLessonFile", Q_RETURN_ARG(QString, message),
                                  Q_ARG(QString, home_->filePath(QStringLiteral("missing.json"))));
        // A failed read is reported by the file's name, followed by the reason.
        QVERIFY2(message.startsWith(QStringLiteral("missing.json: the file cannot be read")), qPrintable(message));
    }
};

QTEST_MAIN(TestLessonsPanel)
#include "test_lessons_panel.moc"
