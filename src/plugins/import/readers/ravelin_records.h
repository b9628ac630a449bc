#pragma once
// The fixed records of Ravelin documents and archives. They carry no magic number and no
// version; each is read field by field in the archiver's byte order from the current file
// position. A record that would end past the file is error 4164 naming the file and the
// record, and leaves the record as it was: no field is ever used with stale bytes.
#include <QString>
#include <array>
#include <cstdint>

class CBinFileArchiver;

namespace veyra::import {

// Throws 4164 unless size bytes from the current position lie inside the file.
void requireInFile(CBinFileArchiver& file, std::uint64_t size, const char* what);
// Seeks to offset after checking that size bytes from there lie inside the file.
void seekInFile(CBinFileArchiver& file, std::uint64_t offset, std::uint64_t size, const char* what);
// Windows-1252 text up to the first NUL of the field.
QString ravelinText(const char* field, std::size_t size);

// Document header (256 bytes, of which the last 156 only when the flags are non-zero).
struct CRavelinHeader {
  static constexpr std::uint32_t kSize = 256, kFixedPart = 100;
  enum Flag : std::uint16_t { ColourTableRead = 1, ColourTableInUse = 2, SepHeader = 4, LabList = 8 };
  std::uint32_t lineOffset = 0, width = 0, height = 0, drop = 0;
  std::uint32_t resX = 0, resY = 0;  // pixels per metre
  std::uint16_t paletteColours = 0, flags = 0, rasterIndicator = 0;
  std::int16_t addends[3] = {0, 0, 0};
  std::uint32_t rasterOffset = 0, sepOffset = 0, colourTableBase = 0, labListOffset = 0;
  void Load(CBinFileArchiver& file);
};

// Output data of an engraving device, as the separation header stores it.
struct CRavelinDevice {
  std::uint32_t repeatsInCircumference = 0;  // endless only
  float circumference = 0, repeatWidth = 0, repeatHeight = 0, hres = 0, width = 0, height = 0, start = 0;
  float speed = 0, focus = 0, power = 0;
  std::uint16_t mode = 0;
};

// Separation and output header (256 bytes).
struct CRavelinSepHeader {
  static constexpr std::uint32_t kSize = 256;
  enum Flag : std::uint16_t { RunLength = 1, Overview = 2, Remarks = 16 };
  std::uint32_t lineOffset = 0;
  std::array<char, 20> customer{}, date{};
  std::uint32_t width = 0, height = 0, drop = 0;
  float resX = 0, resY = 0;  // pixels per millimetre
  std::uint16_t flags = 0, endless = 0, flat = 0;
  CRavelinDevice endlessDevice, flatDevice;
  std::array<char, 28> chartRemarks{};
  std::uint32_t overviewOffset = 0;
  float startX = 0, startY = 0, pulseLength = 0;
  std::uint32_t remarkOffset = 0;
  void Load(CBinFileArchiver& file);
};

struct CRavelinColourEntry {
  std::int32_t red = 0, green = 0, blue = 0, code = 0, shade = 0, marker = 0;
};

// Colour table (3092 bytes).
struct CRavelinColorTable {
  static constexpr std::uint32_t kSize = 3092, kEntries = 32;
  std::int32_t singles = 0, ranges = 0, shades = 0;
  std::array<CRavelinColourEntry, kEntries> entries{};
  // Single colours plus ranges times shades, each count below 0 taken as 0.
  std::int64_t colourCount() const;
  void Load(CBinFileArchiver& file);
};

// Screening record (256 bytes).
struct CRavelinRasterInfo {
  static constexpr std::uint32_t kSize = 256, kGraph = 101;
  std::int16_t mode = 0, level = 0;
  float size = 27.0f, angle = 15.0f, hres = 20.0f, vres = 20.0f;
  std::array<std::uint16_t, kGraph> graph{};  // density 0..255 at 0 %, 1 %, ... 100 %
  void Load(CBinFileArchiver& file);
};

struct CRavelinLabListHeader {
  static constexpr std::uint32_t kSize = 4;
  std::uint8_t count = 0;
  void Load(CBinFileArchiver& file);
};

struct CRavelinLabColor {
  static constexpr std::uint32_t kSize = 24;
  float lab[3] = {0, 0, 0};
  std::uint8_t byte12 = 0;
  void Load(CBinFileArchiver& file);
};

// Archive header (256 bytes).
struct CRavelinArchiveHeader {
  static constexpr std::uint32_t kSize = 256;
  std::uint32_t width = 0, height = 0, drop = 0, resX = 0, resY = 0;
  std::uint16_t paletteColours = 0, flags = 0, rasterIndicator = 0;
  void Load(CBinFileArchiver& file);
};

// Archive line index header (68 bytes).
struct CRavelinArchiveIndex {
  static constexpr std::uint32_t kSize = 68;
  std::uint32_t dataLength = 0, kind = 0, offsetTable = 0;
  void Load(CBinFileArchiver& file);
};

// Remark block (1024 bytes): "#" a line break, "$" the end.
struct CRavelinRemarks {
  static constexpr std::uint32_t kSize = 1024;
  std::array<char, kSize> bytes{};
  QString text() const;
  void Load(CBinFileArchiver& file);
};

}  // namespace veyra::import
