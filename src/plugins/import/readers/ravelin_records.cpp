/*
 * Decodes the fixed-size records of Ravelin files from raw bytes. Each numeric record is first
 * pulled into a temporary Fields object, which checks that the bytes lie inside the file and then
 * assembles values in the archiver's byte order, independent of the host and of struct padding.
 * These temporaries are complete before the first member is assigned, so a failed read cannot
 * leave a record half filled. The file has to stand at the record beforehand, which seekInFile
 * arranges with the same bounds check.
 */
#include "ravelin_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "framework/veyra_exception.h"
#include "platform/codepage.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"

namespace veyra::import {
namespace {

// The raw bytes of one record and its fields in the archiver's byte order.
class Fields {
 public:
  Fields(CBinFileArchiver& file, std::uint32_t size, const char* what) : bytes_(size), intel_(file.GetIntel()) {
    requireInFile(file, size, what);
    file.LoadBuffer(reinterpret_cast<char*>(bytes_.data()), size);
  }
  // Builds the value by shifts: bytes 01 02 03 04 give 0x04030201 when intel_ is set and
  // 0x01020304 otherwise. at + 3 must lie inside the size given to the constructor.
  std::uint32_t u32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_[at + (intel_ ? i : 3 - i)]) << (8 * i);
    return v;
  }
  std::uint16_t u16(std::size_t at) const {
    return std::uint16_t(bytes_[at + (intel_ ? 0 : 1)] | bytes_[at + (intel_ ? 1 : 0)] << 8);
  }
  std::int16_t s16(std::size_t at) const { return std::bit_cast<std::int16_t>(u16(at)); }
  std::int32_t s32(std::size_t at) const { return std::bit_cast<std::int32_t>(u32(at)); }
  float f32(std::size_t at) const { return std::bit_cast<float>(u32(at)); }
  std::uint8_t byte(std::size_t at) const { return bytes_[at]; }
  template <std::size_t N>
  void chars(std::size_t at, std::array<char, N>& out) const {
    std::memcpy(out.data(), bytes_.data() + at, N);
    // The last byte is given up for the terminator, so a 20-byte field yields at most 19
    // characters.
    out[N - 1] = 0;
  }

 private:
  std::vector<std::uint8_t> bytes_;
  bool intel_;
};

// Offsets count from the start of the separation header. The repeat width comes before the repeat
// height here, the reverse of flatAt, and d.height is not read and stays 0.
CRavelinDevice endlessAt(const Fields& f) {
  CRavelinDevice d;
  d.repeatsInCircumference = f.u32(84);
  d.circumference = f.f32(88);
  d.repeatWidth = f.f32(92);
  d.repeatHeight = f.f32(96);
  d.hres = f.f32(100);
  d.width = f.f32(104);
  d.start = f.f32(108);
  d.speed = f.f32(112);
  d.focus = f.f32(116);
  d.power = f.f32(120);
  d.mode = f.u16(124);
  return d;
}

CRavelinDevice flatAt(const Fields& f) {
  CRavelinDevice d;
  d.repeatHeight = f.f32(128);
  d.repeatWidth = f.f32(132);
  d.hres = f.f32(136);
  d.height = f.f32(140);
  d.width = f.f32(144);
  d.start = f.f32(148);
  d.focus = f.f32(152);
  d.power = f.f32(156);
  d.speed = f.f32(160);
  d.mode = f.u16(164);
  return d;
}

}  // namespace

[[noreturn]] static void throwPastEnd(CBinFileArchiver& file, std::uint64_t at, std::uint64_t size,
                                      std::uint64_t length, const char* what) {
  VEYRA_THROW_TEXT(tagfile::err::EndOfFile,
                   QStringLiteral("%1: the %2 at byte %3 (%4 bytes) ends past the file of %5 bytes.")
                       .arg(file.GetFileName(), QLatin1String(what))
                       .arg(at)
                       .arg(size)
                       .arg(length));
}

void requireInFile(CBinFileArchiver& file, std::uint64_t size, const char* what) {
  const std::uint64_t at = file.GetPosition(), length = file.GetLength();
  // Subtracting from length, rather than adding to the position, keeps a huge size from wrapping
  // round, and testing at > length first protects the subtraction. At position 900 of 1000 bytes,
  // size 100 passes and 101 throws.
  if (at > length || size > length - at) throwPastEnd(file, at, size, length, what);
}

void seekInFile(CBinFileArchiver& file, std::uint64_t offset, std::uint64_t size, const char* what) {
  const std::uint64_t length = file.GetLength();
  // Tested before Seek, so a throw leaves the file position unchanged. An offset equal to length
  // passes only with size 0.
  if (offset > length || size > length - offset) throwPastEnd(file, offset, size, length, what);
  file.Seek(static_cast<std::int64_t>(offset), 0);
}

QString ravelinText(const char* field, std::size_t size) {
  // Without a NUL the search ends at field + size and the whole field is taken.
  const std::size_t n = std::find(field, field + size, '\0') - field;
  return fromWindows1252(QByteArray(field, qsizetype(n))).value_or(QString());
}

