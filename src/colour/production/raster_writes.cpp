// The raster list database's writes: rasters and foreign machines, each one transaction,
// the list read again after it.
#include "framework/veyra_exception.h"
#include "raster_list_p.h"

namespace veyra::production {

namespace {

constexpr int kNameWidth = 50;

void requireGroupFits(const QString& group) {
  if (group.size() > kNameWidth)
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("The machine group name \"%1\" is longer than %2 characters.").arg(group).arg(kNameWidth));
}

const QString kNineEqual = QStringLiteral(
    "list_maschinen_group_name = ? AND list_mesh = ? AND list_lines_per_cm = ? AND list_angle = ? AND "
    "list_h_res = ? AND list_v_res = ? AND list_form_factor = ? AND list_mode_name = ? AND raster_corr = ?");

QVariantList nine(const RasterValues& v) {
  return {v.group, v.mesh, v.lines, v.angle, v.resX, v.resY, v.formFactor, v.mode, v.correction};
}

}  // namespace

bool CNelcourt::exists(RecordSet& rs, const RasterValues& v) {
  rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM raster_list WHERE ") + kNineEqual, nine(v));
  const bool found = sysdb::stores::asInt(rs.field("n")) > 0;
  rs.close();
  return found;
}

void CNelcourt::insert(RecordSet& rs, const RasterValues& v) {
  requireGroupFits(v.group);
  rs.execute(QStringLiteral("INSERT INTO raster_list (list_maschinen_group_name, list_mesh, list_lines_per_cm, "
                            "list_angle, list_h_res, list_v_res, list_form_factor, list_mode_name, raster_corr) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             nine(v));
}

bool CNelcourt::matchesRow(RecordSet& rs, const RasterValues& v) { return exists(rs, v); }

HRESULT CNelcourt::AddRasterDetails(const QString& u_strDeviceName, const QString&, double u_dbAngle,
                                    double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                    int u_inMode, int u_inCorrection, const QString& u_bstrScreenMesh) {
  VEYRA_COM_TRY
  RasterValues v{u_strDeviceName, 0,        u_dbAngle,     u_dbLinesPerCM, u_dbResX, u_dbResY,
                 u_dbFormFactor,  u_inMode, u_inCorrection};
  if (!meshOf(u_bstrScreenMesh, &v.mesh)) return E_INVALIDARG;
  Lock lock(mutex_);
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    insert(rs, v);
    write.commit();
  }
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Every row of the old values changes, duplicates too; none leaves the list as it was.
HRESULT CNelcourt::ModifyRasterDetails(const QString& u_strDeviceName, const QString&, double u_dbOldAngle,
                                       double u_dbOldLinesPerCM, double u_dbOldResX, double u_dbOldResY,
                                       double u_dbOldFormFactor, int u_inOldMode, int u_inOldCorrection,
                                       const QString& u_bstrOldScreenMesh, double u_dbNewAngle,
                                       double u_dbNewLinesPerCM, double u_dbNewResX, double u_dbNewResY,
                                       double u_dbNewFormFactor, int u_inNewMode, int u_inNewCorrection,
                                       const QString& u_bstrNewScreenMesh) {
  VEYRA_COM_TRY
  RasterValues from{u_strDeviceName,   0,           u_dbOldAngle,     u_dbOldLinesPerCM, u_dbOldResX, u_dbOldResY,
                    u_dbOldFormFactor, u_inOldMode, u_inOldCorrection};
  RasterValues to{u_strDeviceName,   0,           u_dbNewAngle,     u_dbNewLinesPerCM, u_dbNewResX, u_dbNewResY,
                  u_dbNewFormFactor, u_inNewMode, u_inNewCorrection};
  if (!meshOf(u_bstrOldScreenMesh, &from.mesh) || !meshOf(u_bstrNewScreenMesh, &to.mesh)) return E_INVALIDARG;
  Lock lock(mutex_);
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    if (!matchesRow(rs, from)) return S_OK;
    QVariantList values = nine(to);
    values.append(nine(from));
    rs.execute(QStringLiteral("UPDATE raster_list SET list_maschinen_group_name = ?, list_mesh = ?, "
                              "list_lines_per_cm = ?, list_angle = ?, list_h_res = ?, list_v_res = ?, "
                              "list_form_factor = ?, list_mode_name = ?, raster_corr = ? WHERE ") +
                   kNineEqual,
               values);
    write.commit();
  }
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::DeleteRasterDetails(const QString& u_strDeviceName, const QString&, double u_dbAngle,
                                       double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                       int u_inMode, int u_inCorrection, const QString& u_bstrScreenMesh) {
  VEYRA_COM_TRY
  RasterValues v{u_strDeviceName, 0,        u_dbAngle,     u_dbLinesPerCM, u_dbResX, u_dbResY,
                 u_dbFormFactor,  u_inMode, u_inCorrection};
  if (!meshOf(u_bstrScreenMesh, &v.mesh)) return E_INVALIDARG;
  Lock lock(mutex_);
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    if (!matchesRow(rs, v)) return S_OK;
    rs.execute(QStringLiteral("DELETE FROM raster_list WHERE ") + kNineEqual, nine(v));
    write.commit();
  }
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::ExistRasterInList(const QString& u_strDeviceName, const QString& u_bstrScreenMesh, double u_dbAngle,
                                     double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                     int u_inMode, int u_inCorrection, char* u_pboExist) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboExist);
  RasterValues v{u_strDeviceName, 0,        u_dbAngle,     u_dbLinesPerCM, u_dbResX, u_dbResY,
                 u_dbFormFactor,  u_inMode, u_inCorrection};
  if (!meshOf(u_bstrScreenMesh, &v.mesh)) return E_INVALIDARG;
  RecordSet rs;
  *u_pboExist = exists(rs, v) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::GetForeignMachines(QStringList* u_pstrForeignMachine, unsigned int* u_puiNrOfForeignMachines) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pstrForeignMachine);
  VEYRA_REQUIRE_OUT(u_puiNrOfForeignMachines);
  RecordSet rs;
  rs.open(
      QStringLiteral("SELECT maschinen_group_name FROM maschinen_group WHERE (is_vorndev = ? OR is_vorndev IS NULL) "
                     "ORDER BY "
                     "maschinen_group_name"),
      {false}, true);
  QStringList names;
  for (; !rs.isEOF(); rs.moveNext()) names << sysdb::stores::asText(rs.field("maschinen_group_name"));
  rs.close();
  *u_puiNrOfForeignMachines = static_cast<unsigned int>(names.size());
  *u_pstrForeignMachine = std::move(names);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::AddForeignMachine(const QString& u_strForeignMachine) {
  VEYRA_COM_TRY
  requireGroupFits(u_strForeignMachine);
  RecordSet rs;
  WriteTransaction write(rs, kProductionWriteKey);
  rs.execute(QStringLiteral("INSERT INTO maschinen_group (maschinen_group_name, is_vorndev) VALUES (?, ?)"),
             {u_strForeignMachine, false});
  write.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Own devices too: the group's rasters go with it (the table cascades).
HRESULT CNelcourt::DeleteForeignMachine(const QString& u_strForeignMachine) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    rs.execute(QStringLiteral("DELETE FROM maschinen_group WHERE maschinen_group_name = ?"), {u_strForeignMachine});
    write.commit();
  }
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::ExistMachine(const QString& u_strMachine, char* u_bExist) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_bExist);
  RecordSet rs;
  rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM maschinen_group WHERE maschinen_group_name = ?"), {u_strMachine});
  *u_bExist = sysdb::stores::asInt(rs.field("n")) > 0 ? 1 : 0;
  rs.close();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
