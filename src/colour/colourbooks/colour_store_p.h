#pragma once
// The colour tables of the system database, as the colour-set database's operations use
// them inside their one write (or their one read). Names of sets and colours are compared
// exactly; arguments named "pattern" are the caller's patterns (LIKE with '\' escaping,
// ASCII case folded on both engines).
#include <QString>
#include <optional>
#include <vector>

#include "framework/interfaces/color_set.h"
#include "services/database/record_set.h"

namespace veyra::colourbooks {

using sysdb::stores::RecordSet;
using sysdb::stores::WriteTransaction;

// The width of the name columns: longer names are refused on both engines alike (the
// embedded one would store them, the server would refuse them).
inline constexpr int kNameWidth = 50;
void requireNameFits(const QString& name);

// A colour value as stored: rounded to hundredths.
double hundredthsOf(double v);

// NULL-tolerant readers of the colour tables (rows a supplier's tool or an older program
// wrote may leave columns empty).
QString textOr(const QVariant& v);
long longOr0(const QVariant& v);
double doubleOr0(const QVariant& v);

struct SetRow {
  long id = 0;
  QString name;
  int type = 0;
  long properties = 0;
  int rows = 0;
  int cols = 0;
};

struct NewColour {
  QString name;
  double x = 0, y = 0, z = 0;
  long properties = 0;
  long ref = 0;
};

class Store {
 public:
  Store() = default;
  RecordSet& rs() { return rs_; }
  // "colorset_name LIKE ? ESCAPE '\'" for the column, in the engine's case-folding form.
  QString like(const char* column);
  // The ORDER BY form of a name column that sorts alike on both engines (by code point).
  QString byName(const char* column);

  // The set of that name and kind; locked against other writers' appends on a server.
  std::optional<SetRow> findSet(const QString& name, int type, bool forWrite = false);
  std::optional<SetRow> firstMatchingSet(const QString& pattern, int type);
  bool setExists(const QString& name, int type);
  long insertSet(const QString& name, int type, long properties);
  // The colour of that name in that set; 0 when none.
  long colourId(long setId, const QString& name);
  // Appends at the end of the set: highest position plus one.
  long appendColour(const SetRow& set, const NewColour& c);
  // Appends colours to a set that is new in this write: positions 1, 2, 3 ...
  void fillNewSet(long setId, const std::vector<NewColour>& colours);
  long insertColourRow(long setId, const NewColour& c);
  void freeSlotsNaming(const QString& colourCondition, const QVariantList& values);
  void setRowsCols(long setId, int rows, int cols);
  void setProperties(long setId, long properties);

 private:
  bool onServer();
  RecordSet rs_;
  std::optional<bool> server_;
};

// The book that an import or a duplicate makes, checked whole before anything is written.
struct BookImage {
  QString name;
  int rows = 0;
  int cols = 0;
  bool readOnly = false;
  std::vector<NewColour> colours;
};
// Refuses what the write would fail on half-way: names too long, two colours of one name
// (4841), a book of that name (4843).
void checkBookImage(Store& store, const BookImage& book);
// Writes the book in one transaction.
void writeBook(Store& store, const BookImage& book);

}  // namespace veyra::colourbooks
