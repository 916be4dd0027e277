#pragma once
// Little-endian bytes for what the recorder stores: fixed-width numbers,
// varints and texts. The reader never reads past its end: a short or
// absurd input sets its fault and every later read gives zero.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace rec {

class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}

    void u8(std::uint8_t v) { out_.append(char(v)); }
    void u32(std::uint32_t v);
    void u64(std::uint64_t v);
    void varint(std::uint64_t v);
    void f32(float v);
    void f64(double v);
    void boolean(bool v) { u8(v ? 1 : 0); }
    // A varint length, then the UTF-8 bytes.
    void text(const QString& v);
    void blob(const QByteArray& v);

private:
    QByteArray& out_;
};

class ByteReader {
public:
    ByteReader(const char* data, std::int64_t size) : at_(data), end_(data + size) {}
    explicit ByteReader(const QByteArray& bytes) : ByteReader(bytes.constData(), bytes.size()) {}

    std::uint8_t u8();
    std::uint32_t u32();
    std::uint64_t u64();
    std::uint64_t varint();
    float f32();
    double f64();
    bool boolean();
    QString text();
    QByteArray blob();

    bool ok() const { return fault_.isEmpty(); }
    const QString& fault() const { return fault_; }
    // Notes the first fault; reads after it give zero.
    void fail(const QString& why);
    std::int64_t left() const { return end_ - at_; }
    bool atEnd() const { return at_ == end_; }
    const char* position() const { return at_; }

private:
    bool take(std::int64_t n, const char** from);

    const char* at_;
    const char* end_;
    QString fault_;
};

}  // namespace rec
