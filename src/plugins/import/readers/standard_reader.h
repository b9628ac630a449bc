#pragma once
// The standard raster reader: a picture of any format the any-picture decoder knows becomes
// a true-colour picture, a grey or bi-level separation on white, or four CMYK separations,
// with an optional alpha mask. The picture is decoded once into a column-band spool; the
// design's lines (the picture's columns, bottom row first; rotated: its rows) come from it.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "framework/interfaces/icc.h"
#include "picture/band_spool.h"
#include "picture/picture_decoder.h"
#include "picture/rows_behind.h"
#include "platform/com_ptr.h"
#include "reader_base.h"

namespace veyra::import {

inline constexpr char kDefaultCmykProfile[] = "CMYK Trevo Default 2.10.icm";
// Warning (warnings.txt): an embedded profile that cannot be used for the picture.
inline constexpr int kProfileIgnoredWarning = 5164;

class CImportFilterStandard : public CImportFilterBase {
 public:
  CImportFilterStandard(CImportFilter& owner, const QString& path, const _structImportParameters& record);
  ~CImportFilterStandard() override;

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnPostImportLines() override;
  void OnCleanUp() override;
  void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) override;
  _EColorMode ColorMode() override { return colourMode_; }
  bool SupportsCombine() override;
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  unsigned short GetNrOfFileScreens() override;
  unsigned short GetFileScreenShades(unsigned short) override { return colourMode_ == ColorMode_BiLevel ? 2 : 256; }

 private:
  bool densityMode() const { return colourMode_ == ColorMode_BiLevel || colourMode_ == ColorMode_GreyShade; }
  // standard_colour.cpp
  void openTransform();
  void setUpTransform();
  bool useEmbeddedProfile();
  QString defaultCmykProfile() const;
  ComPtr<IICC> monitorTransform() const;
  ComPtr<IICC> sameTransform() const;
  void toPicture(const std::uint8_t* pixels, std::uint32_t count, std::uint32_t* line);
  void copyColours(const std::uint8_t* pixels, std::uint32_t count, std::uint32_t* line) const;
  // standard_lines.cpp
  void decodeIntoSpool();
  void decodeInto(PixelSink& sink);
  void decodeInMonitorColours(PixelSink& sink);
  void finishDecoding();
  void decodeRowsBehind();
  const std::uint8_t* pixelsOf(unsigned int line);
  const std::uint8_t* sampleOf(unsigned int line, unsigned sample);
  void addCmykScreens();
  // The picture's CMYK profile (its own, else the import's default) into the design, once.
  void recordCmykProfile();

  QString suffix_;
  bool preview_, rotate_, invert_, combine_;
  unsigned int existingScreens_;
  std::unique_ptr<PictureDecoder> decoder_;
  PictureHeader header_;
  _EColorMode colourMode_ = ColorMode_TrueColor;
  std::unique_ptr<ColumnBandSpool> spool_;
  // Rotated from a scratch file: the decode's thread, a design line waiting for its rows.
  std::unique_ptr<RowsBehind> rowsBehind_;
  std::vector<std::uint32_t> picture_;
  std::vector<std::uint8_t> samples_;  // a rotated design line's samples
  ComPtr<IICC> transform_;
  enum class Source { None, Srgb, Lab, Embedded, File } source_ = Source::None;  // of transform_
  bool spoolInMonitorColours_ = false;  // BGRA pixels converted on their way into the spool
  QString monitorProfile_, dataDir_, sourceProfileName_;
  bool cmykProfileRecorded_ = false, profileIgnored_ = false, cmykProfileInDesign_ = false;
  QByteArray cmykProfile_;  // embedded; empty: the default file
  bool alphaWanted_ = false;
  // The decoder read past damaged data: every line reports it (decoded behind the lines:
  // those read once the decode has finished, the last ones always among them).
  std::atomic<bool> damaged_ = false;
  short alphaMaskNr_ = -1;
};

std::unique_ptr<CImportFilterBase> makeStandardReader(CImportFilter& owner, const QString& path,
                                                      const _structImportParameters& record);

}  // namespace veyra::import
