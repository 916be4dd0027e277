/*
 * Evaluates lesson conditions and turns them into text. A condition is stored as a flat list of
 * nodes in prefix order, where an All or Any node's children follow it up to the index in its end
 * field. holds walks that list recursively from the first node. requirementText, valuesText and
 * measuredText describe each leaf in list order and ignore the grouping, showing values with
 * enough decimals that they do not read as their threshold.
 */
#include "lessons/condition.h"

#include <QStringList>

#include <cmath>

namespace lessons {

namespace {

bool leafHolds(const ConditionNode& n, double v) {
    switch (n.comparison) {
    case Comparison::AtMost: return v <= n.threshold;
    case Comparison::AtLeast: return v >= n.threshold;
    case Comparison::Below: return v < n.threshold;
    case Comparison::Above: return v > n.threshold;
    // Is compares exactly, so a computed value must match its threshold to the last bit.
    case Comparison::Is: return v == n.threshold;
    }
    return false;
}

// The node at `at` and its subtree; `at` moves past it.
bool evaluate(const std::vector<ConditionNode>& nodes, std::size_t& at, const Readings& r) {
    const ConditionNode& n = nodes[at++];
    if (n.kind == ConditionNode::Kind::Leaf) return leafHolds(n, valueOf(r, n.quantity));
    const bool all = n.kind == ConditionNode::Kind::All;
    // An All node starts true and an Any node false, so a group with no children holds under All
    // and fails under Any.
    bool result = all;
    // Every child is walked, decided or not, to find where the next begins.
    while (at < std::size_t(n.end)) {
        const bool child = evaluate(nodes, at, r);
        // Example: Any over false, true, false turns true at the second child and stays true.
        result = all ? result && child : result || child;
    }
    return result;
}

QString thresholdText(const ConditionNode& leaf) {
    // Up to ten significant digits, so a threshold of 2 shows as 2 and not as 2.000000.
    return withUnit(infoOf(leaf.quantity), QString::number(leaf.threshold, 'g', 10));
}

// A value just past its threshold, rounded, would read as the threshold
// itself ("farthest from the start 2.00 km (above 2 km): met"): it is shown
// with up to three more decimals, until it no longer does.
QString valueAgainst(const ConditionNode& leaf, double value) {
    const QuantityInfo& info = infoOf(leaf.quantity);
    int extra = 0;
    // Example: threshold 2, two decimals, value 2.0004. Both 2.00 and 2.000 read as 2, but 2.0004
    // does not, so extra ends at 2. Flags, exact matches and gaps of 1 or more keep the plain
    // decimals.
    while (!info.flag && extra < 3 && value != leaf.threshold && std::abs(value - leaf.threshold) < 1 &&
           QString::number(value, 'f', info.decimals + extra).toDouble() == leaf.threshold)
        ++extra;
    return showValue(leaf.quantity, value, extra);
}

}  // namespace

bool holds(const std::vector<ConditionNode>& condition, const Readings& readings) {
    // An empty condition never holds.
    if (condition.empty()) return false;
    std::size_t at = 0;
    return evaluate(condition, at, readings);
}

QString requirementText(const ConditionNode& leaf) {
    // A flag reads yes or no from whether the threshold is non-zero, whatever its comparison.
    if (infoOf(leaf.quantity).flag) return leaf.threshold != 0 ? QStringLiteral("must be yes") : QStringLiteral("must be no");
    switch (leaf.comparison) {
    case Comparison::AtMost: return QStringLiteral("at most ") + thresholdText(leaf);
    case Comparison::AtLeast: return QStringLiteral("at least ") + thresholdText(leaf);
    case Comparison::Below: return QStringLiteral("below ") + thresholdText(leaf);
    case Comparison::Above: return QStringLiteral("above ") + thresholdText(leaf);
    case Comparison::Is: return QStringLiteral("exactly ") + thresholdText(leaf);
    }
    return QString();
}

QString valuesText(const std::vector<ConditionNode>& condition, const Readings& readings) {
    QStringList values;
    // Only leaves are listed, in list order; group nodes add nothing, so the text does not show
    // how the leaves combine.
    for (const ConditionNode& n : condition)
        if (n.kind == ConditionNode::Kind::Leaf) values << valueAgainst(n, valueOf(readings, n.quantity));
    return values.join(QStringLiteral("; "));
}

QString measuredText(const std::vector<ConditionNode>& condition, const Readings& readings) {
    QStringList parts;
    for (const ConditionNode& n : condition) {
        if (n.kind != ConditionNode::Kind::Leaf) continue;
        const QuantityInfo& info = infoOf(n.quantity);
        const QString value = valueAgainst(n, valueOf(readings, n.quantity));
        // A flag gets a colon after its label, a number a space.
        parts << (info.flag ? QStringLiteral("%1: %2 (%3)") : QStringLiteral("%1 %2 (%3)"))
                     .arg(QLatin1String(info.label), value, requirementText(n));
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace lessons
