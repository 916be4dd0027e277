// What a chart gets from a strip: the window's points, the envelope of each
// bin, the desired value in pieces, the range to show.

#include "telemetry/strip_series.h"

#include <QTest>

using telemetry::Reading;
using telemetry::Strip;
using telemetry::StripSeries;

namespace {

// One bin a second; each second its own value, its desired speed or none.
Strip strip(const QList<float>& values, const QList<float>& desired) {
    Strip s(1024);
    for (int i = 0; i < values.size(); ++i) {
        Reading r;
        for (float& v : r.value) v = values[i];
        r.desiredSpeed = desired[i];
        s.add(i + 0.5, r);
    }
    return s;
}

constexpr float kNone = telemetry::kNone;

}  // namespace

class TestStripSeries : public QObject {
    Q_OBJECT
private slots:
    void desiredValuesComeInPieces_data() {
        QTest::addColumn<QList<float>>("desired");
        QTest::addColumn<QList<int>>("pieceSizes");
        QTest::newRow("never on") << QList<float>{kNone, kNone, kNone, kNone} << QList<int>{};
        QTest::newRow("always on") << QList<float>{500, 500, 500, 500} << QList<int>{4};
        QTest::newRow("on, off, on") << QList<float>{500, kNone, 400, 400} << QList<int>{1, 2};
        QTest::newRow("switched on later") << QList<float>{kNone, kNone, 300, 300} << QList<int>{2};
    }
    void desiredValuesComeInPieces() {
        QFETCH(QList<float>, desired);
        QFETCH(QList<int>, pieceSizes);
        const StripSeries speed = stripSeries(strip({1, 2, 3, 4}, desired), telemetry::kSpeed, 0);
        QList<int> sizes;
        for (const auto& piece : speed.desired) sizes << int(piece.size());
        QCOMPARE(sizes, pieceSizes);
        // The thrust has no desired value.
        QVERIFY(stripSeries(strip({1, 2, 3, 4}, desired), telemetry::kThrust, 0).desired.isEmpty());
    }

    void windowStartsOnePointEarly() {
        const Strip s = strip({1, 2, 3, 4, 5, 6}, {kNone, kNone, kNone, kNone, kNone, kNone});
        const StripSeries series = stripSeries(s, telemetry::kAltitude, 3.0);
        // 2.5 lies before the window and is kept so the line reaches its edge.
        QCOMPARE(series.envelope.first(), QPointF(2.5, 3));
        QCOMPARE(series.envelope.last(), QPointF(5.5, 6));
        QCOMPARE(series.envelope.size(), 4);
        QCOMPARE(series.lo, 3.0);
        QCOMPARE(series.hi, 6.0);
    }

    void envelopeKeepsBothExtremesNearestFirst() {
        Strip s(1024);
        Reading r;
        auto add = [&](double t, float v) {
            for (float& value : r.value) value = v;
            s.add(t, r);
        };
        add(0.2, 10);
        add(1.2, 12);  // bin 1: 12 .. 20
        add(1.7, 20);
        add(2.5, 4);  // bin 2: 4 .. 30
        add(2.6, 30);
        const StripSeries series = stripSeries(s, telemetry::kWing, 0);
        const QList<QPointF> expected{{0.2, 10}, {1.7, 12}, {1.7, 20}, {2.6, 30}, {2.6, 4}};
        QCOMPARE(series.envelope, expected);
        QCOMPARE(series.lo, 4.0);
        QCOMPARE(series.hi, 30.0);
    }

    void desiredValuesWidenTheRange() {
        const StripSeries series = stripSeries(strip({100, 120}, {500, 500}), telemetry::kSpeed, 0);
        QCOMPARE(series.lo, 100.0);
        QCOMPARE(series.hi, 500.0);
    }

    void emptyStripGivesNothing() {
        Strip s(30);
        QVERIFY(stripSeries(s, telemetry::kSpeed, 0).empty());
    }
};

QTEST_APPLESS_MAIN(TestStripSeries)
#include "test_strip_series.moc"
