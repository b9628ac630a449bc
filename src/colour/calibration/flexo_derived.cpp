// Curves derived from a material's stored curves: the axis factors, the curve for any
// request, its depth-to-power table and single values read from them.
#include <cmath>

#include "calibrator_p.h"
#include "curve_store_p.h"
#include "error_numbers.h"
#include "flexo_store_p.h"
#include "framework/veyra_exception.h"

namespace veyra::calibration {

namespace {

using flexo::StoredCurve;

// The material's stored factors; error 4374 for a material that is not there.
std::array<double, 3> storedFactors(RecordSet& rs, int material) {
  // This order of speed, circumference and resolution is the order of the array everywhere here:
  // storeFactors and requestOf rely on it, and so do the results of GetInterpolationAxisRelations.
  rs.open(QStringLiteral("SELECT speed_fact, circum_fact, resx_fact FROM material_list WHERE material_id = ?"),
          {material});
  // Checked before the fields are read, as without a row there is nothing to take them from.
  if (rs.isEOF()) VEYRA_THROW_TEXT(err::MaterialNotFound, QString::number(material));
  const std::array<double, 3> f = {rs.field("speed_fact").toDouble(), rs.field("circum_fact").toDouble(),
                                   rs.field("resx_fact").toDouble()};
  // Callers go on using the same record set, for a second query or for the update in storeFactors.
  rs.close();
  return f;
}

// Runs in a transaction of its own. It does not notice when the id matches no row; its callers
// have been through storedFactors, or hold at least two curves of the material.
void storeFactors(RecordSet& rs, int material, const std::array<double, 3>& f) {
  WriteTransaction write(rs);
  rs.execute(QStringLiteral("UPDATE material_list SET speed_fact = ?, circum_fact = ?, resx_fact = ? WHERE "
                            "material_id = ?"),
             {f[0], f[1], f[2], material});
  write.commit();
}

// Sorts the value and tolerance pairs into one triple of values and one of tolerances, each in
// axis order. All six arguments are doubles, so the compiler does not notice a swapped pair.
flexo::Request requestOf(double s, double ts, double c, double tc, double r, double tr) {
  return {{s, c, r}, {ts, tc, tr}};
}

// The cast cuts towards zero, hence the half with the sign of the value: 2.5 gives 3, -2.5 gives
// -3 and -0.4 gives 0.
long roundHalfAway(double v) { return static_cast<long>(v >= 0 ? v + 0.5 : v - 0.5); }

// Copies the values into a buffer that the caller takes over. entries must not exceed the size of
// values, as the copy does not check it. The reported count is a separate argument and must have
// exactly the type that count points to.
template <typename T>
void handOut(const std::vector<unsigned short>& values, std::size_t entries, unsigned short** out, T* count,
             T reported) {
  // The buffer owns its memory until release, and the out parameters are set only after the copy,
  // so a failed allocation leaves them as they were.
  CurveBuffer buffer = allocCurve(entries);
  std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(entries), buffer.get());
  *out = buffer.release();
  *count = reported;
}

// The step of the curve; error 5 for a step the curve does not reach.
unsigned short stepOf(const std::vector<unsigned short>& curve, long step) {
  // The negative test has to come first: cast to size_t, -1 would be a huge number. A curve of
  // 4096 values accepts steps 0 to 4095.
  if (step < 0 || static_cast<std::size_t>(step) >= curve.size())
    VEYRA_THROW_TEXT(err::OutOfRange, QStringLiteral("step %1 of a curve of %2 values").arg(step).arg(curve.size()));
  return curve[static_cast<std::size_t>(step)];
}

// A material of one curve has no relation to compute: its factors stay as they are (the window
// shows them), where writing "none" (-1) over them took what the window showed without a word.
std::array<double, 3> factorsOf(RecordSet& rs, int material, const std::vector<StoredCurve>& curves,
                                const flexo::Factors& computed) {
  // Also taken when there are no curves at all; storedFactors then throws if the material does not
  // exist either.
  return curves.size() < 2 ? storedFactors(rs, material) : computed.f;
}

}  // namespace

