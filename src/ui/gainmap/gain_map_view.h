#pragma once
// The heat map itself: one cell per gain pair, angle gain across and thrust
// gain up, both on logarithmic axes. Colour says how a cell's flight ended,
// a hatch that a limit held for more than half of it, a ring where the
// gains flown now lie. Hovering shows a cell's figures; a click asks for it.

#include "telemetry/gain_map.h"

#include <QWidget>

#include <optional>
#include <vector>

class GainMapView : public QWidget {
    Q_OBJECT
public:
    explicit GainMapView(QWidget* parent = nullptr);

    // A new map: its axes and the flight's duration, no cell flown yet.
    void setAxes(std::vector<double> angleGains, std::vector<double> thrustGains, double seconds);
    void setCell(int index, const gainmap::GainCell& cell);
    // The gains the window's flight uses now.
    void setPresentGains(double angleGain, double thrustGain);

    // The cell under a point of the widget, or -1.
    int cellAt(QPoint point) const;
    // The centre of a cell, for tests and tools that click it.
    QPoint cellCentre(int index) const;
    // What hovering the cell shows.
    QString cellText(int index) const;

    QSize sizeHint() const override { return {640, 560}; }
    QSize minimumSizeHint() const override { return {320, 280}; }

signals:
    void cellClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int grid() const { return int(angleGains_.size()); }
    QRectF plotArea() const;
    QRectF cellRect(int index) const;
    QColor colourOf(const gainmap::GainCell& cell) const;
    // Where a gain lies along an axis, 0 at the first cell's centre, 1 at the last's.
    static double along(const std::vector<double>& gains, double gain);
    void drawAxes(class QPainter& p, const QRectF& area) const;

    std::vector<double> angleGains_;
    std::vector<double> thrustGains_;
    std::vector<std::optional<gainmap::GainCell>> cells_;
    double seconds_ = gainmap::kDefaultSeconds;
    double presentAngle_ = 0;
    double presentThrust_ = 0;
};
