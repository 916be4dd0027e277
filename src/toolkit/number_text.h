#pragma once
// Number <-> text conversions of the window, independent of the locale.

#include <QString>
#include <QStringView>

#include <optional>

namespace tk {

// Shortest decimal form with at most 15 significant digits: no trailing
// zeros, a 0 before the point, a leading minus ("45", "0.57", "-0.58").
QString numberText(double value);
// The same for a single-precision value: at most 7 significant digits.
QString numberText(float value);

// The whole text (surrounding blanks aside) must be a plain decimal number:
// optional sign, digits with an optional point, an optional exponent. Hex,
// "nan", "inf", thousands separators and values that overflow are not numbers.
std::optional<double> parseNumber(QStringView text);
// As parseNumber, rounded to single precision; overflowing single precision
// is not a number, underflow gives zero (or a denormal).
std::optional<float> parseSingle(QStringView text);

// floor(100 * value) / 100: how every readout cuts a number to two decimals.
double cutToHundredths(double value);

}  // namespace tk
