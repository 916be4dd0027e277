#include "recorder/checksum.h"

#include <array>

namespace rec {

namespace {

// One byte at a time from a table built at compile time: an hour's flight
// file is a few hundred kilobytes, checked in well under a millisecond, so
// the faster slicing variants would buy nothing worth their tables.
constexpr std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

}  // namespace

std::uint32_t crc32(const char* data, std::int64_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::int64_t i = 0; i < size; ++i) c = kTable[(c ^ std::uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace rec
