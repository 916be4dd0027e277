// The zoom on the real window (offscreen), through the automation surface:
// the menu entries and their check marks, a click reaching a control at its
// drawn place at every zoom, the same flight tick for tick at 100 %, Fit
// Window and 200 % in windows of the same logical size, instruments that
// change no tick, and a remembered view that falls back to the defaults
// when its file is missing, damaged or from another version.

#include "support/automation.h"
#include "support/exact_text.h"
#include "support/fake_services.h"
#include "ui/cockpit_area.h"
#include "ui/main_window.h"
#include "ui/view_memory.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {


// A window of its own with its own fake surroundings, the timer stopped: the
// test ticks by hand.
struct Flight {
    FakeServices services;
    MainWindow window{&services};

    Flight(const QString& zoom, QSize size) {
        automation::press(&window, zoom);
        window.start();
        automation::stopTimer(&window);
        window.showNormal();
        window.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        automation::press(&window, "Engine_ON_M");  // a reset lays the panel out for this size
        automation::stopTimer(&window);
    }
    QObject* named(const QString& name) { return automation::named(&window, name); }
};

// A scripted flight: take-off with the autopilot, the targets and a rocket,
// a U-turn; each command lands before the tick given.
const QList<QPair<int, QString>> kScript{
    {0, "Command7"}, {40, "Command9"}, {200, "Command12"}, {400, "Command13"},
    {600, "Command7"}, {650, "Command4"}, {700, "Command3"}, {900, "Command12"},
};
constexpr int kTicks = 1200;

}  // namespace