// The factors are written only when they changed, so that a read takes no write lock.
std::vector<unsigned short> CCalibrator::derivedCurve(int material, double s, double ts, double c, double tc, double r,
                                                      double tr) {
  // Loads the stored curves, works out the axis factors, brings the stored factors up to date and
  // builds the requested curve from them. It takes no lock; the public methods hold the mutex
  // while they call it.
  RecordSet rs;
  const std::vector<StoredCurve> curves = flexo::storedCurves(rs, material);
  // Without a stored curve there is nothing to derive from. This also stops an id that matches no
  // curves, before any factor is read or written.
  if (curves.empty()) VEYRA_THROW_TEXT(err::MaterialWithoutCurves, QString::number(material));
  const flexo::Factors computed = flexo::axisFactors(curves);
  const std::array<double, 3> f = factorsOf(rs, material, curves, computed);
  // Compared exactly, without a tolerance. With a single curve f is what was just read from the
  // database, so nothing is written.
  if (storedFactors(rs, material) != f) storeFactors(rs, material, f);
  // The free function of the same name in flexo does the calculation; it gets the factors settled
  // above, not a fresh read.
  return flexo::derivedCurve(curves, f, requestOf(s, ts, c, tc, r, tr));
}

std::vector<unsigned short> CCalibrator::derivedCurveOf(const QString& material, double s, double ts, double c,
                                                        double tc, double r, double tr) {
  RecordSet rs;
  const int id = flexo::materialId(rs, material);
  // materialId reports an unknown name by a negative id. The error carries the name, which tells
  // the user more than the number would.
  if (id < 0) VEYRA_THROW_TEXT(err::MaterialNotFound, material);
  return derivedCurve(id, s, ts, c, tc, r, tr);
}

// Computes the factors on request and stores them without comparing them first, unlike
// derivedCurve. The warning is handed out through the pointer while the result stays S_OK, so a
// caller has to look at both.
HRESULT CCalibrator::CalcAndStoreInterpolationAxisRelations(int u_inMaterialID, int* u_pinWarning) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinWarning);
  Lock lock(mutex_);
  RecordSet rs;
  const std::vector<StoredCurve> curves = flexo::storedCurves(rs, u_inMaterialID);
  const flexo::Factors f = flexo::axisFactors(curves);
  // With fewer than two curves this writes the stored factors back unchanged. An unknown material
  // has no curves either, so it ends in storedFactors with an error instead of an update that
  // matches no row.
  storeFactors(rs, u_inMaterialID, factorsOf(rs, u_inMaterialID, curves, f));
  *u_pinWarning = f.warning;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Hands out what is stored and computes nothing. If the curves have changed since, the new factors
