// Writing calibrations: the whole record, the CMYK bundle columns and the spline points.
#include <utility>
#include <vector>

#include "calibration_rows_p.h"
#include "calibrator_p.h"
#include "curve_store_p.h"

namespace veyra::calibration {

namespace {

using Columns = std::vector<std::pair<const char*, QVariant>>;

// UPDATE prod_processes SET <columns> WHERE id = key; the column names are our own.
void updateCalibration(RecordSet& rs, int key, const Columns& columns) {
  // Assignments and values grow in the same order, so each placeholder meets its own value: mesh
  // 60 and hres 40 for key 7 give "mesh = ?, hres = ?" with 60, 40, 7. The list must hold at least
  // one column, or the statement would have nothing to set.
  QString sets;
  QVariantList values;
  for (const auto& [column, value] : columns) {
    if (!sets.isEmpty()) sets += QLatin1String(", ");
    sets += QLatin1String(column) + QLatin1String(" = ?");
    values << value;
  }
  // Comes last because the placeholder of the WHERE clause follows those of the SET list.
  values << key;
  rs.execute(QStringLiteral("UPDATE prod_processes SET %1 WHERE id = ?").arg(sets), values);
}

// The customer's key; a customer that does not exist yet is added.
int customerKeyOrNew(RecordSet& rs, const QString& customer) {
  // Runs inside the caller's transaction, so a new customer is committed together with the
  // calibration change that needed it.
  const int key = customerKey(rs, customer);
  if (key != -1) return key;
  rs.execute(QStringLiteral("INSERT INTO customers (customer_name) VALUES (?)"), {customer});
  // Has to follow the insert directly; another insert in between would change the last identity.
  return static_cast<int>(rs.lastInsertIdentity());
}

// Widening a float to double is exact, so the column receives the number the caller passed.
QVariant real(float f) { return QVariant(static_cast<double>(f)); }
// Any nonzero char counts as set.
QVariant flag(char c) { return QVariant(c != 0); }
// Unsigned 32-bit words are stored as their bit pattern in a 32-bit whole number.
QVariant word(unsigned int u) { return QVariant(static_cast<int>(u)); }

}  // namespace

// Creates or overwrites the calibration named by customer and name. A new one gets a bare row
// first, and after that both cases take the same path: settle the curve id, store the curve and
// spline points under it, then update the columns. All of it happens in one transaction, and
// observers are told after the commit. The is_cmyk and cmyk_ columns are not written here; they
// belong to SaveCMYKCalibration.
HRESULT CCalibrator::SaveCalibration(
    const QString& u_bstrCustomer, const QString& u_bstrName, char u_boReadOnlyFlag, const QString& u_bstrDescription,
    _EScreenType u_eScreenType, _ETypeOfOutputDevice u_eOutputDevice, const QString& u_bstrOutputDeviceName,
    unsigned short u_usMesh, float u_flRasterAngle, float u_flRasterSize, _ERasterMode u_eRasterMode,
    _ERasterCorr u_eRasterCorr, float u_flRasterLevel, float u_pflRasterFormFactor,
    const QString& u_pbstrRasterDotFileName, float u_flHRes, float u_flVRes, char u_boApprovedFlag,
    unsigned char u_byMinDev, unsigned char u_byMaxDev, unsigned char u_byMinDen, unsigned char u_byMaxDen,
    unsigned short* u_pbyCurveVal, unsigned int u_uiNrOfCurveVals, unsigned int u_puiMaxValueOfCurve,
    char u_boUseBrevannicFlag, float u_flOutputWidth, float u_flOutputHeight, float u_flOutputBegin,
    _EOutputMode u_eOutputMode, float u_flOutputSpeed, float u_flOutputFocus, float u_flOutputPower,
    float u_flOutputDepth, float u_flOutputPulseLenght, float u_flFlexoDepth, float u_flFlexoFirstStep,
    float u_flFlexoPlateau, float u_flFlexoAngle, float u_flFlexoDistortX, float u_flFlexoDistortY,
    unsigned int u_uiUseOutputFlags, unsigned short* u_pusSplineVal, short u_shNrOfSplineVals,
    const QString& u_bstrGraphPresetName, const QString& u_bstrPrintMaterial, float u_flThickness,
    _EEngravingMode u_eEngravingMode, float u_flBeginY, float u_flCircum, _EPrintMedium u_ePrintMedium,
    _EProductionPreProcessing u_eStatus) {
  VEYRA_COM_TRY
  if (u_uiNrOfCurveVals > 0) VEYRA_REQUIRE_IN(u_pbyCurveVal);
  // The count is a signed short; a negative one is treated as no spline points, and then the
  // pointer may be null.
  const int splineCount = u_shNrOfSplineVals > 0 ? u_shNrOfSplineVals : 0;
  if (splineCount > 0) VEYRA_REQUIRE_IN(u_pusSplineVal);
  {
    // The enclosing block ends the transaction and the lock before announce is called, so
    // observers that react by calling the calibrator do not run under this lock.
    Lock lock(mutex_);
    RecordSet rs;
    // Declared after the record set it works on, and so destroyed before it.
    WriteTransaction transaction(rs);
    // Comes before the lookup of the calibration because a new row needs the customer's key.
    const int customer = customerKeyOrNew(rs, u_bstrCustomer);
    int key = calibrationKey(u_bstrCustomer, u_bstrName);
    // Stays -1 for a new calibration and for a row whose curve id is NULL; ownCurveId then
    // receives the same starting value in both cases.
    int curveId = -1;
    if (key == -1) {
      // Only what identifies the row, with -1 as a placeholder for the curve id. The update below
      // fills in the rest, so the column list exists once for new and existing rows.
      rs.execute(QStringLiteral("INSERT INTO prod_processes (name, customer_id, open_raster_to_density) "
                                "VALUES (?, ?, ?)"),
                 {u_bstrName, customer, -1});
      // The new key is needed by ownCurveId and by the update.
      key = static_cast<int>(rs.lastInsertIdentity());
    } else {
      rs.open(QStringLiteral("SELECT open_raster_to_density FROM prod_processes WHERE id = ?"), {key});
      const QVariant current = rs.field("open_raster_to_density");
      // Closed before the record set is handed on to ownCurveId.
      rs.close();
      if (!current.isNull()) curveId = asInt(current);
    }
    // Each calibration keeps its points under a curve id of its own, so that removing one
    // never removes another's.
    curveId = ownCurveId(rs, key, curveId);
    // Points are stored under the id that ownCurveId returned, never under the one read from the
    // row, which other calibrations may share.
    storeCurvePoints(rs, curveId, u_pbyCurveVal, u_uiNrOfCurveVals);
    storeSplinePoints(rs, curveId, u_pusSplineVal, splineCount);
    // Writes the final curve id into the row along with the settings, so row and points agree once
    // committed. Unsigned words are stored signed: a maximum of 4000000000 is saved as -294967296,
    // and the getters cast it back. Dot file, graph preset and print material go through
    // blankForEmpty, the counterpart of blankRuleText. The column names must stay the same as
    // those in the getters.
    updateCalibration(rs, key,
                      {{"name", u_bstrName},
                       {"customer_id", customer},
                       {"description", u_bstrDescription},
                       {"screen_type", static_cast<int>(u_eScreenType)},
                       {"output_device", static_cast<int>(u_eOutputDevice)},
                       {"mesh", static_cast<int>(u_usMesh)},
                       {"raster_angle", real(u_flRasterAngle)},
                       {"raster_size", real(u_flRasterSize)},
                       {"raster_mode", static_cast<int>(u_eRasterMode)},
                       {"raster_correction", static_cast<int>(u_eRasterCorr)},
                       {"raster_level", real(u_flRasterLevel)},
                       {"hres", real(u_flHRes)},
                       {"vres", real(u_flVRes)},
                       {"approved", flag(u_boApprovedFlag)},
                       {"min_device", static_cast<int>(u_byMinDev)},
                       {"max_device", static_cast<int>(u_byMaxDev)},
                       {"min_density", static_cast<int>(u_byMinDen)},
                       {"max_density", static_cast<int>(u_byMaxDen)},
                       {"open_raster_to_density", curveId},
                       {"output_use_parameter", flag(u_boUseBrevannicFlag)},
                       {"raster_formfactor", real(u_pflRasterFormFactor)},
                       {"raster_dotfilename", blankForEmpty(u_pbstrRasterDotFileName)},
                       {"output_width", real(u_flOutputWidth)},
                       {"output_begin", real(u_flOutputBegin)},
                       {"output_mode", static_cast<int>(u_eOutputMode)},
                       {"output_speed", real(u_flOutputSpeed)},
                       {"output_focus", real(u_flOutputFocus)},
                       {"output_power", real(u_flOutputPower)},
                       {"output_pulse_lenght", real(u_flOutputPulseLenght)},
                       {"device_name", u_bstrOutputDeviceName},
                       {"output_flexo_depth", real(u_flFlexoDepth)},
                       {"output_flexo_firststep", real(u_flFlexoFirstStep)},
                       {"output_flexo_plateau", real(u_flFlexoPlateau)},
                       {"output_flexo_angle", real(u_flFlexoAngle)},
                       {"output_device_details_flags", word(u_uiUseOutputFlags)},
                       {"preprocessing_mode", static_cast<int>(u_eStatus)},
                       {"graph_max_value", word(u_puiMaxValueOfCurve)},
                       {"graph_preset_name", blankForEmpty(u_bstrGraphPresetName)},
                       {"read_only", flag(u_boReadOnlyFlag)},
                       {"output_thickness", real(u_flThickness)},
                       {"output_engrave_mode", static_cast<int>(u_eEngravingMode)},
                       {"output_printmaterial", blankForEmpty(u_bstrPrintMaterial)},
                       {"output_begin_y", real(u_flBeginY)},
                       {"output_circum", real(u_flCircum)},
                       {"output_printmedium", static_cast<int>(u_ePrintMedium)},
                       {"output_flexo_distort_x", real(u_flFlexoDistortX)},
                       {"output_flexo_distort_y", real(u_flFlexoDistortY)},
                       {"output_depth", real(u_flOutputDepth)},
                       {"output_height", real(u_flOutputHeight)}});
    // The last step of the block: an exception in any statement above skips it, and the
    // announcement too.
    transaction.commit();
  }
  // Sent after the commit, so an observer that reads the calibration again finds the new values.
  announce(ObserverEvent_PCPChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Adds the CMYK data to a calibration that already exists, normally one written by SaveCalibration
// before. It never inserts a calibration: for an unknown name the update is skipped and the call
// still returns S_OK. The customer, however, is added when missing.
HRESULT CCalibrator::SaveCMYKCalibration(const QString& u_bstrCustomer, const QString& u_bstrName,
                                         char u_boReadOnlyFlag, const QString& u_bstrDescription, char u_boIsCMYKCalib,
                                         const QString& u_bstrCyanCustomer, const QString& u_bstrCyanCalib,
                                         const QString& u_bstrMagentaCustomer, const QString& u_bstrMagentaCalib,
                                         const QString& u_bstrYellowCustomer, const QString& u_bstrYellowCalib,
                                         const QString& u_bstrBlackCustomer, const QString& u_bstrBlackCalib) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  RecordSet rs;
  WriteTransaction transaction(rs);
  (void)customerKeyOrNew(rs, u_bstrCustomer);
  // Gives -1 when this customer has no calibration of that name.
  const int key = calibrationKey(u_bstrCustomer, u_bstrName);
  if (key != -1)
    updateCalibration(rs, key,
                      {{"name", u_bstrName},
                       {"description", u_bstrDescription},
                       {"read_only", flag(u_boReadOnlyFlag)},
                       {"is_cmyk", flag(u_boIsCMYKCalib)},
                       {"cmyk_c_customer", u_bstrCyanCustomer},
                       {"cmyk_c_calib", u_bstrCyanCalib},
                       {"cmyk_m_customer", u_bstrMagentaCustomer},
                       {"cmyk_m_calib", u_bstrMagentaCalib},
                       {"cmyk_y_customer", u_bstrYellowCustomer},
                       {"cmyk_y_calib", u_bstrYellowCalib},
                       {"cmyk_k_customer", u_bstrBlackCustomer},
                       {"cmyk_k_calib", u_bstrBlackCalib}});
  // Commits in both cases, since the customer may have been added even when no calibration was
  // updated.
  transaction.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {
// The key and curve id of the calibration; false when it does not exist.
bool curveIdOf(RecordSet& rs, const QString& customer, const QString& name, int* key, int* curveId) {
  // When there is no such row, key and curveId keep the values the caller gave them.
  if (!openCalibration(rs, customer, name, QStringLiteral("p.id, p.open_raster_to_density"))) return false;
  *key = asInt(rs.field("id"));
  *curveId = asInt(rs.field("open_raster_to_density"));
  // Frees the record set for the caller's next statement; both callers go on using it.
  rs.close();
  return true;
}
}  // namespace

// Replaces the spline points of an existing calibration and leaves its other settings alone. If
// the curve id is shared, the calibration first moves to an id of its own, and only then are the
// points stored.
HRESULT CCalibrator::SetSplineValues(const QString& u_bstrCustomer, const QString& u_bstrName, int u_inNrOfSplineVals,
                                     unsigned short* u_pusSplineVals) {
  VEYRA_COM_TRY
  if (u_inNrOfSplineVals > 0) VEYRA_REQUIRE_IN(u_pusSplineVals);
  {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction transaction(rs);
    int key = -1, curveId = -1;
    // Leaves before the commit, with nothing written so far.
    if (!curveIdOf(rs, u_bstrCustomer, u_bstrName, &key, &curveId)) return notFound(__LINE__);
    // Points of a curve id that other calibrations share would change theirs too.
    const int own = ownCurveId(rs, key, curveId);
    // The row has to point to the new id, or later reads would still look up the points under the
    // old one. The update shares the transaction with the points, so neither is committed without
    // the other.
    if (own != curveId) {
      updateCalibration(rs, key, {{"open_raster_to_density", own}});
      // From here on the points go to the calibration's own id.
      curveId = own;
    }
    storeSplinePoints(rs, curveId, u_pusSplineVals, u_inNrOfSplineVals);
    transaction.commit();
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Finds the curve id and loads the points stored under it. Array and count are both required here,
// while GetRasterPropertiesOfCalibration treats them as optional.
HRESULT CCalibrator::GetSplineValues(const QString& u_bstrCustomer, const QString& u_bstrName,
                                     unsigned int* u_puiNrOfSplineVals, unsigned short** u_ppusSplineVals) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiNrOfSplineVals);
  VEYRA_REQUIRE_OUT(u_ppusSplineVals);
  Lock lock(mutex_);
  RecordSet rs;
  int key = -1, curveId = -1;
  // Returns before either output is assigned, so an unknown calibration leaves the caller's
  // pointer and count unchanged.
  if (!curveIdOf(rs, u_bstrCustomer, u_bstrName, &key, &curveId)) return notFound(__LINE__);
  // Owns the array until release() passes it to the caller; if loading throws, the outputs have
  // not been touched.
  SplinePoints splines = loadSplinePoints(rs, curveId);
  *u_puiNrOfSplineVals = splines.count;
  *u_ppusSplineVals = splines.pairs.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
