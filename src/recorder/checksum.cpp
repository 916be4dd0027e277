#include "recorder/checksum.h"

#include <array>

namespace rec {

namespace {

// Eight bytes at a time from eight tables built at compile time ("slicing by
// eight"): an hour flown at a thrust or wing limit keeps every tick's clock
// readings and makes a file of some 140 MB. One byte at a time took a third
// of a second to check it; eight at a time take under a tenth.
using Table = std::array<std::uint32_t, 256>;

constexpr std::array<Table, 8> kTables = [] {
    std::array<Table, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    // t[k][n]: the byte n followed by k zero bytes.
    for (int k = 1; k < 8; ++k)
        for (std::uint32_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}();

std::uint32_t littleEndian32(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8 |
           std::uint32_t(std::uint8_t(p[2])) << 16 | std::uint32_t(std::uint8_t(p[3])) << 24;
}

}  // namespace

std::uint32_t crc32(const char* data, std::int64_t size) {
    const auto& t = kTables;
    std::uint32_t c = 0xFFFFFFFFu;
    for (; size >= 8; data += 8, size -= 8) {
        const std::uint32_t one = littleEndian32(data) ^ c;
        const std::uint32_t two = littleEndian32(data + 4);
        c = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^
            t[3][two & 0xFF] ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    }
    for (; size > 0; ++data, --size) c = t[0][(c ^ std::uint8_t(*data)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace rec
