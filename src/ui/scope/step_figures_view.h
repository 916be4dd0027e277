#pragma once
// The step figures beside the charts: a small table per loop (speed and
// altitude), the present flight's figures and, when one is kept, the
// reference's beside them. Repaints only when a figure changes at the
// precision it shows.

#include "telemetry/step_response.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class StepFiguresView : public QWidget {
public:
    explicit StepFiguresView(QWidget* parent = nullptr);

    // The present figures, and the reference's if there is one.
    void setFigures(const telemetry::StepFigures& speed, const telemetry::StepFigures& altitude,
                    const std::optional<telemetry::StepFigures>& speedReference,
                    const std::optional<telemetry::StepFigures>& altitudeReference);
    // The cells, row by row, as shown; for tests and tools.
    const QList<QStringList>& cells() const { return cells_; }
    // How often a shown text changed, each asking for one repaint.
    int changes() const { return changes_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QStringList> cells_;  // first row: the column headings
    int changes_ = 0;
};

// The column of one loop, its values and error with this many decimals.
QStringList stepFigureCells(const telemetry::StepFigures& f, int decimals);
// The row labels, in the order of stepFigureCells.
QStringList stepFigureLabels();
