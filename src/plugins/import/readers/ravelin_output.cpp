// The screening, engraving-device and production data of Ravelin separations.
#include <algorithm>
#include <cmath>

#include "ravelin_reader.h"

namespace veyra::import {
namespace {

// Highest 12-bit value, and the last index of the 4096 entries that invertRasterGraph returns.
constexpr unsigned kGraphTop = 4095;

// Codes 0 to 5 are taken as enumerator values directly; higher ones become the combined mode.
_EOutputMode endlessMode(std::uint16_t code) {
  return code <= 5 ? static_cast<_EOutputMode>(code) : OutputMode_Combined;
}

// Flat devices number their modes differently from endless ones, so the codes are mapped one by
// one; 0 and unlisted codes give the plain cylindrical mode.
_EOutputMode flatMode(std::uint16_t code) {
  switch (code) {
    case 1: return OutputMode_Spiral;
    case 2: return OutputMode_ZylindrischInvers;
    case 3: return OutputMode_SpiralInvers;
    default: return OutputMode_Zylindrisch;
  }
}

// Codes 0 and 2 both mean cross lines, which is also the answer for codes outside 0 to 5. The
// range test has to come before the table access because the code is signed.
_ERasterMode rasterModeOf(std::int16_t code) {
  static constexpr _ERasterMode modes[] = {RasterMode_CrossLine, RasterMode_Magenta, RasterMode_CrossLine,
                                           RasterMode_Random,    RasterMode_Circle,  RasterMode_CrossSymetric};
  return code >= 0 && code <= 5 ? modes[code] : RasterMode_CrossLine;
}

// Converts a drop counted in pixels to a length: 300 pixels at a resolution of 100 give 3.0.
double ravelinOutputDrop(std::uint32_t drop, float resY) {
  // A separation header without a resolution (the archives' all-zero one) has no drop.
  return resY > 0 && std::isfinite(resY) ? drop / double(resY) : 0.0;
}

}  // namespace

// Interpolates linearly between two neighbouring graph points after scaling them from 0..255 to
// 0..4095. x must lie from 0 to below 100. With graph[0] = 0, graph[1] = 17 and x = 0.392, the
// points are 0 and 273 and the result is cut to 107.
unsigned CImportFilterRavelin::graphValueAt(double x) const {
  const auto k = static_cast<std::size_t>(x);
  const double f = x - double(k);
  // Point 99 has no successor, so from there on the curve stays level.
  const std::size_t k1 = std::min<std::size_t>(k + 1, 99);
  const double a = std::round(raster_.graph[k] * 4095.0 / 255.0), b = std::round(raster_.graph[k1] * 4095.0 / 255.0);
  // Graph values above 255 would leave the 12-bit range the grey tables index.
  return std::min(static_cast<unsigned>((1 - f) * a + f * b), kGraphTop);
}

// Grey separations pass false twice: they get the drop here and keep the vertical resolution.
// Two-level ones pass true twice, having set their drop already. If the header marks both devices,
// the endless one wins.
void CImportFilterRavelin::setDevice(bool withVRes, bool withStartPosition) {
  IPatternProxy& p = proxy();
  const unsigned short s = static_cast<unsigned short>(first());
  const bool endless = sep_.endless != 0;
  const CRavelinDevice& d = endless ? sep_.endlessDevice : sep_.flatDevice;
  // Remembered for takeOverCalibration, which names the production process by it.
  calibrationFlat_ = !endless;
  VEYRA_CHECK(p.SetTypeOfDevice(s, endless ? TypeOfOutputDevice_Endless : TypeOfOutputDevice_NoneEndless), &p);
  if (endless) {
    VEYRA_CHECK(p.SetOutputRepeatsInCircumference(s, d.repeatsInCircumference), &p);
    VEYRA_CHECK(p.SetOutputCircumference(s, d.circumference), &p);
  }
  VEYRA_CHECK(p.SetOutputRepeatWidth(s, d.repeatWidth), &p);
  VEYRA_CHECK(p.SetOutputRepeatHeight(s, d.repeatHeight), &p);
  VEYRA_CHECK(p.SetOutputHRes(s, d.hres), &p);
  if (withVRes) VEYRA_CHECK(p.SetOutputVRes(s, sep_.resY), &p);
  VEYRA_CHECK(p.SetOutputWidth(s, d.width), &p);
  // On an endless device the circumference takes the place of the height.
  VEYRA_CHECK(p.SetOutputHeight(s, endless ? d.circumference : d.height), &p);
  VEYRA_CHECK(p.SetOutputStart(s, d.start), &p);
  VEYRA_CHECK(p.SetOutputSpeed(s, d.speed), &p);
  VEYRA_CHECK(p.SetOutputFocus(s, d.focus), &p);
  VEYRA_CHECK(p.SetOutputPower(s, d.power), &p);
  if (endless) VEYRA_CHECK(p.SetOutputPulseLength(s, sep_.pulseLength), &p);
  if (!withVRes) VEYRA_CHECK(p.SetOutputDrop(s, ravelinOutputDrop(sep_.drop, sep_.resY)), &p);
  if (withStartPosition && !endless) {
    VEYRA_CHECK(p.SetOutputStartPositionX(s, sep_.startX), &p);
    VEYRA_CHECK(p.SetOutputStartPositionY(s, sep_.startY), &p);
  }
  VEYRA_CHECK(p.SetOutputMode(s, endless ? endlessMode(d.mode) : flatMode(d.mode)), &p);
}

// A level of 0 or more means a plain threshold and overrides the stored raster mode; a negative
// one selects that mode, with the raster correction for -2 and -3.
void CImportFilterRavelin::setRasterFromRecord() {
  IPatternProxy& p = proxy();
  const unsigned short s = static_cast<unsigned short>(first());
  const std::int16_t level = raster_.level;
  const _ERasterCorr correction = level == -2 || level == -3 ? RasterCorr_Raster : RasterCorr_None;
  const _ERasterMode mode = level >= 0 ? RasterMode_2Level : rasterModeOf(raster_.mode);
  // The level runs against the percentage: 0 gives 100, 51 gives 80 and 255 gives 0.
  const double percent = level >= 0 ? 100.0 - level * 100.0 / 255.0 : 50.0;
  VEYRA_CHECK(p.SetRasterParameter(s, raster_.angle, raster_.size, mode, correction, percent), &p);
  VEYRA_CHECK(p.SetOutputHRes(s, raster_.hres), &p);
  VEYRA_CHECK(p.SetOutputVRes(s, raster_.vres), &p);
  std::vector<unsigned short> table(256, 0);
  // The graph is stored reversed: step 0 goes to entry 255 and step 254 to entry 1. Entry 0 stays
  // 0, as it does for a curve from the database.
  for (unsigned i = 0; i < 255; ++i) table[255 - i] = static_cast<unsigned short>(graphValueAt(i * 100.0 / 255.0));
  VEYRA_CHECK(p.SetRasterGraph(s, table.data(), 256), &p);
}

// The order matters, since later steps overwrite earlier ones: device, then raster record, then
// calibration. The loaded flags are tested because sep_ and raster_ are not reset when a header is
// read again.
void CImportFilterRavelin::prepareGreySeparation() {
  if (sepLoaded_ && (sep_.endless || sep_.flat)) setDevice(false, false);
  if (rasterLoaded_) setRasterFromRecord();
  if (calibrationSet_) takeOverCalibration();
  VEYRA_CHECK(proxy().SetOutputable(true, static_cast<int>(first())), &proxy());
}

void CImportFilterRavelin::prepareBiLevelSeparation() {
  IPatternProxy& p = proxy();
  const unsigned short s = static_cast<unsigned short>(first());
  VEYRA_CHECK(p.SetCustomer(ravelinText(sep_.customer.data(), sep_.customer.size())), &p);
  VEYRA_CHECK(p.SetDate(ravelinText(sep_.date.data(), sep_.date.size())), &p);
  VEYRA_CHECK(p.SetChartRemarks(ravelinText(sep_.chartRemarks.data(), sep_.chartRemarks.size())), &p);
  double angle = 0, size = 0;
  _ERasterCorr correction = RasterCorr_None;
  // Angle, size and correction are read back and passed on unchanged, because SetRasterParameter
  // takes the whole set while just the mode and the percentage are to change.
  VEYRA_CHECK(p.GetRasterAngle(s, &angle), &p);
  VEYRA_CHECK(p.GetRasterSize(s, &size), &p);
  VEYRA_CHECK(p.GetRasterCorr(s, &correction), &p);
  VEYRA_CHECK(p.SetRasterParameter(s, angle, size, RasterMode_2Level, correction, 0), &p);
  VEYRA_CHECK(p.SetOutputHRes(s, sep_.resX), &p);
  VEYRA_CHECK(p.SetOutputVRes(s, sep_.resY), &p);
  VEYRA_CHECK(p.SetOutputDrop(s, ravelinOutputDrop(sep_.drop, sep_.resY)), &p);
  // Comes after the general resolution so that the device's own horizontal resolution replaces it;
  // without a device the values above stand.
  if (sep_.endless || sep_.flat) setDevice(true, true);
  VEYRA_CHECK(p.SetOutputable(true, s), &p);
}

}  // namespace veyra::import