// show up only after CalcAndStoreInterpolationAxisRelations or a derived curve has stored them.
HRESULT CCalibrator::GetInterpolationAxisRelations(int u_inMaterialID, double* u_pdbSpeedFactor,
                                                   double* u_pdbCircumferenceFactor, double* u_pdbResolutionFactor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pdbSpeedFactor);
  VEYRA_REQUIRE_OUT(u_pdbCircumferenceFactor);
  VEYRA_REQUIRE_OUT(u_pdbResolutionFactor);
  Lock lock(mutex_);
  RecordSet rs;
  // Read into a local array first, so an unknown material leaves all three results untouched.
  const std::array<double, 3> f = storedFactors(rs, u_inMaterialID);
  *u_pdbSpeedFactor = f[0];
  *u_pdbCircumferenceFactor = f[1];
  *u_pdbResolutionFactor = f[2];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetInterpolatedCurveOfMaterial(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                                    double u_dbCircumference, double u_dbCircumferenceTolerance,
                                                    double u_dbResolution, double u_dbResolutionTolerance,
                                                    unsigned short** u_ppusValues, unsigned int* u_puiNrOfValues) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppusValues);
  VEYRA_REQUIRE_OUT(u_puiNrOfValues);
  *u_ppusValues = nullptr;
  *u_puiNrOfValues = 0;
  // The results are already null and 0 here, so a failure further down leaves the caller no stale
  // pointer to use or release.
  Lock lock(mutex_);
  const std::vector<unsigned short> curve =
      derivedCurve(u_inMaterialID, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference, u_dbCircumferenceTolerance,
                   u_dbResolution, u_dbResolutionTolerance);
  // The whole curve is handed over; the cast gives the count the type of the out parameter, as
  // handOut requires.
  handOut(curve, curve.size(), u_ppusValues, u_puiNrOfValues, static_cast<unsigned int>(curve.size()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetInterpolatedPowerLUTOfMaterial(const QString& u_bstrMaterial, double u_dbSpeed,
                                                       double u_dbSpeedTolerance, double u_dbCircumference,
                                                       double u_dbCircumferenceTolerance, double u_dbResolution,
                                                       double u_dbResolutionTolerance, unsigned short** u_ppusLUT,
                                                       unsigned int* u_puiNrOfValues) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppusLUT);
  VEYRA_REQUIRE_OUT(u_puiNrOfValues);
  *u_ppusLUT = nullptr;
  *u_puiNrOfValues = 0;
  Lock lock(mutex_);
  // The table turns the curve round. The curve gives a depth for each power step; the table gives
  // a power step for each depth, its index counting thousandths of a millimetre.
  const std::vector<unsigned short> table =
      flexo::powerTable(derivedCurveOf(u_bstrMaterial, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference,
                                       u_dbCircumferenceTolerance, u_dbResolution, u_dbResolutionTolerance));
  handOut(table, table.size(), u_ppusLUT, u_puiNrOfValues, flexo::kPowerTableDepths);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetInterpolatedPowerforMaterialAtDepth(const QString& u_bstrMaterial, double u_dbSpeed,
                                                            double u_dbSpeedTolerance, double u_dbCircumference,
                                                            double u_dbCircumferenceTolerance, double u_dbResolution,
                                                            double u_dbResolutionTolerance, double u_dbDepth,
                                                            double* u_pdbPower) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pdbPower);
  Lock lock(mutex_);
  const std::vector<unsigned short> table =
      flexo::powerTable(derivedCurveOf(u_bstrMaterial, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference,
                                       u_dbCircumferenceTolerance, u_dbResolution, u_dbResolutionTolerance));
  // A depth of 0.125 mm is entry 125. Rounding keeps a product that lands just below a whole
  // number from slipping to the entry before. The step found there is then scaled from 0..4095 to
  // whole per cent: 2048 * 100 / 4095 is 50.01 and comes out as 50.
  const long index = roundHalfAway(u_dbDepth * 1000);
  // Depths beyond the table are an error and are not clamped to its last entry. A tiny negative
  // depth such as -0.0004 mm still rounds to entry 0 and passes.
  if (index < 0 || index >= static_cast<long>(flexo::kPowerTableDepths))
    VEYRA_THROW_TEXT(err::OutOfRange, QStringLiteral("a depth of %1 mm").arg(u_dbDepth));
  *u_pdbPower = static_cast<double>(roundHalfAway(table[static_cast<std::size_t>(index)] * 100.0 / 4095));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetInterpolatedDepthforMaterialAtPower(const QString& u_bstrMaterial, double u_dbSpeed,
                                                            double u_dbSpeedTolerance, double u_dbCircumference,
                                                            double u_dbCircumferenceTolerance, double u_dbResolution,
                                                            double u_dbResolutionTolerance, double u_dbPower,
                                                            double* u_pdbDepth) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pdbDepth);
  Lock lock(mutex_);
  // Reads the curve directly, without the power table: the index is the power step, the value a
  // depth in thousandths of a millimetre. 20 per cent is step 819, and a value of 250 there gives
  // 0.25 mm. Unlike the power at a depth, the result is not rounded to a whole number. A power
  // below 0 or past the end of the curve ends in stepOf with an error.
  const std::vector<unsigned short> curve =
      derivedCurveOf(u_bstrMaterial, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference, u_dbCircumferenceTolerance,
                     u_dbResolution, u_dbResolutionTolerance);
  *u_pdbDepth = stepOf(curve, roundHalfAway(u_dbPower * 4095 * 0.01)) * 0.001;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The depth at step 4095, full power, and not the deepest value of the curve.
HRESULT CCalibrator::GetInterpolatedMaxDepthforMaterial(const QString& u_bstrMaterial, double u_dbSpeed,
                                                        double u_dbSpeedTolerance, double u_dbCircumference,
                                                        double u_dbCircumferenceTolerance, double u_dbResolution,
                                                        double u_dbResolutionTolerance, double* u_pdbDepth) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pdbDepth);
  Lock lock(mutex_);
  // A curve with fewer than 4096 values has no step 4095; stepOf then throws, and its last value
  // is not used instead.
  const std::vector<unsigned short> curve =
      derivedCurveOf(u_bstrMaterial, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference, u_dbCircumferenceTolerance,
                     u_dbResolution, u_dbResolutionTolerance);
  *u_pdbDepth = stepOf(curve, 4095) * 0.001;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
