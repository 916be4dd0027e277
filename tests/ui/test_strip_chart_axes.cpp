// A strip chart's axes keep a sane number of ticks whatever the data does:
// a jump from metres to thousands of kilometres, huge values, values the
// numbers cannot tell apart.

#include "ui/scope/strip_chart.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <limits>

class TestStripChartAxes : public QObject {
    Q_OBJECT

    static telemetry::StripSeries series(double lo, double hi) {
        telemetry::StripSeries s;
        s.envelope = {{0, lo}, {10, hi}};
        s.lo = lo;
        s.hi = hi;
        return s;
    }

private slots:
    void ticksStayFew_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::newRow("metres to thousands of km") << 0.0 << 4.8e6;
        QTest::newRow("far from zero, narrow") << 1e20 << 1e20 + 1000;
        QTest::newRow("huge") << -1e300 << 1e300;
    }
    void ticksStayFew() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        StripChart chart("altitude", Qt::darkGreen);
        chart.resize(600, 200);
        chart.show(series(2.9, 3.1), 0, 30);  // a fine step first
        chart.show(series(lo, hi), 0, 30);
        const ChartAxis& axis = chart.valueAxis();
        const double ticks = (axis.max - axis.min) / axis.step;
        QVERIFY2(ticks <= 60, qPrintable(QString::number(ticks)));
        QVERIFY(axis.max > axis.min);
        chart.grab();  // and it paints
    }

    void rangesThatCannotBeDrawnKeepTheLastOne() {
        StripChart chart("speed", Qt::blue);
        chart.show(series(100, 200), 0, 30);
        const double min = chart.valueAxis().min, max = chart.valueAxis().max;
        chart.show(series(0, std::numeric_limits<double>::infinity()), 0, 30);
        chart.show(series(-1.7e308, 1.7e308), 0, 30);  // the padding overflows
        QCOMPARE(chart.valueAxis().min, min);
        QCOMPARE(chart.valueAxis().max, max);
    }
};

QTEST_MAIN(TestStripChartAxes)
#include "test_strip_chart_axes.moc"
