/*
 * Paints a breakdown text as three columns (label, signed bar, value) under a title and a context
 * line, with one bar scale per law. setText compares the new text with the old one. If the words
 * and row kinds match, it repaints only the rows whose value text or drawn bar length changed;
 * otherwise it repaints the whole widget. rowTops, barLengths and paintEvent must lay rows out
 * alike, with half a line of extra space before each heading, so the dirty boxes fall on what
 * paintEvent draws. Column widths are measured once and kept until the font or style changes.
 */
#include "ui/scope/breakdown_view.h"

#include <QPaintEvent>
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
// Scans the rows after `from` up to the next heading. For example, terms of +3 and -4 with a sum
// of -1 give a scale of 4 and a count of 3.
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
    // A zero scale (no bars, or all bars zero) gives zero length instead of dividing by zero. For
    // example, a value of -2 on a scale of 4 with half at 100 gives -50.
    const int length = scale > 0 ? int(std::lround(std::abs(value) / scale * half)) : 0;
    return value >= 0 ? length : -length;
}

// The same words in the same places: only values and bars may differ.
bool sameWords(const BreakdownText& a, const BreakdownText& b) {
    // Values are not compared: title, context, row count, and each row's kind and label decide.
    if (a.title != b.title || a.context != b.context || a.rows.size() != b.rows.size()) return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        const BreakdownRow& x = a.rows[i];
        const BreakdownRow& y = b.rows[i];
        if (x.kind != y.kind || x.label != y.label) return false;
    }
    return true;
}

}  // namespace

BreakdownView::BreakdownView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void BreakdownView::setText(BreakdownText text) {
    // The numbers move every tick, but mostly beyond the digits shown, and
    // the words stay: only the values and bars that show a change are
    // repainted.
    const bool sameLayout = sameWords(text_, text);
    QRegion dirty;
    if (sameLayout) {
        // Both lists are measured at the current width, so a bar counts as moved only when its
        // pixel length differs. A change smaller than a pixel paints nothing.
        const QList<int> oldBars = barLengths(text_), newBars = barLengths(text);
        const QList<int> tops = rowTops(text);
        const int left = kMargin + labelColumn();
        // `bar` indexes the bar lists and advances only on Term and Sum rows, because barLengths
        // holds one entry for each of those rows.
        for (qsizetype i = 0, bar = 0; i < text.rows.size(); ++i) {
            const bool hasBar = text.rows[i].kind == BreakdownRow::Kind::Term ||
                                text.rows[i].kind == BreakdownRow::Kind::Sum;
            const bool barMoved = hasBar && oldBars[bar] != newBars[bar];
            bar += hasBar;
            // The box runs from the bar column to the right edge, covering both bar and value. The
            // label is known to be unchanged.
            if (barMoved || text.rows[i].value != text_.rows[i].value)
                dirty += QRect(left, tops[i], width() - left, lineHeight());
        }
    }
    // Even when nothing visible changed, the new text is kept so that later comparisons start from
    // the latest values. There is no repaint and no count.
    const bool same = sameLayout && dirty.isEmpty();
    text_ = std::move(text);
    if (same) return;
    setAccessibleDescription(text_.plain());
    if (sameLayout)
        update(dirty);
    else
        update();
    // Counts each request, whether for a region or for the whole widget.
    ++repaintsAsked_;
}

int BreakdownView::lineHeight() const { return fontMetrics().height() + 6; }

QList<int> BreakdownView::rowTops(const BreakdownText& text) const {
    const int line = lineHeight();
    // The title box is line + 4 tall and the context box one line tall, as in paintEvent.
    int y = kMargin + line + 4 + line;  // below the title and the context
    QList<int> tops;
    for (const BreakdownRow& row : text.rows) {
        // This half line before each heading matches the one paintEvent adds.
        if (row.kind == BreakdownRow::Kind::Heading) y += line / 2;
        tops.append(y);
        y += line;
    }
    return tops;
}

int BreakdownView::barWidth() const {
    // The bar column never goes below kMinimumBar. In a narrower widget, the value column then
    // reaches past the right edge.
    return std::max(kMinimumBar, width() - 2 * kMargin - labelColumn() - valueColumn());
}

