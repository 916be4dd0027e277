// The window with the telemetry scope docked beside the cockpit, on real X
// servers at the screen sizes people have (run through on_xvfb.sh, which
// sets the sizes). On every screen from 1280 x 800 up: the cockpit and the
// scope do not overlap; every control of the panel lies inside the cockpit
// area and takes a click at its drawn place, through the zoom; the panel
// does not cover the radar; the scene spans the cockpit area's width; and
// the scope's charts and figures show whole. A smaller screen may scroll
// the cockpit, and loses nothing else. The picture of each screen stays in
// the picture directory: a response at 0.15 s with the default gains beside
// a kept reference flown with half the thrust gain.

#include "support/fake_services.h"
#include "ui/cockpit_area.h"
#include "ui/main_window.h"
#include "ui/x_server_pictures.h"
#include "ui/peers.h"
#include "ui/scope/breakdown_view.h"
#include "ui/scope/scope_instruments.h"
#include "ui/scope/scope_window.h"
#include "ui/scope/step_figures_view.h"
#include "ui/scope/strip_chart.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

QObject* named(QObject* parent, const QString& name) {
    const auto found = parent->findChildren<QObject*>(name);
    return found.size() == 1 ? found.front() : nullptr;
}

QString text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class TestDockedScreenshots : public QObject {
    Q_OBJECT

    FakeServices services;
    MainWindow* window = nullptr;
    ScopeWindow* scope = nullptr;
    QImage shot;
    qreal ratio = 1;

    tk::Item& record(const QString& name) { return *window->cockpit().sim.f.find(name); }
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
    // Whether the screen is one of those with room for everything: from
    // 1280 x 800 (or a 1366 x 768 laptop) up, in device-independent pixels.
    bool roomy() const {
        const QSize free = window->screen()->size();
        return free.width() >= 1280 && free.height() >= 768;
    }
    // Where the records say an item of the client area is drawn, in the
    // window's device-independent pixels: twips times the zoom over 15, from
    // the client area's corner.
    QRectF drawnInWindow(const tk::Item& item) {
        QRectF r(item.left(), item.top(), item.width(), item.height());
        for (const tk::Item* box = item.container(); box && box->kind() != tk::Kind::Window; box = box->container())
            r.translate(box->left(), box->top());
        const double z = window->zoom();
        QWidget* client = window->cockpitArea()->widget();
        const QPointF origin = client->mapTo(window, QPoint(0, 0));
        return QRectF(origin + r.topLeft() * z / 15, r.size() * z / 15);
    }
    QRect inWindow(const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }
    QRect cockpitViewport() { return inWindow(window->cockpitArea()->viewport()); }
    QList<QWidget*> panelControls() {
        QList<QWidget*> controls;
        QWidget* panel = window->findChild<QWidget*>("Frame1");
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && (qobject_cast<ButtonPeer*>(w) || qobject_cast<TextBoxPeer*>(w))) controls << w;
        return controls;
    }

