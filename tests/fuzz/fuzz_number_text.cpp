// Any bytes as text: the conversion either rejects them or gives a finite
// number that survives the trip through its shortest text.

#include "toolkit/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto value = tk::parseNumber(text)) {
        if (!std::isfinite(*value)) std::abort();
        const auto again = tk::parseNumber(tk::numberText(*value));
        if (!again || std::abs(*again - *value) > std::abs(*value) * 1e-14) std::abort();
    }
    if (const auto single = tk::parseSingle(text))
        if (!std::isfinite(*single)) std::abort();
    return 0;
}
