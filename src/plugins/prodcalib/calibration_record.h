#pragma once
// One production calibration as the dialog moves it between the calibration database and its
// pages: every value the save takes, in the save's order, with the curve and spline points
// owned here. The pages fill it from their controls and show it again.
#include <QString>
#include <vector>

#include "framework/interfaces/calibrator.h"
#include "platform/com_ptr.h"

struct IDovovIdazurator;

namespace veyra::prodcalib {

// What a new calibration gets in place of a loaded one, and what a thickness of 0 of a
// material the flexo store does not know becomes.
inline constexpr float kDefaultThickness = 30.0f;

struct CalibrationRecord {
  QString customer, name;
  char readOnly = 0;
  QString description;
  _EScreenType screenType = ScreenType_Flat;
  _ETypeOfOutputDevice device = TypeOfOutputDevice_Endless;
  QString deviceName;
  unsigned short mesh = 0;
  float rasterAngle = 0, rasterSize = 0;
  _ERasterMode rasterMode = RasterMode_2Level;
  _ERasterCorr rasterCorr = RasterCorr_None;
  float rasterLevel = 0, formFactor = 100;
  QString dotFile;
  float hres = 0, vres = 0;
  char approved = 0;
  unsigned char minDev = 0, maxDev = 100, minDen = 0, maxDen = 100;
  std::vector<unsigned short> curve;
  unsigned int curveMax = 4095;
  char useParameters = 0;
  float width = 0, height = 0, begin = 0;
  _EOutputMode outputMode = OutputMode_Combined;
  float speed = 0, focus = 0, power = 100, depth = 0, pulse = 0;
  float flexoDepth = 0, flexoFirstStep = 0, flexoPlateau = 0, flexoAngle = 0, distortX = 100, distortY = 100;
  unsigned int useFlags = 0;
  std::vector<unsigned short> splines;  // x, y pairs
  QString graphPreset = QStringLiteral(" ");
  QString material;
  float thickness = 0;
  _EEngravingMode engraving = EngravingMode_Digital;
  float beginY = 0, circumference = 640;
  _EPrintMedium medium = PrintMedium_Screen;
  _EProductionPreProcessing status = ProductionPreProcessing_None;

  // The CMYK bundle: customer and calibration per ink (cyan, magenta, yellow, black).
  bool isCMYK = false;
  QString inks[8];
  QString profileFile, profileName;

  bool operator==(const CalibrationRecord&) const = default;
};

// A profile file's last change as the database keeps it: a FILETIME (100 ns since 1601) in
// two 32-bit halves; zero for a file that does not exist.
struct ProfileFileTime {
  long low = 0, high = 0;
};
ProfileFileTime fileTimeOf(const QString& path);

// The published calibration database; error 3 when none is published.
ComPtr<ICalibrator> publishedCalibrator();

// Reads everything of (customer, name); a thickness of 0 with a material takes the flexo
// store's default, 30 for a material it does not know. Throws CVeyraException.
CalibrationRecord loadCalibration(ICalibrator* calibrator, const QString& customer, const QString& name);

// SaveCalibration with the record's values; an empty description is stored as " ".
void saveCalibration(ICalibrator* calibrator, const CalibrationRecord& r);

}  // namespace veyra::prodcalib
