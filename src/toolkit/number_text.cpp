#include "toolkit/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tk {
namespace {

QString shortestText(double value, int significantDigits) {
    if (value == 0) return QStringLiteral("0");  // also for -0
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general,
                                   significantDigits);
    return QString::fromLatin1(buf, int(res.ptr - buf));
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

QString numberText(double value) { return shortestText(value, 15); }
QString numberText(float value) { return shortestText(double(value), 7); }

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

std::optional<float> parseSingle(QStringView text) {
    const auto value = parseNumber(text);
    if (!value) return std::nullopt;
    const float single = static_cast<float>(*value);
    if (std::isinf(single)) return std::nullopt;
    return single;
}

double cutToHundredths(double value) { return std::floor(100 * value) / 100; }

}  // namespace tk
