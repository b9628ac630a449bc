/*
 * Runs the dialogs' SQL against the system database, with a new record set for each statement.
 * Reading goes through queryRows, which opens a cursor, copies the wanted columns row by row and
 * closes it; inserting, renaming and deleting go through change. Table and column names are put
 * into the text from fixed literals, while values are bound as parameters. Failures of the record
 * set leave as exceptions, except in lookupsAvailable, which answers false.
 */
#include "lookup_tables.h"

#include "framework/interfaces/veyra_db_rec_set.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/com_ptr.h"

namespace veyra::fileproperty {
namespace {

struct TableNames {
  const char* table;
  const char* name;
};
// Indexed by the number of a Lookup value, so the rows must stand in the order of that enum:
// Lookup::Keyword is 4 and finds "keywords".
constexpr TableNames kTables[] = {
    {"collections", "collection_name"},
    {"printing_processes", "printing_process_name"},
    {"digital_printing_processes", "digital_printing_process_name"},
    {"dyestuff_groups", "dyestuff_group_name"},
    {"keywords", "keyword_name"},
};
// Static cursor, read-only, text command.
constexpr short kStatic = 3, kReadOnly = 1, kText = 1;

const TableNames& namesOf(Lookup table) { return kTables[static_cast<int>(table)]; }

ComPtr<IVeyraDBRecSet> recordSet() {
  HRESULT hr = S_OK;
  ComPtr<IVeyraDBRecSet> set = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet, &hr);
  // A null set with a success code is reported as E_FAIL, so callers can use the result without a
  // test.
  if (!set) ::MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return set;
}

QStringList namesIn(const char* table, const char* column) {
  const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(table), QLatin1String(column));
  QStringList names;
  for (const QVariantList& row : queryRows(sql, {}, {QString::fromLatin1(column)})) names << row[0].toString();
  return names;
}

// One statement over the table's name column, "%1" the table and "%2" the column, with its
// values bound.
void change(Lookup table, const char* statement, const QStringList& values) {
  const TableNames& n = namesOf(table);
  const ComPtr<IVeyraDBRecSet> set = recordSet();
  // Values are bound in list order and must match the question marks: renameLookupName gives the
  // new name first, then the old one.
  for (const QString& v : values) VEYRA_CHECK(set->AddParameter(v), set.Get());
  const QString sql = QString::fromLatin1(statement).arg(QLatin1String(n.table), QLatin1String(n.name));
  VEYRA_CHECK(set->Execute(sql, nullptr, kText), set.Get());
}

}  // namespace

std::vector<QVariantList> queryRows(const QString& sql, const QVariantList& values, const QStringList& columns) {
  const ComPtr<IVeyraDBRecSet> set = recordSet();
  for (const QVariant& v : values) VEYRA_CHECK(set->AddParameter(v), set.Get());
  VEYRA_CHECK(set->Open(sql, kStatic, kReadOnly, kText), set.Get());
  std::vector<QVariantList> rows;
  for (long eof = 0;;) {
    // Asked before the first GetField, so an empty result gives an empty vector.
    VEYRA_CHECK(set->IsEOF(&eof), set.Get());
    if (eof) break;
    QVariantList& row = rows.emplace_back();
    for (const QString& column : columns) {
      QVariant v;
      VEYRA_CHECK(set->GetField(column, &v), set.Get());
      row << v;
    }
    VEYRA_CHECK(set->MoveNext(), set.Get());
  }
  set->Close();
  return rows;
}

QStringList lookupNames(Lookup table) { return namesIn(namesOf(table).table, namesOf(table).name); }

QStringList customerNames() { return namesIn("customers", "customer_name"); }

void addLookupName(Lookup table, const QString& name) {
  change(table, "INSERT INTO %1 (%2) VALUES (?)", {name.left(kLookupNameLength)});
}

void renameLookupName(Lookup table, const QString& from, const QString& to) {
  // For keywords this becomes "UPDATE keywords SET keyword_name = ? WHERE keyword_name = ?". Only
  // the new name is cut; the old one is compared whole.
  change(table, "UPDATE %1 SET %2 = ? WHERE %2 = ?", {to.left(kLookupNameLength), from});
}

void deleteLookupName(Lookup table, const QString& name) { change(table, "DELETE FROM %1 WHERE %2 = ?", {name}); }

bool lookupsAvailable() {
  ComPtr<IVeyraDBRecSet> set;
  // Does not use recordSet, which would throw where this must answer false.
  if (FAILED(createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet, set.ReleaseAndGetAddressOf())) || !set) return false;
  long engine = DBEngine_None;
  return SUCCEEDED(set->GetEngine(&engine)) && engine != DBEngine_None;
}

}  // namespace veyra::fileproperty
