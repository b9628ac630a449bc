// The colour tables of the system database inside one operation of the colour-set database.
#include "colour_store_p.h"

#include <cmath>
#include <set>

#include "error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::colourbooks {

// Holds the SQL for colour sets, their colours and the sequence that orders them, and hides the
// differences between SQLite and a server. The methods of a Store share one record set, so a
// method that opens a result closes it before the next statement runs. A colour normally takes two
// rows, one in colors and one in colorsequences, written by appendColour or fillNewSet. Single
// methods open no transaction; the caller does, as writeBook shows by checking a whole book and
// then writing it under one.
void requireNameFits(const QString& name) {
  // The length counts UTF-16 units, as QString does, and a name of exactly kNameWidth passes.
  if (name.size() > kNameWidth)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("The name \"%1\" is longer than %2 characters.").arg(name).arg(kNameWidth));
}

// Halves go away from zero: 41.237 becomes 41.24 and -0.125 becomes -0.13.
double hundredthsOf(double v) { return std::round(v * 100.0) / 100.0; }

QString textOr(const QVariant& v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }

// Null gives 0. Text such as "12.6" fails as an integer, is read as a double and rounds to 13;
// text that is no number at all ends as 0.
long longOr0(const QVariant& v) {
  if (v.isNull()) return 0;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  if (ok) return static_cast<long>(n);
  return static_cast<long>(std::lround(v.toDouble()));
}

double doubleOr0(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The record set is asked once and the answer kept for the life of this Store.
bool Store::onServer() {
  if (!server_) server_ = rs_.onServer();
  return *server_;
}

// Gives a condition with one placeholder, for which the caller binds the pattern. SQLite's LIKE
// ignores the case of ASCII letters, so the server needs ILIKE to behave alike. A backslash in the
// pattern makes a following % or _ literal.
QString Store::like(const char* column) {
  return QStringLiteral("%1 %2 ? ESCAPE '\\'")
      .arg(QLatin1String(column), onServer() ? QLatin1String("ILIKE") : QLatin1String("LIKE"));
}

// Both collations compare by bytes, so the order does not change with the server's locale.
QString Store::byName(const char* column) {
  return QStringLiteral("%1 COLLATE %2")
      .arg(QLatin1String(column), onServer() ? QLatin1String("\"C\"") : QLatin1String("BINARY"));
}

namespace {
// setOf reads these columns by name, so a field added there has to be added here too.
constexpr const char* kSetColumns =
    "colorset_id, colorset_name, colorset_type, colorset_properties, "
    "colorset_rows, colorset_cols";

SetRow setOf(RecordSet& rs) {
  SetRow s;
  s.id = longOr0(rs.field("colorset_id"));
  s.name = textOr(rs.field("colorset_name"));
  s.type = static_cast<int>(longOr0(rs.field("colorset_type")));
  s.properties = longOr0(rs.field("colorset_properties"));
  s.rows = static_cast<int>(longOr0(rs.field("colorset_rows")));
  s.cols = static_cast<int>(longOr0(rs.field("colorset_cols")));
  return s;
}

// Takes the first row, if any, and closes the result so that the shared record set is free again.
std::optional<SetRow> firstSet(RecordSet& rs) {
  std::optional<SetRow> found;
  if (!rs.isEOF()) found = setOf(rs);
  rs.close();
  return found;
}
}  // namespace

// Exact match on name and type, lowest identifier first. The row lock lasts until the transaction
// ends, so forWrite helps only inside one.
std::optional<SetRow> Store::findSet(const QString& name, int type, bool forWrite) {
  // On a server the row lock keeps two writers' appends from reading one highest position.
  const QString lock = forWrite && onServer() ? QStringLiteral(" FOR UPDATE") : QString();
  rs_.open(QStringLiteral("SELECT %1 FROM colorsets WHERE colorset_name = ? AND colorset_type = ? "
                          "ORDER BY colorset_id%2")
               .arg(QLatin1String(kSetColumns), lock),
           {name, type});
  return firstSet(rs_);
}

// Like findSet, but the name is a pattern and no lock is taken.
std::optional<SetRow> Store::firstMatchingSet(const QString& pattern, int type) {
  rs_.open(QStringLiteral("SELECT %1 FROM colorsets WHERE %2 AND colorset_type = ? ORDER BY colorset_id")
               .arg(QLatin1String(kSetColumns), like("colorset_name")),
           {pattern, type});
  return firstSet(rs_);
}

bool Store::setExists(const QString& name, int type) { return findSet(name, type).has_value(); }

// Does not look for an existing set of the same name; addSet and checkBookImage do that
// beforehand.
long Store::insertSet(const QString& name, int type, long properties) {
  requireNameFits(name);
  rs_.execute(QStringLiteral("INSERT INTO colorsets (colorset_name, colorset_type, colorset_properties) "
                             "VALUES (?, ?, ?)"),
              {name, type, static_cast<qlonglong>(properties)});
  return static_cast<long>(rs_.lastInsertIdentity());
}

// Returns 0 when the set has no colour of that exact name.
long Store::colourId(long setId, const QString& name) {
  rs_.open(QStringLiteral("SELECT color_id FROM colors WHERE color_set = ? AND color_name = ? ORDER BY color_id"),
           {static_cast<qlonglong>(setId), name});
  const long id = rs_.isEOF() ? 0 : longOr0(rs_.field("color_id"));
  rs_.close();
  return id;
}

// Writes the colour without a place in the sequence, so the caller must add the sequence row.
// Coordinates are rounded to hundredths on the way in, and a later read may differ slightly from
// what was passed.
long Store::insertColourRow(long setId, const NewColour& c) {
  requireNameFits(c.name);
  rs_.execute(QStringLiteral("INSERT INTO colors (color_name, color_set, color_ref, color_x, color_y, color_z, "
                             "color_properties) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {c.name.isNull() ? QString(QLatin1String("")) : c.name, static_cast<qlonglong>(setId),
               static_cast<qlonglong>(c.ref), hundredthsOf(c.x), hundredthsOf(c.y), hundredthsOf(c.z),
               static_cast<qlonglong>(c.properties)});
  return static_cast<long>(rs_.lastInsertIdentity());
}

long Store::appendColour(const SetRow& set, const NewColour& c) {
  const long id = insertColourRow(set.id, c);
  rs_.open(QStringLiteral("SELECT MAX(colorsequence_pos) AS pos FROM colorsequences WHERE colorsequence_set = ?"),
           {static_cast<qlonglong>(set.id)});
  // MAX over an empty set gives one row holding null, which reads as 0, so the first colour gets
  // position 1. With positions 1, 2 and 5 the next is 6; gaps are not filled.
  const long position = (rs_.isEOF() ? 0 : longOr0(rs_.field("pos"))) + 1;
  rs_.close();
  rs_.execute(QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) "
                             "VALUES (?, ?, ?)"),
              {static_cast<qlonglong>(set.id), static_cast<qlonglong>(id), static_cast<qlonglong>(position)});
  return id;
}

