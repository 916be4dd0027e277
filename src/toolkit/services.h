#pragma once
// What the program asks of its surroundings, behind one small interface so
// that tests can substitute every piece: the clock, the random source, the
// modal boxes and the end of the program.

#include <QString>

namespace tk {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Error };
enum class Answer { Ok, Yes, No };

class Services {
public:
    virtual ~Services() = default;

    // Seconds since midnight, as finely as the machine can tell (callers keep
    // single precision where they store it).
    virtual double clock() = 0;
    // The next uniform random number in [0, 1); the same sequence every run.
    virtual double random() = 0;
    // A modal message box titled "Aerovane"; returns the button pressed.
    virtual Answer message(const QString& text, Buttons buttons, Icon icon) = 0;
    // A modal input box titled "Aerovane" with an empty default answer;
    // returns the typed text, or empty text on Cancel.
    virtual QString input(const QString& prompt) = 0;
    // Ends the program at once.
    virtual void quit() = 0;
};

// The random source of the program: a fixed-seed linear congruential
// generator, so every run draws the same sequence.
class FixedSequenceRandom {
public:
    double next() {
        state_ = (state_ * 1103515245u + 12345u) & 0x7FFFFFFFu;
        return double(state_ >> 7) / double(1u << 24);
    }

private:
    unsigned state_ = 327680u;
};

}  // namespace tk
