// The gain map without a window: its axes, where it centres when a gain box
// holds no number, and how a cell's flight is judged (settled, swinging,
// crashed) and cancelled.

#include "support/cockpit_fixture.h"
#include "support/hostile_texts.h"
#include "telemetry/gain_map.h"
#include "toolkit/number_text.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace gainmap;

namespace {

// For each hostile text in a gain box: the gain the map centres on, or 0
// where the box gives way to the last applied gain.
const QMap<QString, double> kCentreFromBox = {
    {"empty", 0}, {"spaces only", 0}, {"letters", 0}, {"decimal comma", 0}, {"hex", 0},
    {"nan", 0}, {"negative nan", 0}, {"inf", 0}, {"negative infinity", 0},
    {"overflows single", 0},  // 1e39 is a number, but no centre: its span leaves sane gains
    {"overflows double", 0}, {"underflows", 0}, {"negative zero", 0},
    {"plus sign", 5}, {"blanks around", 12}, {"exponent", 0.005},
    {"non-ASCII digit", 0}, {"million characters", 0}, {"embedded NUL", 0},
    {"near the largest double", 0}, {"near the largest single", 0}, {"single denormal", 0},
};

// The flight after reset at 0.15 s, taken as a map would take it.
FlightSnapshot onTheRunway(StartedCockpit& c) {
    return takeSnapshot(c.sim, c.services.now, tk::FixedSequenceRandom());
}

}  // namespace