QList<int> BreakdownView::barLengths(const BreakdownText& text) const {
    QList<int> lengths;
    // This is the same half that paintEvent uses (barWidth / 2 - 2), so the lengths compared are
    // the lengths drawn.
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

// Measuring text costs about as much as drawing it: the widths are kept
// until the font changes.
int BreakdownView::labelColumn() const {
    if (labelColumn_ < 0)
        labelColumn_ = fontMetrics().horizontalAdvance(QStringLiteral("0.5 × vertical-speed error")) + 12;
    return labelColumn_;
}

int BreakdownView::valueColumn() const {
    if (valueColumn_ < 0) {
        QFont bold = font();
        bold.setBold(true);
        // Measured in bold, because Sum and Result values are drawn bold.
        valueColumn_ = QFontMetrics(bold).horizontalAdvance(QStringLiteral("-99999.99")) + 6;
    }
    return valueColumn_;
}

void BreakdownView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        labelColumn_ = valueColumn_ = -1;
    QWidget::changeEvent(event);
}

QSize BreakdownView::minimumSizeHint() const {
    const int line = lineHeight();
    // Tall enough for 24 lines plus the top and bottom margins.
    return QSize(2 * kMargin + labelColumn() + kMinimumBar + valueColumn(), kMargin * 2 + line * 24);
}

QSize BreakdownView::sizeHint() const { return minimumSizeHint() + QSize(60, 0); }

void BreakdownView::paintEvent(QPaintEvent* event) {
    // Text costs most to draw: only the boxes in the repainted region are.
    const QRegion& dirty = event->region();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int line = lineHeight();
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
    const QRect titleBox(kMargin, y, width, line + 4);
    if (dirty.intersects(titleBox)) p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, text_.title);
    y += line + 4;
    p.setFont(font());
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QRect contextBox(kMargin, y, width, line);
    if (dirty.intersects(contextBox)) p.drawText(contextBox, Qt::AlignLeft | Qt::AlignVCenter, text_.context);
    y += line;

    double scale = 0;
    for (int i = 0; i < text_.rows.size(); ++i) {
        const BreakdownRow& row = text_.rows[i];
        const QRect labelBox(kMargin, y, labelWidth, line);
        const bool hasBar = row.kind == BreakdownRow::Kind::Term || row.kind == BreakdownRow::Kind::Sum;
        // A value without a bar starts at the bar column and spans both the bar and value columns.
        const QRect valueBox = hasBar ? QRect(kMargin + width - valueWidth, y, valueWidth, line)
                                      : QRect(barLeft, y, width - labelWidth, line);
        p.setPen(palette().color(QPalette::Text));
        p.setFont(font());
        switch (row.kind) {
        case BreakdownRow::Kind::Heading: {
            y += line / 2;
            // The heading sets the scale for the Term and Sum rows that follow it, until the next
            // heading.
            const Bars bars = lawBars(text_.rows, i);
            scale = bars.scale;
            p.setFont(bold);
            const QRect headingBox(kMargin, y, width, line);
            if (dirty.intersects(headingBox)) p.drawText(headingBox, Qt::AlignLeft | Qt::AlignVCenter, row.label);
            // The zero line of this law's bars, drawn across any of them repainted.
            p.setPen(palette().color(QPalette::Mid));
            // The line spans bars.count lines below the heading. It reaches every bar only while
            // the Term and Sum rows directly follow their heading, as addLaw lays them out.
            p.drawLine(barCentre, y + line, barCentre, y + line * (1 + bars.count));
            y += line;
            continue;
        }
        case BreakdownRow::Kind::Term:
        case BreakdownRow::Kind::Sum: {
            if (row.kind == BreakdownRow::Kind::Sum) p.setFont(bold);
            const int length = barLength(row.bar, scale, barWidth / 2 - 2);
            // A negative length grows left from the centre, so its box starts at barCentre +
            // length with a positive width.
            const QRect bar = length >= 0 ? QRect(barCentre, y + 4, length, line - 8)
                                          : QRect(barCentre + length, y + 4, -length, line - 8);
            // The colour follows the sign of the value, even when the length rounds to zero and
            // nothing shows.
            p.fillRect(bar, row.bar >= 0 ? kPositive : kNegative);
            break;
        }
        case BreakdownRow::Kind::Result: p.setFont(bold); break;
        case BreakdownRow::Kind::Warning:
            p.setPen(kWarning);
            p.setFont(bold);
            // The warning spans the full width, right-aligned, with no separate value.
            if (dirty.intersects(QRect(kMargin, y, width, line)))
                p.drawText(QRect(kMargin, y, width, line), Qt::AlignRight | Qt::AlignVCenter, row.label);
            y += line;
            continue;
        case BreakdownRow::Kind::Step: break;
        }
        if (dirty.intersects(labelBox)) p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, row.label);
        if (dirty.intersects(valueBox)) p.drawText(valueBox, Qt::AlignRight | Qt::AlignVCenter, row.value);
        y += line;
    }
}
