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

    // In a window narrower than the row's period of 16000 twips (15360 here)
    // a tree just off one edge is sent beyond the other, and back, every
    // tick, until its wrapped place lies inside the window.
    void wrapAround_data() {
        QTest::addColumn<int>("heading");
        QTest::addColumn<double>("planeX");
        QTest::addColumn<int>("tree");
        QTest::addColumn<QList<double>>("lefts");
        QTest::addColumn<QList<double>>("treeXs");  // after each step
        const double x0 = 0, x4 = 1200;
        QTest::newRow("in the window") << 0 << 100.0 << 0 << QList<double>{2600, 2600, 2600}
                                       << QList<double>{x0, x0, x0};
        QTest::newRow("just off the left edge") << 0 << 360.5 << 0
                                                << QList<double>{-5, 15995, -5, 15995}
                                                << QList<double>{x0 + 1600, x0, x0 + 1600, x0};
        QTest::newRow("Left -639") << 0 << 423.9 << 0 << QList<double>{-639, 15361, -639}
                                   << QList<double>{x0 + 1600, x0, x0 + 1600};
        QTest::newRow("Left -640 settles") << 0 << 424.0 << 0 << QList<double>{-640, 15360, 15360}
                                           << QList<double>{x0 + 1600, x0 + 1600, x0 + 1600};
        QTest::newRow("Left 0 stays") << 0 << 360.0 << 0 << QList<double>{0, 0}
                                      << QList<double>{x0, x0};
        QTest::newRow("heading 1, just off the right edge")
            << 1 << 95.5 << 4 << QList<double>{15365, -635, 15365, -635}
            << QList<double>{x4 - 1600, x4, x4 - 1600, x4};
        QTest::newRow("heading 1, Left 16000 settles") << 1 << 32.0 << 4
                                                       << QList<double>{16000, 0, 0}
                                                       << QList<double>{x4 - 1600, x4 - 1600, x4 - 1600};
        QTest::newRow("heading 1, right edge exactly") << 1 << 96.0 << 4 << QList<double>{15360, 15360}
                                                       << QList<double>{x4, x4};
    }
    void wrapAround() {
        QFETCH(int, heading);
        QFETCH(double, planeX);
        QFETCH(int, tree);
        QFETCH(QList<double>, lefts);
        QFETCH(QList<double>, treeXs);
        StartedCockpit c;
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
    // place, and the tree step, last in the tick, flips the tree every time.
    void flipsEveryTick() {
        StartedCockpit c;
        c.s.planeX = 360.5;
        for (int tick = 0; tick < 6; ++tick) {
            c.ticks(1);
            QCOMPARE(c.s.planeX, 360.5);
            const bool odd = tick % 2 == 1;
            QCOMPARE(c.f.tree[0].left(), odd ? 15995.0 : -5.0);
            QCOMPARE(c.s.treeX[0], odd ? 0.0 : 1600.0);
            QCOMPARE(c.s.treeX[1], 300.0);  // Left 2995: well inside
        }
    }
};

QTEST_APPLESS_MAIN(TestTrees)
#include "test_trees.moc"
