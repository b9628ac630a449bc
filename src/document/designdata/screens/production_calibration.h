#pragma once
// The production calibration of a screen: taking its data over from the calibration
// database, building the raster graph from its curve and checking the screen against it.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/designdata/screens/screen_info_record.h"

#include "framework/interfaces/calibrator.h"
#include "platform/com_ptr.h"

namespace veyra::designdata {

// The output side of a calibration.
struct CalibrationOutput {
  _EScreenType screenType = ScreenType_Flat;
  int device = 0;  // 0 non-endless, 1 endless
  QString deviceName;
  std::uint16_t mesh = 0;
  float hres = 0, vres = 0;
  bool approved = false, useOutputParameter = false;
  double width = 0, height = 0, begin = 0, beginY = 0, circumference = 0;
  _EOutputMode outputMode = OutputMode_Zylindrisch;
  double speed = 0, focus = 0, power = 0, depth = 0, pulseLength = 0;
  float flexo[6] = {0, 0, 0, 0, 0, 0};  // depth, first step, plateau, angle, distortion x, y
  unsigned int detailsFlags = 0;
  QString printMaterial;
  double thickness = 0;
  _EEngravingMode engravingMode = EngravingMode_Digital;
  _EPrintMedium printMedium = PrintMedium_Screen;
  _EProductionPreProcessing preProcessing = ProductionPreProcessing_None;
};

// The raster side of a calibration.
struct CalibrationRaster {
  double angle = 0, size = 0;
  _ERasterMode mode = RasterMode_2Level;
  _ERasterCorr correction = RasterCorr_None;
  double level = 0;
  float formFactor = 0;
  QString dotFile;
  double minDeviation = 0, maxDeviation = 0, minDensity = 0, maxDensity = 0;
  std::vector<std::uint16_t> curve;  // normally 255 values
  int maxCurveValue = 0;
  std::vector<std::uint16_t> spline;
  QString graphPreset;
};

// What a screen's check hands the calibration database.
struct ScreenCalibrationData {
  QString customer, name;
  _EScreenType screenType = ScreenType_Flat;
  int device = 0;
  std::uint16_t mesh = 0;
  double rasterAngle = 0, rasterSize = 0, rasterLevel = 0;
  _ERasterMode rasterMode = RasterMode_2Level;
  _ERasterCorr rasterCorrection = RasterCorr_None;
  float formFactor = 0;
  QString dotFile;
  float hres = 0, vres = 0;
  bool approved = false;
  int minDeviation = 0, maxDeviation = 0;
  std::vector<std::uint16_t> graph;  // from shade 1 on
  _EOutputMode outputMode = OutputMode_Zylindrisch;
  double speed = 0, focus = 0, power = 0, depth = 0, pulseLength = 0;
  float flexo[6] = {0, 0, 0, 0, 0, 0};
  QString printMaterial;
  double thickness = 0;
  _EEngravingMode engravingMode = EngravingMode_Digital;
  _EPrintMedium printMedium = PrintMedium_Screen;
  _EProductionPreProcessing preProcessing = ProductionPreProcessing_None;
  double resolutionForSize = 0;
};

// The calibration database. A calibration that does not exist throws error 29.
class CalibrationSource {
 public:
  virtual ~CalibrationSource() = default;
  virtual CalibrationOutput output(const QString& customer, const QString& name) = 0;
  virtual CalibrationRaster raster(const QString& customer, const QString& name) = 0;
  // The 64 validity bits of the screen's data against the stored calibration.
  virtual std::uint64_t validityFlags(const ScreenCalibrationData& screen) = 0;
  // The engraving depth of a sleeve material at that power.
  virtual double interpolatedDepth(const QString& material, double speed, double circumference, double resolution,
                                   double power) = 0;
};

// The published calibration database: its ICalibrator for calibrations and validity, its
// flexo material store (IDovovIdazurator) for the depth of sleeve materials. A calibration
// that does not exist throws the calibrator's error 29.
class CalibratorSource : public CalibrationSource {
 public:
  explicit CalibratorSource(ComPtr<ICalibrator> calibrator);
  CalibrationOutput output(const QString& customer, const QString& name) override;
  CalibrationRaster raster(const QString& customer, const QString& name) override;
  std::uint64_t validityFlags(const ScreenCalibrationData& screen) override;
  double interpolatedDepth(const QString& material, double speed, double circumference, double resolution,
                           double power) override;

 private:
  ComPtr<ICalibrator> c_;
};

// The output device in use, as far as the check needs it.
struct OutputDeviceInfo {
  int typeOfOutput = 0;  // 0 non-endless, 1 endless, 2 both
  bool supportsOnFlyRastering = false;
};

// The published calibration database (DllGetCalibrator); null when none is published.
std::shared_ptr<CalibrationSource> publishedCalibrations();
// The output device the published module manager has selected, as its system information
// describes it; nothing without a module manager, or (with a warning in the log) when the
// device cannot be had or does not tell its capabilities.
std::optional<OutputDeviceInfo> selectedOutputDevice();

// The raster graph of a screen of that many shades from a calibration curve: entry 0 is 0;
// a 2-shade screen takes curve entry 254, others the curve from entry 0 on. Only the
// curve's own values are copied; entries beyond it hold the last value copied.
std::vector<std::uint16_t> graphFromCurve(const std::vector<std::uint16_t>& curve, int shades);

// Takes the calibration's data over into the screen and its current set.
void takeOverCalibration(CScreenInfo& screen, CalibrationSource* source, const QString& customer, const QString& name);
// The current set's graph from the bound calibration (status 1 and the default graph
// when it does not exist).
void calibrateCurrentGraph(CScreenInfo& screen, CalibrationSource* source);
// The masked validity flags; afterLoad records a mismatch in the status instead.
std::uint64_t checkCalibration(CScreenInfo& screen, CalibrationSource* source,
                               const std::optional<OutputDeviceInfo>& device, bool afterLoad);
// The engraving depth, derived from the material for sleeves.
float derivedEngravingDepth(CScreenInfo& screen, CalibrationSource* source);

inline constexpr std::uint32_t kValidityMaskLow = 0xEF9A7FEB;
inline constexpr std::uint32_t kValidityMaskHigh = 0x39F;

}  // namespace veyra::designdata
