#pragma once
// Ravelin documents and archives put together from their record tables, byte by byte
// (little-endian), since no files of that generation exist.
#include <QByteArray>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace veyra::import::test {

inline void putAt(QByteArray& b, qsizetype at, const QByteArray& bytes) {
  if (b.size() < at + bytes.size()) b.resize(at + bytes.size(), '\0');
  b.replace(at, bytes.size(), bytes);
}
inline void put16(QByteArray& b, qsizetype at, unsigned v) {
  QByteArray two;
  two.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF));
  putAt(b, at, two);
}
inline void put32(QByteArray& b, qsizetype at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}
inline void putF(QByteArray& b, qsizetype at, float v) { put32(b, at, std::bit_cast<std::uint32_t>(v)); }

struct ColourEntry {
  std::int32_t red = 0, green = 0, blue = 0, code = 0, shade = 0, marker = 0;
};

// The colour table record (3092 bytes).
inline QByteArray colourTableBytes(std::int32_t singles, std::int32_t ranges, std::int32_t shades,
                                   const std::vector<ColourEntry>& entries = {}) {
  QByteArray b(3092, '\0');
  put32(b, 0, std::uint32_t(singles));
  put32(b, 4, std::uint32_t(ranges));
  put32(b, 8, std::uint32_t(shades));
  for (std::size_t i = 0; i < entries.size() && i < 32; ++i) {
    const ColourEntry& e = entries[i];
    const qsizetype at = 2324 + 24 * qsizetype(i);
    const std::int32_t v[6] = {e.red, e.green, e.blue, e.code, e.shade, e.marker};
    for (int k = 0; k < 6; ++k) put32(b, at + 4 * k, std::uint32_t(v[k]));
  }
  return b;
}

struct RasterSpec {
  std::int16_t mode = 0, level = -1;
  float size = 27, angle = 15, hres = 20, vres = 20;
  std::array<std::uint16_t, 101> graph{};
};

inline QByteArray rasterBytes(const RasterSpec& r) {
  QByteArray b(256, '\0');
  put16(b, 12, std::uint16_t(r.mode));
  put16(b, 14, std::uint16_t(r.level));
  putF(b, 16, r.size);
  putF(b, 20, r.angle);
  putF(b, 24, r.hres);
  putF(b, 28, r.vres);
  for (int i = 0; i < 101; ++i) put16(b, 32 + 2 * i, r.graph[std::size_t(i)]);
  return b;
}

// The Lab list: its 4-byte header and 24-byte entries.
inline QByteArray labListBytes(const std::vector<std::array<float, 3>>& labs) {
  QByteArray b(4 + 24 * qsizetype(labs.size()), '\0');
  b[1] = char(labs.size());
  for (std::size_t i = 0; i < labs.size(); ++i)
    for (int k = 0; k < 3; ++k) putF(b, 4 + 24 * qsizetype(i) + 4 * k, labs[i][std::size_t(k)]);
  return b;
}

struct DeviceSpec {
  std::uint32_t repeats = 0;
  float circumference = 0, repeatWidth = 0, repeatHeight = 0, hres = 0, width = 0, height = 0, start = 0;
  float speed = 0, focus = 0, power = 0;
  std::uint16_t mode = 0;
};

struct SepSpec {
  std::uint32_t lineOffset = 0, width = 0, height = 0, drop = 0;
  float resX = 10, resY = 10;
  QByteArray customer{}, date{}, chartRemarks{};
  std::uint16_t flags = 0, endless = 0, flat = 0;
  DeviceSpec endlessDevice{}, flatDevice{};
  std::uint32_t overviewOffset = 0, remarkOffset = 0;
  float startX = 0, startY = 0, pulseLength = 0;
};