private slots:
    void initTestCase() {
        if (const QString why = whyNoPictures(); !why.isEmpty()) QSKIP(qPrintable(why));
        QApplication::setStyle("Fusion");
        window = new MainWindow(&services);
        window->start();
        qobject_cast<QTimer*>(named(window, "Timer1"))->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        press("scope_m");
        scope = window->findChild<ScopeWindow*>("scope");
        QVERIFY(scope);
        QVERIFY(QTest::qWaitForWindowExposed(scope));
        QVERIFY(!scope->isFloating());
        QCOMPARE(window->dockWidgetArea(scope), Qt::RightDockWidgetArea);

        // The reference: half the thrust gain, two minutes from the runway.
        gains("0.01", "0.05");
        press("Command7");
        tick(800);
        scope->refresh();
        QVERIFY(QMetaObject::invokeMethod(named(scope, "keepReference"), "click"));
        // Reset, the default gains, the same two minutes.
        press("Engine_ON_M");
        qobject_cast<QTimer*>(named(window, "Timer1"))->stop();
        press("Command7");
        tick(800);
        scope->setSpan(2);
        scope->setSpan(1);
        QApplication::processEvents();  // the layouts follow the new texts

        const QPixmap pm = grabWhole(window);
        shot = pm.toImage().convertToFormat(QImage::Format_RGB32);
        ratio = pm.devicePixelRatio();
        QScreen* screen = window->screen();
        const QSize size = screen->size() * screen->devicePixelRatio();
        const QString name = QString("%1x%2%3-docked.png")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(ratio > 1 ? QString("@%1x").arg(ratio) : QString());
        QVERIFY(keepPicture(shot, name));
    }
    void cleanupTestCase() { delete window; }

    void cockpitAndScopeDoNotOverlap() {
        const QRect cockpit = inWindow(window->cockpitArea());
        const QRect instrument = inWindow(scope);
        QVERIFY2(!cockpit.intersects(instrument), qPrintable(text(cockpit) + " and " + text(instrument)));
        QVERIFY(window->rect().contains(instrument));
        // The cockpit keeps at least 55 % of the width.
        if (roomy()) QVERIFY2(cockpit.width() >= 0.55 * window->width() - 2, qPrintable(text(cockpit)));
    }

    // Each control's drawn place comes from its records through the zoom:
    // the widget found there is that control, and a click there reaches it.
    void panelControlsLieInsideAndTakeClicks() {
        const QList<QWidget*> controls = panelControls();
        QVERIFY(controls.size() >= 8);
        // A cockpit that scrolls keeps its controls inside what it scrolls.
        const QRect room = roomy() ? cockpitViewport() : inWindow(window->cockpitArea()->widget());
        for (QWidget* control : controls) {
            const QRect at = inWindow(control);
            QVERIFY2(room.contains(at), qPrintable(control->objectName() + " at " + text(at) + " outside " + text(room)));
            const QRectF drawn = drawnInWindow(record(control->objectName()));
            QVERIFY2(QRectF(at).adjusted(-1, -1, 1, 1).contains(drawn.adjusted(0.5, 0.5, -0.5, -0.5)),
                     qPrintable(control->objectName() + " drawn at " + text(drawn.toRect()) + ", widget at " + text(at)));
            if (!roomy()) continue;
            QCOMPARE(window->childAt(drawn.center().toPoint()), control);
        }
        if (!roomy()) return;
        // Thrust UP, clicked where it is drawn.
        const double thrust = window->flightState()["thrust"].toDouble();
        const QPoint up = drawnInWindow(record("Command4")).center().toPoint();
        QWidget* target = window->childAt(up);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, up));
        QCOMPARE(window->flightState()["thrust"].toDouble(), std::min(thrust + 5, 800.0));
    }

    void panelClearsTheRadar() {
        const QRectF panel = drawnInWindow(record("Frame1"));
        const QRectF radar = drawnInWindow(record("radar"));
        QVERIFY2(panel.top() >= radar.bottom() - 1e-6,
                 qPrintable("panel at " + text(panel.toRect()) + ", radar at " + text(radar.toRect())));
        QVERIFY(!inWindow(window->findChild<QWidget*>("Frame1")).intersects(inWindow(window->findChild<QWidget*>("radar"))));
    }

    // The ground line reaches the cockpit area's right edge, and shows there.
    void sceneSpansTheCockpitWidth() {
        const QRect viewport = cockpitViewport();
        const tk::Item& line = record("ground");
        const QPoint client = window->cockpitArea()->widget()->mapTo(window, QPoint(0, 0));
        const double z = window->zoom();
        const double right = client.x() + line.x2() * z / 15;
        const double y = client.y() + line.y1() * z / 15;
        QVERIFY2(right >= viewport.right(), qPrintable(QString("the ground ends at %1 of %2").arg(right).arg(viewport.right())));
        QVERIFY2(viewport.contains(QPoint(viewport.right() - 2, int(y))), "the ground lies outside the cockpit area");
        const QPoint edge = (QPointF(viewport.right() - 2, y) * ratio).toPoint();
        int darkest = 255;
        for (int dy = -3 * int(ratio); dy <= 3 * int(ratio); ++dy) {
            const QRgb c = shot.pixel(edge + QPoint(0, dy));
            darkest = std::min(darkest, (qRed(c) + qGreen(c) + qBlue(c)) / 3);
        }
        QVERIFY2(darkest < 96, qPrintable(QString("no ground line at the right edge (darkest %1)").arg(darkest)));
    }

    void scopeChartsAndFiguresShowWhole() {
        QList<QWidget*> parts{scope->instruments()->figuresView()};
        for (int i = 0; i < telemetry::kSignalCount; ++i) parts << scope->chart(telemetry::Signal(i));
        QList<QWidget*> reachable{scope->breakdown(), scope->instruments()->buttons()};
        for (QWidget* part : parts + reachable) {
            QVERIFY2(part->isVisible(), qPrintable(part->objectName()));
            const QSize least = part->minimumSizeHint().expandedTo(part->minimumSize());
            QVERIFY2(part->width() >= least.width() && part->height() >= least.height(),
                     qPrintable(QString("%1: %2x%3, needs %4x%5")
                                    .arg(part->objectName())
                                    .arg(part->width())
                                    .arg(part->height())
                                    .arg(least.width())
                                    .arg(least.height())));
            // Whole: none of it cut off by the scope's edges.
            if (roomy() && parts.contains(part))
                QVERIFY2(part->visibleRegion() == QRegion(part->rect()),
                         qPrintable(part->objectName() + " shows only " + text(part->visibleRegion().boundingRect())));
        }
    }
};

QTEST_MAIN(TestDockedScreenshots)
#include "test_docked_screenshots.moc"
