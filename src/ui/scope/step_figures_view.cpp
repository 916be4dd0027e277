/*
 * Builds the step-figure table from telemetry::StepFigures. stepFigureCells turns one loop's
 * figures into a column of seven texts in the order of stepFigureLabels. setFigures puts the label
 * column, the speed column, the altitude column and any reference columns side by side, turns them
 * into rows under a heading row, and stores those rows in cells_. Only a change in some shown text
 * counts in changes_, updates the accessible description and asks for a repaint. minimumSizeHint
 * and paintEvent both read cells_, which the constructor fills through setFigures before either
 * can run.
 */
#include "ui/scope/step_figures_view.h"

#include <QPainter>

#include <algorithm>

using telemetry::StepFigures;

namespace {

constexpr int kMargin = 6;
constexpr int kColumnGap = 14;
const QColor kReference(0x75, 0x75, 0x75);
const QString kReferenceHeading = QStringLiteral("reference");

QString seconds(double s) { return QString::number(s, 'f', 2) + QStringLiteral(" s"); }

}  // namespace

QStringList stepFigureLabels() {
    return {QStringLiteral("step"),           QStringLiteral("settling band ±"), QStringLiteral("rise time, 10–90 %"),
            QStringLiteral("peak overshoot"), QStringLiteral("peak at"),         QStringLiteral("settling time"),
            QStringLiteral("error now")};
}

QStringList stepFigureCells(const StepFigures& f, int decimals) {
    const QString dash = QStringLiteral("—");
    // Before any step the column still holds seven cells, so the table keeps its shape from the
    // start.
    if (!f.measuring) return {QStringLiteral("no step yet"), dash, dash, dash, dash, dash, dash};
    auto number = [&](double v) { return QString::number(v, 'f', decimals); };
    // A zero step() has no rise or overshoot to report, so those two cells show a dash.
    const bool zero = f.step() == 0;
    const bool peaked = StepFigures::reached(f.overshootPercent);
    QStringList c;
    c << number(f.from) + QStringLiteral(" → ") + number(f.target);
    c << number(f.bandHalfWidth);
    c << (zero ? dash : StepFigures::reached(f.riseTime) ? seconds(f.riseTime) : QStringLiteral("not yet"));
    c << (zero ? dash : peaked ? QString::number(f.overshootPercent, 'f', 1) + QStringLiteral(" %") : QStringLiteral("none yet"));
    // A peak time is shown only once an overshoot has been reached.
    c << (peaked ? seconds(f.peakTime) : dash);
    c << (StepFigures::reached(f.settlingTime) ? seconds(f.settlingTime) : QStringLiteral("not settled"));
    // A frozen figure keeps its error and is tagged "(AP off)".
    c << number(f.error) + (f.frozen ? QStringLiteral(" (AP off)") : QString());
    return c;
}

StepFiguresView::StepFiguresView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFigures(StepFigures(), StepFigures(), std::nullopt, std::nullopt);
}

void StepFiguresView::setFigures(const StepFigures& speed, const StepFigures& altitude,
                                 const std::optional<StepFigures>& speedReference,
                                 const std::optional<StepFigures>& altitudeReference) {
    QList<QStringList> columns;
    QStringList headings{QStringLiteral("Step response")};
    columns << stepFigureLabels();
    headings << QStringLiteral("Speed, km/h");
    columns << stepFigureCells(speed, 1);
    // A reference column follows its own loop's column, and paintEvent greys it by its heading.
    if (speedReference) {
        headings << kReferenceHeading;
        columns << stepFigureCells(*speedReference, 1);
    }
    headings << QStringLiteral("Altitude, m");
    columns << stepFigureCells(altitude, 0);
    if (altitudeReference) {
        headings << kReferenceHeading;
        columns << stepFigureCells(*altitudeReference, 0);
    }
    QList<QStringList> cells{headings};
    // Every column has seven cells, so with both references kept the table has eight rows of five
    // cells, the heading row included.
    for (int row = 0; row < columns.front().size(); ++row) {
        QStringList line;
        for (const QStringList& column : columns) line << column[row];
        cells << line;
    }
    // Equal texts return here, so a figure that changes only below the shown precision causes no
    // repaint.
    if (cells == cells_) return;
    cells_ = std::move(cells);
    QStringList plain;
    for (const QStringList& line : cells_) plain << line.join(QStringLiteral(" | "));
    setAccessibleDescription(plain.join(QLatin1Char('\n')));
    ++changes_;
    update();
}

QSize StepFiguresView::sizeHint() const { return minimumSizeHint(); }

QSize StepFiguresView::minimumSizeHint() const {
    const QFontMetrics fm = fontMetrics();
    // Wide enough for the texts the columns hold now, and at least for a
    // step's usual "0.0 → 500.0": docked beside the cockpit the scope may be
    // narrow, and a worst-case reserve would cut the table off there.
    const int label = fm.horizontalAdvance(QStringLiteral("rise time, 10–90 %"));
    // The widest text in any value column sets the width of every value column.
    int value = fm.horizontalAdvance(QStringLiteral("0.0 → 500.0"));
    for (const QStringList& row : cells_)
        for (qsizetype c = 1; c < row.size(); ++c) value = std::max(value, fm.horizontalAdvance(row[c]));
    // Room for the reference's columns too, so that keeping one moves nothing.
    const int columns = 4;
    // For example, eight rows with a 14-pixel font height give 2 × 6 + 8 × 16 = 140 pixels of
    // height.
    return QSize(2 * kMargin + label + columns * (value + kColumnGap),
                 2 * kMargin + int(cells_.size()) * (fm.height() + 2));
}

void StepFiguresView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height() + 2;
    const int label = fm.horizontalAdvance(QStringLiteral("rise time, 10–90 %")) + kColumnGap;
    // All columns but the label column share what is left of the width equally, for example two
    // value columns when no reference is kept.
    const int columns = int(cells_.front().size()) - 1;
    const int value = columns > 0 ? (width() - 2 * kMargin - label) / columns : 0;
    QFont bold = font();
    bold.setBold(true);
    for (int r = 0; r < cells_.size(); ++r) {
        const QStringList& row = cells_[r];
        const int y = kMargin + r * line;
        for (int c = 0; c < row.size(); ++c) {
            // Every cell except the top-left one is greyed when its column's heading is the
            // reference heading, and that includes the heading itself.
            const bool reference = r > 0 || c > 0 ? cells_.front()[c] == kReferenceHeading : false;
            p.setFont(r == 0 || c == 0 ? bold : font());
            p.setPen(reference ? kReference : palette().color(QPalette::Text));
            const QRect box = c == 0 ? QRect(kMargin, y, label, line)
                                     : QRect(kMargin + label + (c - 1) * value, y, value - kColumnGap, line);
            p.drawText(box, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, row[c]);
        }
    }
}
