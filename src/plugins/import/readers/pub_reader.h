#pragma once
// The PUB raster reader: a 100-byte header and uncompressed lines, a true-colour picture of
// 5-5-5 values or of 4-byte groups, a palette picture (palette behind the pixels), or a grey
// or two-level separation. One open file, the reader base's archiver, little-endian; line n
// is read from its own place, so the result depends on n only.
#include <QString>
#include <cstdint>
#include <vector>

#include "reader_base.h"

namespace veyra::import {

class CImportFilterPUB : public CImportFilterBase {
 public:
  enum Kind : std::uint16_t { Rgb15 = 0, Grey = 1, Palette = 2, BiLevel = 3, Rgb32 = 4 };
  static constexpr std::uint32_t kHeaderSize = 100, kPaletteBytes = 768;
  static constexpr int kFormatCode = 1004;

  CImportFilterPUB(CImportFilter& owner, const QString& path);
  ~CImportFilterPUB() override;

  // The bytes of one file line of the header's kind; 0 for a kind without lines.
  std::uint64_t lineBytes() const;

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) override;
  _EColorMode ColorMode() override;
  bool SupportsCombine() override { return separation(); }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  unsigned short GetNrOfFileScreens() override { return separation() ? 2 : 0; }
  unsigned short GetFileScreenShades(unsigned short) override;

 private:
  bool separation() const { return kind_ == Grey || kind_ == BiLevel; }
  bool known() const { return kind_ <= Rgb32; }
  void readHeader();
  void readPalette();

  std::uint16_t kind_ = 0xFFFF;
  std::vector<std::uint32_t> palette_;  // 0x00RRGGBB, kind 2 only
};

std::unique_ptr<CImportFilterBase> makePubReader(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters& record);

}  // namespace veyra::import
