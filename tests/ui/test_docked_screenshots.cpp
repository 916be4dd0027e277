// The telemetry scope on real X servers (run through on_xvfb.sh): it opens
// inside the screen's free area, and on a 1024 x 768 screen every chart, the
// breakdown, the step figures and the buttons lie inside it at no less than
// the size they need. The picture of each screen stays in the picture
// directory: a response at 0.15 s with the default gains beside a kept
// reference flown with half the thrust gain.

#include "support/fake_services.h"
#include "ui/main_window.h"
#include "ui/scope/breakdown_view.h"
#include "ui/scope/scope_instruments.h"
#include "ui/scope/scope_window.h"
#include "ui/scope/step_figures_view.h"
#include "ui/scope/strip_chart.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

QObject* named(QObject* parent, const QString& name) {
    const auto found = parent->findChildren<QObject*>(name);
    return found.size() == 1 ? found.front() : nullptr;
}

}  // namespace

class TestScopeScreenshots : public QObject {
    Q_OBJECT

    FakeServices services;
    MainWindow* window = nullptr;

    void press(const QString& name) { QVERIFY(named(window, name)->setProperty("Value", true)); }
    void tick(int n) {
        for (int i = 0; i < n; ++i) QVERIFY(QMetaObject::invokeMethod(window, "Timer1_Timer"));
    }
    void gains(const char* angle, const char* thrust) {
        press("contparam");
        QVERIFY(named(window, "AngleGainTxtBox")->setProperty("Text", angle));
        QVERIFY(named(window, "ThrustGainTxtBox")->setProperty("Text", thrust));
        press("Command18");
        press("Command19");
    }

private slots:
    void initTestCase() {
        const QString noServer = qEnvironmentVariable("AEROVANE_NO_X_SERVER");
        if (!noServer.isEmpty()) QSKIP(qPrintable("no X server could be started: " + noServer));
        if (QGuiApplication::platformName() != "xcb")
            QSKIP("the screenshots need an X server: run this through tests/ui/on_xvfb.sh");
        QApplication::setStyle("Fusion");
        window = new MainWindow(&services);
        window->start();
        qobject_cast<QTimer*>(named(window, "Timer1"))->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanupTestCase() { delete window; }

    void fitsAndShowsAReferenceBesideTheResponse() {
        press("scope_m");
        auto* scope = window->findChild<ScopeWindow*>("scope");
        QVERIFY(scope);
        QVERIFY(QTest::qWaitForWindowExposed(scope));
        QScreen* screen = scope->screen();
        const QRect free = screen->availableGeometry();
        QVERIFY2(free.contains(scope->frameGeometry()),
                 qPrintable(QString("scope at %1,%2 %3x%4 on %5x%6")
                                .arg(scope->frameGeometry().x())
                                .arg(scope->frameGeometry().y())
                                .arg(scope->frameGeometry().width())
                                .arg(scope->frameGeometry().height())
                                .arg(free.width())
                                .arg(free.height())));

        // The reference: half the thrust gain, two minutes from the runway.
        gains("0.01", "0.05");
        press("Command7");
        tick(800);
        scope->refresh();
        QVERIFY(QMetaObject::invokeMethod(named(scope, "keepReference"), "click"));
        QVERIFY(scope->instruments()->hasReference());
        // Reset, the default gains, the same two minutes.
        press("Engine_ON_M");
        qobject_cast<QTimer*>(named(window, "Timer1"))->stop();
        press("Command7");
        tick(800);
        // A new span redraws the charts at once.
        scope->setSpan(2);
        scope->setSpan(1);
        QApplication::processEvents();  // the layout follows the new texts

        // On a screen of 1024 x 768 or more, every part inside the window at
        // no less than it needs, with nothing to scroll; a smaller screen
        // (1920 x 1080 at twice the scale) scrolls.
        const bool roomy = free.width() >= 1024 && free.height() >= 768;
        for (QScrollBar* bar : scope->findChildren<QScrollBar*>())
            if (roomy) QVERIFY2(!bar->isVisible(), "the scope scrolls");
        QList<QWidget*> parts{scope->breakdown(), scope->instruments()->figuresView(),
                              scope->instruments()->buttons()};
        for (int i = 0; i < telemetry::kSignalCount; ++i) parts << scope->chart(telemetry::Signal(i));
        for (QWidget* part : roomy ? parts : QList<QWidget*>()) {
            const QRect where(part->mapTo(scope, QPoint(0, 0)), part->size());
            QVERIFY2(scope->rect().contains(where), qPrintable(part->objectName()));
            QVERIFY2(part->isVisible(), qPrintable(part->objectName()));
            const QSize least = part->minimumSizeHint().expandedTo(part->minimumSize());
            QVERIFY2(part->width() >= least.width() && part->height() >= least.height(),
                     qPrintable(QString("%1: %2x%3, needs %4x%5")
                                    .arg(part->objectName())
                                    .arg(part->width())
                                    .arg(part->height())
                                    .arg(least.width())
                                    .arg(least.height())));
        }

        for (QWidget* w : scope->findChildren<QWidget*>())
            if (w->isVisible()) w->repaint();
        const QPixmap shot = screen->grabWindow(scope->winId());
        QCOMPARE(shot.size(), (QSizeF(scope->size()) * shot.devicePixelRatio()).toSize());
        const QString dir = qEnvironmentVariable("AEROVANE_PICTURE_DIR", "screenshots");
        QDir().mkpath(dir);
        const QSize size = screen->size() * screen->devicePixelRatio();
        const QString name = QString("%1x%2%3-scope.png")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(shot.devicePixelRatio() > 1 ? QString("@%1x").arg(shot.devicePixelRatio()) : QString());
        QVERIFY(shot.save(QDir(dir).filePath(name)));
    }
};

QTEST_MAIN(TestScopeScreenshots)
#include "test_scope_screenshots.moc"
