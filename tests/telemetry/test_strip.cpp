// The strips and the ring under them: fixed size however long the flight,
// every tick's extremes kept in its bin.

#include "telemetry/ring.h"
#include "telemetry/strip.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using telemetry::kSignalCount;
using telemetry::Reading;
using telemetry::Strip;
using telemetry::StripPoint;

namespace {

Reading reading(float v) {
    Reading r;
    for (float& value : r.value) value = v;
    return r;
}

// Values that jump about with many ties, a NaN now and then, and desired
// values that come and go: every way a bin's extremes can change.
Reading awkwardReading(std::int64_t tick) {
    Reading r;
    for (int i = 0; i < kSignalCount; ++i) r.value[i] = float((tick * 7919 + i * 104729) % 1000) / 10;
    if (tick % 1009 == 5) r.value[2] = std::numeric_limits<float>::quiet_NaN();
    if (tick % 3 != 0) r.desiredSpeed = float(tick % 500);
    if (tick % 5 != 0) r.desiredAltitude = float(tick % 7);
    return r;
}

// A bin as the rule makes it: the ticks whose floor(time / width) is the
// same, the extremes of their values, and which extreme changed last.
struct ModelBin {
    std::int64_t bin = 0;
    StripPoint point;
};

void modelAdd(std::vector<ModelBin>& bins, double width, double time, const Reading& r) {
    const auto bin = std::int64_t(std::floor(time / width));
    if (bins.empty() || bins.back().bin != bin) {
        ModelBin b;
        b.bin = bin;
        b.point.start = time;
        for (int i = 0; i < kSignalCount; ++i) b.point.lo[i] = b.point.hi[i] = r.value[i];
        bins.push_back(b);
    } else {
        StripPoint& p = bins.back().point;
        for (int i = 0; i < kSignalCount; ++i) {
            if (r.value[i] < p.lo[i]) {
                p.lo[i] = r.value[i];
                p.lowLast[i] = true;
            }
            if (r.value[i] > p.hi[i]) {
                p.hi[i] = r.value[i];
                p.lowLast[i] = false;
            }
        }
    }
    StripPoint& p = bins.back().point;
    p.time = time;
    p.desiredSpeed = r.desiredSpeed;
    p.desiredAltitude = r.desiredAltitude;
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

QString differences(const StripPoint& got, const StripPoint& want) {
    QString d;
    if (got.start != want.start) d += QStringLiteral(" start");
    if (got.time != want.time) d += QStringLiteral(" time");
    for (int i = 0; i < kSignalCount; ++i) {
        if (!sameBits(got.lo[i], want.lo[i])) d += QStringLiteral(" lo%1").arg(i);
        if (!sameBits(got.hi[i], want.hi[i])) d += QStringLiteral(" hi%1").arg(i);
        if (got.lowLast[i] != want.lowLast[i]) d += QStringLiteral(" lowLast%1").arg(i);
    }
    if (!sameBits(got.desiredSpeed, want.desiredSpeed)) d += QStringLiteral(" desiredSpeed");
    if (!sameBits(got.desiredAltitude, want.desiredAltitude)) d += QStringLiteral(" desiredAltitude");
    return d;
}

// Feeds a strip and the rule the same ticks, one at each time; the first
// way they differ, or nothing. Each bin is compared as it closes, and the
// whole strip at the end.
QString differsFromTheRule(double span, const std::vector<double>& times) {
    Strip strip(span);
    std::vector<ModelBin> bins;
    std::int64_t tick = 0;
    for (const double t : times) {
        const Reading r = awkwardReading(++tick);
        const std::uint64_t closed = strip.closedBins();
        strip.add(t, r);
        modelAdd(bins, span / Strip::kBins, t, r);
        if (strip.closedBins() == closed) continue;
        if (strip.closedBins() != bins.size() - 1)
            return QStringLiteral("%1 bins closed at %2 s, not %3").arg(strip.closedBins()).arg(t, 0, 'g', 17).arg(bins.size() - 1);
        const QString d = differences(strip[strip.size() - 2], bins[bins.size() - 2].point);
        if (!d.isEmpty()) return QStringLiteral("bin %1 differs in%2").arg(closed).arg(d);
    }
    if (bins.size() <= Strip::kBins + 2) return QStringLiteral("too few bins to fill the strip");
    if (strip.closedBins() != bins.size() - 1 || strip.size() != Strip::kBins + 2)
        return QStringLiteral("%1 bins closed, %2 kept").arg(strip.closedBins()).arg(strip.size());
    const std::size_t first = bins.size() - strip.size();
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const QString d = differences(strip[i], bins[first + i].point);
        if (!d.isEmpty()) return QStringLiteral("point %1 of %2 differs in%3").arg(i).arg(strip.size()).arg(d);
    }
    return QString();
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
        QTest::newRow("one short of full") << 7 << 7 << 0;
        QTest::newRow("twice round exactly") << 16 << 8 << 8;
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

    // After a clear the ring starts afresh however far it had wrapped, and
    // an entry filled in place is the newest.
    void ringFilledInPlaceAfterAClear() {
        Ring<int, 8> ring;
        for (int i = 0; i < 13; ++i) ring.push(i);
        ring.clear();
        QVERIFY(ring.empty());
        for (int i = 0; i < 10; ++i) ring.pushed() = 100 + i;
        QCOMPARE(int(ring.size()), 8);
        for (std::size_t i = 0; i < ring.size(); ++i) QCOMPARE(ring[i], 102 + int(i));
        QCOMPARE(ring.back(), 109);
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

    // Over thousands of bins, at steps that round on their way, a day into
    // the flight, and with ticks landing exactly on the edges (twice over):
    // every tick joins bin floor(time / width), and each bin holds what its
    // own ticks alone make of it.
    void binsFollowTheFloorOfTimeOverWidth_data() {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("repeats");  // ticks at each time
        QTest::newRow("30 s at 1.4 ms") << 30.0 << 0.0014 << 0.0 << 300000 << 1;
        QTest::newRow("2 min at 0.15 s") << 120.0 << 0.15 << 0.0 << 20000 << 1;
        QTest::newRow("10 min at 0.15 s") << 600.0 << 0.15 << 0.0 << 20000 << 1;
        QTest::newRow("30 s at 0.15 s, a day in") << 30.0 << 0.15 << 86400.0 << 20000 << 1;
        QTest::newRow("30 s at 1.4 ms, from before time zero") << 30.0 << 0.0014 << -100.0 << 100000 << 1;
        QTest::newRow("10 min at 1.4 ms, ten hours in") << 600.0 << 0.0014 << 36000.0 << 1000000 << 1;
        QTest::newRow("2 min at a third of a bin") << 120.0 << 120.0 / 512 / 3 << 0.0 << 20000 << 1;
        QTest::newRow("30 s, every tick on an edge") << 30.0 << 30.0 / 512 << 0.0 << 5000 << 1;
        QTest::newRow("30 s, two ticks on every edge") << 30.0 << 30.0 / 512 << 0.0 << 5000 << 2;
        QTest::newRow("30 s, two ticks at each 1.4 ms") << 30.0 << 0.0014 << 0.0 << 200000 << 2;
    }
    void binsFollowTheFloorOfTimeOverWidth() {
        QFETCH(double, span);
        QFETCH(double, step);
        QFETCH(double, from);
        QFETCH(int, ticks);
        QFETCH(int, repeats);
        std::vector<double> times;
        double t = from;
        for (int i = 0; i < ticks; ++i) {
            t += step;
            times.insert(times.end(), repeats, t);
        }
        const QString d = differsFromTheRule(span, times);
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }

    // Ticks a few units in the last place either side of every edge, where
    // time / width rounds to the neighbouring bin or not: each still goes
    // where the floor of the rounded quotient puts it.
    void binsAtTheirEdgesFollowTheFloor_data() {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("from");  // the first edge, in bins
        QTest::newRow("30 s from the start") << 30.0 << 0.0;
        QTest::newRow("2 min from the start") << 120.0 << 0.0;
        QTest::newRow("10 min from the start") << 600.0 << 0.0;
        QTest::newRow("30 s, a day in") << 30.0 << 86400 / (30.0 / Strip::kBins);
        QTest::newRow("10 min, a year in") << 600.0 << std::floor(3.15e7 / (600.0 / Strip::kBins));
        QTest::newRow("a width with no exact double, from the start") << 0.7 << 0.0;
        QTest::newRow("a width with no exact double, later") << 10.0 / 3 << 123456.0;
    }
    void binsAtTheirEdgesFollowTheFloor() {
        QFETCH(double, span);
        QFETCH(double, from);
        const double width = span / Strip::kBins;
        std::vector<double> times;
        for (int k = 0; k < 3000; ++k) {
            const double edge = (from + k) * width;
            double below = edge, above = edge;
            std::vector<double> around{edge};
            for (int ulp = 0; ulp < 3; ++ulp) {
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, 2 * edge + 1);
                around.insert(around.begin(), below);
                around.push_back(above);
            }
            times.insert(times.end(), around.begin(), around.end());
        }
        const QString d = differsFromTheRule(span, times);
        QVERIFY2(d.isEmpty(), qPrintable(d));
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
