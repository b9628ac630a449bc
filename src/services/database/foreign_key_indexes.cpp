// Foreign keys without an index leading with their column, read from each engine's catalogue.
#include "schema_editor_p.h"

namespace veyra::sysdb {

namespace {

// An INTEGER primary key of its own is the table's row id, which is an index.
const char* const kSQLite =
    "SELECT DISTINCT m.name AS tbl, f.\"from\" AS col FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
    "WHERE m.type = 'table' AND f.seq = 0 "
    "AND NOT EXISTS (SELECT 1 FROM pragma_index_list(m.name) l, pragma_index_info(l.name) i "
    "WHERE i.seqno = 0 AND i.name = f.\"from\") "
    "AND NOT EXISTS (SELECT 1 FROM pragma_table_info(m.name) t WHERE t.pk = 1 AND t.name = f.\"from\" "
    "AND upper(t.type) = 'INTEGER' AND (SELECT COUNT(*) FROM pragma_table_info(m.name) WHERE pk > 0) = 1) "
    "ORDER BY 1, 2";

// conkey counts from 1, indkey from 0.
const char* const kServer =
    "SELECT DISTINCT t.relname AS tbl, a.attname AS col FROM pg_constraint c "
    "JOIN pg_class t ON t.oid = c.conrelid "
    "JOIN pg_namespace n ON n.oid = t.relnamespace AND n.nspname = current_schema() "
    "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1] "
    "WHERE c.contype = 'f' AND NOT EXISTS (SELECT 1 FROM pg_index x WHERE x.indrelid = c.conrelid "
    "AND x.indkey[0] = c.conkey[1]) ORDER BY 1, 2";

}  // namespace

std::vector<UnindexedKey> SchemaEditor::unindexedForeignKeys() {
  const auto rows = db_.query(QString::fromLatin1(db_.dialect().isSQLite() ? kSQLite : kServer), {},
                              {QStringLiteral("tbl"), QStringLiteral("col")});
  std::vector<UnindexedKey> keys;
  for (const Row& r : rows) keys.push_back({r[0].toString(), r[1].toString()});
  return keys;
}

}  // namespace veyra::sysdb
