#include "support/cockpit_fixture.h"
#include "view/scene.h"

#include <QTest>

class TestTrees : public QObject {
    Q_OBJECT
private slots:
    void placedAroundThePlane_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("planeX");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<double>("firstLeft");
        QTest::newRow("at rest") << 0 << 100.0 << 540.0 << 2600.0;
        QTest::newRow("climbing") << 0 << 150.25 << 2345.5 << 2097.5;
        QTest::newRow("heading 1") << 1 << 100.0 << 3000.0 << 3320.0;
    }
    void placedAroundThePlane() {
        QFETCH(int, heading);
        QFETCH(double, planeX);
        QFETCH(double, altitude);
        QFETCH(double, firstLeft);
        StartedCockpit c;
        c.s.heading = heading;
        c.s.planeX = planeX;
        c.s.altitude = altitude;
        treeStep(c.sim);
        for (int i = 0; i < 5; ++i) {
            // 300 m apart; standing at altitude 0 with their point 1/1.3 of their height down.
            QCOMPARE(c.f.tree[i].left(), firstLeft + 3000 * i);
            QCOMPARE(c.f.tree[i].top(), double(float(2040 + altitude - 525 / 1.3)));
            QCOMPARE(c.s.treeX[i], 300.0 * i);
        }
    }

    // A tree that leaves one edge wraps to the other only once its wrapped
    // place lies in the window. Where the window is at least as wide as the
    // row's period of 16000 twips that is at once; in a narrower one the tree
    // waits off the edge, and is never sent back and forth.
    void wrapAround_data() {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("planeX");
        QTest::addColumn<int>("tree");
        QTest::addColumn<QList<double>>("lefts");
        QTest::addColumn<QList<double>>("treeXs");  // after each step
        const double x0 = 0, x4 = 1200;
        const double narrow = 15360, wide = 28800, tiny = 4500;  // 1024, 1920 and 300 pixels
        QTest::newRow("in the window") << narrow << 0 << 100.0 << 0 << QList<double>{2600, 2600, 2600}
                                       << QList<double>{x0, x0, x0};
        QTest::newRow("narrow, just off the left edge: waits") << narrow << 0 << 360.5 << 0
            << QList<double>{-5, -5, -5} << QList<double>{x0, x0, x0};
        QTest::newRow("narrow, Left -639: waits") << narrow << 0 << 423.9 << 0
            << QList<double>{-639, -639} << QList<double>{x0, x0};
        QTest::newRow("narrow, Left -640: wraps and stays") << narrow << 0 << 424.0 << 0
            << QList<double>{-640, 15360, 15360} << QList<double>{x0 + 1600, x0 + 1600, x0 + 1600};
        QTest::newRow("narrow, Left 0 stays") << narrow << 0 << 360.0 << 0 << QList<double>{0, 0}
                                              << QList<double>{x0, x0};
        QTest::newRow("narrow, heading 1, just off the right edge: waits") << narrow << 1 << 95.5 << 4
            << QList<double>{15365, 15365, 15365} << QList<double>{x4, x4, x4};
        QTest::newRow("narrow, heading 1, Left 16000: wraps and stays") << narrow << 1 << 32.0 << 4
            << QList<double>{16000, 0, 0} << QList<double>{x4 - 1600, x4 - 1600, x4 - 1600};
        QTest::newRow("narrow, heading 1, right edge exactly") << narrow << 1 << 96.0 << 4
            << QList<double>{15360, 15360} << QList<double>{x4, x4};
        QTest::newRow("wide, just off the left edge: wraps at once") << wide << 0 << 360.5 << 0
            << QList<double>{-5, 15995, 15995} << QList<double>{x0 + 1600, x0 + 1600, x0 + 1600};
        QTest::newRow("wide, heading 1, just off the right edge: wraps at once") << wide << 1 << -1248.5 << 4
            << QList<double>{28805, 12805, 12805} << QList<double>{x4 - 1600, x4 - 1600, x4 - 1600};
        QTest::newRow("tiny, Left -5: waits") << tiny << 0 << 360.5 << 0
            << QList<double>{-5, -5} << QList<double>{x0, x0};
        QTest::newRow("tiny, Left -11500: wraps to the right edge") << tiny << 0 << 1510.0 << 0
            << QList<double>{-11500, 4500, 4500} << QList<double>{x0 + 1600, x0 + 1600, x0 + 1600};
        QTest::newRow("tiny, heading 1, Left 16000: wraps to the left edge") << tiny << 1 << 32.0 << 4
            << QList<double>{16000, 0, 0} << QList<double>{x4 - 1600, x4 - 1600, x4 - 1600};
    }
    void wrapAround() {
        QFETCH(double, windowWidth);
        QFETCH(int, heading);
        QFETCH(double, planeX);
        QFETCH(int, tree);
        QFETCH(QList<double>, lefts);
        QFETCH(QList<double>, treeXs);
        StartedCockpit c;
        c.f.main.setWidth(windowWidth);
        c.s.heading = heading;
        c.s.planeX = planeX;
        for (int step = 0; step < lefts.size(); ++step) {
            treeStep(c.sim);
            QVERIFY2(qAbs(c.f.tree[tree].left() - lefts[step]) < 0.01,
                     qPrintable(QString("step %1: %2").arg(step).arg(c.f.tree[tree].left())));
            QCOMPARE(c.s.treeX[tree], treeXs[step]);
        }
    }

    // The same through whole ticks: the plane at rest on the runway keeps its
    // place, and the tree just off the left edge of a narrow window waits there.
    void waitsOffTheEdgeTickAfterTick() {
        StartedCockpit c;
        c.s.planeX = 360.5;
        for (int tick = 0; tick < 6; ++tick) {
            c.ticks(1);
            QCOMPARE(c.s.planeX, 360.5);
            QCOMPARE(c.f.tree[0].left(), -5.0);
            QCOMPARE(c.s.treeX[0], 0.0);
            QCOMPARE(c.s.treeX[1], 300.0);  // Left 2995: well inside
        }
    }

    // Flying on, a tree leaving the left edge of a narrow window wraps once,
    // when its wrapped place has come inside, and lands at the right edge.
    void flyingOnWrapsOnce() {
        StartedCockpit c;
        c.s.planeX = 350;
        c.s.speedX = 10;
        c.s.altitude = 3000;
        c.s.speedY = 0;
        int wraps = 0;
        double treeX = c.s.treeX[0];
        for (int tick = 0; tick < 100; ++tick) {
            c.ticks(1);
            if (c.s.treeX[0] != treeX) {
                ++wraps;
                QCOMPARE(c.s.treeX[0], treeX + 1600);
                // Its wrapped place, 16000 twips to the right, lies in the window.
                QVERIFY(c.f.tree[0].left() + 16000 <= c.f.main.width());
                treeX = c.s.treeX[0];
            }
        }
        QCOMPARE(wraps, 1);
    }
};

QTEST_APPLESS_MAIN(TestTrees)
#include "test_trees.moc"
