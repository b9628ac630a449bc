// Steps 20000 to 30001: colour books, presets, simulation processes, machine groups and
// raster lists.
#include "conversion_steps_p.h"
#include "raster_lists_p.h"

namespace veyra::sysdb {
namespace {

// The singular prefix is passed separately because it can't be derived from the plural table name
// by the SQL text. For "printing_processes" and "printing_process" the columns become
// printing_process_id and printing_process_name, and the key is named PK_printing_processes, since
// %1 is filled in both places.
void createNamedList(DbSession& db, const QString& table, const QString& prefix) {
  db.exec(QStringLiteral("CREATE TABLE %1 (%2_id {COUNTER PK_%1}, %2_name {NVARCHAR(50)})").arg(table, prefix));
}

}  // namespace

void step20000(StepContext& c) {
  // Parents first: the server checks a reference when it is declared.
  c.db.exec(
      QStringLiteral("CREATE TABLE colorsets (colorset_id {COUNTER PK_colorsets}, colorset_name {NVARCHAR(50)}, "
                     "colorset_type {LONG}, colorset_properties {LONG}, colorset_rows {LONG} DEFAULT 5, "
                     "colorset_cols {LONG} DEFAULT 5)"));
  c.db.exec(QStringLiteral(
      "CREATE TABLE colors (color_id {COUNTER PK_colors}, color_name {NVARCHAR(50)}, color_set {LONG}, "
      "color_ref {LONG}, color_x {DOUBLE}, color_y {DOUBLE}, color_z {DOUBLE}, color_properties {LONG}, "
      "CONSTRAINT FK_colors_colorsets FOREIGN KEY (color_set) REFERENCES colorsets (colorset_id) {CASCADE})"));
  // The key is the pair of set and colour, so a colour can appear only once in a set. The position
  // is not part of the key, so the database itself accepts two colours of one set at the same
  // position.
  c.db.exec(QStringLiteral(
      "CREATE TABLE colorsequences (colorsequence_set {LONG}, colorsequence_color {LONG}, "
      "colorsequence_pos {LONG}, "
      "CONSTRAINT PK_colorsequences PRIMARY KEY (colorsequence_set, colorsequence_color), "
      "CONSTRAINT FK_colorsequences_colors FOREIGN KEY (colorsequence_color) REFERENCES colors (color_id) {CASCADE}, "
      "CONSTRAINT FK_colorsequences_colorsets FOREIGN KEY (colorsequence_set) REFERENCES colorsets (colorset_id) "
      "{CASCADE})"));
  c.db.exec(QStringLiteral(
      "CREATE TABLE graph_presets (graph_preset_id {COUNTER PK_graph_presets}, graph_preset_name {NVARCHAR(50)}, "
      "graph_preset_type {BYTE} DEFAULT 0, graph_preset_max_value {LONG} DEFAULT 0, "
      "graph_preset_values {LONG} DEFAULT 0)"));
  // graph_preset_value_id holds the id of the preset, not a number of its own. Together with the
  // key column it allows one value per preset and key.
  c.db.exec(
      QStringLiteral("CREATE TABLE graph_preset_values (graph_preset_value_id {LONG}, graph_preset_value_key {LONG}, "
                     "graph_preset_value_value {LONG} DEFAULT 0, "
                     "CONSTRAINT PK_graph_preset_values PRIMARY KEY (graph_preset_value_id, graph_preset_value_key), "
                     "CONSTRAINT FK_graph_preset_values_graph_presets FOREIGN KEY (graph_preset_value_id) "
                     "REFERENCES graph_presets (graph_preset_id) {CASCADE})"));
  // These columns share one type and default, so their definitions are built in a loop, such as
  // "upper_l_corr_0 {DOUBLE} DEFAULT 0", and joined into %1 of the statement below. The braces
  // stay in the text until the dialect maps them.
  QStringList factors;
  for (const char* f :
       {"upper_l_corr_0", "upper_l_corr_1", "upper_l_corr_2", "upper_c_corr_white_0", "upper_c_corr_white_1",
        "upper_c_corr_white_2", "upper_c_corr_white", "lower_l_corr_0", "lower_l_corr_1", "lower_l_corr_2",
        "lower_c_corr_white_0", "lower_c_corr_white_1", "lower_c_corr_white_2", "lower_c_corr_white"})
    factors.append(QLatin1String(f) + QStringLiteral(" {DOUBLE} DEFAULT 0"));
  // SET is an SQL keyword, so the column name must stay quoted wherever it is used. As primary key
  // it allows one row of factors per set.
  c.db.exec(QStringLiteral("CREATE TABLE matt_white_factors (\"set\" {LONG} CONSTRAINT PK_matt_white_factors "
                           "PRIMARY KEY, %1)")
                .arg(factors.join(QStringLiteral(", "))));
  createNamedList(c.db, QStringLiteral("collections"), QStringLiteral("collection"));
  createNamedList(c.db, QStringLiteral("dyestuff_groups"), QStringLiteral("dyestuff_group"));
  createNamedList(c.db, QStringLiteral("printing_processes"), QStringLiteral("printing_process"));
  createNamedList(c.db, QStringLiteral("digital_printing_processes"), QStringLiteral("digital_printing_process"));
}

// tryExec instead of exec lets the step go on when the create fails. A keywords table that is
// already there then keeps its rows and its own column layout.
void step20001(StepContext& c) {
  // The table may exist already.
  c.db.tryExec(QStringLiteral("CREATE TABLE keywords (keyword_id {COUNTER PK_keywords}, keyword_name {NVARCHAR(50)})"));
}

// The order matters here: sim_processes is rebuilt before the table that references it, and the
// raster modes and machine groups get their rows before raster_list points to them.
void step30000(StepContext& c) {
  const QString pp = QStringLiteral("prod_processes");
  // The column names must match the update below and later steps letter for letter.
  // output_pulse_lenght, for example, is altered under this same spelling in step35004.
  for (const char* col :
       {"output_repeats {LONG} DEFAULT 0", "output_height {DOUBLE} DEFAULT 0", "output_width {DOUBLE} DEFAULT 0",
        "output_begin {DOUBLE} DEFAULT 0", "output_mode {LONG} DEFAULT 0", "output_speed {DOUBLE} DEFAULT 0",
        "output_focus {DOUBLE} DEFAULT 0", "output_power {DOUBLE} DEFAULT 0", "output_pulse_lenght {DOUBLE} DEFAULT 0",
        "output_use_parameter {YESNO} DEFAULT FALSE", "device_name {NVARCHAR(50)} DEFAULT ''"})
    c.schema.addColumn(pp, QLatin1String(col));
  // The empty second field gives no new type, so only the default changes. The default is SQL
  // text, which is why the empty string carries its own quotes.
  c.schema.alterColumns(pp, {{QStringLiteral("description"), {}, QStringLiteral("''")}});

  // There is no WHERE, so each process already stored gets these start values. The bound values
  // follow the order of the columns in the text.
  c.db.exec(QStringLiteral("UPDATE prod_processes SET output_repeats = ?, output_height = ?, output_width = ?, "
                           "output_begin = ?, output_mode = ?, output_speed = ?, output_focus = ?, output_power = ?, "
                           "output_pulse_lenght = ?, output_use_parameter = ?, device_name = ?"),
            {0, 0.0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0.0, false, QStringLiteral(" ")});
  c.db.exec(QStringLiteral("UPDATE prod_processes SET raster_mode = ?, vres = ? WHERE name = ?"),
            {2, 13.333, QStringLiteral("LinearForCalibLacquer")});

  // The old simulation processes are discarded, not converted. The drop has no IF EXISTS, so the
  // table must be there, and it must come before the new definition because the name is the same.
  c.db.exec(QStringLiteral("DROP TABLE sim_processes"));
  c.db.exec(QStringLiteral(
      "CREATE TABLE sim_processes (id {COUNTER PK_sim_processes}, name {NVARCHAR(50)}, description {NVARCHAR(255)}, "
      "read_only {YESNO}, raster_angle {SINGLE}, raster_size {SINGLE}, raster_mode {BYTE}, raster_level {BYTE}, "
      "res {SINGLE}, output_device {NVARCHAR(50)}, outputdensity_to_density {LONG}, approved {YESNO}, "
      "device_name {NVARCHAR(50)}, structure {YESNO}, contour {YESNO}, random_low {LONG}, random_high {LONG}, "
      "widening {LONG}, spot_size {LONG})"));
  // The pair is the key, so a process can belong to several customers but only once to each.
  // step35001 later reduces this to one customer per process and drops the table.
  c.db.exec(QStringLiteral(
      "CREATE TABLE customer_sim_process (customer_id {LONG}, sim_process_id {LONG}, "
      "CONSTRAINT PK_customer_sim_process PRIMARY KEY (customer_id, sim_process_id), "
      "CONSTRAINT FK_customers_customer_sim_process FOREIGN KEY (customer_id) REFERENCES customers (customer_id) "
      "{CASCADE}, "
      "CONSTRAINT FK_sim_processes_customer_sim_process FOREIGN KEY (sim_process_id) REFERENCES sim_processes (id) "
      "{CASCADE})"));
  c.db.exec(
      QStringLiteral("CREATE TABLE sim_curve_values (id {LONG}, \"key\" {BYTE}, val {LONG}, "
                     "CONSTRAINT PK_sim_curve_values PRIMARY KEY (id, \"key\"))"));
  // Links to a customer or process that is gone stay until the next step removes them
  // together with their processes.
  const QString link = QStringLiteral("customer_prod_process");
  c.schema.addForeignKey(link,
                         {QStringLiteral("FK_customers_customer_prod_process"), QStringLiteral("customer_id"),
                          QStringLiteral("customers"), QStringLiteral("customer_id")},
                         false);
  c.schema.addForeignKey(link,
                         {QStringLiteral("FK_prod_processes_customer_prod_process"), QStringLiteral("prod_process_id"),
                          pp, QStringLiteral("id")},
                         false);

  // Mode 7 is only renamed, while 9 and 10 are new. They must exist before the raster lists are
  // filled, because raster_list references raster_mode by id and a row with an unknown mode would
  // be refused.
  c.db.exec(QStringLiteral("UPDATE raster_mode SET name = ? WHERE id = ?"), {QStringLiteral("User Defined"), 7});
  c.db.exec(QStringLiteral("INSERT INTO raster_mode (id, name) VALUES (?, ?)"), {9, QStringLiteral("Hexagon(Round)")});
  c.db.exec(QStringLiteral("INSERT INTO raster_mode (id, name) VALUES (?, ?)"), {10, QStringLiteral("Circle(Equal)")});

  // The name is the primary key and the id is merely a numbered column beside it. Raster lists
  // therefore refer to a group by name.
  c.db.exec(
      QStringLiteral("CREATE TABLE maschinen_group (maschinen_group_id {NUMBER}, "
                     "maschinen_group_name {NVARCHAR(50)} CONSTRAINT maschinen_group_name PRIMARY KEY)"));
  // This must run before a group is inserted without an id. step35024 does that and relies on the
  // numbering set up here.
  for (const QString& s :
       c.db.dialect().numberColumnSetup(QStringLiteral("maschinen_group"), QStringLiteral("maschinen_group_id")))
    c.db.exec(s);
  const QStringList groups = {QStringLiteral("GHR7262"), QStringLiteral("ROV61xx"),  QStringLiteral("TUL61xx"),
                              QStringLiteral("NIV61xx"), QStringLiteral("NIV61xxM"), QStringLiteral("KAP61xx"),
                              QStringLiteral("KAP713x")};
  // The ids are given explicitly and follow the list order: GHR7262 gets 1 and KAP713x, the last,
  // gets 7. Reordering the list would change the ids.
  for (int i = 0; i < groups.size(); ++i)
    c.db.exec(QStringLiteral("INSERT INTO maschinen_group (maschinen_group_id, maschinen_group_name) VALUES (?, ?)"),
              {i + 1, groups[i]});
  // Rows with explicit numbers need not advance the engine's own numbering. After this the next
  // group without an id continues behind 7 instead of reusing a number. The results of the
  // statements are not needed.
  for (const QString& s :
       c.db.dialect().numberColumnResync(QStringLiteral("maschinen_group"), QStringLiteral("maschinen_group_id")))
    c.db.query(s, {}, {});

  // list_mode_name holds the numeric id of a raster mode, while the group column holds the group's
  // name. Deleting a group also removes its raster rows, which step35011 makes use of.
  c.db.exec(QStringLiteral(
      "CREATE TABLE raster_list (list_id {COUNTER PK_raster_list}, list_mesh {DOUBLE}, list_lines_per_cm {DOUBLE}, "
      "list_angle {DOUBLE}, list_h_res {DOUBLE}, list_v_res {DOUBLE}, list_mode_name {LONG}, "
      "list_maschinen_group_name {NVARCHAR(50)}, "
      "CONSTRAINT FK_raster_list_raster_mode_id FOREIGN KEY (list_mode_name) REFERENCES raster_mode (id) {CASCADE}, "
      "CONSTRAINT FK_raster_list_maschinen_group_name FOREIGN KEY (list_maschinen_group_name) "
      "REFERENCES maschinen_group (maschinen_group_name) {CASCADE})"));
  for (const GroupRasterList& g : firstGroupRasterLists()) insertRasterRows(c.db, g.group, g.rows);
  insertRasterRows(c.db, QStringLiteral("KAP713x"), kap713xRasterList());
}

// Processes are cleaned up before links, and the order decides what survives. A process linked to
// existing customer 1 and to missing customer 9 is deleted, because its bad link is still there to
// be seen. With the links removed first, it would stay.
void step30001(StepContext& c) {
  c.schema.alterColumns(QStringLiteral("sim_processes"),
                        {{QStringLiteral("widening"), QStringLiteral("{SINGLE}"), {}}});
  // NOT EXISTS rather than NOT IN, so that a NULL in a link column cannot hide orphans.
  c.db.exec(
      QStringLiteral("DELETE FROM prod_processes WHERE EXISTS (SELECT 1 FROM customer_prod_process l WHERE "
                     "l.prod_process_id = prod_processes.id AND NOT EXISTS "
                     "(SELECT 1 FROM customers c WHERE c.customer_id = l.customer_id))"));
  // Processes without a link go as well. Each process that remains has at least one link, and its
  // links lead to existing customers, which is what step35001 later builds on.
  c.db.exec(
      QStringLiteral("DELETE FROM prod_processes WHERE NOT EXISTS "
                     "(SELECT 1 FROM customer_prod_process l WHERE l.prod_process_id = prod_processes.id)"));
  c.db.exec(
      QStringLiteral("DELETE FROM customer_prod_process WHERE NOT EXISTS "
                     "(SELECT 1 FROM customers c WHERE c.customer_id = customer_prod_process.customer_id)"));
  c.db.exec(
      QStringLiteral("DELETE FROM customer_prod_process WHERE NOT EXISTS "
                     "(SELECT 1 FROM prod_processes p WHERE p.id = customer_prod_process.prod_process_id)"));
  // A new default only counts for rows inserted from now on, so stored empty names need the
  // separate update that follows.
  c.schema.alterColumns(QStringLiteral("prod_processes"),
                        {{QStringLiteral("device_name"), {}, QStringLiteral("'Generic'")}});
  c.db.exec(QStringLiteral("UPDATE prod_processes SET device_name = ? WHERE device_name = ?"),
            {QStringLiteral("Generic"), QStringLiteral("")});
}

}  // namespace veyra::sysdb
