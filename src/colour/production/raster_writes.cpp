// The raster list database's writes: rasters and foreign machines, each one transaction,
// the list read again after it.
#include <QSet>
#include <set>
#include <tuple>

#include "framework/veyra_exception.h"
#include "raster_list_p.h"

namespace veyra::production {

namespace {

// The limit is inclusive: a name of 50 passes and one of 51 throws. QString::size() counts UTF-16
// units, so a character stored as a surrogate pair uses up two of them.
constexpr int kNameWidth = 50;

void requireGroupFits(const QString& group) {
  if (group.size() > kNameWidth)
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("The machine group name \"%1\" is longer than %2 characters.").arg(group).arg(kNameWidth));
}

// Nine equalities joined by AND, with the placeholders in the order of nine(). A NULL column
// equals nothing in SQL, so a row with a NULL in one of these columns is not found, changed or
// deleted through this condition.
const QString kNineEqual = QStringLiteral(
    "list_maschinen_group_name = ? AND list_mesh = ? AND list_lines_per_cm = ? AND list_angle = ? AND "
    "list_h_res = ? AND list_v_res = ? AND list_form_factor = ? AND list_mode_name = ? AND raster_corr = ?");

// The nine columns in the order of nine().
const QString kColumns = QStringLiteral(
    "list_maschinen_group_name, list_mesh, list_lines_per_cm, list_angle, list_h_res, list_v_res, list_form_factor, "
    "list_mode_name, raster_corr");
// Built from kColumns at start-up. Namespace-scope objects of one source are initialised in the
// order they are defined, so kColumns has to stay above this line.
const QString kInsert =
    QStringLiteral("INSERT INTO raster_list (") + kColumns + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Lines come before angle here, while RasterValues holds angle before lines. The order must match
// kNineEqual, kColumns and the SET list of ModifyRasterDetails: both are doubles, so a swap would
// still compile and run, with the two values in the wrong columns.
QVariantList nine(const RasterValues& v) {
  return {v.group, v.mesh, v.lines, v.angle, v.resX, v.resY, v.formFactor, v.mode, v.correction};
}

}  // namespace

// Counts the equal rows through the caller's record set, so a caller that has begun a write asks
// within it. Two equal rows count 2 and also answer true. COUNT gives a row even when nothing
// matches, hence no end test before the field is read.
bool CNelcourt::exists(RecordSet& rs, const RasterValues& v) {
  rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM raster_list WHERE ") + kNineEqual, nine(v));
  const bool found = sysdb::stores::asInt(rs.field("n")) > 0;
  rs.close();
  return found;
}

// Checks the width of the group name before the statement runs, so a name that is too long is
// reported with its text. It neither looks for an equal row nor commits; both are the caller's
// part.
void CNelcourt::insert(RecordSet& rs, const RasterValues& v) {
  requireGroupFits(v.group);
  rs.execute(kInsert, nine(v));
}

