// The graph store: presets of named curves in graph_presets and graph_preset_values, each write
// in one transaction, every value bound.
#include <algorithm>

#include "error_numbers.h"
#include "framework/interfaces/db_graphs.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "record_set_p.h"

namespace veyra::calibration {

namespace {

// Keeps named curves by type in two tables: a header row with the maximum and the number of
// values, and one row for each value under the header's key. Every call opens its own record set,
// and the writing ones work inside a WriteTransaction, so leaving by a throw before commit keeps
// the old state. Reading checks the value rows against the count in the header before handing
// anything out.
constexpr int kLongestName = 50;  // NVARCHAR(50): SQLite would keep more, PostgreSQL refuse
// Each row binds three parameters, so a statement carries at most 768 of them; databases limit
// that number.
constexpr int kRowsAStatement = 256;

// The preset's key, or -1.
int presetKey(RecordSet& rs, short type, const QString& name) {
  rs.open(QStringLiteral("SELECT graph_preset_id FROM graph_presets WHERE graph_preset_type = ? AND "
                         "graph_preset_name = ?"),
          {int(type), name});
  const int key = rs.isEOF() ? -1 : asInt(rs.field("graph_preset_id"));
  rs.close();
  return key;
}

// Deletes the values first and then their header. The two statements belong together only through
// the caller's WriteTransaction, which WriteGraph and DeleteGraph both open beforehand.
void removePreset(RecordSet& rs, int key) {
  rs.execute(QStringLiteral("DELETE FROM graph_preset_values WHERE graph_preset_value_id = ?"), {key});
  rs.execute(QStringLiteral("DELETE FROM graph_presets WHERE graph_preset_id = ?"), {key});
}

// Sends the values in batches: 600 values go as 256, 256 and 88 rows. The index runs on across the
// batches, so the stored keys cover 0 to count - 1 without a gap, which ReadGraph requires.
void insertValues(RecordSet& rs, int key, int count, const int* values) {
  for (int first = 0; first < count; first += kRowsAStatement) {
    const int n = std::min(kRowsAStatement, count - first);
    QStringList rows;
    QVariantList bound;
    for (int i = first; i < first + n; ++i) {
      rows << QStringLiteral("(?, ?, ?)");
      bound << key << i << values[i];
    }
    rs.execute(QStringLiteral("INSERT INTO graph_preset_values (graph_preset_value_id, graph_preset_value_key, "
                              "graph_preset_value_value) VALUES ") +
                   rows.join(QStringLiteral(", ")),
               bound);
  }
}

}  // namespace

class CDBGraphs : public ComObject<CDBGraphs, IDBGraphs, CQVErrorImpl> {
 public:
  HRESULT GetGraphNames(short type, QStringList* names) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(names);
    RecordSet rs;
    rs.open(QStringLiteral("SELECT graph_preset_name FROM graph_presets WHERE graph_preset_type = ? ORDER BY "
                           "graph_preset_name"),
            {int(type)});
    QStringList out;
    for (; !rs.isEOF(); rs.moveNext()) out << asText(rs.field("graph_preset_name"));
    rs.close();
    *names = out;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  // On success the caller owns the block and frees it with CoTaskMemFree. The maximum and the
  // count are written only after all rows have been checked, and *values stays null on a failure
  // after the argument checks.
  HRESULT ReadGraph(short type, const QString& name, int* max, int* count, int** values) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(max);
    VEYRA_REQUIRE_OUT(count);
    VEYRA_REQUIRE_OUT(values);
    *values = nullptr;
    RecordSet rs;
    rs.open(QStringLiteral("SELECT graph_preset_id, graph_preset_max_value, graph_preset_values FROM graph_presets "
                           "WHERE graph_preset_type = ? AND graph_preset_name = ?"),
            {int(type), name});
    if (rs.isEOF()) VEYRA_THROW(err::GraphPresetUnknown);
    const int key = asInt(rs.field("graph_preset_id"));
    const int m = asInt(rs.field("graph_preset_max_value"));
    const int n = asInt(rs.field("graph_preset_values"));
    // Closed here because the same record set serves the query for the values; key, m and n are
    // already copied out.
    rs.close();
    // A database shared with other programs may hold presets no curve can come from.
    if (m < 1 || n < 1 || n > (1 << 24)) VEYRA_THROW(err::GraphPresetDamaged);
    // The pointer frees the block if the query or a check below throws; release() at the end
    // passes it to the caller.
    std::unique_ptr<int, void (*)(void*)> block(static_cast<int*>(CoTaskMemAlloc(sizeof(int) * std::size_t(n))),
                                                CoTaskMemFree);
    if (!block) throw std::bad_alloc();
    std::fill(block.get(), block.get() + n, 0);
    std::vector<bool> seen(std::size_t(n), false);
    rs.open(QStringLiteral("SELECT graph_preset_value_key, graph_preset_value_value FROM graph_preset_values WHERE "
                           "graph_preset_value_id = ?"),
            {key});
    int found = 0;
    for (; !rs.isEOF(); rs.moveNext()) {
      const int k = asInt(rs.field("graph_preset_value_key"));
      // Keys out of range and repeated keys are skipped without being counted, so found reaches n
      // only when every index has a row. With n = 3, the keys 0, 1, 1, 7 give found = 2 and the
      // preset is refused as damaged.
      if (k < 0 || k >= n || seen[std::size_t(k)]) continue;
      seen[std::size_t(k)] = true;
      block.get()[k] = asInt(rs.field("graph_preset_value_value"));
      ++found;
    }
    rs.close();
    if (found < n) VEYRA_THROW(err::GraphPresetDamaged);
    *max = m;
    *count = n;
    *values = block.release();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT WriteGraph(short type, const QString& name, int max, int count, const int* values) override {
    VEYRA_COM_TRY
    if (!values || count < 1 || max < 1 || name.isEmpty() || name.size() > kLongestName) return refuse(__LINE__);
    RecordSet rs;
    WriteTransaction write(rs);
    // Replacing an existing preset in the same write: a failing write keeps the old one.
    const int old = presetKey(rs, type, name);
    if (old >= 0) removePreset(rs, old);
    rs.execute(QStringLiteral("INSERT INTO graph_presets (graph_preset_name, graph_preset_type, "
                              "graph_preset_max_value, graph_preset_values) VALUES (?, ?, ?, ?)"),
               {name, int(type), max, count});
    // The key must be fetched right after the header's INSERT, before the value rows make inserts
    // of their own.
    insertValues(rs, static_cast<int>(rs.lastInsertIdentity()), count, values);
    write.commit();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT DeleteGraph(short type, const QString& name) override {
    VEYRA_COM_TRY
    RecordSet rs;
    WriteTransaction write(rs);
    const int key = presetKey(rs, type, name);
    // Deleting an unknown preset is an error, not a silent success.
    if (key < 0) VEYRA_THROW(err::GraphPresetUnknown);
    removePreset(rs, key);
    write.commit();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

  HRESULT RenameGraph(short type, const QString& oldName, const QString& newName) override {
    VEYRA_COM_TRY
    if (newName.isEmpty() || newName.size() > kLongestName) return refuse(__LINE__);
    RecordSet rs;
    WriteTransaction write(rs);
    const int key = presetKey(rs, type, oldName);
    if (key < 0) VEYRA_THROW(err::GraphPresetUnknown);
    // This stands after the key test, so that an unknown name still fails, and before the next
    // test, which would find the preset itself and report its name as taken.
    if (newName == oldName) return S_OK;
    if (presetKey(rs, type, newName) >= 0) VEYRA_THROW(err::GraphPresetNameTaken);
    rs.execute(QStringLiteral("UPDATE graph_presets SET graph_preset_name = ? WHERE graph_preset_id = ?"),
               {newName, key});
    write.commit();
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  // Records the error with the line of the caller, which passes its own __LINE__. Both callers use
  // it before opening a record set, so refused arguments never touch the database.
  HRESULT refuse(int line) {
    AddError(err::GraphPresetDamaged, line, VEYRA_SOURCE_FILE);
    return E_INVALIDARG;
  }
};

VEYRA_REGISTER_CLASS(CDBGraphs, "{D302E10B-C802-47CF-963A-EA0DEA245D22}", "Calibration.DBGraphs.1",
                     "Calibration.DBGraphs", "")

}  // namespace veyra::calibration