class TestZoomWindow : public QObject {
    Q_OBJECT

private slots:
    void entriesAsTheSurfaceNamesThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("checked");
        QTest::newRow("fit") << "zoom_fit" << "&Fit Window" << "Ctrl+0" << true;
        QTest::newRow("100") << "zoom_100" << "&100 %" << "" << false;
        QTest::newRow("150") << "zoom_150" << "1&50 %" << "" << false;
        QTest::newRow("200") << "zoom_200" << "&200 %" << "" << false;
        QTest::newRow("in") << "zoom_in" << "Zoom &In" << "Ctrl++" << false;
        QTest::newRow("out") << "zoom_out" << "Zoom &Out" << "Ctrl+-" << false;
        QTest::newRow("reset") << "zoom_reset" << "Reset &View" << "" << false;
    }
    void entriesAsTheSurfaceNamesThem() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, checked);
        FakeServices services;
        MainWindow window(&services);
        auto* a = qobject_cast<QAction*>(automation::named(&window, name));
        QVERIFY(a);
        QCOMPARE(a->property("Caption").toString(), caption);
        QCOMPARE(a->shortcut().toString(), shortcut);
        QCOMPARE(a->isChecked(), checked);
        QCOMPARE(a->parent(), automation::named(&window, "zoom_m"));
        QCOMPARE(automation::named(&window, "zoom_m")->parent(), automation::named(&window, "simul_m"));
    }

    // The entries switch the zoom, one check mark at a time; zoom in and out
    // step through 100, 150 and 200 %.
    void choicesAndSteps() {
        Flight f("zoom_fit", {1000, 800});
        const double fit = f.window.zoom();
        QVERIFY(fit > 0.75 && fit < 1.5);
        automation::press(&f.window, "zoom_in");
        QCOMPARE(f.window.zoom(), 1.5);
        QVERIFY(f.named("zoom_150")->property("Checked").toBool());
        QVERIFY(!f.named("zoom_fit")->property("Checked").toBool());
        automation::press(&f.window, "zoom_in");
        QCOMPARE(f.window.zoom(), 2.0);
        automation::press(&f.window, "zoom_in");  // none past the end
        QCOMPARE(f.window.zoom(), 2.0);
        automation::press(&f.window, "zoom_out");
        automation::press(&f.window, "zoom_out");
        QCOMPARE(f.window.zoom(), 1.0);
        QVERIFY(f.named("zoom_100")->property("Checked").toBool());
        automation::press(&f.window, "zoom_fit");
        QCOMPARE(f.window.zoom(), fit);
        // A change of zoom lays out the panel and the dashed line as a reset does.
        const double height = f.named("main")->property("Height").toDouble();
        QCOMPARE(f.named("Frame1")->property("Top").toDouble(), double(float(height - 1.75 * 1455)));
        QCOMPARE(f.named("DesAltline")->property("X2").toDouble(), f.named("main")->property("Width").toDouble());
    }

    // A control drawn where its records say, through the zoom, takes the click.
    void clickReachesTheControlThroughTheZoom_data() {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("100 %") << "zoom_100";
        QTest::newRow("150 %") << "zoom_150";
        QTest::newRow("200 %") << "zoom_200";
        QTest::newRow("fit window") << "zoom_fit";
    }
    void clickReachesTheControlThroughTheZoom() {
        QFETCH(QString, zoom);
        Flight f(zoom, {2000, 1200});
        const double z = f.window.zoom();
        auto twips = [&](const QString& name, const char* p) { return f.named(name)->property(p).toDouble(); };
        QWidget* client = f.window.cockpitArea()->widget();
        const QPointF at((twips("Frame1", "Left") + twips("Command4", "Left") + twips("Command4", "Width") / 2) * z / 15,
                         (twips("Frame1", "Top") + twips("Command4", "Top") + twips("Command4", "Height") / 2) * z / 15);
        const QPoint inWindow = client->mapTo(&f.window, at.toPoint());
        QWidget* target = f.window.childAt(inWindow);
        QVERIFY(target);
        QCOMPARE(target->objectName(), QString("Command4"));
        const double thrust = f.window.flightState()["thrust"].toDouble();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&f.window, inWindow));
        QCOMPARE(f.window.flightState()["thrust"].toDouble(), thrust + 5);
    }

    // 929 x 700 pixels at 100 %, 1858 x 1400 at 200 % and at Fit Window
    // (where the panel fits across at exactly 2): one logical window.
    void sameFlightAtEveryZoom() {
        Flight at100("zoom_100", {929, 700 + 19});
        Flight fit("zoom_fit", {1858, 1400 + 19});
        Flight at200("zoom_200", {1858, 1400 + 19});
        // The menu bar is the same height in all three: the same logical size.
        const double width = at100.named("main")->property("Width").toDouble();
        QCOMPARE(fit.window.zoom(), 2.0);
        QCOMPARE(fit.named("main")->property("Width").toDouble(), width);
        QCOMPARE(at200.named("main")->property("Width").toDouble(), width);
        QCOMPARE(fit.named("main")->property("Height").toDouble(), at100.named("main")->property("Height").toDouble());
        QCOMPARE(at200.named("main")->property("Height").toDouble(), at100.named("main")->property("Height").toDouble());
        qsizetype next = 0;
        for (int tick = 0; tick < kTicks; ++tick) {
            for (; next < kScript.size() && kScript[next].first == tick; ++next)
                for (Flight* f : {&at100, &fit, &at200}) automation::press(&f->window, kScript[next].second);
            for (Flight* f : {&at100, &fit, &at200}) automation::tick(&f->window);
            const QString expected = exactText(at100.window.flightState());
            QCOMPARE(exactText(fit.window.flightState()), expected);
            QCOMPARE(exactText(at200.window.flightState()), expected);
        }
    }

    // Opening, floating, docking back and closing the instruments changes no
    // tick: beside a cockpit that fits across (here, at Fit Window, the
    // panel's width at any zoom), the rules see the same window.
    void instrumentsChangeNoTick() {
        Flight plain("zoom_fit", {1200, 900});
        Flight busy("zoom_fit", {1200, 900});
        const auto step = [&](int tick) {
            if (tick == 100) automation::press(&busy.window, "scope_m");
            if (tick == 300) automation::press(&busy.window, "gainmap_m");
            if (tick == 500) busy.window.findChild<QDockWidget*>("scope")->setFloating(true);
            if (tick == 700) busy.window.findChild<QDockWidget*>("scope")->setFloating(false);
            if (tick == 900) busy.window.findChild<QDockWidget*>("gainmap")->close();
            if (tick == 1000) busy.window.findChild<QDockWidget*>("scope")->close();
        };
        qsizetype next = 0;
        for (int tick = 0; tick < kTicks; ++tick) {
            step(tick);
            for (; next < kScript.size() && kScript[next].first == tick; ++next)
                for (Flight* f : {&plain, &busy}) automation::press(&f->window, kScript[next].second);
            for (Flight* f : {&plain, &busy}) automation::tick(&f->window);
            QCOMPARE(exactText(busy.window.flightState()), exactText(plain.window.flightState()));
        }
    }

    // The view kept in a file: used when it is sound, and the defaults
    // otherwise, with one line on standard error and nothing in the way of
    // start-up.
    void keptViewOrTheDefaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("used");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("damaged") << QByteArray("\x00\xff\xfe garbage [[[ \n=\n\x01", 20) << false;
        QTest::newRow("another version") << QByteArray("[General]\nversion=99\nzoom=200\n") << false;
        QTest::newRow("a zoom out of place") << QByteArray("[General]\nversion=1\nzoom=900\n") << false;
        QTest::newRow("no geometry") << QByteArray("[General]\nversion=1\nzoom=200\n") << false;
        QTest::newRow("kept by this version") << QByteArray("kept") << true;
    }
    void keptViewOrTheDefaults() {
        QFETCH(QByteArray, file);
        QFETCH(bool, used);
        QTemporaryDir dir;
        const QString path = dir.filePath("aerovane/view.ini");
        if (file == "kept") {
            // A run that chose 200 % and floated the scope keeps that.
            FakeServices services;
            MainWindow first(&services);
            first.rememberViewIn(std::make_unique<ViewMemory>(path));
            first.start();
            automation::stopTimer(&first);
            automation::press(&first, "zoom_200");
            automation::press(&first, "scope_m");
            first.findChild<QDockWidget*>("scope")->setFloating(true);
        } else if (!file.isEmpty()) {
            QDir().mkpath(dir.filePath("aerovane"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        FakeServices services;
        MainWindow window(&services);
        window.rememberViewIn(std::make_unique<ViewMemory>(path));
        window.start();
        automation::stopTimer(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.zoom() == 2.0, used);
        QCOMPARE(automation::named(&window, "zoom_fit")->property("Checked").toBool(), !used);
        // The flight starts as at first either way.
        QCOMPARE(window.flightState()["planeX"].toDouble(), 100.0);
        QVERIFY(window.isVisible());
        if (used) {
            // The scope opens where it was: floating.
            automation::press(&window, "scope_m");
            QVERIFY(window.findChild<QDockWidget*>("scope")->isFloating());
            // Reset View: the defaults, and nothing kept.
            automation::press(&window, "zoom_reset");
            QVERIFY(!window.findChild<QDockWidget*>("scope")->isFloating());
            QVERIFY(automation::named(&window, "zoom_fit")->property("Checked").toBool());
            QVERIFY(!QFile::exists(path));
        }
    }
};

QTEST_MAIN(TestZoomWindow)
#include "test_zoom_window.moc"
