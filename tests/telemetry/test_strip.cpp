// The strips and the ring under them: fixed size however long the flight,
// every tick's extremes kept in its bin.

#include "telemetry/ring.h"
#include "telemetry/strip.h"

#include <QTest>

#include <cmath>

using telemetry::Reading;
using telemetry::Strip;

namespace {

Reading reading(float v) {
    Reading r;
    for (float& value : r.value) value = v;
    return r;
}

}  // namespace

class TestStrip : public QObject {
    Q_OBJECT
private slots:
    void ringKeepsTheNewestOnceFull_data() {
        QTest::addColumn<int>("pushed");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("oldest");
        QTest::newRow("empty") << 0 << 0 << -1;
        QTest::newRow("partly filled") << 3 << 3 << 0;
        QTest::newRow("just full") << 8 << 8 << 0;
        QTest::newRow("one over") << 9 << 8 << 1;
        QTest::newRow("many rounds") << 8005 << 8 << 7997;
    }
    void ringKeepsTheNewestOnceFull() {
        QFETCH(int, pushed);
        QFETCH(int, size);
        QFETCH(int, oldest);
        Ring<int, 8> ring;
        for (int i = 0; i < pushed; ++i) ring.push(i);
        QCOMPARE(int(ring.size()), size);
        if (size == 0) return;
        QCOMPARE(ring[0], oldest);
        QCOMPARE(ring.back(), pushed - 1);
        for (std::size_t i = 1; i < ring.size(); ++i) QCOMPARE(ring[i], ring[i - 1] + 1);
    }

    // Whatever the step, a strip never holds more than its bins and the
    // bin being filled, and still reaches back over its whole span.
    void boundedAndCoversItsSpan_data() {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("ticks");
        QTest::newRow("30 s at 1 ms, 10 min long") << 30.0 << 0.001 << 600000;
        QTest::newRow("10 min at 0.15 s, an hour long") << 600.0 << 0.15 << 24000;
        QTest::newRow("30 s at 0.15 s: fewer ticks than bins") << 30.0 << 0.15 << 150;
        QTest::newRow("2 min at 1 s: ticks wider than bins") << 120.0 << 1.0 << 5000;
    }
    void boundedAndCoversItsSpan() {
        QFETCH(double, span);
        QFETCH(double, step);
        QFETCH(int, ticks);
        Strip strip(span);
        double t = 0;
        for (int i = 0; i < ticks; ++i) strip.add(t += step, reading(float(i)));
        QVERIFY(strip.size() <= Strip::kBins + 2);
        QCOMPARE(strip[strip.size() - 1].time, t);
        const double covered = t - strip[0].time;
        QVERIFY2(covered >= std::min(span, t - step), qPrintable(QString::number(covered)));
        for (std::size_t i = 1; i < strip.size(); ++i) QVERIFY(strip[i].time > strip[i - 1].time);
    }

    void binKeepsTheExtremesAndTheLastDesiredValues() {
        Strip strip(Strip::kBins);  // one-second bins
        Reading r = reading(5);
        r.desiredSpeed = 500;
        strip.add(0.1, r);
        r = reading(-7);
        strip.add(0.5, r);
        r = reading(2);
        r.desiredAltitude = 3;
        strip.add(0.9, r);
        QCOMPARE(int(strip.size()), 1);
        QCOMPARE(strip[0].start, 0.1);
        QCOMPARE(strip[0].lo[telemetry::kWing], -7.0f);
        QVERIFY(strip[0].lowLast[telemetry::kWing]);
        QCOMPARE(strip[0].hi[telemetry::kSpeed], 5.0f);
        QCOMPARE(strip[0].time, 0.9);
        QVERIFY(std::isnan(strip[0].desiredSpeed));  // the last tick had none
        QCOMPARE(strip[0].desiredAltitude, 3.0f);

        strip.add(1.2, reading(9));  // the next bin
        QCOMPARE(int(strip.size()), 2);
        QCOMPARE(strip[0].hi[telemetry::kThrust], 5.0f);
        QCOMPARE(strip[1].lo[telemetry::kThrust], 9.0f);

        strip.clear();
        QCOMPARE(int(strip.size()), 0);
    }
};

QTEST_APPLESS_MAIN(TestStrip)
#include "test_strip.moc"