namespace {

// A raster's nine values, ordered so that two are equivalent exactly when SQL's "=" finds
// them equal.
using RasterKey = std::tuple<QString, double, double, double, double, double, double, int, int>;

// The same order as nine() and as the tuple that readKnown builds from a database row. If the
// three differ, importRows no longer recognises rasters that are stored already.
RasterKey keyOf(const RasterValues& v) {
  return {v.group, v.mesh, v.lines, v.angle, v.resX, v.resY, v.formFactor, v.mode, v.correction};
}

// What the database holds when an import begins.
struct Known {
  // Grows during the import: importRows adds each raster it is about to write, so one listed twice
  // in the imported rows is written once.
  std::set<RasterKey> rasters;
  QSet<QString> groups;
  // The ids of raster_mode, which a raster's mode must be among to be imported.
  QSet<int> modes;
};

// Three queries through one record set, each open replacing the result before it. importRows calls
// it once per import, so that its rows are then compared in memory and not with a query each.
Known readKnown(RecordSet& rs) {
  Known known;
  rs.open(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM raster_list"), {}, true);
  for (; !rs.isEOF(); rs.moveNext()) {
    QVariant f[9];
    bool null = false;
    // The assignment stands left of the || so that it runs for all nine columns. With null first,
    // the evaluation would stop at the first NULL and leave the later fields unread.
    for (int c = 0; c < 9; ++c) null = (f[c] = rs.field(c)).isNull() || null;
    // NULL equals nothing: such a row never stands for a raster of the file.
    if (!null)
      known.rasters.insert({f[0].toString(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(),
                            f[5].toDouble(), f[6].toDouble(), sysdb::stores::asInt(f[7]), sysdb::stores::asInt(f[8])});
  }
  rs.open(QStringLiteral("SELECT maschinen_group_name FROM maschinen_group"), {}, true);
  for (; !rs.isEOF(); rs.moveNext()) known.groups.insert(sysdb::stores::asText(rs.field(0)));
  rs.open(QStringLiteral("SELECT id FROM raster_mode"), {}, true);
  for (; !rs.isEOF(); rs.moveNext()) known.modes.insert(sysdb::stores::asInt(rs.field(0)));
  rs.close();
  return known;
}

// Builds the exception without throwing it, so that the import can collect it and go on. The group
// is tested first: a row whose group and mode are both unknown names the group only. It expects
// one of the two to be missing, since otherwise it would blame the mode.
CVeyraException refusal(const QString& file, const RasterValues& v, const Known& known) {
  const QString why = !known.groups.contains(v.group)
                          ? QStringLiteral("the machine group \"%1\" does not exist").arg(v.group)
                          : QStringLiteral("the raster mode %1 does not exist").arg(v.mode);
  return CVeyraException(
      CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__,
      QStringLiteral("%1, line %2: a raster of %3 was not imported: %4.").arg(file).arg(v.line).arg(v.group, why));
}

}  // namespace

// Rows that are stored already are passed over without a word; those with an unknown group or mode
// are collected. Nothing is kept before the commit at the end, so in the plain mode one failing
// insert throws and ends the import with no row committed. Refusals collected up to then stay in
// *refused.
void CNelcourt::importRows(const std::vector<RasterValues>& rows, const QString& file, bool careful,
                           std::vector<CVeyraException>* refused) {
  RecordSet rs;
  WriteTransaction write(rs, kProductionWriteKey);
  // Read after the write has begun, so that the rows are compared with what the same transaction
  // sees.
  Known known = readKnown(rs);
  for (const RasterValues& v : rows) {
    if (known.rasters.count(keyOf(v))) continue;
    if (!known.groups.contains(v.group) || !known.modes.contains(v.mode)) {
      refused->push_back(refusal(file, v, known));
      continue;
    }
    // Marked before the insert, so a later copy of the raster is skipped even when the engine
    // refuses this one, and the refusal is reported once. A row refused above is not marked, and
    // each copy of it is reported.
    known.rasters.insert(keyOf(v));
    if (!careful) {
      insert(rs, v);
      continue;
    }
    // The savepoint limits a failure to one row: undoing it leaves the rows inserted before it in
    // the transaction.
    rs.execute(QStringLiteral("SAVEPOINT raster"));
    try {
      insert(rs, v);
      rs.execute(QStringLiteral("RELEASE SAVEPOINT raster"));
    } catch (const CVeyraException& e) {
      refused->push_back(e);
      // Rolling back to a savepoint undoes the work since but keeps the savepoint itself, so it is
      // released as well. Otherwise one more of the same name would pile up with each refused row.
      rs.execute(QStringLiteral("ROLLBACK TO SAVEPOINT raster"));
      rs.execute(QStringLiteral("RELEASE SAVEPOINT raster"));
    }
  }
  write.commit();
}

// Asks the database and not list_, with the same nine equalities as the UPDATE and DELETE that
// follow it, so true means that the statement has at least one row to work on.
bool CNelcourt::matchesRow(RecordSet& rs, const RasterValues& v) { return exists(rs, v); }

HRESULT CNelcourt::AddRasterDetails(const QString& u_strDeviceName, const QString&, double u_dbAngle,
                                    double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                                    int u_inMode, int u_inCorrection, const QString& u_bstrScreenMesh) {
  VEYRA_COM_TRY
  RasterValues v{u_strDeviceName, 0,        u_dbAngle,     u_dbLinesPerCM, u_dbResX, u_dbResY,
                 u_dbFormFactor,  u_inMode, u_inCorrection};
  // A mesh that is no C-locale decimal is turned away before the lock and the database are
  // touched.
  if (!meshOf(u_bstrScreenMesh, &v.mesh)) return E_INVALIDARG;
  // Held until after load(), so that no other holder of the mutex sees the list between the commit
  // and the reading.
  Lock lock(mutex_);
  {
    // The inner block ends the transaction and its record set before load() reads the table. If
    // load() fails, the raster is committed nonetheless.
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
  // The same group as in from: a change alters the raster's values but cannot move it to another
  // machine group.
  RasterValues to{u_strDeviceName,   0,           u_dbNewAngle,     u_dbNewLinesPerCM, u_dbNewResX, u_dbNewResY,
                  u_dbNewFormFactor, u_inNewMode, u_inNewCorrection};
  if (!meshOf(u_bstrOldScreenMesh, &from.mesh) || !meshOf(u_bstrNewScreenMesh, &to.mesh)) return E_INVALIDARG;
  Lock lock(mutex_);
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    // Leaves without a commit and without load(), as nothing has changed. The caller gets S_OK and
    // cannot tell this from a change made.
    if (!matchesRow(rs, from)) return S_OK;
    // Eighteen values for eighteen placeholders: the new nine for SET, then the old nine for
    // WHERE. The append adds the nine elements one by one, not a nested list.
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
    // Takes every row with these nine values, so duplicates go together.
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
  // Reads the database and not list_, so it needs no lock.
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
  // The NULL test is needed because NULL = false is not true in SQL: without it, groups whose mark
  // was never set would be missing.
  rs.open(
      QStringLiteral("SELECT maschinen_group_name FROM maschinen_group WHERE (is_vorndev = ? OR is_vorndev IS NULL) "
                     "ORDER BY "
                     "maschinen_group_name"),
      {false}, true);
  // Gathered locally, so the caller's list is replaced only after the whole result has been read.
  // The count is taken before the move, which may leave names empty.
  QStringList names;
  for (; !rs.isEOF(); rs.moveNext()) names << sysdb::stores::asText(rs.field("maschinen_group_name"));
  rs.close();
  *u_puiNrOfForeignMachines = static_cast<unsigned int>(names.size());
  *u_pstrForeignMachine = std::move(names);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Neither locks nor reloads: a new group has no rasters yet, so list_ stays right. The false mark
// makes GetForeignMachines list it.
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
    // A name that matches no group deletes nothing and still ends in S_OK. The reload is needed
    // since the group's rasters may have gone from the table with it.
    rs.execute(QStringLiteral("DELETE FROM maschinen_group WHERE maschinen_group_name = ?"), {u_strForeignMachine});
    write.commit();
  }
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Counts groups whatever their is_vorndev mark, so own devices are found as well as foreign ones.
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
