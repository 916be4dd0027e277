// Without a window manager (here the offscreen platform) nobody maximises the
// window: it must still open at the size start-up laid the cockpit out for,
// so that from the first tick on `main`'s Width and Height are the ones
// start-up used, never the restored size first and the maximised one later.

#include "ui/cockpit_area.h"
#include "ui/main_window.h"

#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

class TestWindowSize : public QObject {
    Q_OBJECT

    static double number(QObject* main, const QString& name, const char* property) {
        QObject* object = name == "main" ? main : main->findChild<QObject*>(name);
        return object ? object->property(property).toDouble() : qQNaN();
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QString("offscreen")); }

    // At 100 % the rules see the screen's pixels, 15 twips each; at Fit
    // Window they see them at 15 / zoom twips each.
    void everyTickSeesTheSizeStartUpUsed_data() {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("100 %") << "zoom_100";
        QTest::newRow("fit window") << "zoom_fit";
    }
    void everyTickSeesTheSizeStartUpUsed() {
        QFETCH(QString, zoom);
        MainWindow window;
        QObject* main = &window;
        QVERIFY(window.findChild<QObject*>(zoom)->setProperty("Value", true));
        window.start();
        // What start-up laid out for: the screen's free area, in twips at
        // the zoom, and the panel placed 1.75 panel heights above that bottom.
        const QRect available = window.screen()->availableGeometry();
        const double z = window.zoom();
        // The window fills the free area; round the cockpit area lie the
        // frame and the menu bar, which no zoom scales.
        const QSize area = window.cockpitArea()->size();
        const QSize chrome = available.size() - area;
        const double width = area.width() * 15.0 / z + chrome.width() * 15.0;
        const double height = area.height() * 15.0 / z + chrome.height() * 15.0;
        if (zoom == "zoom_100") QCOMPARE(z, 1.0);
        else QVERIFY(z > 0.75 && z < 1.2);
        // (The restored window, 10170 twips wide, is smaller than the
        // offscreen screen's 12000: one that showed restored first would
        // give itself away.)
        const double panelTop = number(main, "Frame1", "Top");
        QCOMPARE(panelTop, double(float(height - 1.75 * number(main, "Frame1", "Height"))));

        struct Seen {
            double width, height;
        };
        QList<Seen> seen;
        QTimer* timer = window.findChild<QTimer*>("Timer1");
        QVERIFY(timer);
        // Connected after the window's own handler: runs right after its ticks.
        connect(timer, &QTimer::timeout, this, [&] {
            if (window.ticksRun() > 0)
                seen << Seen{number(main, "main", "Width"), number(main, "main", "Height")};
        });
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 50, 20000);
        timer->stop();

        for (const Seen& s : seen) {
            QCOMPARE(s.width, double(float(width)));
            QCOMPARE(s.height, double(float(height)));
        }
        QCOMPARE(number(main, "Frame1", "Top"), panelTop);
        QCOMPARE(window.frameGeometry().size(), available.size());
    }
};

QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
