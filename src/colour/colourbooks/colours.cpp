// The colour-level operations of the colour-set database: listing, adding, inserting,
// changing, deleting and freeing colours.
#include <memory>

#include "color_set_p.h"
#include "error_numbers.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::colourbooks {

namespace {

// Lists and edits the single colours of colour sets, which are books or cards. A writing call does
// its look-ups, checks and changes on one Store inside one WriteTransaction and commits last, so a
// refusal thrown on the way skips the commit. A card slot can point at a book colour through
// color_ref; for that reason a changed colour is copied into the slots that refer to it, and a
// deleted book colour has its slots freed. Updates and deletions in books are announced once the
// transaction's block has ended.
qlonglong key(long v) { return static_cast<qlonglong>(v); }

// The set an operation writes to: found by name and kind, not read-only.
SetRow writableSet(Store& store, const QString& name, int type) {
  // The last argument asks findSet for its lock, so call this inside the caller's
  // WriteTransaction: the checks and the position worked out afterwards rest on the set staying as
  // it was found.
  const std::optional<SetRow> set = store.findSet(name, type, true);
  if (!set) VEYRA_THROW_TEXT(err::NotFound, name);
  if (set->properties & kColorSetReadOnly) VEYRA_THROW_TEXT(err::ReadOnly, name);
  return *set;
}

void requireNewBookColour(Store& store, const SetRow& set, const QString& name) {
  // Names are unique only within a book. A card may hold several slots of one name, so for a card
  // this passes without a look-up.
  if (set.type == ColorSetType_Book && store.colourId(set.id, name) != 0)
    VEYRA_THROW_TEXT(err::ColourExists, QStringLiteral("%1: %2").arg(set.name, name));
}

// A card slot named "book:colour" (exactly one colon) stands for that book colour.
long slotReference(Store& store, const QString& name, long given) {
  // "Warm:Red" is looked up as colour "Red" in book "Warm". "Red" and "a:b:c" have no colon or
  // two, so they keep the reference the caller gave.
  if (name.count(u':') != 1) return given;
  const qsizetype colon = name.indexOf(u':');
  const std::optional<SetRow> book = store.findSet(name.left(colon), ColorSetType_Book);
  // A missing book and a missing colour both end as id 0 and give the same NotFound, which names
  // the whole slot text.
  const long id = book ? store.colourId(book->id, name.mid(colon + 1)) : 0;
  if (id == 0) VEYRA_THROW_TEXT(err::NotFound, name);
  return id;
}

// Writes the colour and keeps the card linked that stand for it current.
void rewriteColour(Store& store, long id, const QString& setName, const NewColour& c) {
  // The count runs first because the slots need a longer name than the colour itself. Both names
  // are checked before the first UPDATE: with a width of 50, a 30-character set name and a
  // 25-character colour name make a slot name of 56, which is refused only when a slot refers to
  // the colour.
  RecordSet& rs = store.rs();
  rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM colors WHERE color_ref = ?"), {key(id)});
  const bool linked = longOr0(rs.field("n")) > 0;
  rs.close();
  const QString slotName = setName + u':' + c.name;
  requireNameFits(c.name);
  if (linked) requireNameFits(slotName);
  rs.execute(QStringLiteral("UPDATE colors SET color_name = ?, color_ref = ?, color_x = ?, color_y = ?, color_z = ?, "
                            "color_properties = ? WHERE color_id = ?"),
             {c.name, key(c.ref), hundredthsOf(c.x), hundredthsOf(c.y), hundredthsOf(c.z), key(c.properties), key(id)});
  // The slots take the new name, values and properties but keep their own ids, and their color_ref
  // still holds this colour's id, so the next change finds them again.
  if (linked)
    rs.execute(QStringLiteral("UPDATE colors SET color_name = ?, color_x = ?, color_y = ?, color_z = ?, "
                              "color_properties = ? WHERE color_ref = ?"),
               {slotName, hundredthsOf(c.x), hundredthsOf(c.y), hundredthsOf(c.z), key(c.properties), key(id)});
}

// The result is spliced into the ORDER BY of loadColors, so it must use that query's aliases s, c
// and q. The default sorts by position alone: where the pattern matches two sets, both colours at
// position 1 come before either at position 2.
QString orderOf(Store& store, _EColorSetSortOrder order) {
  const QString set = store.byName("s.colorset_name");
  const QString colour = store.byName("c.color_name");
  switch (order) {
    case ColorSetSortOrder_ColorSetSequence: return set + QStringLiteral(", q.colorsequence_pos");
    case ColorSetSortOrder_ColorSetColor: return set + QStringLiteral(", ") + colour;
    case ColorSetSortOrder_Color: return colour;
    default: return QStringLiteral("q.colorsequence_pos");
  }
}

}  // namespace

