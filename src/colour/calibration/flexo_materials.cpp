// The flexo material store: materials, their depth curves and the curves' sample positions.
#include "calibrator_p.h"
#include "curve_store_p.h"
#include "error_numbers.h"
#include "flexo_store_p.h"
#include "framework/veyra_exception.h"

namespace veyra::calibration {

namespace {

// Keeps materials, their curves, and the values and sample positions of each curve in database
// tables. Methods empty their outputs first, then take the mutex and work on a record set of their
// own. Changes run in a WriteTransaction and count only once it is committed. Methods that change
// materials or curve parameters announce this after their locked block has closed; those that set
// values or sample positions announce nothing. Arrays built by taskArray come from COM task
// memory, are null for no elements and belong to the caller once released.
template <typename T>
std::unique_ptr<T, TaskMemFree> taskArray(std::size_t n) {
  if (n == 0) return {nullptr, {}};
  auto* p = static_cast<T*>(CoTaskMemAlloc(n * sizeof(T)));
  if (!p) throw std::bad_alloc();
  return std::unique_ptr<T, TaskMemFree>(p);
}

// One double column of the curve; 0 for a curve that is not there.
double curveField(const char* column, int curve) {
  RecordSet rs;
  // A column name cannot be bound as a parameter, so it is put into the statement text. It must
  // therefore be a constant of the code, as in the calls made by the macro below; the curve id is
  // bound.
  rs.open(QStringLiteral("SELECT %1 FROM material_speed_list WHERE material_curve_id = ?").arg(QLatin1String(column)),
          {curve});
  const double v = rs.isEOF() ? 0.0 : rs.field(column).toDouble();
  rs.close();
  return v;
}

}  // namespace

HRESULT CCalibrator::GetMaterialList(QStringList* u_pbstrMaterials, unsigned int* u_puiNrOfMaterials) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrMaterials);
  VEYRA_REQUIRE_OUT(u_puiNrOfMaterials);
  u_pbstrMaterials->clear();
  *u_puiNrOfMaterials = 0;
  Lock lock(mutex_);
  RecordSet rs;
  // The id as second sort key gives materials of the same name a fixed order.
  rs.open(QStringLiteral("SELECT material_name FROM material_list ORDER BY material_name, material_id"), {}, true);
  QStringList names;
  for (; !rs.isEOF(); rs.moveNext()) names << asText(rs.field("material_name"));
  rs.close();
  *u_puiNrOfMaterials = static_cast<unsigned int>(names.size());
  *u_pbstrMaterials = std::move(names);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Looks the material up by name; if several rows share it, the lowest id decides. An unknown name
// is an error and leaves the output at 0.
HRESULT CCalibrator::GetDefaultThickness(const QString& u_bstrMaterial, double* u_pdbThickness) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pdbThickness);
  *u_pdbThickness = 0;
  Lock lock(mutex_);
  RecordSet rs;
  rs.open(QStringLiteral("SELECT material_default_thickness FROM material_list WHERE material_name = ? "
                         "ORDER BY material_id"),
          {u_bstrMaterial});
  if (rs.isEOF()) VEYRA_THROW_TEXT(err::MaterialNotFound, u_bstrMaterial);
  *u_pdbThickness = rs.field("material_default_thickness").toDouble();
  rs.close();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetMaterialID(const QString& u_bstrMaterial, int* u_pinMaterialID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinMaterialID);
  *u_pinMaterialID = -1;
  Lock lock(mutex_);
  RecordSet rs;
  // A negative id means that the name is not there. It becomes an error here, and the output keeps
  // the -1 set above.
  const int id = flexo::materialId(rs, u_bstrMaterial);
  if (id < 0) VEYRA_THROW_TEXT(err::MaterialNotFound, u_bstrMaterial);
  *u_pinMaterialID = id;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Returns three parallel arrays in which index i belongs to the same curve throughout, sorted by
