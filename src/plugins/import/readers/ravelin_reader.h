#pragma once
// The Ravelin document reader: a grey separation (".grt"), a two-level separation (".sep")
// or a colour picture (".c08" indexed, ".c15" 15-bit, ".c24" RGB, ".x24" CIE XYZ), with the
// document's screening, engraving-device and production data for the separations. Every
// offset, count and length the file gives is checked against the file before it is used.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "ravelin_records.h"
#include "reader_base.h"

namespace veyra::import {

class CImportFilterRavelin : public CImportFilterBase {
 public:
  // The document kinds; the archive maps its images onto the first three.
  enum Kind { Indexed = 0, Grey = 1, High = 2, True = 3, BiLevel = 4, Xyz = 6, Unknown = -1 };
  enum FormatCode { Picture = 1000, XyzPicture = 1001, GreySeparation = 1005, BiLevelSeparation = 1006, None = 9999 };
  static constexpr std::uint32_t kOverviewSide = 150, kPaletteBytes = 768;

  CImportFilterRavelin(CImportFilter& owner, const QString& path);
  ~CImportFilterRavelin() override;

  int GetFormatCode() const;
  // The grey table of the lines of a grey separation (256 entries), once the design is prepared.
  const std::vector<std::uint16_t>& greyTable() const { return greyTable_; }

 protected:
  void OnReadImportHeader() override;
  void OnPreImportLines() override;
  void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                    char* compressError) override;
  void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) override;
  _EColorMode ColorMode() override;
  bool SupportsCombine() override { return kind_ == Grey || kind_ == BiLevel; }
  bool NeedsCalibration() override { return kind_ == Grey; }
  void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) override;
  unsigned short GetNrOfFileScreens() override { return SupportsCombine() ? 2 : 0; }
  unsigned short GetFileScreenShades(unsigned short) override { return kind_ == BiLevel ? 2 : 256; }
  void CreateTrcOverview(unsigned int** buffer, unsigned int* width, unsigned int* height) override;

  // What the archive reader does its own way.
  virtual void LoadLabColorList();
  virtual void LoadOverview();
  virtual void TransferRemarks();
  virtual void FillGreyTable(std::vector<std::uint16_t>& table);
  virtual void FillCalibratedGreyTable(std::vector<std::uint16_t>& table);

  // ravelin_reader.cpp
  std::int64_t colourCount() const;
  // Width, height, resolutions (pixels per metre) and drop (pixels) of the header, checked.
  void setGeometry(std::uint64_t width, std::uint64_t height, double resX, double resY, double dropPixels);
  // The 150 x 150 overview from the colours of the file's pixels in file order, file row r
  // as row 149 - r.
  void convertOverview(const std::function<std::uint32_t(std::size_t)>& pixelOf);
  // Palette entry v as 0x00RRGGBB.
  std::uint32_t paletteColour(std::uint32_t v) const;
  void prepareLineTables();
  // The design screen of the file's screen 1: after the screens the design held when combining.
  unsigned int first();
  // ravelin_output.cpp
  void prepareGreySeparation();
  void prepareBiLevelSeparation();
  void setDevice(bool withVRes, bool withStartPosition);
  void setRasterFromRecord();
  // The 0..4095 value of the raster record's graph at x percent of the tone range.
  unsigned graphValueAt(double x) const;
  // ravelin_calibration.cpp
  void takeOverCalibration();
  // The position 0..255 of every 0..4095 value in the screen's graph; none when the graph is
  // not of 256 values.
  std::optional<std::vector<std::uint16_t>> invertedScreenGraph();

  int kind_ = Unknown;
  CRavelinHeader header_;
  CRavelinSepHeader sep_;
  bool sepLoaded_ = false;
  CRavelinColorTable colours_;
  CRavelinRasterInfo raster_;
  bool rasterLoaded_ = false;
  std::array<std::uint8_t, kPaletteBytes> palette_{};
  std::vector<std::uint32_t> overview_ = std::vector<std::uint32_t>(kOverviewSide * kOverviewSide);
  std::vector<CRavelinLabColor> labList_;
  std::vector<std::uint16_t> greyTable_;
  std::vector<std::uint32_t> colourTable_;
  bool calibrationFlat_ = false;  // the device the separation header gave is flat

 private:
  void readSeparationHeader();
  void readDocumentHeader();
  void readLineLengths();
  void readPalette(std::uint64_t at);
  // Positions the file at the start of the line and answers its byte count.
  std::uint64_t seekLine(unsigned int line);
  std::uint64_t lineBytes() const;

  std::int64_t firstLine_ = 0;
  std::vector<std::uint16_t> lineLengths_;  // ".sep"
  std::vector<std::uint64_t> lineStarts_;   // ".sep": prefix sums of the lengths
};

// The inversion of a 256-value raster graph: for each value 0..4095 the graph position that
// gives it, interpolated between neighbours, else the position of the nearer extreme.
std::vector<std::uint16_t> invertRasterGraph(std::span<const std::uint16_t, 256> graph);

std::unique_ptr<CImportFilterBase> makeRavelinReader(CImportFilter& owner, const QString& path,
                                                     const _structImportParameters& record);

}  // namespace veyra::import
