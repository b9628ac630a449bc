/*
 * Creates the tables a database starts with and fills raster_mode with its fixed rows. Types are
 * written as {TYPE} tokens, so one statement serves both engines. createShippedTables can run
 * again on a database that has some or all of the tables, but IF NOT EXISTS leaves an existing
 * table as it is: a column added to a statement here reaches only new tables.
 */
#include "shipped_tables_p.h"

namespace veyra::sysdb {

// Has no IF NOT EXISTS, so it fails when the table is already there.
void createVersionsTable(DbSession& db) {
  db.exec(
      QStringLiteral("CREATE TABLE versions (version_id {LONG} CONSTRAINT PK_versions PRIMARY KEY, "
                     "version_comments {NTEXT}, version_byscript {YESNO})"));
}

void createShippedTables(DbSession& db) {
  // Must be asked before the CREATE statements, after which the table exists in any case.
  const bool hadRasterModes = db.tryQuery(QStringLiteral("SELECT id FROM raster_mode"));
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS customers (customer_id {COUNTER PK_customers}, "
                     "customer_name {NVARCHAR(50)}, customer_isdefault {LONG} DEFAULT 0)"));
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS raster_mode (id {LONG} CONSTRAINT PK_raster_mode PRIMARY KEY, "
                     "name {NVARCHAR(50)})"));
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS screen_type (id {LONG} CONSTRAINT PK_screen_type PRIMARY KEY, "
                     "name {NVARCHAR(50)})"));
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS raster_correction (id {LONG} CONSTRAINT PK_raster_correction "
                     "PRIMARY KEY, name {NVARCHAR(50)})"));
  db.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS prod_processes (id {COUNTER PK_prod_processes}, name {NVARCHAR(255)}, "
      "description {NVARCHAR(255)}, screen_type {LONG}, output_device {LONG}, mesh {LONG}, raster_angle {SINGLE}, "
      "raster_size {SINGLE}, raster_mode {LONG}, raster_correction {LONG}, raster_level {SINGLE}, hres {SINGLE}, "
      "vres {SINGLE}, approved {YESNO}, min_device {SINGLE}, max_device {SINGLE}, min_density {SINGLE}, "
      "max_density {SINGLE}, open_raster_to_density {LONG}, read_only {YESNO})"));
  // The combined key admits each pair of customer and process once; no foreign key ties either id
  // to its table.
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS customer_prod_process (customer_id {LONG}, prod_process_id {LONG}, "
                     "CONSTRAINT PK_customer_prod_process PRIMARY KEY (customer_id, prod_process_id))"));
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS sim_processes (id {COUNTER PK_sim_processes}, name {NVARCHAR(50)})"));
  // Has no primary key, so one id can own many rows, and the table itself does not stop
  // duplicates.
  db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS curve_values (id {LONG}, \"key\" {LONG}, val {LONG})"));
  db.exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS prjs (prj_id {NVARCHAR(38)} CONSTRAINT PK_prjs PRIMARY KEY, "
                     "prj_name {NVARCHAR(255)}, "
                     "prj_customer {LONG})"));
  // A raster_mode table that was there before is not filled, even when it is empty.
  if (hadRasterModes) return;
  // The names in the spelling of the older releases; the conversion corrects them.
  const char* const modes[] = {"2Level", "Crossline",      "Magenta/Chessboard", "Hexagon",    "Random",
                               "Circle", "Cross-symetric", "User defined",       "Round-chess"};
  // The place in the array is the stored id, from 0 for "2Level" to 8 for "Round-chess":
  // reordering changes the ids, and the bound must match the array's length.
  for (int id = 0; id < 9; ++id)
    db.exec(QStringLiteral("INSERT INTO raster_mode (id, name) VALUES (?, ?)"), {id, QLatin1String(modes[id])});
}

}  // namespace veyra::sysdb
