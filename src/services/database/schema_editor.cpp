/*
 * Changes existing tables on either engine through one DbSession. On the server each change
 * becomes ALTER TABLE statements; on SQLite, type, default and foreign-key changes go through
 * rebuild, which derives a new table from the catalogue, copies the rows and takes over the old
 * name. Adding and dropping a column use the same statement on both. For a rebuild, a
 * ForeignKeysOff must be alive before the caller's transaction starts, since SQLite ignores that
 * switch inside one. Nothing here begins or commits a transaction, so undoing a half-finished
 * change is up to the caller.
 */
#include "schema_editor_p.h"

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace veyra::sysdb {
namespace {

// Quoting lets a reserved word serve as a column name. It also makes the server take the case as
// written, whereas the unquoted table names fold to lower case.
QString q(const QString& name) { return u'"' + name + u'"'; }

// Builds the clause for both ALTER TABLE and a table definition; an empty name leaves out the
// CONSTRAINT part. Column names are quoted here, so they must come unquoted.
QString fkClause(const QString& name, const QString& column, const QString& refTable, const QString& refColumn,
                 const QString& actions) {
  QString s;
  if (!name.isEmpty()) s = QStringLiteral("CONSTRAINT %1 ").arg(name);
  return s + QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3) %4").arg(q(column), refTable, q(refColumn), actions);
}

// Returns a pointer into the caller's vector, valid only as long as that is unchanged, or null
// when the column keeps its definition. With two changes for one column the first wins.
const ColumnChange* changeOf(const std::vector<ColumnChange>& changes, const QString& column) {
  for (const ColumnChange& c : changes)
    if (c.column.compare(column, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

// Whether a column of that SQL type can number its rows (an identity or SQLite's row id).
bool numbering(const QString& sqlType) {
  // Compares the beginning only, so it needs the SQL type the dialect yields, not the {TYPE}
  // token.
  return sqlType.startsWith(QStringLiteral("INTEGER"), Qt::CaseInsensitive) ||
         sqlType.startsWith(QStringLiteral("SMALLINT"), Qt::CaseInsensitive) ||
         sqlType.startsWith(QStringLiteral("BIGINT"), Qt::CaseInsensitive);
}

}  // namespace

void SchemaEditor::addColumn(const QString& table, const QString& column) {
  db_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, column));
}

void SchemaEditor::dropColumn(const QString& table, const QString& column) {
  db_.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, q(column)));
}

void SchemaEditor::alterColumns(const QString& table, const std::vector<ColumnChange>& changes) {
  // All changes share one rebuild, so the rows are copied once however many columns change.
  if (db_.dialect().isSQLite()) return rebuild(table, changes, nullptr);
  // The order within a change matters: PostgreSQL allows an identity only on integer types, so it
  // goes before the type does, and the default is set once the column has its new type.
  for (const ColumnChange& c : changes) {
    if (!c.type.isEmpty()) {
      // A counter that becomes text stops numbering; its values keep their decimal text.
      if (!numbering(db_.dialect().ddl(c.type)) && isIdentity(table, c.column))
        db_.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP IDENTITY").arg(table, q(c.column)));
      db_.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, q(c.column), c.type));
    }
    if (!c.defaultSql.isEmpty())
      db_.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(table, q(c.column), c.defaultSql));
  }
}

// The names are bound as values and compared exactly, so they are lowered to match how the server
// stores unquoted names.
bool SchemaEditor::isIdentity(const QString& table, const QString& column) {
  return db_.scalar(QStringLiteral("SELECT is_identity FROM information_schema.columns WHERE table_schema = "
                                   "current_schema() AND table_name = ? AND column_name = ?"),
                    {table.toLower(), column.toLower()}, QStringLiteral("is_identity"))
             .toString() == u"YES";
}

// On the server NOT VALID skips the rows already there but still enforces the key for later
// writes. On SQLite checkExisting only decides whether rebuild runs its final check.
void SchemaEditor::addForeignKey(const QString& table, const ForeignKey& key, bool checkExisting) {
  if (db_.dialect().isSQLite()) return rebuild(table, {}, &key, checkExisting);
  db_.exec(QStringLiteral("ALTER TABLE %1 ADD %2%3")
               .arg(table, fkClause(key.name, key.column, key.refTable, key.refColumn, QStringLiteral("{CASCADE}")),
                    checkExisting ? QString() : QStringLiteral(" NOT VALID")));
}

