// A gain map's cells flown on a thread pool: in the order the pilot looks
// at them, each the cell its job flies alone.

#include "support/cockpit_fixture.h"
#include "telemetry/gain_map_pool.h"

#include <QSet>
#include <QTest>

// Checks that flightOrder lists each of the grid × grid cells once, starting at the middle cell
// and moving outward ring by ring, with cells in index order inside a ring. Checks that
// flyAllCells on a three-thread pool gives every cell the same gains and figures as flying that
// cell alone with job->fly. Checks that flyCells on a cancelled job reports no cell.
class TestGainMapPool : public QObject {
    Q_OBJECT
private slots:
    void theCentreComesFirst_data() {
        QTest::addColumn<int>("grid");
        QTest::newRow("coarse") << gainmap::kCoarseGrid;
        QTest::newRow("fine") << gainmap::kFineGrid;
        // With grid 3 the middle is 1, so the order starts at cell 4, and the eight cells of ring
        // 1 follow in index order.
        QTest::newRow("three") << 3;
    }
    void theCentreComesFirst() {
        QFETCH(int, grid);
        const std::vector<int> order = gainmap::flightOrder(grid);
        QCOMPARE(int(order.size()), grid * grid);
        // A set as large as the vector proves there are no duplicates, so every cell appears
        // exactly once.
        QCOMPARE(int(QSet<int>(order.begin(), order.end()).size()), grid * grid);
        const int middle = grid / 2;
        QCOMPARE(order[0], middle * grid + middle);
        // The ring is the larger of the column and row distances from the middle cell. For grid 5,
        // cell 7 is column 2, row 1, so it lies on ring max(0, 1) = 1.
        auto ring = [&](int i) { return std::max(std::abs(i % grid - middle), std::abs(i / grid - middle)); };
        for (std::size_t k = 1; k < order.size(); ++k) {
            QVERIFY(ring(order[k - 1]) <= ring(order[k]));
            // Within a ring, in cell order.
            if (ring(order[k - 1]) == ring(order[k])) QVERIFY(order[k - 1] < order[k]);
        }
    }

    void everyCellIsTheOneItsJobFlies() {
        StartedCockpit c;
        auto job = std::make_shared<const gainmap::GainMapJob>(
            gainmap::takeSnapshot(c.sim, c.services.now, tk::FixedSequenceRandom()), 0.01, 0.1, 5, 30);
        QThreadPool pool;
        // Three threads let several cells fly at the same time, which a shared-state bug in the
        // pool would disturb.
        pool.setMaxThreadCount(3);
        const std::vector<gainmap::GainCell> cells = gainmap::flyAllCells(job, pool);
        QCOMPARE(int(cells.size()), 25);
        for (int i = 0; i < 25; ++i) {
            const gainmap::GainCell alone = *job->fly(i);
            const gainmap::GainCell& pooled = cells[std::size_t(i)];
            QCOMPARE(pooled.angleGain, job->angleGain(i));
            QCOMPARE(pooled.thrustGain, job->thrustGain(i));
            QCOMPARE(pooled.outcome, alone.outcome);
            QCOMPARE(pooled.settlingTime, alone.settlingTime);
            QCOMPARE(pooled.swing, alone.swing);
            QCOMPARE(pooled.limitShare, alone.limitShare);
            QCOMPARE(pooled.ticks, alone.ticks);
        }
    }

    void aCancelledJobReportsNoCell() {
        StartedCockpit c;
        auto job = std::make_shared<gainmap::GainMapJob>(
            gainmap::takeSnapshot(c.sim, c.services.now, tk::FixedSequenceRandom()), 0.01, 0.1, 5, 600);
        job->cancel();
        QThreadPool pool;
        // The counter is atomic because the callback may run on any of the pool's threads.
        std::atomic<int> reported{0};
        gainmap::flyCells(job, pool, [&reported](int, const gainmap::GainCell&) { ++reported; });
        // The wait makes sure no pool task is still running when the count is read.
        pool.waitForDone();
        QCOMPARE(reported.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGainMapPool)
#include "test_gain_map_pool.moc"
