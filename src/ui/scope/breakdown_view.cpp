#include "ui/scope/breakdown_view.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 10;
constexpr int kMinimumBar = 150;
const QColor kPositive(0x2e, 0x7d, 0x32);
const QColor kNegative(0xc6, 0x28, 0x28);
const QColor kWarning(0xc6, 0x28, 0x28);

// The bars of the law whose heading is row `from`: their largest magnitude,
// which sets the law's scale, and how many rows they take.
struct Bars {
    double scale = 0;
    int count = 0;
};
Bars lawBars(const QList<BreakdownRow>& rows, int from) {
    Bars bars;
    for (int i = from + 1; i < rows.size() && rows[i].kind != BreakdownRow::Kind::Heading; ++i) {
        if (rows[i].kind != BreakdownRow::Kind::Term && rows[i].kind != BreakdownRow::Kind::Sum) continue;
        bars.scale = std::max(bars.scale, std::abs(rows[i].bar));
        ++bars.count;
    }
    return bars;
}

// A bar of `value` on a law's scale, as long as it is drawn: half the bar
// column for the largest, negative to the left.
int barLength(double value, double scale, int half) {
    const int length = scale > 0 ? int(std::lround(std::abs(value) / scale * half)) : 0;
    return value >= 0 ? length : -length;
}

bool sameWords(const BreakdownText& a, const BreakdownText& b) {
    if (a.title != b.title || a.context != b.context || a.rows.size() != b.rows.size()) return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        const BreakdownRow& x = a.rows[i];
        const BreakdownRow& y = b.rows[i];
        if (x.kind != y.kind || x.label != y.label || x.value != y.value) return false;
    }
    return true;
}

}  // namespace

BreakdownView::BreakdownView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void BreakdownView::setText(BreakdownText text) {
    // The numbers move every tick, but mostly beyond the digits shown.
    const bool same = sameWords(text_, text) && barLengths(text_) == barLengths(text);
    text_ = std::move(text);
    if (same) return;
    setAccessibleDescription(text_.plain());
    update();
    ++repaintsAsked_;
}

int BreakdownView::barWidth() const {
    return std::max(kMinimumBar, width() - 2 * kMargin - labelColumn() - valueColumn());
}

QList<int> BreakdownView::barLengths(const BreakdownText& text) const {
    QList<int> lengths;
    const int half = barWidth() / 2 - 2;
    double scale = 0;
    for (int i = 0; i < text.rows.size(); ++i) {
        const BreakdownRow& row = text.rows[i];
        if (row.kind == BreakdownRow::Kind::Heading) scale = lawBars(text.rows, i).scale;
        if (row.kind == BreakdownRow::Kind::Term || row.kind == BreakdownRow::Kind::Sum)
            lengths.append(barLength(row.bar, scale, half));
    }
    return lengths;
}

int BreakdownView::labelColumn() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("0.5 × vertical-speed error")) + 12;
}

int BreakdownView::valueColumn() const {
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(QStringLiteral("-99999.99")) + 6;
}

QSize BreakdownView::minimumSizeHint() const {
    const int line = fontMetrics().height() + 6;
    return QSize(2 * kMargin + labelColumn() + kMinimumBar + valueColumn(), kMargin * 2 + line * 24);
}

QSize BreakdownView::sizeHint() const { return minimumSizeHint() + QSize(60, 0); }

void BreakdownView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height() + 6;
    const int width = this->width() - 2 * kMargin;
    // Columns: label, bar, value.
    const int labelWidth = labelColumn();
    const int valueWidth = valueColumn();
    const int barLeft = kMargin + labelWidth;
    const int barWidth = this->barWidth();
    const int barCentre = barLeft + barWidth / 2;

    int y = kMargin;
    QFont bold = font();
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(font().pointSizeF() * 1.2);
    p.setFont(title);
    p.drawText(QRect(kMargin, y, width, line + 4), Qt::AlignLeft | Qt::AlignVCenter, text_.title);
    y += line + 4;
    p.setFont(font());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(QRect(kMargin, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, text_.context);
    y += line;

    double scale = 0;
    for (int i = 0; i < text_.rows.size(); ++i) {
        const BreakdownRow& row = text_.rows[i];
        const QRect labelBox(kMargin, y, labelWidth, line);
        const bool hasBar = row.kind == BreakdownRow::Kind::Term || row.kind == BreakdownRow::Kind::Sum;
        const QRect valueBox = hasBar ? QRect(kMargin + width - valueWidth, y, valueWidth, line)
                                      : QRect(barLeft, y, width - labelWidth, line);
        p.setPen(palette().color(QPalette::Text));
        p.setFont(font());
        switch (row.kind) {
        case BreakdownRow::Kind::Heading: {
            y += line / 2;
            const Bars bars = lawBars(text_.rows, i);
            scale = bars.scale;
            p.setFont(bold);
            p.drawText(QRect(kMargin, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, row.label);
            // The zero line of this law's bars.
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(barCentre, y + line, barCentre, y + line * (1 + bars.count));
            y += line;
            continue;
        }
        case BreakdownRow::Kind::Term:
        case BreakdownRow::Kind::Sum: {
            if (row.kind == BreakdownRow::Kind::Sum) p.setFont(bold);
            const int length = barLength(row.bar, scale, barWidth / 2 - 2);
            const QRect bar = length >= 0 ? QRect(barCentre, y + 4, length, line - 8)
                                          : QRect(barCentre + length, y + 4, -length, line - 8);
            p.fillRect(bar, row.bar >= 0 ? kPositive : kNegative);
            break;
        }
        case BreakdownRow::Kind::Result: p.setFont(bold); break;
        case BreakdownRow::Kind::Warning:
            p.setPen(kWarning);
            p.setFont(bold);
            p.drawText(QRect(kMargin, y, width, line), Qt::AlignRight | Qt::AlignVCenter, row.label);
            y += line;
            continue;
        case BreakdownRow::Kind::Step: break;
        }
        p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        p.drawText(valueBox, Qt::AlignRight | Qt::AlignVCenter, row.value);
        y += line;
    }
}
