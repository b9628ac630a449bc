/*
 * Holds the ordered table of schema conversion steps and the small helpers that the steps and the
 * default data share. convertDatabase reads the stored version once and hands each row with a
 * higher number to runStep, which calls the row's function and writes its number and comment into
 * versions in the same transaction. The helpers write through the DbSession they are given, so
 * their changes commit or roll back with the caller's transaction.
 */
#include "conversion_steps_p.h"

#include "platform/log_hook.h"
#include "raster_lists_p.h"

namespace veyra::sysdb {

const std::vector<ConversionStep>& conversionSteps() {
  static const char* const k300 = "Converted to 3.00/00.";
  static const char* const k350 = "Converted to 3.50/00.";
  static const char* const k355 = "Converted to 3.50/05.";
  // The loop in convertDatabase relies on ascending numbers, while gaps do no harm: a database at
  // 35015 goes on with 35020. The last number has to equal kProgramDBVersion, since a database
  // converted past that constant is refused as newer than the program on the next start.
  static const std::vector<ConversionStep> steps = {
      {20000, "Converted to 2.00/00", step20000, Step_Plain},
      {20001, "Update due to missing keywords table.", step20001, Step_Plain},
      {30000, k300, step30000, Step_RebuildsTables},
      {30001, k300, step30001, Step_RebuildsTables},
      {35000, k350, step35000, Step_Plain},
      {35001, k350, step35001, Step_RebuildsTables},
      {35002, k350, step35002, Step_Plain},
      {35003, k350, step35003, Step_Plain},
      {35004, k350, step35004, Step_RebuildsTables},
      {35005, k350, step35005, Step_Plain},
      {35006, k350, step35006, Step_Plain},
      {35007, k350, step35007, Step_Plain},
      {35008, k350, step35008, Step_Plain},
      {35009, k350, step35009, Step_Plain},
      {35010, k350, step35010, Step_Plain},
      {35011, k350, step35011, Step_Plain},
      {35012, k350, step35012, Step_Plain},
      {35013, k350, step35013, Step_Plain},
      {35014, k350, step35014, Step_Plain},
      {35015, k350, step35015, Step_Plain},
      {35020, k350, step35020, Step_Plain},
      {35021, k350, step35021, Step_Plain},
      {35022, k350, step35022, Step_Plain},
      {35023, k350, step35023, Step_Plain},
      {35024, k350, step35024, Step_Plain},
      {35025, k350, step35025, Step_Plain},
      {35026, k350, step35026, Step_Plain},
      {35027, k350, step35027, Step_Plain},
      {35028, k350, step35028, Step_Plain},
      {35029, k350, step35029, Step_CompactBefore},
      {35030, k350, step35030, Step_Plain},
      {35031, k350, step35031, Step_Plain},
      {35032, k350, step35032, Step_Plain},
      {35033, "Converted to 3.50/01.", step35033, Step_Plain},
      {35034, "Converted to 3.50/03.", step35034, Step_CompactAfter},
      {35035, k355, step35035, Step_Plain},
      {35036, k355, step35036, Step_Plain},
      {35037, k355, step35037, Step_Plain},
      {35038, k355, step35038, Step_Plain},
      {35039, "Converted to 3.60.", step35039, Step_Plain},
      {35040, "Project identifications as text.", step35040, Step_RebuildsTables},
      {35041, "Indexes behind the foreign keys.", step35041, Step_Plain},
  };
  return steps;
}

// Inserts in list order without looking for existing rows, so a caller that wants them only once
// has to check first. The text is the same for each row, which lets the record set prepare it once
// and then only bind new values.
void insertRasterRows(DbSession& db, const QString& group, const std::vector<RasterRow>& rows) {
  for (const RasterRow& r : rows)
    db.exec(QStringLiteral("INSERT INTO raster_list (list_mesh, list_lines_per_cm, list_angle, list_h_res, "
                           "list_v_res, list_mode_name, list_maschinen_group_name) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {r.mesh, r.linesPerCm, r.angle, r.hRes, r.vRes, r.mode, group});
}

// COUNT gives a row even when nothing matches, so an unknown group reads as 0.
bool machineGroupExists(DbSession& db, const QString& group) {
  return asInt(db.scalar(QStringLiteral("SELECT COUNT(*) AS n FROM maschinen_group WHERE maschinen_group_name = ?"),
                         {group}, QStringLiteral("n"))) > 0;
}

// Sets is_vorndev at once, so markOutputDeviceGroups has nothing left to change for this group on
// the next start. It does not look for an existing row.
void insertOutputDeviceGroup(DbSession& db, const QString& group) {
  db.exec(QStringLiteral("INSERT INTO maschinen_group (maschinen_group_name, is_vorndev) VALUES (?, ?)"),
          {group, true});
}

void logSkipped(const char* what) {
  VEYRA_LOG(veyra::LogLevel::Warning, QStringLiteral("Warning: Database conversion: ") + QLatin1String(what));
}

}  // namespace veyra::sysdb