// speed and then by curve id. A material without curves, or an unknown id, gives null arrays, a
// count of 0 and S_OK.
HRESULT CCalibrator::GetParametersOfMaterialCurves(int u_inMaterialID, double** u_ppdbSpeeds,
                                                   double** u_ppdbCircumferences, double** u_ppdbResolutions,
                                                   unsigned int* u_puiNrOfCurves) {
  VEYRA_COM_TRY
  for (double** p : {u_ppdbSpeeds, u_ppdbCircumferences, u_ppdbResolutions}) {
    VEYRA_REQUIRE_OUT(p);
    *p = nullptr;
  }
  VEYRA_REQUIRE_OUT(u_puiNrOfCurves);
  *u_puiNrOfCurves = 0;
  Lock lock(mutex_);
  RecordSet rs;
  rs.open(QStringLiteral("SELECT material_cutspeed, material_circumference, material_resx FROM material_speed_list "
                         "WHERE material_id = ? ORDER BY material_cutspeed, material_curve_id"),
          {u_inMaterialID}, true);
  const auto n = static_cast<std::size_t>(rs.recordCount());
  // Each array has its own holder, so if a later allocation or a read throws, those already made
  // are freed.
  auto speeds = taskArray<double>(n), circumferences = taskArray<double>(n), resolutions = taskArray<double>(n);
  std::size_t i = 0;
  // The bound on i keeps the writes inside the arrays should the rows outnumber the count; i then
  // also is the number reported.
  for (; !rs.isEOF() && i < n; rs.moveNext(), ++i) {
    speeds.get()[i] = rs.field("material_cutspeed").toDouble();
    circumferences.get()[i] = rs.field("material_circumference").toDouble();
    resolutions.get()[i] = rs.field("material_resx").toDouble();
  }
  // Ownership passes to the caller only after the last database call, so a failure before this
  // point hands out nothing.
  rs.close();
  *u_ppdbSpeeds = speeds.release();
  *u_ppdbCircumferences = circumferences.release();
  *u_ppdbResolutions = resolutions.release();
  *u_puiNrOfCurves = static_cast<unsigned int>(i);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Of all curves inside the three tolerances the first one returned by curvesInBand is taken. No
// match is an error, and the output stays -1.
HRESULT CCalibrator::GetCurveIDOfParameters(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                            double u_dbCircumference, double u_dbCircumferenceTolerance,
                                            double u_dbResolution, double u_dbResolutionTolerance, int* u_pinCurveID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinCurveID);
  *u_pinCurveID = -1;
  Lock lock(mutex_);
  RecordSet rs;
  const std::vector<int> ids = flexo::curvesInBand(rs, u_inMaterialID, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference,
                                                   u_dbCircumferenceTolerance, u_dbResolution, u_dbResolutionTolerance);
  if (ids.empty()) VEYRA_THROW(err::NoCurveInBand);
  *u_pinCurveID = ids.front();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetMaterialCurve(int u_inCurveID, unsigned short** u_ppusValues, unsigned int* u_puiNrOfValues) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppusValues);
  VEYRA_REQUIRE_OUT(u_puiNrOfValues);
  *u_ppusValues = nullptr;
  *u_puiNrOfValues = 0;
  Lock lock(mutex_);
  RecordSet rs;
  std::vector<unsigned short> values;
  // A curve without stored values is no error: the caller gets S_OK, a null pointer and a count of
  // 0.
  if (!flexo::storedValues(rs, u_inCurveID, &values)) return S_OK;
  // The buffer is owned locally until the release below, after which it belongs to the caller.
  CurveBuffer out = allocCurve(values.size());
  std::copy(values.begin(), values.end(), out.get());
  *u_ppusValues = out.release();
  *u_puiNrOfValues = static_cast<unsigned int>(values.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// An empty curve is stored as an empty text, which reads back as one value 0.
HRESULT CCalibrator::SetMaterialCurve(int u_inCurveID, const unsigned short* u_pusValues, unsigned int u_uiNrOfValues) {
  // A null pointer is accepted only together with a count of 0.
  VEYRA_COM_TRY
  if (u_uiNrOfValues > 0) VEYRA_REQUIRE_IN(u_pusValues);
  Lock lock(mutex_);
  RecordSet rs;
  WriteTransaction write(rs);
  const QString text = flexo::curveText(u_pusValues, u_uiNrOfValues);
  // The lookup decides between update and insert, so setting a curve again replaces its text and
  // adds no second row. Lookup and change share one transaction and one lock, so no other call on
  // this object comes between them.
  rs.open(QStringLiteral("SELECT material_curve_id FROM material_graph_values WHERE material_curve_id = ?"),
          {u_inCurveID});
  // Noted before the close, since the record set is used again for the change.
  const bool present = !rs.isEOF();
  rs.close();
  if (present)
    rs.execute(QStringLiteral("UPDATE material_graph_values SET graph_values = ? WHERE material_curve_id = ?"),
               {text, u_inCurveID});
  else
    rs.execute(QStringLiteral("INSERT INTO material_graph_values (material_curve_id, graph_values) VALUES (?, ?)"),
               {u_inCurveID, text});
  write.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Makes a getter for one column of a curve. An id that is not there gives 0 with S_OK, so the
// result alone does not tell a missing curve from a stored 0.
#define VEYRA_CURVE_FIELD(Method, column)                   \
  HRESULT CCalibrator::Method(int u_inCurveID, double* v) { \
    VEYRA_COM_TRY                                           \
    VEYRA_REQUIRE_OUT(v);                                   \
    *v = 0;                                                 \
    Lock lock(mutex_);                                      \
    *v = curveField(column, u_inCurveID);                   \
    return S_OK;                                            \
    VEYRA_COM_CATCH(*this)                                  \
  }
VEYRA_CURVE_FIELD(GetSpeedOfCurve, "material_cutspeed")
VEYRA_CURVE_FIELD(GetCircumferenceOfCurve, "material_circumference")
VEYRA_CURVE_FIELD(GetResXOfCurve, "material_resx")
VEYRA_CURVE_FIELD(GetMaxDepthOfCurve, "material_max_depth")
#undef VEYRA_CURVE_FIELD

HRESULT CCalibrator::GetSamplePositions(int u_inCurveID, unsigned short** u_ppusPositions,
                                        unsigned int* u_puiNrOfPositions) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppusPositions);
  VEYRA_REQUIRE_OUT(u_puiNrOfPositions);
  *u_ppusPositions = nullptr;
  *u_puiNrOfPositions = 0;
  Lock lock(mutex_);
  RecordSet rs;
  // The key is the position's index as SetSamplePositions wrote it, so sorting by it returns the
  // positions in the order they were given.
  rs.open(QStringLiteral("SELECT \"value\" FROM material_sample_distribution WHERE material_curve_id = ? "
                         "ORDER BY \"key\""),
          {u_inCurveID}, true);
  const auto n = static_cast<std::size_t>(rs.recordCount());
  CurveBuffer out = allocCurve(n);
  std::size_t i = 0;
  // The bound on i protects the buffer, and only the low 16 bits of a stored value are kept: 65537
  // would be returned as 1.
  for (; !rs.isEOF() && i < n; rs.moveNext(), ++i)
    out.get()[i] = static_cast<unsigned short>(asInt(rs.field("value")) & 0xffff);
  rs.close();
  *u_ppusPositions = out.release();
  *u_puiNrOfPositions = static_cast<unsigned int>(i);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::SetSamplePositions(int u_inCurveID, const unsigned short* u_pusPositions,
                                        unsigned int u_uiNrOfPositions) {
  // As with the curve values, a null pointer is accepted only together with a count of 0.
  VEYRA_COM_TRY
  if (u_uiNrOfPositions > 0) VEYRA_REQUIRE_IN(u_pusPositions);
  Lock lock(mutex_);
  RecordSet rs;
  WriteTransaction write(rs);
  // The old positions go first, in the same transaction as the inserts, so a shorter list leaves
  // no old entries behind and a failed insert does not cost the curve its former positions. A
  // count of 0 just clears them.
  rs.execute(QStringLiteral("DELETE FROM material_sample_distribution WHERE material_curve_id = ?"), {u_inCurveID});
  for (unsigned int i = 0; i < u_uiNrOfPositions; ++i)
    rs.execute(QStringLiteral("INSERT INTO material_sample_distribution (material_curve_id, \"key\", \"value\") "
                              "VALUES (?, ?, ?)"),
               {u_inCurveID, i, u_pusPositions[i]});
  write.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The name check and the insert share one lock and one transaction, so no other call on this
// object can take the name in between. A taken name throws before the insert and before the
// announcement.
HRESULT CCalibrator::AddMaterial(const QString& u_bstrMaterial, double u_dbDefaultThickness) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction write(rs);
    if (flexo::materialId(rs, u_bstrMaterial) >= 0) VEYRA_THROW_TEXT(err::MaterialExists, u_bstrMaterial);
    rs.execute(QStringLiteral("INSERT INTO material_list (material_name, material_default_thickness) VALUES (?, ?)"),
               {u_bstrMaterial, u_dbDefaultThickness});
    write.commit();
  }
  // The block above has ended, so this method's own lock is gone before observers are told. A
  // caller that already holds the mutex, like ImportFlexoXML, still holds it here.
  announce(ObserverEvent_MaterialListChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Finds the material by id and writes name and thickness together. An id without a row changes
// nothing, yet still returns S_OK and announces.
HRESULT CCalibrator::UpdateMaterial(int u_inMaterialID, const QString& u_bstrMaterial, double u_dbThickness) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction write(rs);
    rs.execute(QStringLiteral("UPDATE material_list SET material_name = ?, material_default_thickness = ? WHERE "
                              "material_id = ?"),
               {u_bstrMaterial, u_dbThickness, u_inMaterialID});
    write.commit();
  }
  announce(ObserverEvent_MaterialListChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The curves go with the material, their values and samples with them (the tables cascade).
HRESULT CCalibrator::RemoveMaterial(const QString& u_bstrMaterial) {
  // Deletes by name, so all rows carrying it go. A name that is not there is no error and is
  // announced like a real removal.
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction write(rs);
    rs.execute(QStringLiteral("DELETE FROM material_list WHERE material_name = ?"), {u_bstrMaterial});
    write.commit();
  }
  announce(ObserverEvent_MaterialListChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The new curve's id comes from its insert.
HRESULT CCalibrator::AddMaterialCurve(int u_inMaterialID, double u_dbSpeed, double u_dbSpeedTolerance,
                                      double u_dbCircumference, double u_dbCircumferenceTolerance,
                                      double u_dbResolution, double u_dbResolutionTolerance, double u_dbMaxDepth,
                                      int* u_pinCurveID) {
  // Refuses a new curve if the material already has one inside the given tolerances around its
  // three parameters. The tolerances serve only for this check and are not stored; the depth takes
  // no part in it.
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pinCurveID);
  *u_pinCurveID = -1;
  // Held outside the block so that the output is set only after the commit; on failure the caller
  // sees -1.
  int id = -1;
  {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction write(rs);
    if (!flexo::curvesInBand(rs, u_inMaterialID, u_dbSpeed, u_dbSpeedTolerance, u_dbCircumference,
                             u_dbCircumferenceTolerance, u_dbResolution, u_dbResolutionTolerance)
             .empty())
      VEYRA_THROW(err::CurveInBand);
    rs.execute(QStringLiteral("INSERT INTO material_speed_list (material_id, material_cutspeed, material_max_depth, "
                              "material_circumference, material_resx) VALUES (?, ?, ?, ?, ?)"),
               {u_inMaterialID, u_dbSpeed, u_dbMaxDepth, u_dbCircumference, u_dbResolution});
    // Read directly after the insert on the same record set, before another statement can replace
    // the last identity.
    id = static_cast<int>(rs.lastInsertIdentity());
    write.commit();
  }
  *u_pinCurveID = id;
  announce(ObserverEvent_MaterialCurveChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both ids must match, so a curve id belonging to another material removes nothing. That case too
// returns S_OK and announces.
HRESULT CCalibrator::RemoveMaterialCurve(int u_inMaterialID, int u_inCurveID) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction write(rs);
    rs.execute(QStringLiteral("DELETE FROM material_speed_list WHERE material_id = ? AND material_curve_id = ?"),
               {u_inMaterialID, u_inCurveID});
    write.commit();
  }
  announce(ObserverEvent_MaterialCurveChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Overwrites all four parameters of the curve at once, so the caller has to pass the unchanged
// ones as well. The curve keeps its id, and with it its stored values and sample positions. If the
// two ids do not belong together, no row changes.
HRESULT CCalibrator::UpdateMaterialCurve(int u_inMaterialID, int u_inCurveID, double u_dbSpeed,
                                         double u_dbCircumference, double u_dbResolution, double u_dbMaxDepth) {
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    RecordSet rs;
    WriteTransaction write(rs);
    rs.execute(QStringLiteral("UPDATE material_speed_list SET material_cutspeed = ?, material_max_depth = ?, "
                              "material_circumference = ?, material_resx = ? WHERE material_id = ? AND "
                              "material_curve_id = ?"),
               {u_dbSpeed, u_dbMaxDepth, u_dbCircumference, u_dbResolution, u_inMaterialID, u_inCurveID});
    write.commit();
  }
  announce(ObserverEvent_MaterialCurveChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
