#pragma once
// The control-law breakdown as rows of text and signed bars: which law is in
// charge, each weighted term, the sum, the gain, the command and what the
// limits made of it.

#include "telemetry/breakdown.h"

#include <QList>
#include <QString>

struct BreakdownRow {
    enum class Kind { Heading, Term, Sum, Step, Result, Warning };
    Kind kind = Kind::Step;
    QString label;
    QString value;
    double bar = 0;  // Term and Sum rows: drawn as a bar from zero
};

struct BreakdownText {
    QString title;    // the law in charge
    QString context;  // what it aims at
    QList<BreakdownRow> rows;
    // All of it as plain lines, for tools that read the window.
    QString plain() const;
};

BreakdownText breakdownText(const telemetry::Breakdown& breakdown);
