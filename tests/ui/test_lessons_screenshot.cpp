// A lesson in progress on a real X server, as the README shows it: the
// step-response lesson started from the lessons panel and flown for a
// minute of its two. The panel lies whole inside the window beside the
// cockpit, with the lesson's text, its running time, and each check's row
// live with its measured value; the speed's overshoot already says it
// would fail. The picture stays in the picture directory.

#include "support/fake_services.h"
#include "ui/lessons/lessons_panel.h"
#include "ui/main_window.h"
#include "ui/x_server_pictures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestLessonsScreenshot : public QObject {
    Q_OBJECT

    FakeServices services;
    QTemporaryDir home;
    MainWindow* window = nullptr;

    QObject* named(const QString& name) { return window->findChild<QObject*>(name); }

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

    void aLessonInProgress() {
        QVERIFY(named("lessons_m")->setProperty("Value", true));
        auto* panel = window->findChild<LessonsPanel*>("lessons");
        QVERIFY(panel);
        bool started = false;
        QVERIFY(QMetaObject::invokeMethod(panel, "start", Q_RETURN_ARG(bool, started), Q_ARG(QString, "step-response")));
        QVERIFY(started);
        // Most of the minute by hand, the last second on the window's own
        // timer at the lesson's pace, so that the corner shows it.
        for (int i = 0; i < 393; ++i) QVERIFY(QMetaObject::invokeMethod(window, "Timer1_Timer"));
        auto* timer = qobject_cast<QTimer*>(named("Timer1"));
        timer->start();  // held back by the pace, until the pace is chosen again
        QTest::qWait(50);
        QVERIFY(named("pace_x1")->setProperty("Value", true));
        QTRY_VERIFY_WITH_TIMEOUT(panel->run().elapsed() >= 60 - 1e-9, 10000);
        timer->stop();
        panel->raise();  // in front of the scope it opened
        QTest::qWait(150);  // the rows follow the flight ten times a second
        QCOMPARE(qobject_cast<QLabel*>(window->menuBar()->cornerWidget())->text(), QStringLiteral("1.0\u00d7 real time"));

        QVERIFY(panel->isVisible());
        QVERIFY(window->rect().contains(QRect(panel->mapTo(window, QPoint(0, 0)), panel->size())));
        QCOMPARE(window->dockWidgetArea(panel), Qt::RightDockWidgetArea);
        const QString status = window->findChild<QLabel*>("lessonStatus")->text();
        QVERIFY2(QRegularExpression("^Running: 6[0-2]\\.\\d of 120 s$").match(status).hasMatch(), qPrintable(status));
        auto* checks = window->findChild<QListWidget*>("lessonChecks");
        QCOMPARE(checks->count(), 5);
        QVERIFY2(checks->item(0)->text().endsWith("speed overshoot 69.8 % (at most 40 %): pending, not met now"),
                 qPrintable(checks->item(0)->text()));
        // Each row is drawn whole: none is cut off at the panel's edge.
        for (int i = 0; i < checks->count(); ++i)
            QVERIFY(checks->viewport()->rect().contains(checks->visualItemRect(checks->item(i))));

        QVERIFY(keepPicture(grabWhole(window).toImage(), "lessons.png"));
    }
};

QTEST_MAIN(TestLessonsScreenshot)
#include "test_lessons_screenshot.moc"
