// The window taken down and made again, several times in one program, while
// assistive tools keep asking: every widget points into the cockpit's
// records, the artwork or the repaint pacer, so none of those may go before
// the last widget has. Meant to run under the sanitizers too, where a read of
// anything freed ends the test.

#include "support/automation.h"
#include "ui/accessible_tree.h"
#include "ui/end_counting_services.h"
#include "ui/main_window.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

// Everything a screen reader reads of one node.
int readAll(QAccessibleInterface* node) {
    int chars = 0;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        chars += int(node->text(t).size());
    const QRect r = node->rect();
    const QAccessible::State state = node->state();
    return chars + (r.isValid() ? 1 : 0) + (state.invisible ? 1 : 0) + int(node->role());
}

}  // namespace

class TestWindowTeardown : public QObject {
    Q_OBJECT

    EndCountingServices services;

    // A window that has flown and painted: autopilot on, targets shown, the
    // scope open, the disabled AutoLock button drawn engraved.
    MainWindow* flownWindow() {
        auto* window = new MainWindow(&services);
        window->start();
        automation::stopTimer(window);
        automation::press(window, "Command7");     // autopilot
        automation::press(window, "Command9");     // show target planes
        automation::press(window, "scope_m");      // the scope window
        automation::tick(window, 50);
        window->grab();
        return window;
    }

private slots:
    void madeAndTakenDownSeveralTimes() {
        for (int round = 0; round < 4; ++round) {
            MainWindow* window = flownWindow();
            QPointer<MainWindow> alive(window);
            int queries = 0;
            int read = 0;
            // While the widgets go one by one, every object still there is
            // asked again, and the tree from the window down walked, for
            // every widget that goes.
            QList<QPointer<QObject>> named;
            for (QObject* o : window->findChildren<QObject*>())
                if (!o->objectName().isEmpty()) named << o;
            const QList<QWidget*> widgets = window->findChildren<QWidget*>();
            QVERIFY(widgets.size() > 40);
            for (QWidget* w : widgets) {
                connect(w, &QObject::destroyed, this, [&, window] {
                    ++queries;
                    for (QAccessibleInterface* node :
                         accessibleTree(QAccessible::queryAccessibleInterface(window)))
                        read += readAll(node);
                    for (const QPointer<QObject>& o : named)
                        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(o))
                            read += readAll(node) + node->childCount();
                });
            }
            delete window;
            QVERIFY(alive.isNull());
            QCOMPARE(queries, int(widgets.size()));
            QVERIFY(read > 0);
        }
    }

    void quitAfterTheWindowIsGoneOnlyEndsTheProgram() {
        MainWindow* window = flownWindow();
        delete window;
        const int before = services.ends;
        services.quit();  // the window's own quit action went with it
        QCOMPARE(services.ends, before + 1);
    }

    void quitWhileTheWindowLivesStopsItsTimer() {
        MainWindow* window = flownWindow();
        auto* timer = qobject_cast<QTimer*>(automation::named(window, "Timer1"));
        QVERIFY(timer);
        timer->start();
        services.quit();
        QVERIFY(!timer->isActive());
        delete window;
    }
};

QTEST_MAIN(TestWindowTeardown)
#include "test_window_teardown.moc"
