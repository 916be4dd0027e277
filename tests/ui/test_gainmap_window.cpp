// The gain map window on the real window (offscreen), through the automation
// surface: a cell flies exactly what the window would fly with the same
// gains applied, computing a map leaves the window's flight alone, Cancel
// stops the workers, a click applies a cell's gains, and bad input is met.
// Threads are waited for on signals with generous limits; nothing is timed.

#include "support/exact_compare.h"
#include "telemetry/gain_map.h"
#include "toolkit/number_text.h"
#include "cockpit/flight_state_map.h"
#include "ui/gainmap/gain_map_view.h"
#include "ui/gainmap/gainmap_window.h"
#include "ui/main_window.h"
#include "ui/qt_services.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kWaitMs = 120'000;  // only ever reached when something hangs

// Every field of two snapshots, exactly.
void compareExactly(const QVariantMap& actual, const QVariantMap& expected) {
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant& a = actual.value(it.key());
        if (it->typeId() == QMetaType::QVariantList) {
            const QVariantList la = a.toList(), le = it->toList();
            QCOMPARE(la.size(), le.size());
            for (qsizetype i = 0; i < le.size(); ++i) QCOMPARE_EXACT(la[i].toDouble(), le[i].toDouble());
        } else {
            QVERIFY2(a.toString() == it->toString() || a.toDouble() == it->toDouble(),
                     qPrintable(it.key() + ": " + a.toString() + " vs " + it->toString()));
            QCOMPARE_EXACT(a.toDouble(), it->toDouble());
        }
    }
}

}  // namespace

class TestGainMapWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QtServices> services;
    MainWindow* window = nullptr;
    QObject* main = nullptr;

    QObject* named(const QString& name) {
        const auto found = main->findChildren<QObject*>(name);
        return found.size() == 1 ? found.front() : nullptr;
    }
    Sim& sim() { return window->cockpit().sim; }
    void tick(int n) {
        for (int i = 0; i < n; ++i) QVERIFY(QMetaObject::invokeMethod(main, "Timer1_Timer"));
    }
    GainMapWindow* openMap() {
        QAction* entry = qobject_cast<QAction*>(named("gainmap_m"));
        if (!entry) return nullptr;
        entry->trigger();
        return qobject_cast<GainMapWindow*>(named("gainmap"));
    }
    // Starts a map with the Start button and waits for all of it.
    void computeMap(GainMapWindow* map, int seconds, int waitMs = kWaitMs) {
        map->findChild<QSpinBox*>("gainmapSeconds")->setValue(seconds);
        QSignalSpy finished(map, &GainMapWindow::finished);
        QTest::mouseClick(map->findChild<QPushButton*>("gainmapStart"), Qt::LeftButton);
        QVERIFY(map->job());
        QVERIFY(finished.wait(waitMs));
        QCOMPARE(map->property("progress").toDouble(), 1.0);
    }