// Both LoadColors overloads get their rows here. The caller's patterns are bound as values; only
// the column expressions and the sort order are put into the text. The inner join on
// colorsequences means that a colour without a position row is not listed, and color_id settles
// ties so that equal names or positions come out in a fixed order.
QList<_structColor> CColorSet::loadColors(const QString& setPattern, _EColorSetType type, const QString& colourPattern,
                                          _EColorSetSortOrder order) {
  Store store;
  RecordSet& rs = store.rs();
  rs.open(QStringLiteral("SELECT c.color_id, c.color_name, c.color_ref, c.color_x, c.color_y, c.color_z, "
                         "c.color_properties, s.colorset_name FROM colors c "
                         "JOIN colorsets s ON c.color_set = s.colorset_id "
                         "JOIN colorsequences q ON q.colorsequence_set = s.colorset_id AND "
                         "q.colorsequence_color = c.color_id "
                         "WHERE s.colorset_type = ? AND %1 AND %2 ORDER BY %3, c.color_id")
              .arg(store.like("s.colorset_name"), store.like("c.color_name"), orderOf(store, order)),
          {static_cast<int>(type), setPattern, colourPattern}, true);
  QList<_structColor> colours;
  colours.reserve(rs.recordCount());
  for (; !rs.isEOF(); rs.moveNext()) {
    _structColor c;
    c.bstrColorName = textOr(rs.field("color_name"));
    c.bstrColorSetName = textOr(rs.field("colorset_name"));
    c.eType = type;
    c.lngColorRef = longOr0(rs.field("color_ref"));
    c.dblX = doubleOr0(rs.field("color_x"));
    c.dblY = doubleOr0(rs.field("color_y"));
    c.dblZ = doubleOr0(rs.field("color_z"));
    c.lngProperties = longOr0(rs.field("color_properties"));
    c.lngID = longOr0(rs.field("color_id"));
    colours.append(std::move(c));
  }
  rs.close();
  return colours;
}

// The outputs are assigned only after the whole list has been read, so a failed load leaves the
// caller's size and list as they were.
HRESULT CColorSet::LoadColors(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrColorName,
                              int* u_pintSize, QList<_structColor>* u_pColors, _EColorSetSortOrder u_eSortOrder) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pintSize);
  VEYRA_REQUIRE_OUT(u_pColors);
  QList<_structColor> colours = loadColors(u_bstrSetName, u_eType, u_bstrColorName, u_eSortOrder);
  *u_pintSize = static_cast<int>(colours.size());
  *u_pColors = std::move(colours);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Hands out the X, Y and Z values alone, as one block from CoTaskMemAlloc that the caller owns and