class TestGainMap : public QObject {
    Q_OBJECT
private slots:
    void axisRunsFromAThirtiethToThirtyTimes_data() {
        QTest::addColumn<double>("centre");
        QTest::addColumn<int>("n");
        QTest::newRow("angle default, coarse") << 0.01 << kCoarseGrid;
        QTest::newRow("thrust default, fine") << 0.1 << kFineGrid;
        QTest::newRow("odd centre") << 0.0123456789 << kCoarseGrid;
        QTest::newRow("largest centre") << kMaxCentreGain << kFineGrid;
        QTest::newRow("smallest centre") << kMinCentreGain << kCoarseGrid;
    }
    void axisRunsFromAThirtiethToThirtyTimes() {
        QFETCH(double, centre);
        QFETCH(int, n);
        const std::vector<double> g = axisGains(centre, n);
        QCOMPARE(int(g.size()), n);
        // Three significant digits of the ends and the middle.
        QVERIFY(std::abs(g.front() / (centre / kSpan) - 1) < 0.005);
        QVERIFY(std::abs(g.back() / (centre * kSpan) - 1) < 0.005);
        QVERIFY(std::abs(g[std::size_t(n / 2)] / centre - 1) < 0.005);
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (i > 0) QVERIFY(g[i] > g[i - 1]);
            // A click types the gain's text; Apply reads back the very gain flown.
            QCOMPARE(*tk::parseNumber(tk::numberText(g[i])), g[i]);
            QCOMPARE(QString::number(g[i], 'g', 3).toDouble(), g[i]);  // three significant digits
        }
    }

    void theBoundsOfAMap() {
        QVERIFY(validGrid(25) && validGrid(41));
        QVERIFY(!validGrid(0) && !validGrid(24) && !validGrid(1000));
        QVERIFY(validSeconds(kMinSeconds) && validSeconds(120) && validSeconds(kMaxSeconds));
        QVERIFY(!validSeconds(kMinSeconds - 1) && !validSeconds(kMaxSeconds + 1) && !validSeconds(-120));
    }

    void everyHostileRowHasAnOutcome() { QCOMPARE(sorted(kCentreFromBox.keys()), sorted(hostileTextNames())); }

    void aGainBoxWithoutANumberGivesWayToTheAppliedGain_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fromBox");
        for (const HostileText& row : hostileTexts())
            QTest::newRow(row.name) << row.text << kCentreFromBox.value(QString::fromLatin1(row.name), -1);
    }
    void aGainBoxWithoutANumberGivesWayToTheAppliedGain() {
        QFETCH(QString, text);
        QFETCH(double, fromBox);
        for (bool angleBox : {true, false}) {
            StartedCockpit c;
            c.s.angleGain = 0.02;  // applied earlier
            c.s.thrustGain = 0.3;
            c.f.AngleGainTxtBox.setText(angleBox ? text : QStringLiteral("0.04"));
            c.f.ThrustGainTxtBox.setText(angleBox ? QStringLiteral("0.5") : text);
            const MapCentre centre = mapCentre(c.sim);
            const double fromText = angleBox ? centre.angleGain : centre.thrustGain;
            const double other = angleBox ? centre.thrustGain : centre.angleGain;
            QCOMPARE(other, angleBox ? 0.5 : 0.04);
            if (fromBox > 0) {
                QCOMPARE(fromText, fromBox);
                QVERIFY(centre.note.isEmpty());
            } else {
                QCOMPARE(fromText, angleBox ? 0.02 : 0.3);
                QVERIFY2(centre.note.contains(angleBox ? "angle gain box" : "thrust gain box"), qPrintable(centre.note));
                QVERIFY(centre.note.contains("last applied"));
            }
        }
    }

    void anUnusableAppliedGainGivesWayToTheDefault() {
        StartedCockpit c;
        c.s.angleGain = 0;  // applied as "0"
        c.f.AngleGainTxtBox.setText(QStringLiteral("abc"));
        const MapCentre centre = mapCentre(c.sim);
        QCOMPARE(centre.angleGain, 0.01);
        QVERIFY(centre.note.contains("default"));
    }

    // The defaults from the runway: at 0.15 s they settle within the two
    // minutes; at the step of a current machine they still swing.
    void judgedByTheStep_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("0.15 s") << 0.15 << "settled";
        QTest::newRow("0.0014 s") << 0.0014 << "swinging";
    }
    void judgedByTheStep() {
        QFETCH(double, step);
        QFETCH(QString, outcome);
        StartedCockpit c;
        c.s.sampleTime = step;
        const GainMapJob job(onTheRunway(c), 0.01, 0.1, kCoarseGrid, kDefaultSeconds);
        const int centre = job.cellCount() / 2;
        QCOMPARE(job.angleGain(centre), 0.01);
        QCOMPARE(job.thrustGain(centre), 0.1);
        const GainCell cell = *job.fly(centre);
        QCOMPARE(outcomeName(cell.outcome), outcome);
        QCOMPARE(cell.ticks, std::llround(kDefaultSeconds / step));
        if (cell.outcome == Outcome::Settled) {
            QVERIFY(cell.settlingTime > 0 && cell.settlingTime < kDefaultSeconds * (1 - kJudgedShare));
            QCOMPARE(cell.settlingTime, std::max(cell.speedSettlingTime, cell.altitudeSettlingTime));
            // Within the bands of a step from the runway: 2 % of 3000 - 540 m, of 500 km/h.
            QVERIFY(cell.altitudeSwingMetres <= 0.02 * (3000 - 540));
            QVERIFY(cell.speedSwingKmh <= 0.02 * 500);
        } else {
            QVERIFY(cell.swing > 1);
            QVERIFY(cell.altitudeSwingMetres > 0.02 * (3000 - 540) || cell.speedSwingKmh > 0.02 * 500);
        }
        // The take-off holds the wing at its limit, but not for most of the flight.
        QVERIFY(cell.limitShare > 0 && cell.limitShare <= 1);
    }

    void aCrashEndsTheCell() {
        // In the air over open ground, told to fly to altitude 0.
        StartedCockpit c;
        c.f.Command7.press();
        c.ticks(400);
        QVERIFY(c.s.altitude > 1000 && c.s.planeX > 1100);
        c.f.Text4.setText(QStringLiteral("0"));
        const GainMapJob job(onTheRunway(c), 0.01, 0.1, kCoarseGrid, kDefaultSeconds);
        const int centre = job.cellCount() / 2;
        FlightState end;
        const GainCell cell = *job.fly(centre, &end);
        QCOMPARE(cell.outcome, Outcome::Crashed);
        QVERIFY(cell.ticks < job.ticksPerCell());
        QCOMPARE(cell.settlingTime, double(cell.ticks) * 0.15);
        QVERIFY(end.altitude <= end.groundLevel);
        // The window's flight is where it was: no message, still flying.
        QVERIFY(c.services.messages.isEmpty());
        QCOMPARE(c.f.Timer1.interval(), 1);
    }

    void aCellSwitchesTheAutopilotOnAndAppliesItsGains() {
        StartedCockpit c;
        c.f.Command11.press();  // the lock engaged keeps Command7 disabled
        QVERIFY(!c.f.Command7.enabled());
        const FlightSnapshot snap = onTheRunway(c);
        CellFlight flight(snap, 0.0123, 0.456);
        const Sim& cell = flight.sim();
        QVERIFY(cell.s.autoPilotOn);
        QVERIFY(cell.f.Shape10.visible());  // released first
        QCOMPARE(cell.f.AutoActivate_m.caption(), QStringLiteral("Stop"));
        QCOMPARE(cell.s.angleGain, 0.0123);
        QCOMPARE(cell.s.thrustGain, 0.456);
        QCOMPARE(cell.f.AngleGainTxtBox.text(), QStringLiteral("0.0123"));
        // The window's own flight was not touched.
        QVERIFY(!c.s.autoPilotOn);
        QCOMPARE(c.s.angleGain, 0.01);
        QVERIFY(!c.f.Shape10.visible());
    }

    void aCancelledJobFliesNoMore() {
        StartedCockpit c;
        c.s.sampleTime = 0.0014;
        GainMapJob job(onTheRunway(c), 0.01, 0.1, kCoarseGrid, kMaxSeconds);
        job.cancel();
        QVERIFY(!job.fly(0).has_value());
    }
};

QTEST_APPLESS_MAIN(TestGainMap)
#include "test_gain_map.moc"
