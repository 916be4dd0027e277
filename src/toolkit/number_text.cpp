#include "toolkit/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tk {
namespace {

// printf's %.<digits>g: rounded to the significant digits, fixed or with an
// exponent as %g chooses, without trailing zeros.
int generalChars(double value, int significantDigits, char* first, char* last) {
    const auto res = std::to_chars(first, last, value, std::chars_format::general, significantDigits);
    return int(res.ptr - first);
}

// A whole number k of hundredths, as the readouts show after cutToHundredths,
// written straight from k. It is the text %.15g gives when value is the
// double nearest k / 100 (which k / 100.0 yields) and k has at most 15
// digits: value then lies within 1.2e-16 (relative) of k / 100, a decimal of
// at most 15 significant digits, and neighbours with 15 significant digits
// stand at least 1e-15 (relative) apart, so rounding value to 15 digits gives
// k / 100 back. Its exponent lies between -2 and 12, where %g writes fixed
// notation; the trailing zeros go. False for any other value.
bool hundredthsChars(double value, NumberChars& out) {
    const double scaled = value * 100;
    if (!(std::abs(scaled) < 1e15)) return false;  // also NaN and the infinities
    const auto k = std::int64_t(scaled + (scaled < 0 ? -0.5 : 0.5));
    if (double(k) / 100 != value) return false;
    char* p = out.text;
    if (k < 0) *p++ = '-';
    const std::uint64_t magnitude = k < 0 ? std::uint64_t(-k) : std::uint64_t(k);
    p = std::to_chars(p, out.text + sizeof out.text, magnitude / 100).ptr;
    const int cents = int(magnitude % 100);
    if (cents != 0) {
        *p++ = '.';
        *p++ = char('0' + cents / 10);
        if (cents % 10 != 0) *p++ = char('0' + cents % 10);
    }
    out.size = int(p - out.text);
    return true;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Checks the syntax and copies the number's characters as ASCII.
bool plainDecimal(QStringView text, std::string& ascii) {
    qsizetype i = 0, n = text.size();
    while (i < n && isBlank(text[i].unicode())) ++i;
    while (n > i && isBlank(text[n - 1].unicode())) --n;
    if (i == n) return false;
    ascii.clear();
    ascii.reserve(std::size_t(n - i));
    auto at = [&](qsizetype k) { return text[k].unicode(); };
    if (at(i) == u'+' || at(i) == u'-') {
        if (at(i) == u'-') ascii.push_back('-');
        ++i;
    }
    int digits = 0;
    while (i < n && isDigit(at(i))) { ascii.push_back(char(at(i++))); ++digits; }
    if (i < n && at(i) == u'.') {
        ascii.push_back('.');
        ++i;
        while (i < n && isDigit(at(i))) { ascii.push_back(char(at(i++))); ++digits; }
    }
    if (digits == 0) return false;
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        ascii.push_back('e');
        ++i;
        if (i < n && (at(i) == u'+' || at(i) == u'-')) ascii.push_back(char(at(i++)));
        int expDigits = 0;
        while (i < n && isDigit(at(i))) { ascii.push_back(char(at(i++))); ++expDigits; }
        if (expDigits == 0) return false;
    }
    return i == n;
}

// Roughly the power of ten of a checked decimal text: positive for values
// above 1, zero or negative below. Only asked of out-of-range values, which
// lie far from 1 either way.
long decimalMagnitude(const std::string& ascii) {
    const auto e = ascii.find('e');
    const std::string mantissa = ascii.substr(0, e);
    long exponent = 0;
    if (e != std::string::npos) {
        const std::string digits = ascii.substr(e + 1);
        // Clamp absurdly long exponents instead of overflowing the count.
        const bool negative = !digits.empty() && digits.front() == '-';
        for (char c : digits) {
            if (c < '0' || c > '9') continue;
            exponent = exponent * 10 + (c - '0');
            if (exponent > 100000000) { exponent = 100000000; break; }
        }
        if (negative) exponent = -exponent;
    }
    long intDigits = 0, leadingFractionZeros = 0;
    bool seenNonZero = false, afterPoint = false;
    for (char c : mantissa) {
        if (c == '.') { afterPoint = true; continue; }
        if (c < '0' || c > '9') continue;
        if (c != '0') seenNonZero = true;
        if (!afterPoint && seenNonZero) ++intDigits;
        if (afterPoint && !seenNonZero) ++leadingFractionZeros;
        if (afterPoint && seenNonZero) break;
    }
    return intDigits > 0 ? intDigits + exponent : exponent - leadingFractionZeros;
}

}  // namespace

NumberChars numberChars(double value) {
    NumberChars out;
    if (value == 0) {  // also for -0
        out.text[0] = '0';
        out.size = 1;
    } else if (!hundredthsChars(value, out)) {
        out.size = generalChars(value, 15, out.text, out.text + sizeof out.text);
    }
    return out;
}

QString numberText(double value) { return numberChars(value).view(); }

QString numberText(float value) {
    if (value == 0) return QStringLiteral("0");  // also for -0
    char buf[32];
    return QString::fromLatin1(buf, generalChars(double(value), 7, buf, buf + sizeof buf));
}

std::optional<double> parseNumber(QStringView text) {
    std::string ascii;
    if (!plainDecimal(text, ascii)) return std::nullopt;
    // strtod in the "C" locale's syntax: the text was checked to hold only
    // ASCII digits, sign, point and exponent, so no locale can change it.
    double value = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Overflow is not a number; underflow is a number too small to hold.
        if (decimalMagnitude(ascii) > 0) return std::nullopt;
        return ascii.front() == '-' ? -0.0 : 0.0;
    }
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> parseSingle(QStringView text) { return singleFrom(parseNumber(text)); }

std::optional<float> singleFrom(std::optional<double> value) {
    if (!value) return std::nullopt;
    const float single = static_cast<float>(*value);
    if (std::isinf(single)) return std::nullopt;
    return single;
}

}  // namespace tk
