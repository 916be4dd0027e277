// The telemetry scope in the real window, offscreen, through the automation
// surface: its menu entry, one window brought to the front, sampling only
// while open, redraws at its own pace, and a flight that is the same to the
// last bit whether the scope watches it or not.

#include "support/automation.h"
#include "support/fake_services.h"
#include "ui/main_window.h"
#include "ui/gainmap/gainmap_window.h"
#include "ui/scope/breakdown_view.h"
#include "ui/scope/scope_window.h"
#include "ui/scope/strip_chart.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

namespace {

using automation::named;
using automation::press;
using automation::stopTimer;  // also after a reset
using automation::tick;

// The same value to the last bit: doubles by their bytes, lists item by item.
bool sameBits(const QVariant& a, const QVariant& b) {
    if (a.typeId() != b.typeId()) return false;
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size()) return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!sameBits(x[i], y[i])) return false;
        return true;
    }
    return a == b;
}

// A flight through the automation surface: the autopilot from the runway,
// a gain changed mid-flight, the lock on a target, a U-turn and a reset.
void scriptedFlight(QObject* main) {
    press(main, "Command7");
    tick(main, 600);
    press(main, "contparam");
    QVERIFY(named(main, "AngleGainTxtBox")->setProperty("Text", "0.02"));
    press(main, "Command18");
    press(main, "Command19");
    tick(main, 400);
    QVERIFY(QMetaObject::invokeMethod(main, "AutoActivate_m_Click"));
    press(main, "Command9");  // show the targets
    press(main, "lock_m");
    tick(main, 300);
    press(main, "Command11");  // unlock
    press(main, "Command13");  // U-turn
    tick(main, 300);
    press(main, "Engine_ON_M");  // reset
    stopTimer(main);
    tick(main, 200);
    for (int i = 0; i < 10; ++i) press(main, "Command4");  // thrust up, down the runway
    tick(main, 200);
}

}  // namespace

class TestScopeWindow : public QObject {
    Q_OBJECT

    FakeServices* services = nullptr;
    MainWindow* window = nullptr;

    ScopeWindow* scope() { return window->findChild<ScopeWindow*>("scope"); }

    // Opens the scope through its menu entry; it draws once the platform
    // shows it.
    void openScope() {
        press(window, "scope_m");
        QVERIFY(QTest::qWaitForWindowExposed(scope()));
    }

private slots:
    void init() {
        services = new FakeServices;
        window = new MainWindow(services);
        window->start();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        stopTimer(window);
    }
    void cleanup() {
        delete window;  // with the scope still open in some tests
        delete services;
        window = nullptr;
    }

