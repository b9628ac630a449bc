// The colour-set database object: registration and the operations on whole sets.
#include "color_set_p.h"

#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::colourbooks {

// Adds, deletes, renames, copies and lists colour sets, and keeps their grid size and read-only
// flag. Each operation builds its own Store, and one that writes opens a WriteTransaction on that
// store's record set, commits it and, where observers are told, sends the event afterwards. An
// exception before the commit leaves the transaction open, and the destructor of the outermost one
// rolls it back. The Store has to be declared before the transaction, because that rollback still
// runs through the store's record set.
VEYRA_REGISTER_CLASS(CColorSet, "{6DB54BC6-5260-4C31-B8FC-32E67D5A75D6}", "Inkroll.ColorSet.1", "Inkroll.ColorSet",
                     "ColorSet Class")

namespace {
// GetColorSetList leaves out a set with exactly this name; the other methods in this file give it
// no special treatment.
const QString kClipboard = QStringLiteral("Clipboard");

// A type that is neither book nor card falls through to the general set error.
int existsError(int type) {
  if (type == ColorSetType_Book) return err::BookExists;
  if (type == ColorSetType_Card) return err::CardExists;
  return err::SetExists;
}
}  // namespace

CColorSet::CColorSet() : ComObject(true) {}
CColorSet::~CColorSet() = default;

// The result is dropped, so a failed notification does not turn a committed write into a failed
// call.
void CColorSet::announce(_EObserverEvent event) { (void)InformObservers(event, nullptr, 0); }

// Lookup and insert share one transaction. On SQLite it opens with BEGIN IMMEDIATE, so no other
// connection can write between the two. The transaction object ends with this method, so
// AddColorBook and AddColorCard announce when it is already gone.
void CColorSet::addSet(const QString& name, int type, long properties) {
  Store store;
  WriteTransaction write(store.rs());
  requireNameFits(name);
  // The lookup takes name and type together, so a book and a card may share a name.
  if (store.setExists(name, type)) VEYRA_THROW_TEXT(existsError(type), name);
  store.insertSet(name, type, properties);
  write.commit();
}