private slots:
    void init() {
        services = std::make_unique<QtServices>();
        window = new MainWindow(services.get());
        window->start();
        main = window;
        qobject_cast<QTimer*>(named("Timer1"))->stop();  // the tests tick by hand
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A step at which a short map is quick, and a flight worth mapping:
        // on autopilot, climbing, with the target planes shown.
        sim().s.sampleTime = 0.15;
        QVERIFY(named("Command7")->setProperty("Value", true));
        QVERIFY(named("Command9")->setProperty("Value", true));
        tick(150);
    }
    void cleanup() {
        delete window;
        window = nullptr;
        services.reset();
    }

    void theMenuEntryOpensTheWindow() {
        QAction* entry = qobject_cast<QAction*>(named("gainmap_m"));
        QVERIFY(entry);
        QCOMPARE(entry->property("Caption").toString(), QStringLiteral("Gain &Map"));
        GainMapWindow* map = openMap();
        QVERIFY(map && map->isVisible() && !map->isFloating());
        QCOMPARE(window->dockWidgetArea(map), Qt::RightDockWidgetArea);
        QVERIFY(named("gainmapStart") && named("gainmapCancel"));
        QCOMPARE(map->property("progress").toDouble(), 0.0);
        QVERIFY(map->property("cells").toList().isEmpty());
        // The window's own thread keeps a core of this two-core machine.
        QCOMPARE(map->workerThreads(), std::max(1, QThread::idealThreadCount() - 1));
        QVERIFY(QMetaObject::invokeMethod(main, "gainmap_m_Click"));
        QCOMPARE(openMap(), map);  // one window, brought to the front
    }

    // A cell's final flight state equals the window's own after the same
    // number of ticks with the same gains applied through Apply.
    void aCellFliesWhatTheWindowWouldFly_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("the present gains") << 25 * 25 / 2;
        QTest::newRow("lowest corner") << 0;
        QTest::newRow("highest corner") << 25 * 25 - 1;
        QTest::newRow("high angle, low thrust") << 24;
    }
    void aCellFliesWhatTheWindowWouldFly() {
        QFETCH(int, index);
        GainMapWindow* map = openMap();
        QVERIFY(map);
        computeMap(map, 30);
        const gainmap::GainMapJob& job = *map->job();
        const tk::FixedSequenceRandom randomBefore = services->randomSequence();
        FlightState cellEnd;
        const gainmap::GainCell cell = *job.fly(index, &cellEnd);
        QCOMPARE(map->property("cells").toList()[index].toMap().value("outcome").toString(),
                 gainmap::outcomeName(cell.outcome));

        // The window, as the pilot: autopilot on already; the gains typed and applied.
        QVERIFY(sim().s.autoPilotOn);
        named("AngleGainTxtBox")->setProperty("Text", tk::numberText(job.angleGain(index)));
        named("ThrustGainTxtBox")->setProperty("Text", tk::numberText(job.thrustGain(index)));
        QVERIFY(named("Command18")->setProperty("Value", true));
        for (std::int64_t i = 0; i < cell.ticks; ++i) {
            QVERIFY(QMetaObject::invokeMethod(main, "Timer1_Timer"));
            if (sim().f.Timer1.interval() == 0) break;  // the same crash ends both
        }
        compareExactly(window->flightState(), flightStateMap(cellEnd));
        // The flight drew random numbers (clouds put afresh), and the cell drew the same.
        tk::FixedSequenceRandom before = randomBefore, after = services->randomSequence();
        QVERIFY(before.next() != after.next());
    }

    void computingAMapLeavesTheWindowsFlightAlone() {
        GainMapWindow* map = openMap();
        const QVariantMap before = window->flightState();
        QStringList records;
        for (const tk::Item* r : sim().f.all())
            records << r->name() + r->caption() + r->text() + QString::number(r->visible()) +
                           QString::number(r->left()) + QString::number(r->top());
        computeMap(map, 30);
        compareExactly(window->flightState(), before);
        QStringList after;
        for (const tk::Item* r : sim().f.all())
            after << r->name() + r->caption() + r->text() + QString::number(r->visible()) +
                         QString::number(r->left()) + QString::number(r->top());
        QCOMPARE(after, records);
        QCOMPARE(sim().observer, nullptr);
    }

    void cancelStopsTheWorkers() {
        // The step of a current machine and the longest flights on the fine
        // grid: hours of work, of which Cancel leaves all but what is in flight.
        sim().s.sampleTime = 0.0014;
        GainMapWindow* map = openMap();
        map->findChild<QComboBox*>("gainmapGrid")->setCurrentIndex(1);
        map->findChild<QSpinBox*>("gainmapSeconds")->setValue(gainmap::kMaxSeconds);
        QSignalSpy progress(map, &GainMapWindow::progressChanged);
        QSignalSpy finished(map, &GainMapWindow::finished);
        QTest::mouseClick(map->findChild<QPushButton*>("gainmapStart"), Qt::LeftButton);
        QCOMPARE(map->job()->cellCount(), 41 * 41);
        QVERIFY(map->computing());
        QVERIFY(progress.wait(kWaitMs));  // the first cell is in
        auto* cancel = map->findChild<QPushButton*>("gainmapCancel");
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!map->computing());
        QTRY_VERIFY_WITH_TIMEOUT(!map->workersBusy(), kWaitMs);
        // Whatever was still on its way is dropped: the map stays as it was.
        const double done = map->property("progress").toDouble();
        QVERIFY(done > 0 && done < 1);
        QCoreApplication::processEvents();
        QCOMPARE(map->property("progress").toDouble(), done);
        int flown = 0;
        for (const QVariant& c : map->property("cells").toList()) flown += !c.toMap().value("outcome").toString().isEmpty();
        QCOMPARE(flown, qRound(done * 41 * 41));
    }

    void aClickAppliesTheCellsGains_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("slot, corner") << 0 << false;
        QTest::newRow("slot, centre") << 312 << false;
        QTest::newRow("mouse, upper right") << 624 << true;
        QTest::newRow("mouse, inside") << 137 << true;
    }
    void aClickAppliesTheCellsGains() {
        QFETCH(int, index);
        QFETCH(bool, byMouse);
        GainMapWindow* map = openMap();
        computeMap(map, gainmap::kMinSeconds);
        QVERIFY(!sim().f.ControlParametersFrame.visible());
        const QVariantMap cell = map->property("cells").toList()[index].toMap();
        if (byMouse) {
            GainMapView* view = map->view();
            QCOMPARE(view->cellAt(view->cellCentre(index)), index);
            QTest::mouseClick(view, Qt::LeftButton, {}, view->cellCentre(index));
        } else {
            QVERIFY(QMetaObject::invokeMethod(map, "applyCell", Q_ARG(int, index)));
        }
        // The gains in the boxes, as text, and applied: the frame shows them.
        QCOMPARE(named("AngleGainTxtBox")->property("Text").toString(), tk::numberText(cell["angleGain"].toDouble()));
        QCOMPARE(named("ThrustGainTxtBox")->property("Text").toString(), tk::numberText(cell["thrustGain"].toDouble()));
        QCOMPARE(sim().s.angleGain, cell["angleGain"].toDouble());
        QCOMPARE(sim().s.thrustGain, cell["thrustGain"].toDouble());
        QVERIFY(named("ControlParametersFrame")->property("Visible").toBool());
    }

    void applyingNoCellDoesNothing() {
        GainMapWindow* map = openMap();
        map->applyCell(0);  // no map yet
        computeMap(map, gainmap::kMinSeconds);
        map->applyCell(-1);
        map->applyCell(625);
        QCOMPARE(sim().s.angleGain, 0.01);
        QCOMPARE(sim().s.thrustGain, 0.1);
    }

    void aGainBoxWithoutANumberStartsFromTheAppliedGains_data() {
        QTest::addColumn<QString>("angleText");
        QTest::addColumn<QString>("thrustText");
        QTest::newRow("letters in the angle box") << "abc" << "0.1";
        QTest::newRow("empty thrust box") << "0.01" << "";
        QTest::newRow("both not numbers") << "1,5" << "nan";
    }
    void aGainBoxWithoutANumberStartsFromTheAppliedGains() {
        QFETCH(QString, angleText);
        QFETCH(QString, thrustText);
        named("AngleGainTxtBox")->setProperty("Text", QStringLiteral("0.02"));
        named("ThrustGainTxtBox")->setProperty("Text", QStringLiteral("0.3"));
        QVERIFY(named("Command18")->setProperty("Value", true));
        named("AngleGainTxtBox")->setProperty("Text", angleText);
        named("ThrustGainTxtBox")->setProperty("Text", thrustText);
        GainMapWindow* map = openMap();
        computeMap(map, gainmap::kMinSeconds);
        const QVariantMap centre = map->property("cells").toList()[312].toMap();
        const bool angleBad = !tk::parseNumber(angleText), thrustBad = !tk::parseNumber(thrustText);
        QCOMPARE(centre["angleGain"].toDouble(), angleBad ? 0.02 : angleText.toDouble());
        QCOMPARE(centre["thrustGain"].toDouble(), thrustBad ? 0.3 : thrustText.toDouble());
        QCOMPARE(map->note().contains("angle gain box holds no number"), angleBad);
        QCOMPARE(map->note().contains("thrust gain box holds no number"), thrustBad);
        QVERIFY(map->note().contains("last applied"));
    }

    void durationAndGridStayWithinBounds() {
        GainMapWindow* map = openMap();
        auto* seconds = map->findChild<QSpinBox*>("gainmapSeconds");
        QCOMPARE(seconds->value(), gainmap::kDefaultSeconds);
        seconds->setValue(1);
        QCOMPARE(seconds->value(), gainmap::kMinSeconds);
        seconds->setValue(1'000'000);
        QCOMPARE(seconds->value(), gainmap::kMaxSeconds);
        // Typed: a number outside the bounds or text is not taken.
        seconds->setValue(120);
        for (const char* typed : {"5", "99999", "abc", "-120"}) {
            seconds->selectAll();
            QTest::keyClicks(seconds, typed);
            QTest::keyClick(seconds, Qt::Key_Enter);
            QVERIFY2(gainmap::validSeconds(seconds->value()), typed);
        }
        auto* grid = map->findChild<QComboBox*>("gainmapGrid");
        QCOMPARE(grid->count(), 2);
        QCOMPARE(grid->currentData().toInt(), 25);
        QVERIFY(!grid->isEditable());
    }

    // The pictures of docs/gain-map.md: the map of a flight from the runway
    // with the defaults, at the reference step and at a current machine's step.
    // Only when AEROVANE_GAINMAP_PICTURES names a folder (the second map
    // flies 54 million ticks).
    void picturesOfTheMap_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("file");
        QTest::newRow("0.15 s") << 0.15 << "gainmap-0.15.png";
        QTest::newRow("0.0014 s") << 0.0014 << "gainmap-0.0014.png";
    }
    void picturesOfTheMap() {
        QFETCH(double, step);
        QFETCH(QString, file);
        const QString folder = qEnvironmentVariable("AEROVANE_GAINMAP_PICTURES");
        if (folder.isEmpty()) QSKIP("AEROVANE_GAINMAP_PICTURES names no folder");
        QVERIFY(named("Command1")->setProperty("Value", true));  // reset: on the runway
        sim().s.sampleTime = step;
        GainMapWindow* map = openMap();
        map->resize(760, 760);
        computeMap(map, gainmap::kDefaultSeconds, 3'600'000);  // a busy machine's hour at most
        const QImage picture = map->grab().toImage();
        QVERIFY(picture.save(folder + QLatin1Char('/') + file));
        qInfo("%s", qPrintable(map->findChild<QLabel*>("gainmapStatus")->text()));
        // Rows of the map, thrust gain from the top down: S settled, w swinging, X crashed.
        const int n = map->job()->grid();
        const QVariantList cells = map->property("cells").toList();
        for (int row = n - 1; row >= 0; --row) {
            QString line = tk::numberText(map->job()->thrustGains()[std::size_t(row)]).leftJustified(9);
            for (int column = 0; column < n; ++column) {
                const QString o = cells[row * n + column].toMap().value("outcome").toString();
                line += o == "settled" ? 'S' : o == "crashed" ? 'X' : o == "swinging" ? 'w' : '.';
            }
            qInfo("%s", qPrintable(line));
        }
        QString axis;
        for (double g : map->job()->angleGains()) axis += tk::numberText(g) + ' ';
        qInfo("angle gains: %s", qPrintable(axis));
    }

    void aCrashedFlightIsNotMapped() {
        sim().f.Timer1.setInterval(0);  // as a crash leaves it
        GainMapWindow* map = openMap();
        QTest::mouseClick(map->findChild<QPushButton*>("gainmapStart"), Qt::LeftButton);
        QVERIFY(!map->job());
        QVERIFY(map->note().contains("crashed"));
    }
};

QTEST_MAIN(TestGainMapWindow)
#include "test_gainmap_window.moc"