    void menuEntryUnderAutoPilotWithF6() {
        auto* entry = qobject_cast<QAction*>(named(window, "scope_m"));
        QVERIFY(entry);
        QCOMPARE(entry->property("Caption").toString(), QString("Telemetry Scope"));
        QCOMPARE(entry->property("Enabled").toBool(), true);
        QCOMPARE(entry->shortcut(), QKeySequence("F6"));
        auto* menu = qobject_cast<QMenu*>(named(window, "auto_pilot_m"));
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(entry));
        QCOMPARE(menu->actions().indexOf(entry), 2);  // after Control Parameters and Activate
        QVERIFY(!scope());  // made on first use
    }

    void opensOneNonModalWindowAndBringsItBack() {
        press(window, "scope_m");
        ScopeWindow* first = scope();
        QVERIFY(first);
        // Docked at the window's right side, beside the cockpit.
        QVERIFY(!first->isWindow() && !first->isFloating());
        QCOMPARE(window->dockWidgetArea(first), Qt::RightDockWidgetArea);
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowModality(), Qt::NonModal);
        QVERIFY(first->sampling());

        // The flight goes on with the scope open.
        tick(window, 5);
        QCOMPARE(int(first->sampler().ticks()), 5);

        // Floated to a window of its own, minimised: F6 brings it back, as it was.
        first->setFloating(true);
        QVERIFY(first->isWindow());
        first->showMinimized();
        QVERIFY(QMetaObject::invokeMethod(window, "scope_m_Click"));
        QCOMPARE(window->findChildren<ScopeWindow*>().size(), 1);
        QCOMPARE(scope(), first);
        QVERIFY(!first->isMinimized() && first->isFloating() && first->isVisible());
        QCOMPARE(int(first->sampler().ticks()), 5);  // still the same sampling

        // Docked back, closed, opened again: where it was docked.
        first->setFloating(false);
        QVERIFY(first->close());
        QVERIFY(!first->isVisible());
        press(window, "scope_m");
        QVERIFY(first->isVisible() && !first->isFloating());
        QCOMPARE(window->dockWidgetArea(first), Qt::RightDockWidgetArea);
    }

    // With the gain map open too, the two share the right side as tabs.
    void twoInstrumentsAreTabbed() {
        press(window, "scope_m");
        press(window, "gainmap_m");
        QDockWidget* map = window->gainMap();
        QVERIFY(map);
        QCOMPARE(window->dockWidgetArea(map), Qt::RightDockWidgetArea);
        QCOMPARE(window->tabifiedDockWidgets(scope()), QList<QDockWidget*>{map});
        // The scope, tabbed away, still samples; F6 brings its tab to the front.
        QVERIFY(scope()->sampling());
        press(window, "scope_m");
        QVERIFY(scope()->isVisible());
    }

    void f6OpensIt() {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F6);
        QVERIFY(scope());
        QVERIFY(scope()->isVisible());
    }

    void closingStopsSamplingAndReopeningStartsAfresh() {
        press(window, "scope_m");
        tick(window, 20);
        QVERIFY(scope()->close());
        QVERIFY(!scope()->sampling());
        QVERIFY(!window->cockpit().sim.observer);
        tick(window, 20);
        QCOMPARE(int(scope()->sampler().ticks()), 20);

        press(window, "scope_m");
        QVERIFY(scope()->sampling());
        QCOMPARE(int(scope()->sampler().ticks()), 0);
        tick(window, 3);
        QCOMPARE(int(scope()->sampler().ticks()), 3);
    }

    // Ticks never redraw the scope: its own timer does, at most 30 times a
    // second, and only when something new was sampled.
    void redrawsAtItsOwnPace() {
        openScope();
        QVERIFY(scope()->refreshInterval() >= 1000 / 30 + 1);
        const int before = scope()->refreshes();
        tick(window, 500);
        QCOMPARE(scope()->refreshes(), before);
        scope()->refresh();
        QCOMPARE(scope()->refreshes(), before + 1);
        scope()->refresh();
        QCOMPARE(scope()->refreshes(), before + 1);
        scope()->setSpan(2);
        QCOMPARE(scope()->refreshes(), before + 2);
    }

    // The charts move when a bin of their span has closed, at most every
    // other refresh (five times a second): of 600 s in 512 bins at 0.15 s a
    // tick, one closes every 7 or 8 ticks.
    void chartsMoveWhenABinCloses() {
        openScope();
        scope()->setSpan(2);
        const int redraws = scope()->chartRedraws();
        for (int i = 0; i < 2; ++i) {
            tick(window, 1);
            scope()->refresh();
        }
        QCOMPARE(scope()->chartRedraws(), redraws);
        tick(window, 8);
        scope()->refresh();
        QCOMPARE(scope()->chartRedraws(), redraws + 1);
        tick(window, 8);  // the next bin closes: not at the very next refresh,
        scope()->refresh();
        QCOMPARE(scope()->chartRedraws(), redraws + 1);
        tick(window, 1);  // but at the one after
        scope()->refresh();
        QCOMPARE(scope()->chartRedraws(), redraws + 2);
        scope()->refresh();  // nothing new: nothing moves
        QCOMPARE(scope()->chartRedraws(), redraws + 2);
        // A mark shows at once.
        press(window, "Command7");
        tick(window, 1);
        scope()->refresh();
        QCOMPARE(scope()->chartRedraws(), redraws + 3);
        // So does the newest bin, after a few quiet refreshes.
        for (int i = 0; i < 8; ++i) {
            tick(window, 1);
            scope()->refresh();
        }
        QVERIFY(scope()->chartRedraws() >= redraws + 4);
    }

    void chartsAndBreakdownShowTheAutopilot() {
        openScope();
        press(window, "Command7");
        tick(window, 200);
        scope()->setSpan(0);
        scope()->refresh();

        StripChart* speed = scope()->chart(telemetry::kSpeed);
        QVERIFY(speed->envelopeSize() > 0);
        QCOMPARE(speed->desiredPieces(), 1);
        QCOMPARE(scope()->chart(telemetry::kThrust)->desiredPieces(), 0);
        QCOMPARE(speed->timeAxis().max - speed->timeAxis().min, 30.0);

        const BreakdownText& text = scope()->breakdown()->text();
        QCOMPARE(text.title, QString("Autopilot in charge"));
        QVERIFY(text.plain().contains("0.1 × altitude error"));
        QCOMPARE(scope()->breakdown()->accessibleDescription(), text.plain());

        press(window, "Command7");  // off
        tick(window, 1);
        scope()->refresh();
        QCOMPARE(scope()->breakdown()->text().title, QString("No law in charge"));
    }

    // The scope only watches: the same flight with and without it ends in
    // the same state, to the last bit.
    void flightIsTheSameWithTheScopeOpen() {
        FakeServices otherServices;
        MainWindow other(&otherServices);
        other.start();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        stopTimer(&other);

        openScope();
        scriptedFlight(window);
        if (QTest::currentTestFailed()) return;
        scriptedFlight(&other);
        if (QTest::currentTestFailed()) return;

        QCOMPARE(int(scope()->sampler().ticks()), 2000);
        QVERIFY(scope()->sampler().events().size() >= 8);
        QVERIFY(!other.scope());

        const QVariantMap watched = window->flightState();
        const QVariantMap alone = other.flightState();
        QCOMPARE(watched.keys(), alone.keys());
        for (const QString& field : watched.keys())
            QVERIFY2(sameBits(watched[field], alone[field]), qPrintable(field));
        // After the reset the plane rolls down the runway again.
        QVERIFY(watched["planeX"].toDouble() > 100);
    }
};

QTEST_MAIN(TestScopeWindow)
#include "test_scope_window.moc"
