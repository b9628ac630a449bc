// The comparison of a screen's production parameters with a stored calibration.
#include <cmath>
#include <cstdlib>

#include "flexo_tolerance_p.h"
#include "validity_flags_p.h"

namespace veyra::calibration {

namespace {

constexpr unsigned long long bit(int n) { return 1ull << n; }

// The text rule: null, empty and (on the caller's side, made null before) one blank are
// the empty text; other texts are equal only when identical.
bool textsDiffer(const QString& a, const QString& b) {
  if (a.isEmpty() && b.isEmpty()) return false;
  return a != b;
}

// The cast cuts towards zero, so callers add 0.5 first to round values from zero upwards to the
// nearest whole number.
long long wholePart(double v) { return static_cast<long long>(v); }

// Output sizes count in whole output steps of the resolution: one step apart is the same.
bool stepsDiffer(float given, float stored, double res) {
  // A resolution of 0 would turn both products into 0 and hide every difference, so the sizes
  // themselves are compared.
  if (res == 0) return given != stored;
  // At 2 steps per unit, 100 and 100.3 give 200 and 201 and count as equal, while 101 gives 202
  // and differs from 100.
  return std::llabs(wholePart(res * given + 0.5) - wholePart(res * stored + 0.5)) > 1;
}

// The size test has to stand before the access to element 254. Curves of other lengths must agree
// in count and in each point, and two empty curves are equal.
bool curvesDiffer(const std::vector<unsigned short>& given, const std::vector<unsigned short>& stored) {
  // One point stands for the last of a 255-point curve; a shorter stored curve has none.
  if (given.size() == 1) return stored.size() < 255 || given[0] != stored[254];
  return given != stored;
}

bool sleeveWithOwnMaterial(const ProductionFields& f) {
  return (f.medium == PrintMedium_Sleeve || f.medium == PrintMedium_SleeveOnPlate) && !f.material.isEmpty() &&
         f.material != QLatin1String("Default material");
}

}  // namespace

// Which fields are compared is mostly decided by the stored side: its raster mode, screen type,
// details flags and status. clearedBits goes by the given side instead, so the two must be read
// together. The bit numbers are shared between both functions, the tests and the callers, and a
// field's number has to change in all of them or in none.
unsigned long long comparedBits(const ProductionFields& g, const ProductionFields& s, const ValidityUse& use) {
  unsigned long long w = 0;
  auto differs = [&w](bool d, int n) {
    if (d) w |= bit(n);
  };
  differs(textsDiffer(g.deviceName, s.deviceName), 2);
  differs(textsDiffer(g.dotFile, s.dotFile), 20);
  differs(g.device != s.device, 1);
  differs(g.angle != s.angle, 5);
  differs(g.size != s.size, 6);
  differs(g.mode != s.mode, 7);
  differs(g.corr != s.corr, 8);
  if (s.mode == RasterMode_2Level)
    differs(
        static_cast<unsigned short>(wholePart(g.level + 0.5)) != static_cast<unsigned short>(wholePart(s.level + 0.5)),
        9);
  else if (s.mode == RasterMode_EqualCircle)
    differs(g.formFactor != s.formFactor, 19);
  differs(g.hres != s.hres, 10);
  differs(g.vres != s.vres, 11);
  differs(g.minDev != s.minDev, 13);
  differs(g.maxDev != s.maxDev, 14);
  differs(g.minDen != s.minDen, 15);
  differs(g.maxDen != s.maxDen, 16);
  // The counterpart of the level above: a two-level raster is described by its level, the other
  // modes by their curve.
  if (s.mode != RasterMode_2Level) differs(curvesDiffer(g.curve, s.curve), 17);
  differs(g.engraving != s.engraving, 36);
  // With different media only bit 39 is set, because screen type, mesh, thickness and material are
  // not compared across media.
  if (g.medium != s.medium) {
    w |= bit(39);
  } else if (g.medium == PrintMedium_Screen) {
    differs(g.screenType != s.screenType, 0);
    if (s.screenType != ScreenType_Galvano) differs(g.mesh != s.mesh, 3);
  } else {
    if (g.medium != PrintMedium_Sleeve) differs(g.thickness != s.thickness, 35);
    differs(textsDiffer(g.material, s.material), 34);
  }
  // The stored flag reads as 0 or 1, so a set flag must be given as 1.
  differs(g.useParameters != s.useParameters, 18);
  // Sizes count only when both sides use them. A given flag of 2 against a stored 1 sets bit 18
  // above and still gets its sizes compared here.
  if (g.useParameters && s.useParameters) {
    differs(stepsDiffer(g.width, s.width, use.resForSize), 21);
    differs(stepsDiffer(g.begin, s.begin, use.resForSize), 22);
    differs(g.beginY != s.beginY, 37);
    differs(g.height != s.height, 43);
  }
  // The stored flags pick the device settings to compare; the flags given by the caller play no
  // part.
  const unsigned int f = s.detailsFlags;
  if (f & 0x20) differs(g.circum != s.circum, 38);
  if (f & 0x01) differs(g.outputMode != s.outputMode, 23);
  if (f & 0x02) differs(g.speed != s.speed, 24);
  if (f & 0x04) differs(g.focus != s.focus, 25);
  // A sleeve of its own material takes its power and depth from the material.
  if (f & 0x08) differs(g.power != s.power && !sleeveWithOwnMaterial(g), 26);
  if (f & 0x80) differs(std::fabs(g.depth - s.depth) > 0.01f && sleeveWithOwnMaterial(g), 42);
  if (f & 0x10) differs(g.pulse != s.pulse, 27);
  differs(g.status != s.status, 29);
  if (s.status == ProductionPreProcessing_DotGenerate || s.status == ProductionPreProcessing_Rasterize_DotGenerate ||
      use.forDotGenerating) {
    // The tolerances for plateau and angle are derived from the stored values and the resolution,
    // while depth, first step and distortion use fixed limits.
    const FlexoTolerances t = flexoTolerances(s.flexoDepth, s.flexoFirst, s.flexoPlateau, s.flexoAngle, use.resForSize);
    differs(std::fabs(g.flexoDepth - s.flexoDepth) > 0.0001f, 30);
    differs(std::fabs(g.flexoFirst - s.flexoFirst) > 0.0001f, 31);
    differs(std::fabs(static_cast<double>(g.flexoPlateau) - s.flexoPlateau) > t.plateau, 32);
    differs(std::fabs(static_cast<double>(g.flexoAngle) - s.flexoAngle) > t.angle, 33);
    differs(std::fabs(g.distortX - s.distortX) >= 1.0f, 40);
    differs(std::fabs(g.distortY - s.distortY) >= 1.0f, 41);
  }
  return w;
}

// Used when there is no module manager or no device to ask. On-the-fly rastering is set, so the
// raster bits of a digital engraving are not cleared merely because a device is missing.
_SystemInfo preparedSystemInfo() {
  _SystemInfo info;
  info.boSupportsCombinedModes = 1;
  info.boSupportsInvert = 1;
  info.boSupportsOnFlyRastering = 1;
  return info;
}

// Returns the bits to take out of the compared word, so a bit named here that was never set does
// no harm. A null laser means that there is none to ask, and its three rules are skipped.
unsigned long long clearedBits(const ProductionFields& g, const ValidityUse& use, const _SystemInfo& device,
                               const _AOMLaserState* laser) {
  unsigned long long c = 0;
  if (g.device == TypeOfOutputDevice_NoneEndless) c |= bit(27);
  if (g.device == TypeOfOutputDevice_Endless) c |= bit(37) | bit(43);
  const bool rasteredElsewhere = (g.engraving == EngravingMode_Digital && !device.boSupportsOnFlyRastering) ||
                                 (g.engraving == EngravingMode_Analog && !device.boSupportsOnFlyRasteringForAM) ||
                                 g.status == ProductionPreProcessing_None ||
                                 g.status == ProductionPreProcessing_DotGenerate;
  // The mask covers bits 5 to 11, 13 to 17, 19 and 20. Bit 18 is left out because it belongs to
  // the output parameters, and bit 29 stays, so a changed status is still reported.
  if (!use.forRastering && rasteredElsewhere) c |= 0x1BEFE0ull;
  if (g.medium == PrintMedium_Screen)
    c |= bit(34) | bit(35);
  else if (g.medium == PrintMedium_Sleeve)
    c |= bit(0) | bit(3) | bit(35);
  else
    c |= bit(0) | bit(3);
  const bool noDots = g.status == ProductionPreProcessing_None || g.status == ProductionPreProcessing_Rasterize ||
                      g.engraving == EngravingMode_Digital || !device.boSupportsOnFlyDotGenerating;
  if (!use.forDotGenerating && noDots) c |= bit(30) | bit(31) | bit(32) | bit(33) | bit(40) | bit(41);
  // This goes by the given mode and the comparison by the stored one. With a stored equal-circle
  // raster and a given two-level one, differing curves and form factors set bits 17 and 19; both
  // go here, and bit 7 is left to report the change of mode.
  if (g.mode == RasterMode_2Level) {
    c |= bit(8) | bit(17) | bit(19) | bit(20);
  } else {
    c |= bit(9);
    if (g.mode != RasterMode_UserDefined) c |= bit(20);
    if (g.mode != RasterMode_EqualCircle) c |= bit(19);
  }
  if (g.device == TypeOfOutputDevice_Both) c |= bit(1);
  if (laser) {
    if (!laser->boPowerAdjustable) c |= bit(26);
    // Focus needs both properties: a laser that can adjust it but does not let the user do so
    // still loses bit 25.
    if (!laser->boFocusAdjustable || !laser->boFocusUserAdjustable) c |= bit(25);
    if (!laser->boPulsLengthAdjustable) c |= bit(27);
  }
  return c;
}

}  // namespace veyra::calibration
