#pragma once
// The XPF reader: one grey (256 levels) or bi-level separation of a foreign raster format.
// The byte order is the file's (mark "PRRU" little-endian, anything else big-endian); the
// lines are runs of 16-bit codes found through a trailer word. The file has no index of its
// lines, so the reader keeps the start of every line it has decoded and finds line n from
// there: the result depends on n only.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "plugins/import/readers/reader_base.h"

namespace veyra::import {

// Fills pixels from the run codes; answers the number of codes used, or 0 when the codes end
// before the line is full. A run past the end of the line is cut there.
std::size_t decodeXpfRuns(std::span<const std::uint16_t> codes, bool biLevel, std::span<std::uint8_t> pixels);

class CImportFilterXPF : public CImportFilterBase {
 public:
  enum Kind : std::int32_t { BiLevel = 2, Grey = 256 };
  static constexpr double kResolution = 10.0;  // pixels per millimetre, whatever the file holds

  CImportFilterXPF(CImportFilter& owner, const QString& path);
  ~CImportFilterXPF() override;

  int GetFormatCode() const { return kind_ == Grey ? 1005 : kind_ == BiLevel ? 1006 : 9999; }

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) override;
  _EColorMode ColorMode() override;
  bool SupportsCombine() override { return known(); }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  unsigned short GetNrOfFileScreens() override { return known() ? 2 : 0; }
  unsigned short GetFileScreenShades(unsigned short) override { return kind_ == BiLevel ? 2 : 256; }

 private:
  bool known() const { return kind_ == Grey || kind_ == BiLevel; }
  std::int32_t s32At(std::uint64_t offset, const char* what);
  std::uint32_t u32At(std::uint64_t offset, const char* what);
  // Decodes the line that starts at the position into the pixels; answers where it ends.
  void checkLayout(std::uint64_t length, std::uint64_t p);
  std::uint64_t decodeLineAt(std::uint64_t start, std::span<std::uint8_t> pixels);

  std::int32_t kind_ = 0;
  std::uint32_t data_ = 0;             // the offset D of the pixel data
  std::uint64_t dataEnd_ = 0;          // where the pixel data must end: P or the trailer
  std::vector<std::uint64_t> starts_;  // the start of each line decoded so far, and of the next
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint8_t> scratch_;  // a line decoded only to find the next one
};

std::unique_ptr<CImportFilterBase> makeXpfReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters& record);

}  // namespace veyra::import