// The separation header record (256 bytes).
inline QByteArray sepHeaderBytes(const SepSpec& s) {
  QByteArray b(256, '\0');
  put32(b, 0, s.lineOffset);
  putAt(b, 8, s.customer.left(20));
  putAt(b, 28, s.date.left(20));
  put32(b, 48, s.width);
  put32(b, 52, s.height);
  put32(b, 56, s.drop);
  putF(b, 60, s.resX);
  putF(b, 64, s.resY);
  put16(b, 72, s.flags);
  put16(b, 80, s.endless);
  put16(b, 82, s.flat);
  const DeviceSpec& e = s.endlessDevice;
  put32(b, 84, e.repeats);
  const float endless[] = {e.circumference, e.repeatWidth, e.repeatHeight, e.hres, e.width,
                           e.start,         e.speed,       e.focus,        e.power};
  for (int i = 0; i < 9; ++i) putF(b, 88 + 4 * i, endless[i]);
  put16(b, 124, e.mode);
  const DeviceSpec& f = s.flatDevice;
  const float flat[] = {f.repeatHeight, f.repeatWidth, f.hres, f.height, f.width, f.start, f.focus, f.power, f.speed};
  for (int i = 0; i < 9; ++i) putF(b, 128 + 4 * i, flat[i]);
  put16(b, 164, f.mode);
  putAt(b, 168, s.chartRemarks.left(28));
  put32(b, 196, s.overviewOffset);
  putF(b, 204, s.startX);
  putF(b, 208, s.startY);
  putF(b, 212, s.pulseLength);
  put32(b, 216, s.remarkOffset);
  return b;
}

struct DocSpec {
  std::uint32_t width = 4, height = 3, drop = 0, resX = 10000, resY = 10000;  // pixels per metre
  std::uint16_t paletteColours = 0, flags = 0, rasterIndicator = 0;
  std::int16_t addends[3] = {0, 0, 0};
  bool wideOverview = false;            // ".c24" and ".x24": 4 bytes per overview pixel
  QByteArray overview{}, palette{};     // at 256 and right behind the overview
  QByteArray remarks{};                 // at 23,524
  QByteArray headerTail{};              // bytes 100..255 when the flags are 0
  QByteArray colourTable{}, labList{};  // given: appended, their offsets in the header
  QByteArray raster{}, sepHeader{};     // given: appended, their offsets in the header
  QByteArray lines{};                   // appended last
};

// A document of the header kinds (".c08", ".grt", ".c15", ".c24", ".x24").
inline QByteArray ravelinDocument(const DocSpec& d) {
  const qsizetype overview = d.wideOverview ? 90000 : 22500;
  QByteArray b(256 + overview + (d.wideOverview ? 0 : 768 + 1024), '\0');
  put32(b, 4, d.width);
  put32(b, 8, d.height);
  put32(b, 12, d.drop);
  put32(b, 16, d.resX);
  put32(b, 20, d.resY);
  put16(b, 28, d.paletteColours);
  put16(b, 30, d.flags);
  put16(b, 34, d.rasterIndicator);
  if (d.flags == 0) putAt(b, 100, d.headerTail.left(156));
  putAt(b, 256, d.overview.left(overview));
  if (!d.wideOverview) {
    putAt(b, 256 + overview, d.palette.left(768));
    putAt(b, 23524, d.remarks.left(1024));
  }
  const auto append = [&](const QByteArray& block, qsizetype field, std::uint32_t bias) {
    if (block.isEmpty()) return;
    if (d.flags) put32(b, field, std::uint32_t(b.size()) - bias);
    b.append(block);
  };
  append(d.colourTable, 116, 2076);
  append(d.labList, 128, 0);
  append(d.raster, 108, 0);
  append(d.sepHeader, 112, 0);
  put32(b, 0, std::uint32_t(b.size() - d.addends[0] - d.addends[1] - d.addends[2]));
  if (d.flags)
    for (int i = 0; i < 3; ++i) put16(b, 100 + 2 * i, std::uint16_t(d.addends[i]));
  b.append(d.lines);
  return b;
}

// A ".sep" file: the header, the line length table, the optional overview and remarks, then
// the lines; the header's offsets are set to where they landed.
inline QByteArray ravelinSeparation(SepSpec s, const std::vector<QByteArray>& lines, const QByteArray& overview = {},
                                    const QByteArray& remarks = {}) {
  QByteArray tail;
  std::vector<std::uint16_t> lengths;
  for (const QByteArray& l : lines) lengths.push_back(std::uint16_t(l.size()));
  qsizetype at = 256 + 2 * qsizetype(s.width);
  if (!overview.isEmpty()) {
    s.overviewOffset = std::uint32_t(at);
    tail.append(overview.leftJustified(22500, '\0', true));
    at += 22500;
  }
  if (!remarks.isEmpty()) {
    s.remarkOffset = std::uint32_t(at);
    tail.append(remarks.leftJustified(1024, '\0', true));
    at += 1024;
  }
  s.lineOffset = std::uint32_t(at);
  QByteArray b = sepHeaderBytes(s);
  for (std::uint32_t i = 0; i < s.width; ++i) put16(b, 256 + 2 * qsizetype(i), i < lengths.size() ? lengths[i] : 0);
  b.append(tail);
  for (const QByteArray& l : lines) b.append(l);
  return b;
}

