// What a chart gets from a strip: the window's points, the envelope of each
// bin, the desired value in pieces, the range to show.

#include "telemetry/strip_series.h"

#include <QTest>

using telemetry::Reading;
using telemetry::Strip;
using telemetry::StripSeries;

namespace {

// One-second bins; each second its own value, its desired speed or none.
Strip strip(const QList<float>& values, const QList<float>& desired) {
    Strip s(Strip::kBins);  // one-second bins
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

    void envelopeKeepsBothExtremesInTheirOrder() {
        Strip s(Strip::kBins);  // one-second bins
        Reading r;
        auto add = [&](double t, float v) {
            for (float& value : r.value) value = v;
            s.add(t, r);
        };
        add(0.2, 10);
        add(1.2, 12);  // bin 1 rises: 12 .. 20
        add(1.7, 20);
        add(2.1, 30);  // bin 2 falls: 30, 25, 4, 9
        add(2.3, 25);
        add(2.5, 4);
        add(2.6, 9);
        const StripSeries series = stripSeries(s, telemetry::kWing, 0);
        const QList<QPointF> expected{{0.2, 10}, {1.2, 12}, {1.7, 20}, {2.1, 30}, {2.6, 4}};
        QCOMPARE(series.envelope, expected);
        QCOMPARE(series.lo, 4.0);
        QCOMPARE(series.hi, 30.0);
    }

    // A spread no screen could show is drawn as one point in its middle.
    void unseenSpreadIsOnePoint_data() {
        QTest::addColumn<float>("spread");
        QTest::addColumn<int>("points");
        QTest::newRow("none") << 0.0f << 3;
        QTest::newRow("a millionth of the range") << 1e-4f << 3;
        QTest::newRow("a hundredth of the range") << 1.0f << 4;
    }
    void unseenSpreadIsOnePoint() {
        QFETCH(float, spread);
        QFETCH(int, points);
        Strip s(Strip::kBins);  // one-second bins
        Reading r;
        auto add = [&](double t, float v) {
            for (float& value : r.value) value = v;
            s.add(t, r);
        };
        add(0.5, 0);
        add(1.2, 50);  // bin 1 spreads from 50 by `spread`
        add(1.7, 50 + spread);
        add(2.5, 100);
        const StripSeries series = stripSeries(s, telemetry::kThrust, 0);
        QCOMPARE(int(series.envelope.size()), points);
        if (points == 3) QCOMPARE(series.envelope[1].y(), double(50 + spread / 2));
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