HRESULT CColorSet::AddColorBook(const QString& u_bstrName, long u_lngProperties) {
  VEYRA_COM_TRY
  addSet(u_bstrName, ColorSetType_Book, u_lngProperties);
  announce(ObserverEvent_NewColorSetCreated);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::AddColorCard(const QString& u_bstrName, long u_lngProperties) {
  VEYRA_COM_TRY
  addSet(u_bstrName, ColorSetType_Card, u_lngProperties);
  announce(ObserverEvent_NewColorSetCreated);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The book's colours and sequence rows go with it (the tables cascade); the card slots that
// stood for them are freed in the same write.
HRESULT CColorSet::DeleteColorBook(const QString& u_bstrName) {
  VEYRA_COM_TRY
  Store store;
  WriteTransaction write(store.rs());
  const QVariantList values{u_bstrName, static_cast<int>(ColorSetType_Book)};
  // This has to run before the DELETE: the subquery finds the slots through the book's own colour
  // rows, which the cascade removes together with the book.
  store.freeSlotsNaming(QStringLiteral("color_set IN (SELECT colorset_id FROM colorsets WHERE colorset_name = ? AND "
                                       "colorset_type = ?)"),
                        values);
  store.rs().execute(QStringLiteral("DELETE FROM colorsets WHERE colorset_name = ? AND colorset_type = ?"), values);
  write.commit();
  announce(ObserverEvent_ColorSetDeleted);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Card slots keep the old book name in their book-colon-colour names, as they always have.
HRESULT CColorSet::RenameColorBook(const QString& u_bstrOldName, const QString& u_bstrNewName) {
  VEYRA_COM_TRY
  Store store;
  WriteTransaction write(store.rs());
  requireNameFits(u_bstrNewName);
  // Renaming a book to its present name skips the lookup, which would otherwise find the book
  // itself and refuse.
  if (u_bstrNewName != u_bstrOldName && store.setExists(u_bstrNewName, ColorSetType_Book))
    VEYRA_THROW_TEXT(err::BookExists, u_bstrNewName);
  store.rs().execute(QStringLiteral("UPDATE colorsets SET colorset_name = ? WHERE colorset_name = ? AND "
                                    "colorset_type = ?"),
                     {u_bstrNewName, u_bstrOldName, static_cast<int>(ColorSetType_Book)});
  write.commit();
  announce(ObserverEvent_ColorSetRenamed);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The copy is made whole in one write: writable, the source's layout, its colours at
// positions 1, 2, 3 ... in the source's order with their references.
HRESULT CColorSet::DuplicateColorBook(const QString& u_bstrName, const QString& u_bstrNewName) {
  VEYRA_COM_TRY
  Store store;
  WriteTransaction write(store.rs());
  BookImage copy;
  copy.name = u_bstrNewName;
  // A missing source raises no error here; the copy then keeps the default layout of BookImage.
  if (const std::optional<SetRow> source = store.findSet(u_bstrName, ColorSetType_Book)) {
    copy.rows = source->rows;
    copy.cols = source->cols;
  }
  // loadColors works with patterns, so the exact name goes through ColorSetNamePattern first,
  // while "%" matches any colour name.
  for (const _structColor& c :
       loadColors(ColorSetNamePattern(u_bstrName), ColorSetType_Book, QStringLiteral("%"), ColorSetSortOrder_Sequence))
    copy.colours.push_back({c.bstrColorName, c.dblX, c.dblY, c.dblZ, c.lngProperties, c.lngColorRef});
  // writeBook opens a nested WriteTransaction that joins this one. Its commit writes nothing
  // final; the commit below does, so a failure in between undoes the whole copy.
  writeBook(store, copy);
  write.commit();
  announce(ObserverEvent_ColorSetDuplicated);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::ExistColorBook(const QString& u_bstrName, char* u_boStatus) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_boStatus);
  Store store;
  store.rs().open(QStringLiteral("SELECT COUNT(*) AS n FROM colorsets WHERE colorset_name = ?"), {u_bstrName});
  *u_boStatus = longOr0(store.rs().field("n")) > 0 ? 1 : 0;
  store.rs().close();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::SetRowsCols(const QString& u_bstrSetName, _EColorSetType u_eType, int u_intRows, int u_intCols) {
  VEYRA_COM_TRY
  Store store;
  WriteTransaction write(store.rs());
  // The name is compared exactly here, whereas GetRowsCols takes it as a pattern. An unknown name
  // updates no row and still returns S_OK.
  store.rs().execute(QStringLiteral("UPDATE colorsets SET colorset_rows = ?, colorset_cols = ? WHERE "
                                    "colorset_name = ? AND colorset_type = ?"),
                     {u_intRows, u_intCols, u_bstrSetName, static_cast<int>(u_eType)});
  write.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::GetRowsCols(const QString& u_bstrSetName, _EColorSetType u_eType, int* u_pintRows, int* u_pintCols) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pintRows);
  VEYRA_REQUIRE_OUT(u_pintCols);
  *u_pintRows = 0;
  *u_pintCols = 0;
  Store store;
  // When several sets match, the one with the lowest identifier answers; when none does, both
  // outputs stay 0.
  if (const std::optional<SetRow> set = store.firstMatchingSet(u_bstrSetName, u_eType)) {
    *u_pintRows = set->rows;
    *u_pintCols = set->cols;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::IsReadOnly(const QString& u_bstrName, _EColorSetType u_eType, char* u_pbooReadOnly) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbooReadOnly);
  Store store;
  // No matching set reads as not read-only, the same answer as a set without the flag.
  const std::optional<SetRow> set = store.firstMatchingSet(u_bstrName, u_eType);
  *u_pbooReadOnly = set && (set->properties & kColorSetReadOnly) ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The first matching set's other bits go to every matching set, as the flag always has.
HRESULT CColorSet::SetReadOnly(const QString& u_bstrName, _EColorSetType u_eType, char u_booReadOnly) {
  VEYRA_COM_TRY
  Store store;
  WriteTransaction write(store.rs());
  const std::optional<SetRow> set = store.firstMatchingSet(u_bstrName, u_eType);
  // With no match the bits start from 0, which has no effect, since the UPDATE below selects by
  // the same pattern and type and so finds no row either.
  long properties = set ? set->properties : 0;
  properties = u_booReadOnly ? (properties | kColorSetReadOnly) : (properties & ~kColorSetReadOnly);
  store.rs().execute(QStringLiteral("UPDATE colorsets SET colorset_properties = ? WHERE %1 AND colorset_type = ?")
                         .arg(store.like("colorset_name")),
                     {static_cast<qlonglong>(properties), u_bstrName, static_cast<int>(u_eType)});
  write.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Counted and filled from one result, so a set added meanwhile cannot overflow the list.
HRESULT CColorSet::GetColorSetList(const QString& u_bstrName, _EColorSetType u_eType, int* u_pintSize,
                                   QList<_structColorSet>* u_pColorSets) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pintSize);
  VEYRA_REQUIRE_OUT(u_pColorSets);
  Store store;
  RecordSet& rs = store.rs();
  // The placeholders are bound in the order pattern, type, excluded name; the order by identifier
  // lists sets as their identifiers were assigned.
  rs.open(QStringLiteral("SELECT colorset_name, colorset_type, colorset_properties FROM colorsets WHERE %1 AND "
                         "colorset_type = ? AND colorset_name <> ? ORDER BY colorset_id")
              .arg(store.like("colorset_name")),
          {u_bstrName, static_cast<int>(u_eType), kClipboard}, true);
  QList<_structColorSet> sets;
  sets.reserve(rs.recordCount());
  for (; !rs.isEOF(); rs.moveNext())
    sets.append({textOr(rs.field("colorset_name")), static_cast<_EColorSetType>(longOr0(rs.field("colorset_type"))),
                 longOr0(rs.field("colorset_properties"))});
  // The outputs are assigned after the last row has been read, so an exception in the loop cannot
  // hand out a list whose size and contents disagree.
  rs.close();
  *u_pintSize = static_cast<int>(sets.size());
  *u_pColorSets = std::move(sets);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::colourbooks