// releases with CoTaskMemFree. Both outputs are cleared first, so an empty result or a failed load
// leaves a count of 0 and a null pointer.
HRESULT CColorSet::LoadColors(const QString& u_bstrBook, _EColorSetType u_eType, const QString& u_bstrName,
                              unsigned int* u_puiCount, _ColorSetColor** u_ppColors, _EColorSetSortOrder u_eOrder) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiCount);
  VEYRA_REQUIRE_OUT(u_ppColors);
  *u_puiCount = 0;
  *u_ppColors = nullptr;
  const QList<_structColor> colours = loadColors(u_bstrBook, u_eType, u_bstrName, u_eOrder);
  if (colours.isEmpty()) return S_OK;
  auto* block = static_cast<_ColorSetColor*>(CoTaskMemAlloc(sizeof(_ColorSetColor) * colours.size()));
  if (!block) VEYRA_THROW(CVeyraException::OutOfMemory);
  // The block is filled before the pointer is handed out, and the count is set from the same list
  // that sized it.
  for (qsizetype i = 0; i < colours.size(); ++i) block[i] = {colours[i].dblX, colours[i].dblY, colours[i].dblZ};
  *u_ppColors = block;
  *u_puiCount = static_cast<unsigned int>(colours.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The reference is stored as given; a "book:colour" name is not looked up here, as InsertColor
// does for cards.
HRESULT CColorSet::AddColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrName,
                            double u_dblX, double u_dblY, double u_dblZ, long u_lngProperties, long u_lngRef,
                            long* u_plngID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_plngID);
  Store store;
  WriteTransaction write(store.rs());
  const SetRow set = writableSet(store, u_bstrSetName, u_eType);
  requireNewBookColour(store, set, u_bstrName);
  const long id = store.appendColour(set, {u_bstrName, u_dblX, u_dblY, u_dblZ, u_lngProperties, u_lngRef});
  // The id is handed out only after the commit, so the caller does not get the id of a row whose
  // write failed.
  write.commit();
  *u_plngID = id;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// In front of the colour named u_bstrNextName, which moves one place back with all behind it;
// where the set has no colour of that name the new one is appended.
HRESULT CColorSet::InsertColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrNextName,
                               const QString& u_bstrName, double u_dblX, double u_dblY, double u_dblZ,
                               long u_lngProperties, long u_lngRef, long* u_plngID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_plngID);
  Store store;
  RecordSet& rs = store.rs();
  WriteTransaction write(rs);
  const SetRow set = writableSet(store, u_bstrSetName, u_eType);
  requireNewBookColour(store, set, u_bstrName);
  NewColour colour{u_bstrName, u_dblX, u_dblY, u_dblZ, u_lngProperties, u_lngRef};
  if (u_eType == ColorSetType_Card && !u_bstrName.isEmpty()) colour.ref = slotReference(store, u_bstrName, u_lngRef);
  // A card can hold the name in several slots. Sorting by position makes the first of them the
  // place of insertion.
  rs.open(QStringLiteral("SELECT q.colorsequence_pos AS pos FROM colorsequences q JOIN colors c ON "
                         "q.colorsequence_color = c.color_id WHERE q.colorsequence_set = ? AND c.color_name = ? "
                         "ORDER BY q.colorsequence_pos"),
          {key(set.id), u_bstrNextName});
  // The position has to be read before close, because the same record set runs the statements
  // below.
  const bool found = !rs.isEOF();
  const long position = found ? longOr0(rs.field("pos")) : 0;
  rs.close();
  long id = 0;
  if (!found) {
    id = store.appendColour(set, colour);
  } else {
    // appendColour also gives the colour its place at the end, while insertColourRow is used here
    // with the position row written separately below.
    id = store.insertColourRow(set.id, colour);
    // The shift must come before the new position row, or the new colour would be moved as well.
    // With A, B, C at 1, 2, 3 and an insertion before B, B and C go to 3 and 4 and the new colour
    // takes 2.
    rs.execute(QStringLiteral("UPDATE colorsequences SET colorsequence_pos = colorsequence_pos + 1 WHERE "
                              "colorsequence_set = ? AND colorsequence_pos >= ?"),
               {key(set.id), key(position)});
    rs.execute(QStringLiteral("INSERT INTO colorsequences (colorsequence_set, colorsequence_color, colorsequence_pos) "
                              "VALUES (?, ?, ?)"),
               {key(set.id), key(id), key(position)});
  }
  write.commit();
  *u_plngID = id;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The card linked that stood for deleted book colours are freed; the positions of the rest
