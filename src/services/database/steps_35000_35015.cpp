// Steps 35000 to 35015: production-process columns, customers inside the process tables,
// flexo substrates, materials and the machine-group clean-up.
#include "conversion_steps_p.h"
#include "framework/interfaces/output_device_type.h"
#include "raster_lists_p.h"

namespace veyra::sysdb {
namespace {

// Only the schema calls and helpers use this constant. The SQL texts in the steps spell the table
// name out, so both have to be changed together.
const QString kPP = QStringLiteral("prod_processes");

// Each entry is a complete column definition, with the name first, then the type token and an
// optional default. The columns are added one by one in list order.
void addColumns(StepContext& c, const QString& table, std::initializer_list<const char*> columns) {
  for (const char* col : columns) c.schema.addColumn(table, QLatin1String(col));
}

// Moves the first customer link of every process into its customer_id; a process
// without a link keeps no customer (NULL), which its foreign key accepts.
void takeFirstLink(StepContext& c, const QString& table, const QString& link, const QString& linkColumn) {
  // Table and column names can't be bound as parameters, so they are put into the text with arg,
  // while the ids are bound. The ids are fetched before the first update runs.
  const auto ids = c.db.query(QStringLiteral("SELECT id FROM %1").arg(table), {}, {QStringLiteral("id")});
  for (const Row& id : ids) {
    // Sorting makes the choice repeatable: "first" means the lowest customer id. A process linked
    // to customers 9 and 4 gets 4, and the link to 9 is lost once the caller drops the link table.
    const QVariant customer = c.db.scalar(
        QStringLiteral("SELECT customer_id FROM %1 WHERE %2 = ? ORDER BY customer_id").arg(link, linkColumn), {id[0]},
        QStringLiteral("customer_id"));
    // An invalid variant means that no link was found. It is replaced by a null of type int, so
    // NULL is written over the column default of 0, which the foreign key would take for a
    // customer with id 0.
    c.db.exec(QStringLiteral("UPDATE %1 SET customer_id = ? WHERE id = ?").arg(table),
              {customer.isValid() ? customer : QVariant(QMetaType::fromType<int>()), id[0]});
  }
}

}  // namespace

void step35000(StepContext& c) {
  addColumns(c, kPP,
             {"raster_formfactor {SINGLE}", "raster_dotfilename {NVARCHAR(255)}",
              "output_device_details_use_parameter {YESNO} DEFAULT FALSE",
              "output_flexo_details_use_parameter {YESNO} DEFAULT FALSE", "output_flexo_depth {SINGLE}",
              "output_flexo_firststep {SINGLE}", "output_flexo_plateau {SINGLE}", "output_flexo_angle {SINGLE}",
              "graph_max_value {LONG}"});
  // These columns were just added without a default and hold NULL in stored rows, so they are set
  // to 0 here. raster_dotfilename has no default either and is left NULL. arg fills both places of
  // %1 with the same name.
  for (const char* col : {"raster_formfactor", "output_flexo_depth", "output_flexo_firststep", "output_flexo_plateau",
                          "output_flexo_angle", "graph_max_value"})
    c.db.exec(QStringLiteral("UPDATE prod_processes SET %1 = ? WHERE %1 IS NULL").arg(QLatin1String(col)), {0});
  // The table has neither a key nor a foreign key, so the database accepts repeated points and
  // does not remove them along with other rows.
  c.db.exec(QStringLiteral("CREATE TABLE spline_values (id {LONG}, x_value {LONG}, y_value {LONG})"));
}

// The columns are added and filled first, then the link tables are dropped, and the foreign keys
// come last. Dropping earlier would lose the assignments, and declaring the keys earlier would
// meet the default 0 in rows that have no such customer.
void step35001(StepContext& c) {
  const QString sp = QStringLiteral("sim_processes");
  c.schema.addColumn(kPP, QStringLiteral("customer_id {LONG} DEFAULT 0"));
  c.schema.addColumn(sp, QStringLiteral("customer_id {LONG} DEFAULT 0"));
  takeFirstLink(c, kPP, QStringLiteral("customer_prod_process"), QStringLiteral("prod_process_id"));
  takeFirstLink(c, sp, QStringLiteral("customer_sim_process"), QStringLiteral("sim_process_id"));
  c.db.exec(QStringLiteral("DROP TABLE customer_prod_process"));
  c.db.exec(QStringLiteral("DROP TABLE customer_sim_process"));
  c.schema.addForeignKey(kPP, {QStringLiteral("FK_prod_processes_customers"), QStringLiteral("customer_id"),
                               QStringLiteral("customers"), QStringLiteral("customer_id")});
  c.schema.addForeignKey(sp, {QStringLiteral("FK_customers_sim_processes"), QStringLiteral("customer_id"),
                              QStringLiteral("customers"), QStringLiteral("customer_id")});
}

void step35002(StepContext& c) {
  c.schema.addColumn(kPP, QStringLiteral("graph_preset_name {NVARCHAR(50)}"));
  // Each pair is the old spelling followed by the new one. Only names change, so raster lists,
  // which refer to a mode by its id, are not affected.
  const char* const names[][2] = {{"Crossline", "CrossLine"},           {"Magenta/Chessboard", "Magenta/ChessBoard"},
                                  {"Cross-symetric", "Cross-Symetric"}, {"User defined", "User Defined"},
                                  {"Round-chess", "Round-Chess"},       {"Hexagon(round)", "Hexagon(Round)"},
                                  {"Circle(equal)", "Circle(Equal)"}};
  // The new name is bound first because SET comes before WHERE, hence n[1] before n[0]. A row that
  // already has the new spelling does not match and stays as it is, like the modes step30000
  // stored as "Hexagon(Round)" and "Circle(Equal)".
  for (const auto& n : names)
    c.db.exec(QStringLiteral("UPDATE raster_mode SET name = ? WHERE name = ?"),
              {QLatin1String(n[1]), QLatin1String(n[0])});
}

void step35003(StepContext& c) {
  // IF EXISTS lets the step pass on a database without these tables. Only the tables go:
  // prod_processes has columns of the same names, which stay and get defaults in step35004.
  c.db.exec(QStringLiteral("DROP TABLE IF EXISTS raster_correction"));
  c.db.exec(QStringLiteral("DROP TABLE IF EXISTS screen_type"));
  c.db.exec(QStringLiteral(
      "CREATE TABLE flexo_substrat_list (id {COUNTER PK_flexo_substrat_list}, substrat_name {NVARCHAR(50)}, "
      "substrat_maxdepth {LONG}, substrat_thickness {DOUBLE}, substrat_initial_energy {DOUBLE}, "
      "list_maschinen_group_id {NVARCHAR(50)})"));
  for (const char* table : {"flexo_substrat_samples", "flexo_curve_values"}) {
    const QString t = QLatin1String(table);
    const QString fk = t == u"flexo_substrat_samples" ? QStringLiteral("FK_flexo_substrat_samples_substrat_list")
                                                      : QStringLiteral("FK_flexo_curve_values_substrat_list");
    // The names are filled in before the dialect sees the text, so it receives a token such as
    // {PKNAME flexo_curve_values}. The id is that of the substrate, which allows one power per
    // substrate and key and ties the rows to their substrate.
    c.db.exec(QStringLiteral("CREATE TABLE %1 (id {LONG}, \"key\" {LONG}, power {LONG}, "
                             "CONSTRAINT {PKNAME %1} PRIMARY KEY (id, \"key\"), "
                             "CONSTRAINT %2 FOREIGN KEY (id) REFERENCES flexo_substrat_list (id) {CASCADE})")
                  .arg(t, fk));
  }
}

void step35004(StepContext& c) {
  addColumns(c, kPP,
             {"output_thickness {DOUBLE} DEFAULT 0", "output_engrave_mode {SINGLE} DEFAULT 0",
              "output_printmedium {NVARCHAR(50)} DEFAULT ''"});
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_thickness = ?, output_engrave_mode = ?"), {0, 0});
  // The changes are collected and handed over in one call. The first four columns get a new type
  // and a default, while the later groups leave the type empty and change only the default.
  std::vector<ColumnChange> changes;
  for (const char* col : {"min_device", "max_device", "min_density", "max_density"})
    changes.push_back({QLatin1String(col), QStringLiteral("{DOUBLE}"), QStringLiteral("0")});
  for (const char* col : {"screen_type",
                          "output_device",
                          "mesh",
                          "raster_angle",
                          "raster_size",
                          "raster_mode",
                          "raster_correction",
                          "raster_level",
                          "hres",
                          "vres",
                          "open_raster_to_density",
                          "raster_formfactor",
                          "output_width",
                          "output_begin",
                          "output_mode",
                          "output_speed",
                          "output_focus",
                          "output_power",
                          "output_pulse_lenght",
                          "output_flexo_depth",
                          "output_flexo_firststep",
                          "output_flexo_plateau",
                          "output_flexo_angle",
                          "graph_max_value",
                          "customer_id"})
    changes.push_back({QLatin1String(col), {}, QStringLiteral("0")});
  // Defaults are SQL expressions given as text, so FALSE is written bare here, while the empty
  // string in the next group needs its own quotes.
  for (const char* col : {"approved", "output_use_parameter", "output_device_details_use_parameter",
                          "output_flexo_details_use_parameter", "read_only"})
    changes.push_back({QLatin1String(col), {}, QStringLiteral("FALSE")});
  for (const char* col : {"raster_dotfilename", "graph_preset_name"})
    changes.push_back({QLatin1String(col), {}, QStringLiteral("''")});
  c.schema.alterColumns(kPP, changes);
  c.schema.addColumn(kPP, QStringLiteral("is_cmyk {YESNO} DEFAULT FALSE"));
}

void step35005(StepContext& c) {
  addColumns(c, kPP,
             {"cmyk_profile_file_name {NVARCHAR(255)} DEFAULT ''", "cmyk_profile_name {NVARCHAR(255)} DEFAULT ''"});
}

// The blob column has no default and is NULL in stored rows, while the two numbers beside it start
// at 0. Code that reads the blob must expect NULL.
void step35006(StepContext& c) {
  addColumns(c, kPP,
             {"cmyk_profile_file_timelow {LONG} DEFAULT 0", "cmyk_profile_file_timehigh {LONG} DEFAULT 0",
              "cmyk_profile_blob {LONGBINARY}"});
}

void step35007(StepContext& c) {
  for (const char* col : {"cmyk_c_customer", "cmyk_c_calib", "cmyk_m_customer", "cmyk_m_calib", "cmyk_y_customer",
                          "cmyk_y_calib", "cmyk_k_customer", "cmyk_k_calib"})
    c.schema.addColumn(kPP, QLatin1String(col) + QStringLiteral(" {NVARCHAR(255)} DEFAULT ''"));
}

// Nothing is written to the rows here; step35009 sets both columns to 0 explicitly.
void step35008(StepContext& c) {
  addColumns(c, kPP, {"output_begin_y {DOUBLE} DEFAULT 0", "output_circum {DOUBLE} DEFAULT 0"});
}

void step35009(StepContext& c) {
  // The column changes from text to number, so it is dropped and added anew. Texts stored in it
  // are not converted, and each process starts again at 0. step35033 later derives the
  // preprocessing mode from this number.
  c.schema.dropColumn(kPP, QStringLiteral("output_printmedium"));
  addColumns(c, kPP, {"output_printmedium {LONG} DEFAULT 0", "output_printmaterial {NVARCHAR(50)} DEFAULT ''"});
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_begin_y = ?, output_circum = ?, output_printmedium = ?"),
            {0, 0, 0});
}

