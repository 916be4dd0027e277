// A strip chart draws what it is given: a swing of a single bin shows,
// whether it stands out of a flat run or ends a plateau, and its wide lines
// drawn as hairlines side by side stay as wide as their pens.

#include "ui/scope/strip_chart.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>

namespace {

const QColor kLine(0x15, 0x65, 0xc0);

telemetry::StripSeries series(const QList<QPointF>& points) {
    telemetry::StripSeries s;
    s.envelope = points;
    s.lo = s.hi = points.front().y();
    for (const QPointF& p : points) {
        s.lo = std::min(s.lo, p.y());
        s.hi = std::max(s.hi, p.y());
    }
    return s;
}

bool isLine(QRgb pixel) {
    // The line's blue, antialiased toward the white card at its edges.
    return qBlue(pixel) > 150 && qRed(pixel) < 150;
}

// The pixels of the line's colour in one column of the chart's picture.
QList<int> lineRows(const QImage& image, int x) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (isLine(image.pixel(x, y))) rows.append(y);
    return rows;
}

}  // namespace

class TestStripChartPaint : public QObject {
    Q_OBJECT

private slots:
    void singleSwingShows_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("swingTime");
        QTest::addColumn<double>("swingValue");
        QTest::newRow("up out of a flat run")
            << QList<QPointF>{{0, 0}, {5, 0}, {10, 0}, {15, 10}, {20, 0}, {25, 0}, {30, 0}} << 15.0 << 10.0;
        QTest::newRow("down out of a flat run")
            << QList<QPointF>{{0, 10}, {5, 10}, {10, 10}, {15, 0}, {20, 10}, {30, 10}} << 15.0 << 0.0;
        QTest::newRow("the last point of a plateau")
            << QList<QPointF>{{0, 0}, {5, 10}, {10, 10}, {15, 10}, {20, 0}, {30, 0}} << 15.0 << 10.0;
        QTest::newRow("the first point of a plateau")
            << QList<QPointF>{{0, 0}, {5, 10}, {10, 10}, {15, 10}, {20, 0}, {30, 0}} << 5.0 << 10.0;
    }
    void singleSwingShows() {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, swingTime);
        QFETCH(double, swingValue);
        StripChart chart("speed", kLine);
        chart.resize(600, 200);
        chart.show(series(points), 0, 30);
        const QImage image = chart.grab().toImage();

        const QRectF plot = chart.plotArea();
        const ChartAxis& v = chart.valueAxis();
        const int x = int(std::lround(plot.left() + swingTime / 30 * plot.width()));
        const double y = plot.bottom() - (swingValue - v.min) / (v.max - v.min) * plot.height();
        const QList<int> rows = lineRows(image, x);
        QVERIFY2(!rows.isEmpty(), "no line in the swing's column");
        const bool reached = std::any_of(rows.begin(), rows.end(), [&](int row) { return std::abs(row - y) <= 2; });
        QVERIFY2(reached, qPrintable(QStringLiteral("the line misses %1 at y %2").arg(swingValue).arg(y)));
    }

    // A flat line of the 1.6-pixel pen puts about 1.6 pixels of ink in a
    // column, wherever it falls between two rows: a hairline would put one.
    // On a screen of twice the pixel density, twice the ink.
    void wideLineStaysWide_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("density");
        for (int density : {1, 2})
            for (double v : {0.0, 1.3, 2.5, 3.7})
                QTest::addRow("%g at density %d", v, density) << v << density;
    }
    void wideLineStaysWide() {
        QFETCH(double, value);
        QFETCH(int, density);
        StripChart chart("speed", kLine);
        chart.setFixedRange(-10, 10, 5);
        chart.resize(600, 200);
        chart.show(series({{0, value}, {30, value}}), 0, 30);
        QImage image(chart.size() * density, QImage::Format_RGB32);
        image.setDevicePixelRatio(density);
        chart.render(&image);
        const QRectF plot = chart.plotArea();
        const int x = int((plot.left() + plot.width() * 0.37) * density);  // between two grid lines
        // How much of each pixel the line covers: on white or on the grey
        // grid, its blue stands above its red by that share of the line's own.
        double ink = 0;
        for (int y = int(plot.top() * density); y < int(plot.bottom() * density); ++y) {
            const QRgb pixel = image.pixel(x, y);
            ink += double(qBlue(pixel) - qRed(pixel)) / (kLine.blue() - kLine.red());
        }
        ink /= density;
        QVERIFY2(ink > 1.4 && ink < 2.0, qPrintable(QString::number(ink)));
    }

    // The grid is one device pixel thick at any density, on the row or column
    // its tick falls in, from one edge of the plot to the other.
    void gridLinesAreHairlinesOnTheirTicks_data() {
        QTest::addColumn<int>("density");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
    }
    void gridLinesAreHairlinesOnTheirTicks() {
        QFETCH(int, density);
        StripChart chart("speed", kLine);
        chart.setFixedRange(-10, 10, 5);
        chart.resize(600, 200);
        chart.show(series({{0, 7.3}, {30, 7.3}}), 0, 30);
        QImage image(chart.size() * density, QImage::Format_RGB32);
        image.setDevicePixelRatio(density);
        chart.render(&image);
        const QRectF plot = chart.plotArea();
        auto isGrid = [&](int x, int y) { return image.pixel(x, y) == qRgb(0xe3, 0xe3, 0xe3); };
        auto isCard = [&](int x, int y) { return image.pixel(x, y) == qRgb(0xff, 0xff, 0xff); };

        const int between = int((plot.left() + plot.width() * 0.37) * density);  // no time tick here
        for (double v : {-10.0, -5.0, 0.0, 5.0, 10.0}) {
            const double y = plot.bottom() - (v + 10) / 20 * plot.height();
            const int row = int(std::floor(y * density));
            QVERIFY2(isGrid(between, row), qPrintable(QStringLiteral("no grid at %1").arg(v)));
            if (v > -10) QVERIFY(isCard(between, row + 1));
            if (v < 10) QVERIFY(isCard(between, row - 1));
            // Both ends of the plot included.
            QVERIFY(isGrid(int(plot.left() * density), row));
            QVERIFY(isGrid(int(plot.right() * density), row));
        }
        const int below = int((plot.top() + plot.height() * 0.8) * density);  // under the line at 7.3
        for (double t : {5.0, 10.0, 15.0, 20.0, 25.0}) {
            const int column = int(std::floor((plot.left() + t / 30 * plot.width()) * density));
            QVERIFY2(isGrid(column, below), qPrintable(QStringLiteral("no grid at %1 s").arg(t)));
            QVERIFY(isCard(column - 1, below));
            QVERIFY(isCard(column + 1, below));
            QVERIFY(isGrid(column, int(plot.bottom() * density)));
        }
    }
};

QTEST_MAIN(TestStripChartPaint)
#include "test_strip_chart_paint.moc"