void SchemaEditor::rebuild(const QString& table, const std::vector<ColumnChange>& changes, const ForeignKey* added,
                           bool checkExisting) {
  // With foreign keys on, SQLite's DROP TABLE first deletes the rows, which could cascade into the
  // tables that refer to this one.
  if (asInt(db_.scalar(QStringLiteral("PRAGMA foreign_keys"), {}, QStringLiteral("foreign_keys"))) != 0)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("The table %1 cannot be rebuilt while foreign keys are on.").arg(table));
  const QString created = db_.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                     {table}, QStringLiteral("sql"))
                              .toString();
  if (created.isEmpty())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The table %1 does not exist.").arg(table));
  bool autoNumbered = created.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);

  const auto columns = db_.query(QStringLiteral("PRAGMA table_info(%1)").arg(table), {},
                                 {QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("notnull"),
                                  QStringLiteral("dflt_value"), QStringLiteral("pk")});
  QStringList defs, names, keyColumns;
  // The fields follow the order requested above; c[4] is the column's place in the primary key, 0
  // when it is not part of it.
  for (const Row& c : columns)
    if (asInt(c[4]) > 0) keyColumns.append(c[0].toString());
  // A key that becomes text no longer numbers its rows (SQLite allows that only on an integer).
  if (const ColumnChange* keyChange = keyColumns.size() == 1 ? changeOf(changes, keyColumns.front()) : nullptr;
      keyChange && !keyChange->type.isEmpty() && !numbering(db_.dialect().ddl(keyChange->type)))
    autoNumbered = false;
  for (const Row& c : columns) {
    const QString name = c[0].toString();
    const ColumnChange* change = changeOf(changes, name);
    QString def =
        q(name) + u' ' + (change && !change->type.isEmpty() ? db_.dialect().ddl(change->type) : c[1].toString());
    // A single key is declared on its column because SQLite accepts AUTOINCREMENT only there,
    // giving for example "id" INTEGER PRIMARY KEY AUTOINCREMENT. A key of several columns follows
    // as a table constraint.
    const bool soleKey = keyColumns.size() == 1 && keyColumns.front() == name;
    if (soleKey) def += autoNumbered ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
    if (asInt(c[2])) def += QStringLiteral(" NOT NULL");
    // table_info returns the default as SQL text, quotes included, so it can go back unchanged.
    const QString dflt = change && !change->defaultSql.isEmpty() ? change->defaultSql : c[3].toString();
    if (!dflt.isEmpty()) def += QStringLiteral(" DEFAULT ") + dflt;
    defs.append(def);
    names.append(q(name));
  }
  if (keyColumns.size() > 1) {
    QStringList quoted;
    for (const QString& k : keyColumns) quoted.append(q(k));
    defs.append(QStringLiteral("PRIMARY KEY (%1)").arg(quoted.join(QStringLiteral(", "))));
  }
  // The list gives no constraint names, so the keys carried over are written without one; their
  // update and delete actions are kept.
  const auto keys = db_.query(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table), {},
                              {QStringLiteral("table"), QStringLiteral("from"), QStringLiteral("to"),
                               QStringLiteral("on_update"), QStringLiteral("on_delete")});
  for (const Row& k : keys)
    defs.append(fkClause({}, k[1].toString(), k[0].toString(), k[2].toString(),
                         QStringLiteral("ON UPDATE %1 ON DELETE %2").arg(k[3].toString(), k[4].toString())));
  if (added)
    defs.append(fkClause(added->name, added->column, added->refTable, added->refColumn, QStringLiteral("{CASCADE}")));

  // Read before the drop, which removes the table's row from sqlite_sequence.
  QVariant sequence;
  if (autoNumbered)
    sequence =
        db_.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}, QStringLiteral("seq"));
  const QString fresh = table + QStringLiteral("__rebuild");
  const QString list = names.join(QStringLiteral(", "));
  db_.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(fresh, defs.join(QStringLiteral(", "))));
  // Naming the columns on both sides copies by name. A value that breaks the new definition fails
  // here, while the old table still exists.
  db_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(fresh, list, table));
  // Dropping the table drops its indexes: they are made again on the new one (one whose
  // column went with the change stays away).
  const auto indexes = db_.query(
      QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
      {table}, {QStringLiteral("sql")});
  db_.exec(QStringLiteral("DROP TABLE %1").arg(table));
  // The old table is dropped rather than renamed away, because SQLite may rewrite other tables'
  // references to follow a rename.
  db_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table));
  for (const Row& index : indexes) db_.tryExec(index[0].toString());
  // The copy sets the counter only to the largest key present. If the old counter stood at 12 and
  // the largest remaining key is 7, the next row would get 8, a key used before; restoring 12
  // makes it 13.
  if (sequence.isValid()) {
    db_.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
    db_.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, sequence});
  }
  // The copy ran with foreign keys off, so violations show only here, one result row each. The new
  // table is already in place when this throws.
  if (checkExisting &&
      !db_.query(QStringLiteral("PRAGMA foreign_key_check(%1)").arg(table), {}, {QStringLiteral("parent")}).empty())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("Rows of %1 refer to rows that do not exist.").arg(table));
}

ForeignKeysOff::ForeignKeysOff(DbSession& db) : db_(db), active_(db.dialect().isSQLite()) {
  if (active_) db_.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

// Switches the keys on whatever their earlier state. The failure is logged instead of passed on,
// because an exception leaving a destructor ends the program.
ForeignKeysOff::~ForeignKeysOff() {
  if (!active_) return;
  try {
    db_.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
  } catch (const CVeyraException& e) {
    VEYRA_LOG(veyra::LogLevel::Error,
              "Error: Foreign keys of the database could not be switched on again: " + e.text());
  }
}

}  // namespace veyra::sysdb