void step35010(StepContext& c) {
  addColumns(c, kPP, {"output_flexo_distort_x {DOUBLE} DEFAULT 0", "output_flexo_distort_y {DOUBLE} DEFAULT 0"});
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_flexo_distort_x = ?, output_flexo_distort_y = ?"), {0, 0});
}

void step35011(StepContext& c) {
  // The id returned by the insert is needed as parent key for the samples and curve values below.
  // The machine group of the substrate is not given and so stays NULL.
  const long long id = c.db.insert(
      QStringLiteral("INSERT INTO flexo_substrat_list (substrat_name, substrat_maxdepth, substrat_thickness, "
                     "substrat_initial_energy) VALUES (?, ?, ?, ?)"),
      {QStringLiteral("defaultMaterial"), 750, 1.0, 50.0});
  // Ten samples rise evenly: key 0 gets 10 and key 9 gets 100.
  for (int k = 0; k < 10; ++k)
    c.db.exec(QStringLiteral("INSERT INTO flexo_substrat_samples (id, \"key\", power) VALUES (?, ?, ?)"),
              {id, k, 10 * (k + 1)});
  // The cast cuts off the fraction instead of rounding: key 1 gives 2, key 100 gives 294 and key
  // 255 gives 750, the maximum depth stored for this substrate above.
  for (int k = 0; k < 256; ++k)
    c.db.exec(QStringLiteral("INSERT INTO flexo_curve_values (id, \"key\", power) VALUES (?, ?, ?)"),
              {id, k, static_cast<int>(k * 2.9411764705882355)});

  const auto groups = c.db.query(QStringLiteral("SELECT maschinen_group_name FROM maschinen_group"), {},
                                 {QStringLiteral("maschinen_group_name")});
  // Groups named like an output device kind are removed, along with their raster rows through the
  // foreign key. Both sides are lowercased only for the comparison; the delete uses the name as
  // stored. This has to run before the two groups below are inserted, or it could remove them
  // again.
  for (const Row& g : groups) {
    const QString name = g[0].toString();
    for (const char* kind : kOutputDeviceKinds)
      if (name.toLower() == QString::fromLatin1(kind).toLower())
        c.db.exec(QStringLiteral("DELETE FROM maschinen_group WHERE maschinen_group_name = ?"), {name});
  }
  c.schema.addColumn(QStringLiteral("maschinen_group"), QStringLiteral("is_vorndev {YESNO} DEFAULT FALSE"));
  // The two groups must exist before step35012 and step35013 add raster rows, since raster_list
  // refers to a group by its name.
  insertOutputDeviceGroup(c.db, QStringLiteral("midKAP"));
  insertOutputDeviceGroup(c.db, QStringLiteral("ORIVANE"));
}

