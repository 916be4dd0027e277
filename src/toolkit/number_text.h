#pragma once
// Number <-> text conversions of the window, independent of the locale.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cmath>
#include <optional>

namespace tk {

// Shortest decimal form with at most 15 significant digits: no trailing
// zeros, a 0 before the point, a leading minus ("45", "0.57", "-0.58").
QString numberText(double value);
// The same for a single-precision value: at most 7 significant digits.
QString numberText(float value);

// numberText(double) in a buffer of its own, for a readout that rewrites its
// caption in place instead of building a new string every tick.
struct NumberChars {
    char text[32];  // the longest form, "-1.23456789012345e-308", takes 22
    int size = 0;
    QLatin1StringView view() const { return QLatin1StringView(text, size); }
};
NumberChars numberChars(double value);

// The whole text (surrounding blanks aside) must be a plain decimal number:
// optional sign, digits with an optional point, an optional exponent. Hex,
// "nan", "inf", thousands separators and values that overflow are not numbers.
std::optional<double> parseNumber(QStringView text);
// As parseNumber, rounded to single precision; overflowing single precision
// is not a number, underflow gives zero (or a denormal).
std::optional<float> parseSingle(QStringView text);
// parseSingle's rounding, for a number parseNumber gave already.
std::optional<float> singleFrom(std::optional<double> number);

// floor(100 * value) / 100: how every readout cuts a number to two decimals.
// Inline: the tick cuts half a dozen readouts.
inline double cutToHundredths(double value) { return std::floor(100 * value) / 100; }

}  // namespace tk
