// Steps 35020 to 35039: material curves, machine groups of the output devices, the
// shipped colour book, raster list columns and the last production-process fixes.
#include <QFile>

#include "conversion_steps_p.h"
#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "raster_lists_p.h"

namespace veyra::sysdb {
namespace {

const QString kProdProcesses = QStringLiteral("prod_processes");

// A group for output devices, created when missing, with the three shared raster rows.
void ensureGroupWithThreeRows(StepContext& c, const QString& group) {
  // The group name is a primary key, so inserting it again would fail. The raster rows need the
  // group to exist and are passed on whether or not it was just created.
  if (!machineGroupExists(c.db, group)) insertOutputDeviceGroup(c.db, group);
  insertRasterRows(c.db, group, threeRowRasterList());
}

}  // namespace

void step35020(StepContext& c) {
  c.db.exec(
      QStringLiteral("CREATE TABLE material_graph_values (material_curve_id {LONG}, graph_values {MEMO}, "
                     "CONSTRAINT material_graph_values FOREIGN KEY (material_curve_id) "
                     "REFERENCES material_speed_list (material_curve_id) {CASCADE})"));
  const auto curves = c.db.query(QStringLiteral("SELECT material_curve_id FROM material_speed_list"), {},
                                 {QStringLiteral("material_curve_id")});
  // The values of a curve are packed into one text, ordered by key, with a comma after each: 3, 7
  // and 12 become "3,7,12,". The keys themselves are not kept, so from now on only the position
  // tells which value is which.
  for (const Row& curve : curves) {
    const auto values = c.db.query(
        QStringLiteral("SELECT \"value\" FROM material_curve_values WHERE material_curve_id = ? ORDER BY \"key\""),
        {curve[0]}, {QStringLiteral("value")});
    // A curve without values gets no row at all, rather than an empty text, so readers must cope
    // with a missing row.
    if (values.empty()) continue;
    QString text;
    for (const Row& v : values) text += QString::number(asInt(v[0])) + u',';
    c.db.exec(QStringLiteral("INSERT INTO material_graph_values (material_curve_id, graph_values) VALUES (?, ?)"),
              {curve[0], text});
  }
  // This may only run after the loop, which reads its values from this table.
  c.db.exec(QStringLiteral("DROP TABLE material_curve_values"));
  const QString msl = QStringLiteral("material_speed_list");
  c.schema.addColumn(msl, QStringLiteral("material_circumference {DOUBLE} DEFAULT 640"));
  c.schema.addColumn(msl, QStringLiteral("material_resx {DOUBLE} DEFAULT 50"));
  c.schema.addColumn(msl, QStringLiteral("material_resy {DOUBLE} DEFAULT 50"));
  c.db.exec(QStringLiteral("UPDATE material_speed_list SET material_circumference = ?, material_resx = ?, "
                           "material_resy = ?"),
            {640.0, 50.0, 50.0});
  // Just the processes with ids 92 and 94 are changed. If neither exists, the statement has no
  // effect.
  c.db.exec(QStringLiteral("UPDATE prod_processes SET raster_formfactor = ? WHERE id = ? OR id = ?"), {100.0, 92, 94});
}

void step35021(StepContext& c) {
  c.schema.addColumn(kProdProcesses, QStringLiteral("preprocessing_mode {BYTE} DEFAULT 0"));
}

void step35022(StepContext& c) {
  const QString name = QStringLiteral("defaultCMYK");
  const int n = asInt(c.db.scalar(QStringLiteral("SELECT COUNT(*) AS n FROM customers WHERE customer_name = ?"), {name},
                                  QStringLiteral("n")));
  // Only this customer's flag is set. The flags of other customers are not cleared, so several can
  // be marked as default afterwards.
  if (n > 0)
    c.db.exec(QStringLiteral("UPDATE customers SET customer_isdefault = ? WHERE customer_name = ?"), {1, name});
}

void step35023(StepContext& c) {
  c.schema.addColumn(QStringLiteral("raster_list"), QStringLiteral("list_form_factor {DOUBLE} DEFAULT 100"));
  c.db.exec(QStringLiteral("UPDATE raster_list SET list_form_factor = ?"), {100.0});
}

void step35024(StepContext& c) {
  // No id is given, so the number comes from the numbering set up in step30000. is_vorndev takes
  // its default FALSE until step35025 sets it to true.
  c.db.exec(QStringLiteral("INSERT INTO maschinen_group (maschinen_group_name) VALUES (?)"), {QStringLiteral("ORVO")});
}

void step35025(StepContext& c) {
  c.schema.dropColumn(QStringLiteral("material_speed_list"), QStringLiteral("material_resy"));
  c.db.exec(QStringLiteral("UPDATE maschinen_group SET is_vorndev = ? WHERE maschinen_group_name = ?"),
            {true, QStringLiteral("ORVO")});
}

// The shipped colour book, imported anew. It is a supplier's licensed data that does not ship
// with the program: a shop that holds it puts the file in the data folder before the first
// start; without it the step logs and imports nothing. A file that is there but cannot be read
// is a damaged installation: the question, and the conversion ends.
void step35026(StepContext& c) {
  const QString book = QStringLiteral("PANTONE FH TC");
  // Without a dataDir callback the path is built from an empty directory name.
  const QString file = joinDataPath(c.env.dataDir ? c.env.dataDir() : QString(), QStringLiteral("Pantone FH TC.xml"));
  QFile probe(file);
  if (!c.env.colourBooks) {
    logSkipped("no colour-book database, the shipped colour book is not imported.");
  } else if (!probe.exists()) {
    logSkipped("the shipped colour book \"Pantone FH TC.xml\" is not in the data folder, not imported.");
  } else {
    if (!probe.open(QIODevice::ReadOnly) && c.env.messages) {
      c.env.messages->question(62, file, 0);
      VEYRA_THROW(err::ConversionCancelled);
    }
    // The file was opened only to see whether it can be read. It is closed again because the
    // import gets the path, not this handle.
    probe.close();
    if (c.env.messages) c.env.messages->info(58);
    // The stored book is removed first, so that the import replaces it instead of adding to it.
    c.env.colourBooks->deleteColorBook(book);
    c.env.colourBooks->importXMLColorBook(file, book, book);
  }
  // This runs even when the import was skipped, so a book of this name that is already stored gets
  // the property too. Without such a book nothing changes.
  c.db.exec(QStringLiteral("UPDATE colorsets SET colorset_properties = ? WHERE colorset_name = ?"), {1, book});
}

void step35027(StepContext& c) {
  for (const char* col : {"circum_fact", "resx_fact", "speed_fact"})
    c.schema.addColumn(QStringLiteral("material_list"), QLatin1String(col) + QStringLiteral(" {DOUBLE} DEFAULT 1"));
  c.db.exec(QStringLiteral("UPDATE material_list SET circum_fact = ?, resx_fact = ?, speed_fact = ?"), {1.0, 1.0, 1.0});
}

void step35028(StepContext& c) {
  const auto ids =
      c.db.query(QStringLiteral("SELECT material_id FROM material_list"), {}, {QStringLiteral("material_id")});
  // Without a calibrator the step ends normally after a log entry, and the conversion is not
  // stopped. The relations are then simply not computed here.
  if (!c.env.calibrator) {
    logSkipped("no calibration database, the interpolation relations of the materials are not computed.");
    return;
  }
  for (const Row& id : ids) c.env.calibrator->calcAndStoreInterpolationAxisRelations(asInt(id[0]));
}

void step35029(StepContext&) {}  // only the compaction

void step35030(StepContext& c) {
  // finKAP receives only the shared rows here; step35034 fills in what is missing from its own
  // list.
  ensureGroupWithThreeRows(c, QStringLiteral("finKAP"));
  ensureGroupWithThreeRows(c, QStringLiteral("velKAP"));
}

void step35031(StepContext& c) {
  c.schema.addColumn(QStringLiteral("raster_list"), QStringLiteral("raster_corr {LONG} DEFAULT 0"));
  c.db.exec(QStringLiteral("UPDATE raster_list SET raster_corr = ?"), {0});
}

void step35032(StepContext& c) { ensureGroupWithThreeRows(c, QStringLiteral("ORIVANE")); }

void step35033(StepContext& c) {
  // The query serves as a test for the column: it fails when preprocessing_mode is missing, and
  // only then is the column added. Normally step35021 has created it already.
  if (!c.db.tryQuery(QStringLiteral("SELECT id FROM prod_processes WHERE preprocessing_mode = ?"), {0}))
    c.schema.addColumn(kProdProcesses, QStringLiteral("preprocessing_mode {BYTE} DEFAULT 0"));
  // All rows are reset first and the exceptions set afterwards; the other way round, the reset
  // would wipe out the 1s. A process with print medium 0 ends with mode 1, one with medium 3 with
  // mode 0.
  c.db.exec(QStringLiteral("UPDATE prod_processes SET preprocessing_mode = ?"), {0});
  c.db.exec(QStringLiteral("UPDATE prod_processes SET preprocessing_mode = ? WHERE output_printmedium = ?"), {1, 0});
  c.schema.dropColumn(kProdProcesses, QStringLiteral("output_flexo_details_use_parameter"));
}

void step35034(StepContext& c) {
  const QString group = QStringLiteral("finKAP");
  if (!machineGroupExists(c.db, group)) insertOutputDeviceGroup(c.db, group);
  // Each row is checked on its own, so rows already there, such as those from step35030, are not
  // added twice. All seven values must be equal; a row that differs only in its angle counts as
  // new. Form factor and raster_corr are not compared.
  for (const RasterRow& r : finKapRasterList()) {
    const int n = asInt(c.db.scalar(
        QStringLiteral("SELECT COUNT(*) AS n FROM raster_list WHERE list_mesh = ? AND list_lines_per_cm = ? AND "
                       "list_angle = ? AND list_h_res = ? AND list_v_res = ? AND list_mode_name = ? AND "
                       "list_maschinen_group_name = ?"),
        {r.mesh, r.linesPerCm, r.angle, r.hRes, r.vRes, r.mode, group}, QStringLiteral("n")));
    if (n == 0) insertRasterRows(c.db, group, {r});
  }
}

void step35035(StepContext& c) {
  // A power of 250 is cut to 100 and a power of 0 is raised to 100, while 40 stays. NULL meets
  // neither condition and is kept.
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_power = ? WHERE output_power > ? OR output_power = ?"),
            {100.0, 100.0, 0.0});
}