// Counts positions from 1 without asking for the highest one, so the set must have no sequence
// rows yet. Three colours get 1, 2 and 3.
void Store::fillNewSet(long setId, const std::vector<NewColour>& colours) {
  long position = 0;
  for (const NewColour& c : colours) {
    const long id = insertColourRow(setId, c);
    rs_.execute(QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, "
                               "colorsequence_pos) VALUES (?, ?, ?)"),
                {static_cast<qlonglong>(setId), static_cast<qlonglong>(id), static_cast<qlonglong>(++position)});
  }
}

// A slot points to a colour by holding its color_id in color_ref, and 0 means no reference. The
// condition becomes part of the SQL text and is evaluated on the referenced colours, not on the
// slots; its placeholders must match the values in number and order.
void Store::freeSlotsNaming(const QString& colourCondition, const QVariantList& values) {
  rs_.execute(QStringLiteral("UPDATE colors SET color_name = '', color_ref = 0 WHERE color_ref <> 0 AND color_ref IN "
                             "(SELECT color_id FROM colors WHERE %1)")
                  .arg(colourCondition),
              values);
}

void Store::setRowsCols(long setId, int rows, int cols) {
  rs_.execute(QStringLiteral("UPDATE colorsets SET colorset_rows = ?, colorset_cols = ? WHERE colorset_id = ?"),
              {rows, cols, static_cast<qlonglong>(setId)});
}

void Store::setProperties(long setId, long properties) {
  rs_.execute(QStringLiteral("UPDATE colorsets SET colorset_properties = ? WHERE colorset_id = ?"),
              {static_cast<qlonglong>(properties), static_cast<qlonglong>(setId)});
}

// Runs before the first insert and throws on the first problem: a name too long, a colour named
// twice, or a book that already exists.
void checkBookImage(Store& store, const BookImage& book) {
  requireNameFits(book.name);
  std::set<QString> names;
  for (const NewColour& c : book.colours) {
    requireNameFits(c.name);
    // The comparison is case-sensitive, so "Red" and "red" count as two colours.
    if (!names.insert(c.name).second)
      VEYRA_THROW_TEXT(err::ColourExists, QStringLiteral("%1: %2").arg(book.name, c.name));
  }
  if (store.setExists(book.name, ColorSetType_Book)) VEYRA_THROW_TEXT(err::BookExists, book.name);
}

// Checks and inserts share the transaction, so an exception at any step leaves no partial book.
// Called inside another write, as DuplicateColorBook does, it joins that transaction and the outer
// commit decides.
void writeBook(Store& store, const BookImage& book) {
  WriteTransaction write(store.rs());
  checkBookImage(store, book);
  const long id = store.insertSet(book.name, ColorSetType_Book, book.readOnly ? kColorSetReadOnly : 0);
  // insertSet does not store the layout, so it follows as a separate update on the new identifier.
  store.setRowsCols(id, book.rows, book.cols);
  store.fillNewSet(id, book.colours);
  write.commit();
}

}  // namespace veyra::colourbooks
