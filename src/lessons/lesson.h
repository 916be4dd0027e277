#pragma once
// A lesson as its file describes it: what the learner reads, how the flight
// is set up, the checks that judge the attempt and, if the teacher gives
// one, a solution. Plain data: the reader makes it, the set-up and the
// evaluator read it.

#include "lessons/quantity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace lessons {

// How a threshold compares the measured value with its number.
enum class Comparison : std::uint8_t { AtMost, AtLeast, Below, Above, Is };

// One node of a condition, in prefix order: a leaf compares a quantity, an
// all or an any combines the nodes up to `end`, its subtree.
struct ConditionNode {
    enum class Kind : std::uint8_t { Leaf, All, Any };
    Kind kind = Kind::Leaf;
    Quantity quantity = Quantity::Time;
    Comparison comparison = Comparison::AtMost;
    double threshold = 0;
    int end = 0;  // one past the last node of this subtree
};

// When a check's condition must hold.
enum class When : std::uint8_t {
    End,         // at the end of the attempt
    Once,        // on any one tick
    Throughout,  // on every tick: the first that breaks it fails the check
};

struct Check {
    QString text;
    When when = When::End;
    std::vector<ConditionNode> condition;
};

// The pace menu's entries a set-up may choose.
enum class Pace : std::uint8_t { Keep, Full, Times100, Times10, RealTime, Quarter, Tenth };

struct Gains {
    double angle = 0;
    double thrust = 0;
    bool operator==(const Gains&) const = default;
};

// Texts for the pilot's boxes: desired speed (Text3), desired altitude
// (Text4), target number (TargetIndex). None: the box keeps its text.
struct Boxes {
    std::optional<QString> speed;
    std::optional<QString> altitude;
    std::optional<QString> target;
    bool empty() const { return !speed && !altitude && !target; }
};

struct SetUp {
    bool reset = true;
    // The integration step in seconds, as Change Sample Time would take it;
    // calibrate: measured afresh as at start-up. Neither: kept.
    std::optional<double> step;
    bool calibrate = false;
    Pace pace = Pace::Keep;
    std::optional<Gains> gains;
    Boxes boxes;
    std::optional<bool> targets;
    std::optional<bool> scope;
    std::optional<bool> autopilot;
};

// What Show a Solution changes in the set-up.
struct Solution {
    std::optional<Gains> gains;
    Boxes boxes;
    bool empty() const { return !gains && boxes.empty(); }
};

struct Lesson {
    QString id;
    QString title;
    QString text;
    SetUp setUp;
    std::vector<Check> checks;
    double timeLimit = 0;  // simulated seconds
    Solution solution;
    QString source;  // the file it came from
};

}  // namespace lessons