// This is not the group's final list: step35032 adds the three shared rows to it later.
void step35012(StepContext& c) { insertRasterRows(c.db, QStringLiteral("ORIVANE"), orivaneRasterList()); }

void step35013(StepContext& c) { insertRasterRows(c.db, QStringLiteral("midKAP"), midKapRasterList()); }

void step35014(StepContext& c) {
  c.db.exec(
      QStringLiteral("CREATE TABLE material_list (material_id {COUNTER PK_material_list}, "
                     "material_name {NVARCHAR(255)}, material_default_thickness {DOUBLE})"));
  // The curve id is the key here, so one material can have several rows with different speeds.
  // Deleting a material takes its speed rows with it, and through them the rows of the two tables
  // created next.
  c.db.exec(QStringLiteral(
      "CREATE TABLE material_speed_list (material_id {LONG}, material_cutspeed {DOUBLE}, "
      "material_curve_id {COUNTER PK_material_speed_list}, material_max_depth {DOUBLE}, "
      "CONSTRAINT FK_material_speed_list FOREIGN KEY (material_id) REFERENCES material_list (material_id) {CASCADE})"));
  for (const char* table : {"material_curve_values", "material_sample_distribution"})
    c.db.exec(QStringLiteral("CREATE TABLE %1 (material_curve_id {LONG}, \"key\" {LONG}, \"value\" {LONG}, "
                             "CONSTRAINT FK_%1 FOREIGN KEY (material_curve_id) "
                             "REFERENCES material_speed_list (material_curve_id) {CASCADE})")
                  .arg(QLatin1String(table)));
  const long long id =
      c.db.insert(QStringLiteral("INSERT INTO material_list (material_name, material_default_thickness) VALUES (?, ?)"),
                  {QStringLiteral("Default material"), 30.0});
  // No curve values are stored for this row, so step35020 finds nothing to pack for it and writes
  // no text.
  c.db.exec(QStringLiteral("INSERT INTO material_speed_list (material_id, material_cutspeed, material_max_depth) "
                           "VALUES (?, ?, ?)"),
            {id, 12.0, 30.0});
}

// The offset is added to what is stored, so 0 becomes 100 and -2.5 becomes 97.5. Running the step
// twice would add 100 twice; it depends on being applied once.
void step35015(StepContext& c) {
  const auto rows = c.db.query(
      QStringLiteral("SELECT id, output_flexo_distort_x, output_flexo_distort_y FROM prod_processes"), {},
      {QStringLiteral("id"), QStringLiteral("output_flexo_distort_x"), QStringLiteral("output_flexo_distort_y")});
  for (const Row& r : rows)
    c.db.exec(QStringLiteral("UPDATE prod_processes SET output_flexo_distort_x = ?, output_flexo_distort_y = ? "
                             "WHERE id = ?"),
              {double(asFloat(r[1])) + 100.0, double(asFloat(r[2])) + 100.0, r[0]});
}

}  // namespace veyra::sysdb
