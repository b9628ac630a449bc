/*
 * Moves one calibration between the database interface and a CalibrationRecord. A load runs
 * several getters in turn, each filling its share of the same record, then settles the thickness
 * and adds profile and inks for a CMYK bundle. A save hands the values over in a single call. A
 * failing database call leaves through VEYRA_CHECK as an exception, so the caller of a load gets a
 * whole record or none.
 */
#include "calibration_record.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>

#include "colour/calibration/error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::prodcalib {
namespace {

void loadRaster(ICalibrator* c, CalibrationRecord& r) {
  unsigned short* curve = nullptr;
  unsigned short* splines = nullptr;
  // Both arrays are allocated by the call and freed here. The guard stands before the call, so
  // they are released even when a later check throws.
  const ScopeExit freeArrays([&] {
    CoTaskMemFree(curve);
    CoTaskMemFree(splines);
  });
  unsigned int nCurve = 0, nSplines = 0;
  QString preset;
  VEYRA_CHECK(c->GetRasterPropertiesOfCalibration(r.customer, r.name, &r.rasterAngle, &r.rasterSize, &r.rasterMode,
                                                  &r.rasterCorr, &r.rasterLevel, &r.formFactor, &r.dotFile, &r.minDev,
                                                  &r.maxDev, &r.minDen, &r.maxDen, &curve, &nCurve, &r.curveMax,
                                                  &nSplines, &splines, &preset),
              c);
  r.curve.assign(curve, curve + (curve ? nCurve : 0));
  // nSplines counts points of an x and a y, so 3 points are 6 values; a null array gives an empty
  // vector whatever the count says.
  r.splines.assign(splines, splines + (splines ? 2 * std::size_t(nSplines) : 0));
  VEYRA_CHECK(c->GetRasterResOfCalibration(r.customer, r.name, &r.hres, &r.vres), c);
}

void loadOutput(ICalibrator* c, CalibrationRecord& r) {
  // These only give the call somewhere to write: the record's resolution comes from
  // GetRasterResOfCalibration in loadRaster.
  float hres = 0, vres = 0;
  VEYRA_CHECK(
      c->GetOutputPropertiesOfCalibration(
          r.customer, r.name, &r.screenType, &r.device, &r.deviceName, &r.mesh, &hres, &vres, &r.approved,
          &r.useParameters, &r.width, &r.height, &r.begin, &r.beginY, &r.circumference, &r.outputMode, &r.speed,
          &r.focus, &r.power, &r.depth, &r.pulse, &r.flexoDepth, &r.flexoFirstStep, &r.flexoPlateau, &r.flexoAngle,
          &r.distortX, &r.distortY, &r.useFlags, &r.material, &r.thickness, &r.engraving, &r.medium, &r.status),
      c);
}

// Acts on a named material with a thickness of exactly 0. The 30 stands when the calibrator offers
// no material interface, and is put back after a tolerated error in case the failed call wrote to
// the variable.
void defaultThickness(ICalibrator* c, CalibrationRecord& r) {
  if (r.material.trimmed().isEmpty() || r.thickness != 0) return;
  const ComPtr<IDovovIdazurator> materials = ComPtr<ICalibrator>(c).As<IDovovIdazurator>();
  double thickness = kDefaultThickness;
  if (materials) {
    // A material the store does not know is no failure of the load.
    if (!tolerating(calibration::err::MaterialNotFound,
                    [&] { VEYRA_CHECK(materials->GetDefaultThickness(r.material, &thickness), materials.Get()); }))
      thickness = kDefaultThickness;
  }
  r.thickness = float(thickness);
}

}  // namespace

ComPtr<ICalibrator> publishedCalibrator() {
  ComPtr<ICalibrator> c;
  DllGetCalibrator(c.ReleaseAndGetAddressOf());
  if (!c) VEYRA_THROW(CVeyraException::Unexpected);
  return c;
}

ProfileFileTime fileTimeOf(const QString& path) {
  const QFileInfo file(path);
  if (path.isEmpty() || !file.exists()) return {};
  constexpr std::int64_t kSecondsFrom1601 = 11644473600LL;
  const std::int64_t ms = file.lastModified().toMSecsSinceEpoch();
  // Milliseconds since 1970 are moved to 1601 and turned into 100 ns steps: 0 ms becomes
  // 116444736000000000, high half 27111902, low half 3577643008. The low half is returned as
  // -717324288, because both pass through a signed 32-bit type to keep the same value where long
  // has 64 bits.
  const std::uint64_t ticks = std::uint64_t(ms + kSecondsFrom1601 * 1000) * 10000u;
  return {long(std::int32_t(std::uint32_t(ticks & 0xFFFFFFFFu))), long(std::int32_t(std::uint32_t(ticks >> 32)))};
}

CalibrationRecord loadCalibration(ICalibrator* c, const QString& customer, const QString& name) {
  CalibrationRecord r;
  r.customer = customer;
  r.name = name;
  loadOutput(c, r);
  loadRaster(c, r);
  VEYRA_CHECK(c->GetDescriptionOfCalibration(customer, name, &r.description), c);
  // Has to follow loadOutput, which reads the material and thickness it tests.
  defaultThickness(c, r);
  char isCMYK = 0;
  VEYRA_CHECK(c->GetCalibrationIsCMYK(customer, name, &isCMYK), c);
  r.isCMYK = isCMYK != 0;
  if (r.isCMYK)
    VEYRA_CHECK(
        c->GetCMYKPropertiesOfCalibration(customer, name, &r.profileName, &r.profileFile, &r.inks[0], &r.inks[1],
                                          &r.inks[2], &r.inks[3], &r.inks[4], &r.inks[5], &r.inks[6], &r.inks[7]),
        c);
  return r;
}

void saveCalibration(ICalibrator* c, const CalibrationRecord& r) {
  const QString description = r.description.isEmpty() ? QStringLiteral(" ") : r.description;
  std::vector<unsigned short> curve = r.curve;
  std::vector<unsigned short> splines = r.splines;
  // The CMYK fields (isCMYK, inks, profile) are not among the arguments, so this call does not
  // store them.
  VEYRA_CHECK(c->SaveCalibration(r.customer, r.name, 0, description, r.screenType, r.device, r.deviceName, r.mesh,
                                 r.rasterAngle, r.rasterSize, r.rasterMode, r.rasterCorr, r.rasterLevel, r.formFactor,
                                 r.dotFile, r.hres, r.vres, r.approved, r.minDev, r.maxDev, r.minDen, r.maxDen,
                                 curve.data(), unsigned(curve.size()), r.curveMax, r.useParameters, r.width, r.height,
                                 r.begin, r.outputMode, r.speed, r.focus, r.power, r.depth, r.pulse, r.flexoDepth,
                                 r.flexoFirstStep, r.flexoPlateau, r.flexoAngle, r.distortX, r.distortY, r.useFlags,
                                 splines.data(), short(splines.size() / 2), r.graphPreset, r.material, r.thickness,
                                 r.engraving, r.beginY, r.circumference, r.medium, r.status),
              c);
}

}  // namespace veyra::prodcalib