// The run codes of grey and indexed archive lines: 0xFA v to the end, 0xFD v and a 16-bit
// count, 0xFE v and an 8-bit count, any other byte itself.
inline QByteArray encodeRuns(const std::vector<std::uint8_t>& values) {
  QByteArray b;
  for (std::size_t i = 0; i < values.size();) {
    const std::uint8_t v = values[i];
    std::size_t n = 1;
    while (i + n < values.size() && values[i + n] == v) ++n;
    if (i + n == values.size() && n > 3) {
      b.append(char(0xFA)).append(char(v));
    } else if (n > 255) {
      const std::size_t k = std::min<std::size_t>(n, 65535);
      b.append(char(0xFD)).append(char(v)).append(char(k & 0xFF)).append(char(k >> 8));
      n = k;
    } else if (n > 2 || v >= 0xFA) {
      b.append(char(0xFE)).append(char(v)).append(char(n));
    } else {
      b.append(QByteArray(qsizetype(n), char(v)));
    }
    i += n;
  }
  return b;
}

// The packed form of two-level archive lines: 0x00 n and 0xFF n for runs of those bytes.
inline QByteArray encodePacked(const QByteArray& packed) {
  QByteArray b;
  for (qsizetype i = 0; i < packed.size();) {
    const char v = packed[i];
    if (v != '\0' && v != char(0xFF)) {
      b.append(v);
      ++i;
      continue;
    }
    qsizetype n = 1;
    while (i + n < packed.size() && packed[i + n] == v && n < 255) ++n;
    b.append(v).append(char(n));
    i += n;
  }
  return b;
}

struct ArchiveSpec {
  std::uint32_t width = 4, height = 3, drop = 0, resX = 10000, resY = 10000, kind = 2;
  std::uint16_t paletteColours = 0, flags = 0, rasterIndicator = 0;
  QByteArray overview{}, palette{};  // palette: 768 bytes, stored one per 32-bit value
  QByteArray colourTable{}, raster{}, remarks{};
  std::vector<QByteArray> lines{};  // as stored
};

inline QByteArray ravelinArchive(const ArchiveSpec& a) {
  QByteArray b(45836 + 68, '\0');
  put32(b, 4, a.width);
  put32(b, 8, a.height);
  put32(b, 12, a.drop);
  put32(b, 16, a.resX);
  put32(b, 20, a.resY);
  put16(b, 28, a.paletteColours);
  put16(b, 30, a.flags);
  put16(b, 34, a.rasterIndicator);
  putAt(b, 256, a.overview.left(22500));
  for (qsizetype k = 0; k < a.palette.size() && k < 768; ++k) put32(b, 22756 + 4 * k, std::uint8_t(a.palette[k]));
  putAt(b, 26624, a.colourTable.isEmpty() ? colourTableBytes(0, 0, 0) : a.colourTable);
  if (!a.raster.isEmpty()) putAt(b, 37888, a.raster);
  putAt(b, 40964, a.remarks.left(1024));
  const qsizetype table = 45836 + 68;
  const qsizetype first = std::max<qsizetype>(65536, table + 4 * qsizetype(a.width));
  qsizetype at = first;
  for (std::uint32_t i = 0; i < a.width; ++i) {
    put32(b, table + 4 * i, std::uint32_t(at));
    if (i < a.lines.size()) at += a.lines[i].size();
  }
  put32(b, 45836 + 4, std::uint32_t(at - first));
  put32(b, 45836 + 8, a.kind);
  put32(b, 45836 + 12, std::uint32_t(table));
  b.resize(first, '\0');
  for (const QByteArray& l : a.lines) b.append(l);
  return b;
}

}  // namespace veyra::import::test
