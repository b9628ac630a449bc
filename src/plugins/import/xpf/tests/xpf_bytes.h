#pragma once
// ".xpf" files put together from the format's table, in either byte order, since no outside
// files exist: the header words, the colour table, the run-coded lines, the word at P that
// holds the data offset D, and the trailer whose first word is P.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace veyra::import::test {

// Runs of equal values as codes: bi-level bit 0 the colour and bits 6..15 the run - 1 (at
// most 1024); grey bits 0..7 the value and bits 9..15 the run - 1 (at most 128).
inline std::vector<std::uint16_t> encodeXpfRuns(const std::vector<std::uint8_t>& pixels, bool biLevel) {
  std::vector<std::uint16_t> codes;
  const std::size_t most = biLevel ? 1024 : 128;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t n = 1;
    while (i + n < pixels.size() && n < most && pixels[i + n] == pixels[i]) ++n;
    const unsigned run = unsigned(n - 1);
    codes.push_back(biLevel ? std::uint16_t(run << 6 | (pixels[i] ? 1 : 0)) : std::uint16_t(run << 9 | pixels[i]));
    i += n;
  }
  return codes;
}

struct XpfSpec {
  bool little = true;  // "PRRU", else "URRP" and every word big-endian
  std::int32_t width = 1, height = 1, drop = 0, kind = 256;
  std::vector<std::vector<std::uint16_t>> lines{};  // the codes of each line
};

inline void putXpf(QByteArray& b, qsizetype at, std::uint64_t v, int bytes, bool little) {
  if (b.size() < at + bytes) b.resize(at + bytes, '\0');
  for (int i = 0; i < bytes; ++i) b[at + (little ? i : bytes - 1 - i)] = char(v >> (8 * i) & 0xFF);
}

inline QByteArray xpfFile(const XpfSpec& s) {
  QByteArray b(77, '\0');
  b.replace(0, 4, s.little ? "PRRU" : "URRP");
  putXpf(b, 16, std::uint32_t(s.height), 4, s.little);
  putXpf(b, 20, std::uint32_t(s.width), 4, s.little);
  putXpf(b, 52, std::uint32_t(s.drop), 4, s.little);
  putXpf(b, 56, 0x12345678, 4, s.little);
  putXpf(b, 72, std::uint32_t(s.kind), 4, s.little);
  for (std::int32_t i = 0; i < s.kind && i < 256; ++i) putXpf(b, b.size(), 0x01010101u * std::uint32_t(i), 4, s.little);
  b.append(QByteArray(9, '\x55'));  // bytes the reader skips
  const std::uint32_t d = std::uint32_t(b.size());
  for (const auto& line : s.lines)
    for (const std::uint16_t c : line) putXpf(b, b.size(), c, 2, s.little);
  const std::uint32_t p = std::uint32_t(b.size());
  putXpf(b, p, d, 4, s.little);
  putXpf(b, b.size(), p, 4, s.little);
  b.append(QByteArray(16, '\0'));
  return b;
}

// A file whose lines are pixel rows of the design lines (pixel 0 the bottom).
inline QByteArray xpfOf(XpfSpec s, const std::vector<std::vector<std::uint8_t>>& lines) {
  s.lines.clear();
  for (const auto& l : lines) s.lines.push_back(encodeXpfRuns(l, s.kind == 2));
  return xpfFile(s);
}

}  // namespace veyra::import::test
