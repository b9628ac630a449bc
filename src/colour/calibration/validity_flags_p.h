#pragma once
// Which production parameters of a screen differ from a stored calibration: one bit per
// field, cleared where the field does not matter or the output device cannot set it.
#include <QString>
#include <vector>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/cam_device.h"

namespace veyra::calibration {

// The fields both sides have; a screen's parameters or a stored calibration.
struct ProductionFields {
  _EScreenType screenType{};
  _ETypeOfOutputDevice device{};
  QString deviceName;
  unsigned short mesh = 0;
  float angle = 0, size = 0;
  _ERasterMode mode{};
  _ERasterCorr corr{};
  float level = 0, formFactor = 0;
  QString dotFile;
  float hres = 0, vres = 0;
  unsigned char minDev = 0, maxDev = 0, minDen = 0, maxDen = 0;
  std::vector<unsigned short> curve;
  char useParameters = 0;
  float width = 0, height = 0, begin = 0, beginY = 0, circum = 0;
  _EOutputMode outputMode{};
  float speed = 0, focus = 0, power = 0, depth = 0, pulse = 0;
  float flexoDepth = 0, flexoFirst = 0, flexoPlateau = 0, flexoAngle = 0;
  float distortX = 0, distortY = 0;
  unsigned int detailsFlags = 0;
  QString material;
  float thickness = 0;
  _EEngravingMode engraving{};
  _EPrintMedium medium{};
  _EProductionPreProcessing status{};
};

// What the caller says besides the fields.
struct ValidityUse {
  double resForSize = 0;  // output steps per unit; 0 when none is known
  bool forRastering = false;
  bool forDotGenerating = false;
};

// The bits of the fields that differ, before any is cleared.
unsigned long long comparedBits(const ProductionFields& given, const ProductionFields& stored, const ValidityUse& use);

// The capability record as the comparison prepares it before the device fills it.
_SystemInfo preparedSystemInfo();

// The bits that do not matter for the given fields or that the device cannot set; laser is
// null for a device without a modulated laser.
unsigned long long clearedBits(const ProductionFields& given, const ValidityUse& use, const _SystemInfo& device,
                               const _AOMLaserState* laser);

}  // namespace veyra::calibration