void step35036(StepContext& c) {
  c.schema.addColumn(kProdProcesses, QStringLiteral("output_device_details_flags {LONG} DEFAULT 0"));
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_device_details_flags = ?"), {0});
  // Only rows with at least one of the two switches on are fetched; the others keep the 0 written
  // just before.
  const auto rows = c.db.query(
      QStringLiteral("SELECT id, output_device_details_use_parameter, output_use_parameter FROM prod_processes "
                     "WHERE output_device_details_use_parameter <> FALSE OR output_use_parameter <> FALSE"),
      {},
      {QStringLiteral("id"), QStringLiteral("output_device_details_use_parameter"),
       QStringLiteral("output_use_parameter")});
  for (const Row& r : rows) {
    // The two numbers have no bit in common (30 is 2+4+8+16, 97 is 1+32+64), so adding them equals
    // combining their bits. The details switch alone gives 30, the other alone 97, and both give
    // 127.
    const int flags = (asBool(r[1]) ? 30 : 0) + (asBool(r[2]) ? 97 : 0);
    c.db.exec(QStringLiteral("UPDATE prod_processes SET output_device_details_flags = ? WHERE id = ?"), {flags, r[0]});
  }
  // The column can go only now that its value is in the flags. output_use_parameter was read too
  // but is kept.
  c.schema.dropColumn(kProdProcesses, QStringLiteral("output_device_details_use_parameter"));
}

void step35037(StepContext& c) {
  c.schema.addColumn(kProdProcesses, QStringLiteral("output_depth {DOUBLE} DEFAULT 0"));
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_depth = ?"), {0.0});
}

void step35038(StepContext& c) {
  const auto rows = c.db.query(QStringLiteral("SELECT id, output_circum FROM prod_processes WHERE output_device = ?"),
                               {0}, {QStringLiteral("id"), QStringLiteral("output_circum")});
  // For processes on output device 0 the height is overwritten with the stored circumference
  // column, so 640 there gives a height of 640. output_circum itself is not changed, and other
  // devices keep their height.
  for (const Row& r : rows)
    c.db.exec(QStringLiteral("UPDATE prod_processes SET output_height = ? WHERE id = ?"),
              {double(asFloat(r[1])), r[0]});
}

void step35039(StepContext& c) {
  // The row is found by id, not by name, so a renamed material is changed too. step35014 put its
  // default material first into a new table, which normally gives it id 1; its thickness goes from
  // 30 to 0.
  c.db.exec(QStringLiteral("UPDATE material_list SET material_default_thickness = ? WHERE material_id = ?"), {0.0, 1});
}

}  // namespace veyra::sysdb
