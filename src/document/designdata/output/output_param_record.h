#pragma once
// The output parameters of one screen for one kind of output device, with their three
// stored forms (current, 3.00, legacy). The screen record owns two of them and writes
// them behind its own body.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "document/designdata/output/output_param_rules.h"
#include "framework/interfaces/output_param_reg.h"
#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

// The design's size on the medium, as the raw data gives it.
struct DesignGeometry {
  double widthmm = 0, heightmm = 0, dropmm = 0;
  int dropKind = 0;  // 0 none, 1 side, 2 head
  double resX = 0, resY = 0;
};

// What the settings of the device kind give a new set.
struct OutputSettings {
  double rasterAngle = 0, rasterSize = 0;
  _ERasterMode rasterMode = RasterMode_2Level;
  _ERasterCorr rasterCorrection = RasterCorr_None;
  unsigned short rasterLevelCode = 0;
  double circumference = 0, speed = 0, power = 0, width = 0;
  _EScreenType screenType = ScreenType_Flat;
  unsigned int mesh = 0;
};

struct OutputParamValues {
  double rasterAngle = 0, rasterSize = 0;
  _ERasterMode rasterMode = RasterMode_2Level;
  _ERasterCorr rasterCorrection = RasterCorr_None;
  double rasterLevel = 0;
  std::vector<std::uint16_t> graph;
  _ERasterGraphMode graphMode = RasterGraphMode_Normal;
  std::vector<std::uint16_t> splinePoints;  // pairs
  float formFactor = kOutputCommon.formFactor;
  QString dotFile;
  float minDot = kOutputCommon.minDot, maxDot = kOutputCommon.maxDot;
  double camOpenArea = 0;
  std::uint16_t reserved = 0;
  std::uint16_t outputable = 0;
  std::uint32_t nrOfOutputs = 0;
  std::uint32_t repeatsInCircumference = kOutputCommon.repeatsInCircumference;
  double circumference = 0, repeatWidth = 0, repeatHeight = 0, drop = 0;
  int dropKind = 0;
  double hres = 0, vres = 0, width = 0, height = 0, start = 0, focus = 0, speed = 0, power = 0;
  float engravingDepth = 0;
  double pulseLength = 0;
  std::uint32_t time = 0;
  double startX = 0, startY = 0;
  QString medium;
  double thickness = 0;
  _EEngravingMode engravingMode = EngravingMode_Digital;
  _EPrintMedium printMedium = PrintMedium_Screen;
  _EOutputMode outputMode = OutputMode_Zylindrisch;
  QString productionCustomer, productionName;
  _EScreenType screenType = ScreenType_Flat;
  std::uint32_t mesh = 0;
  float flexo[6] = {kOutputCommon.flexo[0], kOutputCommon.flexo[1], kOutputCommon.flexo[2],
                    kOutputCommon.flexo[3], kOutputCommon.flexo[4], kOutputCommon.flexo[5]};
  std::uint32_t legacyReserved[2] = {0, 0};
};

class COutputParamRecord : public CTagFileObject {
 public:
  static constexpr short kMainID = 17284;
  static constexpr short kVersion = 109;

  // The number of shades must be 2, 256 or 4096 (4701). shadesOfScreen answers the
  // screen's number of shades when a stored graph is read.
  COutputParamRecord(OutputKind kind, unsigned short screen, unsigned short shades, const DesignGeometry& design,
                     std::function<unsigned short()> shadesOfScreen);

  // The kind's defaults from its settings and the design; the set is then not outputable.
  void applyDefaults(const OutputSettings& s, const DesignGeometry& design);
  // Clears the outputable flag when a value is missing or out of range.
  void checkIfOutputable();

  void setRasterParameter(double angle, double size, _ERasterMode mode, _ERasterCorr corr, double level);
  void setDefaultRasterGraph(int size);
  // Converts a curve of 2, 256 or 4096 values to targetShades entries.
  void setRasterGraph(int count, const unsigned short* values, int targetShades);
  void setStart(double v);
  void setFocus(double v);
  void setMediumType(const QString& medium, double thickness);
  void setPrintMedium(_EPrintMedium m);
  void setPulseLength(double v);
  double pulseLength() const;

  const OutputParamValues& values() const { return v_; }
  OutputParamValues& values() { return v_; }
  const OutputKindRules& rules() const { return *rules_; }
  unsigned short screen() const { return screen_; }
  void setScreen(unsigned short s) { screen_ = s; }

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override;

 private:
  std::uint64_t currentBytes() const;
  std::uint64_t bytes300() const;
  void saveFixed(CBinFileArchiver* a, bool legacy);
  void loadFixed(CBinFileArchiver* a, bool legacy);
  void saveRaster(CBinFileArchiver* a);
  void saveExtended(CBinFileArchiver* a);
  void saveLegacyTail(CBinFileArchiver* a);
  void loadCurrent(CBinFileArchiver* a);
  void loadLegacy(CBinFileArchiver* a);

  const OutputKindRules* rules_;
  unsigned short screen_;
  std::function<unsigned short()> shadesOfScreen_;
  OutputParamValues v_;
};

}  // namespace veyra::designdata
