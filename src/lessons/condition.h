#pragma once
// A check's condition over the readings of one tick, and the words a result
// row uses for it: "speed overshoot 57.4 % (at most 40 %)".

#include "lessons/lesson.h"

#include <QString>

#include <vector>

namespace lessons {

// Whether the condition holds; a value that is not a number (a figure not
// yet reached) meets no threshold. Walks the nodes in place: no allocation.
bool holds(const std::vector<ConditionNode>& condition, const Readings& readings);

// The requirement of a leaf: "at most 40 %", "must be yes".
QString requirementText(const ConditionNode& leaf);
// The measured values of every leaf, "57.4 %; 12.0 s".
QString valuesText(const std::vector<ConditionNode>& condition, const Readings& readings);
// Every leaf with its value and requirement, joined with "; ".
QString measuredText(const std::vector<ConditionNode>& condition, const Readings& readings);

}  // namespace lessons
