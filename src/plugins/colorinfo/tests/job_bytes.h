#pragma once
// The test's own writer of job records: little-endian fields appended by hand, with no
// archiver involved, so that the recorder's bytes are checked against the record layout.
#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>

#include "plugins/colorinfo/job_trailer.h"

namespace veyra::colorinfo::test {

class Bytes {
 public:
  template <class T>
  Bytes& le(T v) {
    auto u = static_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i, u >>= 8) b_.append(static_cast<char>(u & 0xFF));
    return *this;
  }
  Bytes& u8(unsigned v) { return le(static_cast<std::uint8_t>(v)); }
  Bytes& u16(unsigned v) { return le(static_cast<std::uint16_t>(v)); }
  Bytes& i16(int v) { return le(static_cast<std::uint16_t>(v)); }
  Bytes& i32(int v) { return le(static_cast<std::uint32_t>(v)); }
  Bytes& u32(unsigned v) { return le(static_cast<std::uint32_t>(v)); }
  Bytes& u64(std::uint64_t v) { return le(v); }
  Bytes& f32(float v) { return le(std::bit_cast<std::uint32_t>(v)); }
  Bytes& f64(double v) { return le(std::bit_cast<std::uint64_t>(v)); }
  Bytes& units(const QString& s) {
    for (const QChar c : s) u16(c.unicode());
    return *this;
  }
  Bytes& text(const QString& s) { return u32(static_cast<unsigned>(s.size())).units(s); }
  Bytes& raw(const QByteArray& bytes) {
    b_.append(bytes);
    return *this;
  }
  Bytes& zeros(int n) {
    b_.append(QByteArray(n, '\0'));
    return *this;
  }
  const QByteArray& bytes() const { return b_; }
  qsizetype size() const { return b_.size(); }

 private:
  QByteArray b_;
};

// The five trailer blocks of the state.
inline QByteArray trailerBytes(const JobTrailer& t) {
  Bytes b;
  b.i32(60);
  for (int v : t.packageValues) b.i32(v);
  for (unsigned short n : t.packageNumbers) b.u16(n);
  b.i32(328);
  for (const auto& table : t.points)
    for (const TrailerPoint& p : table) b.i32(p.x).i32(p.y);
  b.zeros(8).i32(640);
  for (const auto& table : t.packageTables)
    for (unsigned char c : table) b.u8(c);
  b.i32(64);
  for (unsigned char c : t.mainTable1) b.u8(c);
  b.i32(64);
  for (unsigned char c : t.mainTable2) b.u8(c);
  return b.bytes();
}

// A dialog state whose every value differs from the others and from those of another seed.
inline JobTrailer distinctState(int seed) {
  JobTrailer s;
  for (int i = 0; i < kTrailerPackages; ++i) {
    s.packageValues[i] = -1000 * (i + 1) - seed;
    s.packageNumbers[i] = static_cast<unsigned short>(0xF000 + 16 * seed + i);
    for (int k = 0; k < 4; ++k) s.points[k][i] = {100 * k + i + seed, -(100 * k + i) - 1 - seed};
    for (int b = 0; b < 64; ++b) s.packageTables[i][b] = static_cast<unsigned char>(i * 64 + b + seed);
  }
  for (int b = 0; b < 64; ++b) {
    s.mainTable1[b] = static_cast<unsigned char>(b + 1 + seed);
    s.mainTable2[b] = static_cast<unsigned char>(255 - b - seed);
  }
  return s;
}

}  // namespace veyra::colorinfo::test
