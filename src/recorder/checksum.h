#pragma once
// The checksum that closes a flight file: the CRC-32 of zlib, PNG and
// Ethernet (reflected polynomial 0xEDB88320, starting from and finished with
// all ones bits).
//
// Why this one: the faults a shared file meets are a copy cut short, a bad
// sector, a few flipped bits, a transfer that rewrote line ends. A CRC-32
// catches every burst of up to 32 bits and every one- or two-bit error in a
// file of up to half a gigabyte, and misses other damage once in four
// billion; a 64-bit multiply hash such as FNV-1a promises no burst at all and
// leaves its low bits to the inputs' low bits. It guards against accidents,
// not against someone forging a file: no unkeyed checksum could. And every
// language a reader of the format might use has it in its standard library
// (zlib's crc32, Python's binascii.crc32, Java's CRC32).

#include <QByteArray>

#include <cstdint>

namespace rec {

std::uint32_t crc32(const char* data, std::int64_t size);
inline std::uint32_t crc32(const QByteArray& bytes) { return crc32(bytes.constData(), bytes.size()); }

}  // namespace rec
