/*
 * Values are written and read little-endian, byte by byte, whatever the host's byte order. Lengths
 * and varints use seven bits per byte, lowest first, with the high bit marking that more bytes
 * follow. The reader latches the first failure: it keeps that reason, jumps to the end, and every
 * later read returns zero or empty, so a caller can read a whole record and check ok() once.
 */
#include "recorder/bytes.h"

#include <cstring>

namespace rec {

void ByteWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(std::uint8_t(v >> (8 * i)));
}

void ByteWriter::u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(std::uint8_t(v >> (8 * i)));
}

// For example, 300 becomes 0xAC then 0x02: the low seven bits 0x2C with the continuation bit set,
// then 300 >> 7 = 2.
void ByteWriter::varint(std::uint64_t v) {
    while (v >= 0x80) {
        u8(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    u8(std::uint8_t(v));
}

// The raw bit pattern is copied, so every float value, including -0 and NaN, reads back bit for
// bit.
void ByteWriter::f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u64(bits);
}

void ByteWriter::text(const QString& v) { blob(v.toUtf8()); }

void ByteWriter::blob(const QByteArray& v) {
    // The prefix is the byte count; for text that is the length of the UTF-8 encoding, not the
    // number of characters.
    varint(std::uint64_t(v.size()));
    out_.append(v);
}

void ByteReader::fail(const QString& why) {
    if (fault_.isEmpty()) fault_ = why;
    // With the cursor at the end, left() is 0, so every later take fails.
    at_ = end_;
}

bool ByteReader::take(std::int64_t n, const char** from) {
    if (!ok()) return false;
    if (n < 0 || n > left()) {
        fail(QStringLiteral("it ends too soon"));
        return false;
    }
    *from = at_;
    at_ += n;
    return true;
}

std::uint8_t ByteReader::u8() {
    const char* p;
    return take(1, &p) ? std::uint8_t(*p) : 0;
}

std::uint32_t ByteReader::u32() {
    const char* p;
    if (!take(4, &p)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(p[i])) << (8 * i);
    return v;
}

std::uint64_t ByteReader::u64() {
    const char* p;
    if (!take(8, &p)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= std::uint64_t(std::uint8_t(p[i])) << (8 * i);
    return v;
}

std::uint64_t ByteReader::varint() {
    std::uint64_t v = 0;
    // Shifts 0 through 63 allow at most ten bytes; a tenth byte that still has the continuation
    // bit set ends in the failure below.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t b = u8();
        if (!ok()) return 0;
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    fail(QStringLiteral("a number is longer than any it can hold"));
    return 0;
}

float ByteReader::f32() {
    const std::uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double ByteReader::f64() {
    const std::uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool ByteReader::boolean() {
    const std::uint8_t b = u8();
    // Any byte other than 0 or 1 latches a fault and reads as false.
    if (b > 1) fail(QStringLiteral("a yes-or-no value is neither"));
    return b == 1;
}

QByteArray ByteReader::blob() {
    const std::uint64_t n = varint();
    // The length is checked in unsigned form, before the cast, and fails with its own reason.
    if (n > std::uint64_t(left())) {
        fail(QStringLiteral("a length goes beyond its end"));
        return {};
    }
    const char* p;
    return take(std::int64_t(n), &p) ? QByteArray(p, qsizetype(n)) : QByteArray();
}

QString ByteReader::text() { return QString::fromUtf8(blob()); }

}  // namespace rec
