#pragma once
// The real window (offscreen) as the pace and frame tests drive it: fake
// services, a fake wall clock, and the timers' wake-ups delivered by hand,
// so that no test waits.

#include "support/exact_text.h"
#include "support/fake_services.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

// The window and what drives it; a test class derives from it beside QObject
// and opens and closes it in init() and cleanup().
struct PacedWindow {
    std::unique_ptr<FakeServices> services;
    std::unique_ptr<MainWindow> window;
    qint64 wallNs = 0;

    void open() {
        services = std::make_unique<FakeServices>();
        window = std::make_unique<MainWindow>(services.get());
        wallNs = 1'000'000'000;
        window->setWallClock([this] { return wallNs; });
        window->start();  // calibrated on the fake clock: a step of 0.15 s
        // No timer event of the real loop while the window opens: from here
        // on the tests deliver every wake-up.
        timer1()->stop();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        timer1()->start();
        QCOMPARE(window->flightState()["sampleTime"].toDouble(), 0.15);
    }
    void close() {
        window.reset();
        services.reset();
    }

    QObject* named(const QString& name) { return window->findChild<QObject*>(name); }
    QAction* action(const QString& name) { return qobject_cast<QAction*>(named(name)); }
    QTimer* timer1() { return qobject_cast<QTimer*>(named("Timer1")); }
    void click(const char* slot) { QVERIFY(QMetaObject::invokeMethod(window.get(), slot)); }
    void press(const QString& name) { QVERIFY(named(name)->setProperty("Value", true)); }
    QString paceLabel() { return qobject_cast<QLabel*>(window->menuBar()->cornerWidget())->text(); }
    // Delivers a timer's wake-up as the event loop would.
    static void wake(QTimer* timer) { QVERIFY(QMetaObject::invokeMethod(timer, "timeout")); }
    void wakeAt(qint64 ns, QTimer* timer) {
        wallNs = ns;
        wake(timer);
    }

    void thrustUp() {
        for (int i = 0; i < 40; ++i) press("Command4");
    }

    using Script = std::map<int, std::function<void()>>;

    // Take-off on autopilot, a gain change, targets, a U-turn, the lock, a
    // rocket, then a reset, a crash off the runway's start and a reset.
    Script script() {
        return {
            {0, [this] { press("Command7"); }},
            {150, [this] {
                 click("contparam_Click");
                 named("AngleGainTxtBox")->setProperty("Text", "0.02");
                 named("ThrustGainTxtBox")->setProperty("Text", "0.2");
                 press("Command18");
             }},
            {250, [this] { press("Command9"); }},
            {300, [this] { press("Command13"); }},
            {400, [this] { press("Command13"); }},
            {450, [this] { press("Command7"); press("Command11"); }},
            {550, [this] { press("Command12"); }},
            {650, [this] { press("Command1"); press("Command13"); }},
            {710, [this] { thrustUp(); }},
        };
    }
};
