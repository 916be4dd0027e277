#pragma once
// Draws the control-law breakdown: one line per row, terms and sums as
// signed bars from a zero line, on one scale per law.

#include "ui/scope/breakdown_rows.h"

#include <QWidget>

class BreakdownView : public QWidget {
public:
    explicit BreakdownView(QWidget* parent = nullptr);
    // Repaints only when what shows differs: a word, a number at its shown
    // precision, or a bar by a pixel.
    void setText(BreakdownText text);
    const BreakdownText& text() const { return text_; }
    // For tests: how many times a new text asked for a repaint (of all of
    // it, or of the values and bars that changed).
    int repaintsAsked() const { return repaintsAsked_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Widths of the label and value columns, wide enough for the longest
    // texts they get; the bars take what is left. Rows without a bar let
    // their value run over the bar column.
    int labelColumn() const;
    int valueColumn() const;
    // Where the bars go: the zero line and half the bar column, in pixels.
    int barWidth() const;
    // Each Term and Sum row's bar as drawn: its signed length in pixels.
    QList<int> barLengths(const BreakdownText& text) const;
    int lineHeight() const;
    // Where each row of the text is drawn: its top, in pixels.
    QList<int> rowTops(const BreakdownText& text) const;

    BreakdownText text_;
    int repaintsAsked_ = 0;
    mutable int labelColumn_ = -1;
    mutable int valueColumn_ = -1;
};
