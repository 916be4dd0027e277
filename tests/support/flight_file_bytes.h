#pragma once
// A flight file's bytes as docs/flight-file.md lays them out, written here
// apart from the program's own code: the tests and the fuzzer change a part
// of a file and seal it again, so that the check a case aims at is the one
// that meets it, not the checksum in front of it.

#include "recorder/checksum.h"
#include "recorder/flight_info.h"

#include <QByteArray>

#include <cstdint>

namespace flightfile {

constexpr qsizetype kFormatAt = 16;
constexpr qsizetype kLengthAt = 20;
constexpr qsizetype kHeaderSumAt = 28;
constexpr qsizetype kHeaderSize = 32;
constexpr qsizetype kChecksumSize = 4;

inline void put32(QByteArray& bytes, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

inline void put64(QByteArray& bytes, qsizetype at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = char(v >> (8 * i));
}

// Makes the length and both checksums those of the bytes as they stand;
// bytes too short to have a header and a checksum stay as they are.
inline void reseal(QByteArray& bytes) {
    if (bytes.size() < kHeaderSize + kChecksumSize) return;
    put64(bytes, kLengthAt, std::uint64_t(bytes.size()));
    put32(bytes, kHeaderSumAt, rec::crc32(bytes.constData(), kHeaderSumAt));
    const qsizetype sumAt = bytes.size() - kChecksumSize;
    put32(bytes, sumAt, rec::crc32(bytes.constData(), sumAt));
}

inline qsizetype varintSize(std::uint64_t v) {
    qsizetype n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}

// Where each part of the file of `flight` begins, found from the sizes of
// its parts.
struct Parts {
    qsizetype facts = kHeaderSize;  // the program version, the first fact
    qsizetype title = 0;            // the title's first byte
    qsizetype startLength = 0;      // the varint length before the start
    qsizetype start = 0;
    qsizetype tapeLength = 0;
    qsizetype tape = 0;
    qsizetype checksum = 0;
};

inline Parts partsOf(const QByteArray& file, const rec::FlightData& flight) {
    Parts p;
    const qsizetype version = flight.info.programVersion.toUtf8().size();
    const qsizetype title = flight.info.title.toUtf8().size();
    p.title = p.facts + varintSize(std::uint64_t(version)) + version + varintSize(std::uint64_t(title));
    p.checksum = file.size() - kChecksumSize;
    p.tape = p.checksum - flight.tape.size();
    p.tapeLength = p.tape - varintSize(std::uint64_t(flight.tape.size()));
    p.start = p.tapeLength - flight.start.size();
    p.startLength = p.start - varintSize(std::uint64_t(flight.start.size()));
    return p;
}

}  // namespace flightfile
