#pragma once
// Draws the control-law breakdown: one line per row, terms and sums as
// signed bars from a zero line, on one scale per law.

#include "ui/scope/breakdown_rows.h"

#include <QWidget>

class BreakdownView : public QWidget {
public:
    explicit BreakdownView(QWidget* parent = nullptr);
    void setText(BreakdownText text);
    const BreakdownText& text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Widths of the label and value columns, wide enough for the longest
    // texts they get; the bars take what is left. Rows without a bar let
    // their value run over the bar column.
    int labelColumn() const;
    int valueColumn() const;

    BreakdownText text_;
};