void CRavelinHeader::Load(CBinFileArchiver& file) {
  const Fields f(file, kFixedPart, "document header");
  const std::uint16_t storedFlags = f.u16(30);
  if (storedFlags) {
    // Has to be built before any member is set, because it can throw too. It continues behind the
    // first 100 bytes, so at() turns record offsets into block offsets: 108 becomes 8. With zero
    // flags the members below keep their present values, 0 in a new object.
    const Fields g(file, kSize - kFixedPart, "document header");
    auto at = [](std::size_t offset) { return offset - kFixedPart; };
    for (int i = 0; i < 3; ++i) addends[i] = g.s16(at(100 + 2 * std::size_t(i)));
    rasterOffset = g.u32(at(108));
    sepOffset = g.u32(at(112));
    colourTableBase = g.u32(at(116));
    labListOffset = g.u32(at(128));
  }
  lineOffset = f.u32(0);
  width = f.u32(4);
  height = f.u32(8);
  drop = f.u32(12);
  resX = f.u32(16);
  resY = f.u32(20);
  paletteColours = f.u16(28);
  flags = storedFlags;
  rasterIndicator = f.u16(34);
}

void CRavelinSepHeader::Load(CBinFileArchiver& file) {
  const Fields f(file, kSize, "separation header");
  lineOffset = f.u32(0);
  f.chars(8, customer);
  f.chars(28, date);
  width = f.u32(48);
  height = f.u32(52);
  drop = f.u32(56);
  resX = f.f32(60);
  resY = f.f32(64);
  flags = f.u16(72);
  endless = f.u16(80);
  flat = f.u16(82);
  endlessDevice = endlessAt(f);
  flatDevice = flatAt(f);
  f.chars(168, chartRemarks);
  overviewOffset = f.u32(196);
  startX = f.f32(204);
  startY = f.f32(208);
  pulseLength = f.f32(212);
  remarkOffset = f.u32(216);
}

std::int64_t CRavelinColorTable::colourCount() const {
  const auto positive = [](std::int32_t v) { return std::int64_t(std::max(v, 0)); };
  // The counts are widened to 64 bits before the product, which could overflow 32. 5 singles, 3
  // ranges and 10 shades give 35; with -1 ranges the result is 5.
  return positive(singles) + positive(ranges) * positive(shades);
}

void CRavelinColorTable::Load(CBinFileArchiver& file) {
  const Fields f(file, kSize, "colour table");
  singles = f.s32(0);
  ranges = f.s32(4);
  shades = f.s32(8);
  for (std::size_t i = 0; i < kEntries; ++i) {
    // 32 entries of 24 bytes starting at 2324 end exactly at kSize, 3092.
    const std::size_t at = 2324 + 24 * i;
    entries[i] = {f.s32(at), f.s32(at + 4), f.s32(at + 8), f.s32(at + 12), f.s32(at + 16), f.s32(at + 20)};
  }
}

void CRavelinRasterInfo::Load(CBinFileArchiver& file) {
  const Fields f(file, kSize, "raster record");
  mode = f.s16(12);
  level = f.s16(14);
  size = f.f32(16);
  angle = f.f32(20);
  hres = f.f32(24);
  vres = f.f32(28);
  for (std::size_t i = 0; i < kGraph; ++i) graph[i] = f.u16(32 + 2 * i);
}

void CRavelinLabListHeader::Load(CBinFileArchiver& file) {
  const Fields f(file, kSize, "Lab list header");
  count = f.byte(1);
}

void CRavelinLabColor::Load(CBinFileArchiver& file) {
  const Fields f(file, kSize, "Lab list entry");
  for (int i = 0; i < 3; ++i) lab[i] = f.f32(4 * std::size_t(i));
  byte12 = f.byte(12);
}

void CRavelinArchiveHeader::Load(CBinFileArchiver& file) {
  // The full 256 bytes are required here even when the flags are zero, unlike in the document
  // header.
  const Fields f(file, kSize, "archive header");
  width = f.u32(4);
  height = f.u32(8);
  drop = f.u32(12);
  resX = f.u32(16);
  resY = f.u32(20);
  paletteColours = f.u16(28);
  flags = f.u16(30);
  rasterIndicator = f.u16(34);
}

void CRavelinArchiveIndex::Load(CBinFileArchiver& file) {
  const Fields f(file, kSize, "archive index");
  dataLength = f.u32(4);
  // Only the low byte of the converted value counts: 0x00000102 gives 2.
  kind = f.u32(8) & 0xFF;
  offsetTable = f.u32(12);
}

void CRavelinRemarks::Load(CBinFileArchiver& file) {
  requireInFile(file, kSize, "remark block");
  file.LoadBuffer(bytes.data(), kSize);
}

QString CRavelinRemarks::text() const {
  QByteArray t;
  // Ends at '$', at a NUL or after 1023 bytes, so a block without an end mark stays in bounds.
  // AB#C$D becomes AB, a line break and C.
  for (std::size_t i = 0; i < kSize - 1 && bytes[i] != '$' && bytes[i] != '\0'; ++i)
    t.append(bytes[i] == '#' ? '\n' : bytes[i]);
  return fromWindows1252(t).value_or(QString());
}

}  // namespace veyra::import