// keep their gaps.
HRESULT CColorSet::DeleteColors(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrName) {
  // The set name is matched exactly, the colour name as a pattern, so one call can delete many
  // colours. A set that does not exist is no error: nothing is deleted and the call still returns
  // S_OK.
  VEYRA_COM_TRY
  Store store;
  {
    WriteTransaction write(store.rs());
    if (const std::optional<SetRow> set = store.findSet(u_bstrSetName, u_eType, true)) {
      if (set->properties & kColorSetReadOnly) VEYRA_THROW_TEXT(err::ReadOnly, u_bstrSetName);
      const QString inSet = QStringLiteral("color_set = ? AND ") + store.like("color_name");
      const QVariantList values{key(set->id), u_bstrName};
      // The slots are freed first, while the colours that the condition picks out still exist;
      // after the DELETE it would match none of them.
      if (u_eType == ColorSetType_Book) store.freeSlotsNaming(inSet, values);
      store.rs().execute(QStringLiteral("DELETE FROM colors WHERE ") + inSet, values);
    }
    write.commit();
  }
  // This stands outside the block so that the transaction is over when observers are told. For a
  // book they are told even if no colour matched.
  if (u_eType == ColorSetType_Book) announce(ObserverEvent_ColorSetChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::UpdateColor(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrOldName,
                               const QString& u_bstrNewName, double u_dblX, double u_dblY, double u_dblZ,
                               long u_lngProperties, long u_lngRef) {
  VEYRA_COM_TRY
  Store store;
  {
    WriteTransaction write(store.rs());
    const SetRow set = writableSet(store, u_bstrSetName, u_eType);
    // An unchanged name skips the check, since the colour would otherwise collide with itself. A
    // new name already taken in a book is refused before the old name is looked up, so
    // ColourExists comes ahead of NotFound.
    if (u_bstrNewName != u_bstrOldName) requireNewBookColour(store, set, u_bstrNewName);
    const long id = store.colourId(set.id, u_bstrOldName);
    if (id == 0) VEYRA_THROW_TEXT(err::NotFound, QStringLiteral("%1: %2").arg(u_bstrSetName, u_bstrOldName));
    // findSet compares names exactly, so the caller's set name can serve as the part before the
    // colon in the slot names.
    rewriteColour(store, id, u_bstrSetName, {u_bstrNewName, u_dblX, u_dblY, u_dblZ, u_lngProperties, u_lngRef});
    write.commit();
  }
  if (u_eType == ColorSetType_Book) announce(ObserverEvent_ColorSetChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {
// The set that holds the colour; nothing for an id that names no colour.
std::optional<SetRow> setOfColour(Store& store, long id) {
  // Fills in only the id, name, kind and properties; rows and cols stay 0, so do not take the
  // set's size from this result.
  RecordSet& rs = store.rs();
  rs.open(QStringLiteral("SELECT s.colorset_id, s.colorset_name, s.colorset_type, s.colorset_properties FROM colors c "
                         "JOIN colorsets s ON c.color_set = s.colorset_id WHERE c.color_id = ?"),
          {key(id)});
  std::optional<SetRow> set;
  if (!rs.isEOF()) {
    set.emplace();
    set->id = longOr0(rs.field("colorset_id"));
    set->name = textOr(rs.field("colorset_name"));
    set->type = static_cast<int>(longOr0(rs.field("colorset_type")));
    set->properties = longOr0(rs.field("colorset_properties"));
  }
  rs.close();
  // The refusal is thrown after close, and both callers run this before they change a row.
  if (set && (set->properties & kColorSetReadOnly)) VEYRA_THROW_TEXT(err::ReadOnly, set->name);
  return set;
}
}  // namespace

// An id that names no colour changes nothing and tells no one.
HRESULT CColorSet::DeleteColorByID(long u_lngID) {
  VEYRA_COM_TRY
  Store store;
  // Declared outside the transaction's block because the set's kind decides, after the commit,
  // whether to announce.
  std::optional<SetRow> set;
  {
    WriteTransaction write(store.rs());
    set = setOfColour(store, u_lngID);
    if (set) {
      store.freeSlotsNaming(QStringLiteral("color_id = ?"), {key(u_lngID)});
      store.rs().execute(QStringLiteral("DELETE FROM colors WHERE color_id = ?"), {key(u_lngID)});
    }
    write.commit();
  }
  if (set && set->type == ColorSetType_Book) announce(ObserverEvent_ColorSetChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Any colour of the set of that name refuses it, the colour itself too (as it always has).
HRESULT CColorSet::UpdateColorByID(long u_lngID, const QString& u_bstrNewName, double u_dblX, double u_dblY,
                                   double u_dblZ, long u_lngProperties, long u_lngRef) {
  VEYRA_COM_TRY
  Store store;
  std::optional<SetRow> set;
  {
    WriteTransaction write(store.rs());
    RecordSet& rs = store.rs();
    // For an unknown id the inner SELECT yields NULL, which equals no color_set, so the count is
    // 0; setOfColour then finds nothing and the call ends with S_OK. The test covers cards as well
    // as books and comes before the read-only check, so a taken name in a read-only set gives
    // ColourExists.
    rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM colors WHERE color_name = ? AND color_set = "
                           "(SELECT color_set FROM colors WHERE color_id = ?)"),
            {u_bstrNewName, key(u_lngID)});
    const bool taken = longOr0(rs.field("n")) > 0;
    rs.close();
    if (taken) VEYRA_THROW_TEXT(err::ColourExists, u_bstrNewName);
    set = setOfColour(store, u_lngID);
    if (set)
      rewriteColour(store, u_lngID, set->name, {u_bstrNewName, u_dblX, u_dblY, u_dblZ, u_lngProperties, u_lngRef});
    write.commit();
  }
  if (set && set->type == ColorSetType_Book) announce(ObserverEvent_ColorSetChanged);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both names are patterns, so "%" as the set name searches every set of the kind. COUNT without
// GROUP BY returns one row even when nothing matches, which is why the field is read without an
// isEOF test.
HRESULT CColorSet::ColorExists(const QString& u_bstrSetName, _EColorSetType u_eType, const QString& u_bstrColorName,
                               char* u_pboYes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboYes);
  Store store;
  store.rs().open(QStringLiteral("SELECT COUNT(*) AS n FROM colors c JOIN colorsets s ON c.color_set = s.colorset_id "
                                 "WHERE s.colorset_type = ? AND %1 AND %2")
                      .arg(store.like("s.colorset_name"), store.like("c.color_name")),
                  {static_cast<int>(u_eType), u_bstrSetName, u_bstrColorName});
  *u_pboYes = longOr0(store.rs().field("n")) > 0 ? 1 : 0;
  store.rs().close();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Freed linked keep their XYZ and their position; the read-only bit is not consulted.
HRESULT CColorSet::FreeColor(const QString& u_bstrColorCardName, const QString& u_bstrColorName) {
  VEYRA_COM_TRY
  Store store;
  WriteTransaction write(store.rs());
  // The card name is a pattern, but only the first card it matches is changed. No matching card is
  // NotFound, whereas a card without a matching slot still gives S_OK.
  const std::optional<SetRow> card = store.firstMatchingSet(u_bstrColorCardName, ColorSetType_Card);
  if (!card) VEYRA_THROW_TEXT(err::NotFound, u_bstrColorCardName);
  store.rs().execute(QStringLiteral("UPDATE colors SET color_name = '', color_properties = 0, color_ref = 0 WHERE "
                                    "color_set = ? AND %1")
                         .arg(store.like("color_name")),
                     {key(card->id), u_bstrColorName});
  write.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::colourbooks
