// The browser window's single colours: the selection (picker, observers, edit panel), the
// edit panel's append, insert and apply, deletes, dropped colours, the trash, copies to the
// clipboard and to another book, and the context menu. The entry list and the grid change
// only after the database call succeeded.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <cmath>

#include "browser_order.h"
#include "color_view_dialog.h"
#include "colour/colourbooks/error_numbers.h"
#include "colourbook_names.h"
#include "edit_panel.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/trash.h"
#include "framework/veyra_exception.h"
#include "name_dialogs.h"
#include "services/service_registry/service_registry.h"
#include "swatchery_texts.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::swatchery {

namespace {

constexpr int kColourExists = colourbooks::err::ColourExists;
constexpr int kDeleteConfirmation = 1, kDeleteAllQuestion = 16, kEditManyColours = 19;
constexpr int kTwoColons = 26, kSameBook = 27, kReadOnlyTarget = 31, kNameTaken = 32;
constexpr int kEditNo = 7, kCancelled = 2;
constexpr unsigned kEditYesNo = 4, kEditYesNoDefaultNo = 0x104;
constexpr int kEditLarge = 250;
// Ours, shared by the windows that load, edit and save one record of a shared store.
constexpr int kChangedElsewhere = 90, kDeletedElsewhere = 91;

// The store keeps X, Y and Z in hundredths.
bool sameHundredths(double stored, double shown) { return std::round(stored * 100) == std::round(shown * 100); }

// The id, name, properties and colour reference have to match exactly, while X, Y and Z match once
// rounded to hundredths: 41.2345 and 41.23 both give 4123 and count as equal, 41.236 gives 4124
// and does not. An exact comparison of the doubles would report a change that is only the store's
// rounding.
bool sameStored(const _structColor& stored, const _structColor& shown) {
  return stored.lngID == shown.lngID && stored.bstrColorName == shown.bstrColorName &&
         sameHundredths(stored.dblX, shown.dblX) && sameHundredths(stored.dblY, shown.dblY) &&
         sameHundredths(stored.dblZ, shown.dblZ) && stored.lngProperties == shown.lngProperties &&
         stored.lngColorRef == shown.lngColorRef;
}

// A clipboard name "set:colour" split at its one colon; any other name stays whole.
std::pair<QString, QString> splitClipboardName(const QString& name, const QString& setName) {
  // "Book:Red" gives {"Book", "Red"}. "Red" and "a:b:c" come back whole, paired with the set name
  // the caller passed.
  if (name.count(u':') != 1) return {setName, name};
  return {name.section(u':', 0, 0), name.section(u':', 1)};
}

// A fresh entry of a colour: the reserved fields 0, the id given.
ColorEntry freshEntry(const _structColor& c, long id) {
  _structColor copy = c;
  copy.lngID = id;
  return toEntry(copy);
}

}  // namespace

// ---- selection and the edit panel

_structColor CColorViewDialog::currentColour() const {
  _structColor c;
  // With no valid current colour the result carries just a set name, so the edit panel still knows
  // where a new colour belongs. A window without a name of its own borrows the set name of its
  // first colour.
  if (current_ < 0 || current_ >= colours_.size()) {
    c.bstrColorSetName = setName_.isEmpty() && !colours_.isEmpty() ? colours_.front().bstrColorSetName : setName_;
    return c;
  }
  c = colours_[current_];
  c.eType = ColorSetType_Book;
  // The copy leaves as a plain book colour without a colour reference; the element in colours_
  // keeps both of its own values.
  c.lngColorRef = 0;
  return c;
}

// For a single selected colour the order is picker, current index, edit panel, observers. An index
// outside colours_ ends the method before any of them is told.
void CColorViewDialog::selectionChanged() {
  long n = 0;
  control_->GetNrOfSel(&n);
  if (n != 1 && edit_) return edit_->enableEntryCommands(false);
  if (n == 0) return setCurrentIndex(-1);
  long i = -1;
  control_->get_Sel(&i);
  if (i < 0 || i >= colours_.size()) return;
  const _structColor& picked = colours_[i];
  if (sendToPicker_) {
    ComPtr<IColorPicker> picker;
    DllGetColorPicker(picker.ReleaseAndGetAddressOf());
    if (picker) {
      // A clipboard colour may carry its source book inside its name, so the picker gets the two
      // parts separately. Otherwise the colour's own set name is passed along.
      const auto [set, name] = splitClipboardName(picked.bstrColorName, picked.bstrColorSetName);
      VEYRA_CHECK(picker->SetColorXYZAndPickTarget(float(picked.dblX), float(picked.dblY), float(picked.dblZ), name,
                                                   set, picked.lngProperties),
                  picker.Get());
    }
  }
  // The index moves before the panel is filled, because currentColour() reads current_.
  setCurrentIndex(i);
  if (edit_ && edit_->isVisible()) {
    edit_->setColorEntry(currentColour());
    edit_->enableEntryCommands(n == 1);
  }
  if (!view_) return;
  // Observers receive the address of this local copy. It is valid only until SendEvent returns,
  // and nothing written through it reaches colours_.
  _structColor clicked = picked;
  VEYRA_CHECK(view_->SendEvent(ObserverEvent_ColorBookColorClicked, reinterpret_cast<unsigned char*>(&clicked),
                               int(sizeof clicked)),
              view_.Get());
}

void CColorViewDialog::showEditPanel() {
  // The panel is made on first use and reused after that, which is why the other methods test
  // edit_ before touching it.
  if (!edit_) edit_ = new CColorBookEditDialog(this);
  setCurrentIndex(current_);
  edit_->setColorEntry(currentColour());
  edit_->show();
  edit_->raise();
}

// Adds the colour to the store first, then to colours_, entries_ and the grid, all at the end. The
// three share one index per colour, so they must always change together; a throw from AddColor
// leaves all of them as they were.
void CColorViewDialog::appendColor(_structColor& colour, bool dropped) {
  const auto append = [&] {
    long id = 0;
    VEYRA_CHECK(colorSet_->AddColor(colour.bstrColorSetName, storeType(), colour.bstrColorName, colour.dblX,
                                    colour.dblY, colour.dblZ, colour.lngProperties, colour.lngColorRef, &id),
                colorSet_.Get());
    // The id assigned by the store also goes back to the caller through the reference. Deleting
    // works by this id, so a listed colour must never keep a made-up one.
    colour.lngID = id;
    ColorEntry e = freshEntry(colour, id);
    colours_.append(colour);
    entries_.push_back(e);
    control_->AddColor(&e);
    control_->put_Sel(-1);
    updateTitle();
  };
  // A drop's failures go to the drop's caller; a typed colour's are shown here.
  if (dropped) return append();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Just the name clash becomes a warning here; every other failure passes on to the surrounding
    // guard, which reports it.
    if (tolerating(kColourExists, append)) return;
    showWarning(kNameTaken);
    control_->put_Sel(-1);
    updateTitle();
  });
}

// Puts the new colour in front of the current one, or at the end when there is no current colour.
// A name clash leaves the lists alone and ends in a warning.
void CColorViewDialog::insertEditedColor(_structColor& colour) {
  const bool inserted = tolerating(kColourExists, [&] {
    long id = 0;
    const bool none = current_ < 0 || current_ >= colours_.size();
    if (none) {
      VEYRA_CHECK(colorSet_->AddColor(colour.bstrColorSetName, storeType(), colour.bstrColorName, colour.dblX,
                                      colour.dblY, colour.dblZ, colour.lngProperties, colour.lngColorRef, &id),
                  colorSet_.Get());
    } else {
      // The store finds the place by the name of the colour that will follow, while the lists and
      // the grid use the index. With current_ at 2, the new colour takes index 2 and the former
      // one moves to 3, so both sides agree on the order.
      VEYRA_CHECK(colorSet_->InsertColor(colour.bstrColorSetName, storeType(), colours_[current_].bstrColorName,
                                         colour.bstrColorName, colour.dblX, colour.dblY, colour.dblZ,
                                         colour.lngProperties, colour.lngColorRef, &id),
                  colorSet_.Get());
    }
    colour.lngID = id;
    ColorEntry e = freshEntry(colour, id);
    if (none) {
      colours_.append(colour);
      entries_.push_back(e);
      control_->AddColor(&e);
      current_ = 0;
    } else {
      colours_.insert(current_, colour);
      entries_.insert(entries_.begin() + current_, e);
      control_->InsertColor(&e, short(current_));
    }
    control_->put_Sel(current_);
    updateTitle();
  });
  if (!inserted) showWarning(kNameTaken);
}

// Compares the colour as this window loaded it with what the store holds now, so that a change
// made elsewhere is not overwritten unasked. Returns true if nothing changed or the user says yes.
// With yes, *gone tells the caller to add the colour again instead of updating it.
bool CColorViewDialog::mayOverwrite(const _structColor& shown, bool* gone) {
  int count = 0;
  QList<_structColor> stored;
  VEYRA_CHECK(colorSet_->LoadColors(shown.bstrColorSetName, storeType(), shown.bstrColorName, &count, &stored,
                                    ColorSetSortOrder_Sequence),
              colorSet_.Get());
  for (const _structColor& c : stored)
    if (sameStored(c, shown)) return true;
  // No colour of the name: deleted there, or renamed, which leaves none of this name either.
  *gone = stored.isEmpty();
  // If "Red" was renamed to "Ruby" elsewhere, the load by "Red" finds nothing and the user sees
  // the message for a deleted colour.
  const int answer =
      dialogs::askQuestion(*gone ? kDeletedElsewhere : kChangedElsewhere, shown.bstrColorName, MB_YESNOCANCEL);
  // No gives up the edit and shows the stored state; Cancel gives it up too but leaves the window
  // as it is. The reload replaces colours_, so a caller must not rely on references or indices
  // from before this call.
  if (answer == IDNO) reloadColors();
  return answer == IDYES;
}

// Adds a colour whose record has vanished and keeps its place in the window. It is called with a
// valid current_, which applyEditedColor has checked.
void CColorViewDialog::storeAgain(const _structColor& colour) {
  long id = 0;
  // The old record can no longer mark the position, so the next colour does. Of five colours,
  // index 2 is inserted before the one at index 3, while index 4 has no successor and is appended.
  if (current_ + 1 < colours_.size())
    VEYRA_CHECK(colorSet_->InsertColor(colour.bstrColorSetName, storeType(), colours_[current_ + 1].bstrColorName,
                                       colour.bstrColorName, colour.dblX, colour.dblY, colour.dblZ,
                                       colour.lngProperties, colour.lngColorRef, &id),
                colorSet_.Get());
  else
    VEYRA_CHECK(colorSet_->AddColor(colour.bstrColorSetName, storeType(), colour.bstrColorName, colour.dblX,
                                    colour.dblY, colour.dblZ, colour.lngProperties, colour.lngColorRef, &id),
                colorSet_.Get());
  _structColor now = colour;
  // The store made a new record with a new id, and the id of the vanished one must not stay in the
  // list.
  now.lngID = id;
  colours_[current_] = now;
  ColorEntry e = freshEntry(now, id);
  entries_[std::size_t(current_)] = e;
  control_->ChangeColor(&e, short(current_));
  control_->put_Sel(current_);
}

void CColorViewDialog::applyEditedColor(const _structColor& colour) {
  if (current_ < 0 || current_ >= colours_.size()) return;
  try {
    // This has to be a copy: mayOverwrite() may reload the window and replace the list the element
    // lives in.
    const _structColor old = colours_[current_];
    bool gone = false;
    if (!mayOverwrite(old, &gone)) return;
    if (gone) return storeAgain(colour);
    // The record is addressed by its old name, which is what lets the same call rename it.
    VEYRA_CHECK(colorSet_->UpdateColor(colour.bstrColorSetName, storeType(), old.bstrColorName, colour.bstrColorName,
                                       colour.dblX, colour.dblY, colour.dblZ, colour.lngProperties, colour.lngColorRef),
                colorSet_.Get());
    _structColor now = colour;
    // An update keeps the record, so its id stays as well, whatever id the edited colour brought
    // along. A later delete uses this id.
    now.lngID = old.lngID;
    colours_[current_] = now;
    ColorEntry e = freshEntry(now, old.lngID);
    entries_[std::size_t(current_)] = e;
    control_->ChangeColor(&e, short(current_));
    control_->put_Sel(current_);
  } catch (...) {
    // Failures end here as a message, a new name that is already taken included. The lists and the
    // grid are then still unchanged if the store refused the update.
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

// ---- deletes

void CColorViewDialog::deleteSelectedColors() {
  if (current_ == -1) return updateTitle();
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  // Cancelled is the starting answer, so nothing is deleted if the text manager is missing or the
  // confirmation cannot be shown.
  int answer = kCancelled;
  if (texts && SUCCEEDED(texts->SetConfirmationDialog(kDeleteConfirmation))) texts->GetResult(&answer);
  if (answer == kCancelled) return;
  {
    WaitCursor wait;
    // The selection is read anew in each round because every removal shifts the indices behind it:
    // after index 1 is removed, the colour from index 3 stands at 2. The loop ends once the grid
    // reports no valid index.
    for (long sel = -1; control_->get_Sel(&sel), sel >= 0 && sel < colours_.size();) {
      // The store goes first for each colour. If it fails midway, the colours already deleted are
      // gone from the window too, and the rest remain in both.
      VEYRA_CHECK(colorSet_->DeleteColorByID(colours_[sel].lngID), colorSet_.Get());
      colours_.removeAt(sel);
      entries_.erase(entries_.begin() + sel);
      control_->RemoveColor(sel);
    }
  }
  // Keeps the current index inside the shortened list. With five colours, the last two deleted and
  // current_ still at 4, it becomes 2; with nothing left it becomes -1 and no block is selected.
  long last = long(entries_.size()) - 1;
  if (current_ > last) current_ = last;
  if (current_ >= 0) control_->put_Sel(current_);
  updateTitle();
}

void CColorViewDialog::deleteAllColors() {
  // The empty test also protects the call below, which takes the set name from the first colour.
  if (askQuestion(kDeleteAllQuestion, kEditYesNoDefaultNo) == kEditNo || colours_.isEmpty()) return;
  {
    WaitCursor wait;
    VEYRA_CHECK(colorSet_->DeleteColors(colours_.front().bstrColorSetName, storeType(), QStringLiteral("%")),
                colorSet_.Get());
  }
  clear();
  updateTitle();
  setCurrentIndex(-1);
}

// Called back by the trash for a drag that trashDrag() registered. A read-only window deletes
// nothing and still answers S_OK.
HRESULT CColorViewDialog::OnRemoveItem() {
  VEYRA_COM_TRY
  if (!readOnly_) deleteSelectedColors();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorViewDialog::OnQueryRemoveItem(int* allowed) {
  if (!allowed) return E_POINTER;
  *allowed = readOnly_ ? 0 : 1;
  return S_OK;
}

// Called with true when a drag starts and false when it ends. The two calls have to pair up,
// otherwise the trash keeps this window as its source.
void CColorViewDialog::trashDrag(bool start) {
  ComPtr<ITrash> trash;
  DllGetTrash(trash.ReleaseAndGetAddressOf());
  if (!trash) VEYRA_THROW(CVeyraException::NullPointer);
  // Converting once hands the trash the same interface pointer for both calls, so it can recognise
  // the source it is to remove.
  ITrashCB* source = this;
  VEYRA_CHECK(start ? trash->RegisterSrcInterface(source) : trash->UnRegisterSrcInterface(source), trash.Get());
}

// ---- copies

QList<long> CColorViewDialog::chosenIndices(bool all, bool& go) {
  // Gathers indices in ascending order. The flag go stays false if the user declines or nothing is
  // chosen, so callers have one test for both.
  QList<long> out;
  go = false;
  if (all) {
    // The question appears from 251 colours on; 250 are taken without asking. It applies to
    // copying all, not to a selection.
    if (entries_.size() > kEditLarge && askQuestion(kEditManyColours, kEditYesNo) == kEditNo) return out;
    for (long i = 0; i < long(entries_.size()); ++i) out << i;
  } else {
    for (long i = 0; i < long(entries_.size()); ++i) {
      char selected = 0;
      control_->IsBlockSelected(i, &selected);
      if (selected) out << i;
    }
  }
  go = !out.isEmpty();
  return out;
}

void CColorViewDialog::copyToClipboard(bool all) {
  bool go = false;
  const QList<long> chosen = chosenIndices(all, go);
  if (!go) return;
  WaitCursor wait;
  std::vector<_structColor> colours;
  colours.reserve(std::size_t(chosen.size()));
  for (const long i : chosen) {
    _structColor c = colours_[i];
    // As in currentColour(), a copy leaves the window as a book colour without a colour reference.
    c.eType = ColorSetType_Book;
    c.lngColorRef = 0;
    colours.push_back(c);
  }
  ComPtr<IColorClipboard> clipboard;
  DllGetColorClipboard(clipboard.ReleaseAndGetAddressOf());
  if (!clipboard) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(clipboard->AddColors(int(colours.size()), colours.data()), clipboard.Get());
}

void CColorViewDialog::copyToBook(bool all) {
  bool go = false;
  const QList<long> chosen = chosenIndices(all, go);
  if (!go) return;
  const QString target = chooseBook();
  if (target.isEmpty()) return;
  if (target == setName_) return showInformation(kSameBook);
  char targetReadOnly = 0;
  // The target is tested once before the loop, so a read-only book is refused before any colour is
  // added.
  VEYRA_CHECK(colorSet_->IsReadOnly(target, ColorSetType_Book, &targetReadOnly), colorSet_.Get());
  if (targetReadOnly) return showWarning(kReadOnlyTarget);
  {
    WaitCursor wait;
    // Each message appears at most once per run, however many colours it concerns.
    bool toldColons = false, toldTaken = false;
    for (const long i : chosen) {
      const _structColor& c = colours_[i];
      QString name = c.bstrColorName;
      if (clipboard_) {
        const bool twoColons = name.count(u':') > 1;
        // Only the colour's part of a clipboard name goes into the book: "Book:Red" is stored as
        // "Red". A name like "a:b:c" has no clear split and is skipped.
        name = splitClipboardName(name, QString()).second;
        if (twoColons || (!all && name.isEmpty())) {
          if (!std::exchange(toldColons, true)) showInformation(kTwoColons);
          continue;
        }
      }
      long id = 0;
      // A taken name skips this one colour and the loop goes on.
      const bool added = tolerating(kColourExists, [&] {
        VEYRA_CHECK(
            colorSet_->AddColor(target, ColorSetType_Book, name, c.dblX, c.dblY, c.dblZ, c.lngProperties, 0, &id),
            colorSet_.Get());
      });
      if (!added && !std::exchange(toldTaken, true)) showWarning(kNameTaken);
    }
  }
  reloadTarget(target);
}

// Reloads the view that shows the target book, if one is open, since colours were added to the
// store behind its back.
void CColorViewDialog::reloadTarget(const QString& book) {
  ComPtr<IColorViewManager> manager;
  DllGetColorViewManager(manager.ReleaseAndGetAddressOf());
  ComPtr<IColorView> shown;
  if (manager)
    VEYRA_CHECK(manager->IsColorSetOpen(ColorSetType_Book, book, shown.ReleaseAndGetAddressOf()), manager.Get());
  if (shown) VEYRA_CHECK(shown->OpenColorSetAndSetColors(ColorSetType_Book, book), shown.Get());
  if (rowsCols_->isVisible()) rowsCols_->takeBrowserValues();
}

// ---- drops

long CColorViewDialog::nextColorNumber() const { return nextColourNumber(colours_, setName_); }

// Asks until the name is valid or the user cancels, which gives an empty optional. The suggestion
// joins set name and next number, such as "Book-7".
std::optional<QString> CColorViewDialog::askDropName(int labelId) {
  const QString initial = setName_ + u'-' + QString::number(nextColorNumber());
  for (;;) {
    std::optional<QString> name = askName(initial, resourceString(DropNameTitle), resourceString(labelId));
    if (!name || isValidColorBookName(*name)) return name;
    showNameRule();
  }
}

void CColorViewDialog::dropColor(const ColorEntry& e) {
  _structColor c = fromEntry(e);
  // The id and colour reference belong to where the colour came from; the store assigns a new id
  // when it is added.
  c.lngID = 0;
  c.lngColorRef = 0;
  c.eType = clipboard_ ? ColorSetType_Card : ColorSetType_Book;
  // The clipboard takes the colour under any name, so this path ends before the read-only and name
  // checks.
  if (clipboard_) {
    ComPtr<IColorClipboard> clipboard;
    DllGetColorClipboard(clipboard.ReleaseAndGetAddressOf());
    if (!clipboard) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(clipboard->AddColor(&c), clipboard.Get());
    return;
  }
  if (readOnly_) return showWarning(kReadOnlyTarget);
  c.bstrColorSetName = setName_;
  if (!isValidColorBookName(c.bstrColorName)) {
    const std::optional<QString> name = askDropName(DropNameText);
    if (!name) return;
    c.bstrColorName = *name;
  }
  // The argument true matters: it makes appendColor() throw on a name clash instead of showing it,
  // which brings control to the second question. The failed attempt changed no list, so it can be
  // repeated.
  if (!tolerating(kColourExists, [&] { appendColor(c, true); })) {
    // The name is taken: asked once more; a refused name keeps the old one.
    std::optional<QString> name = askName(setName_ + u'-' + QString::number(nextColorNumber()),
                                          resourceString(DropNameTitle), resourceString(DropNameTakenText));
    if (!name) return;
    if (isValidColorBookName(*name)) c.bstrColorName = *name;
    // A second clash is not caught here and goes to the caller of the drop.
    appendColor(c, true);
  }
}

// ---- the context menu

void CColorViewDialog::prepareContextMenu() {
  long n = 0;
  control_->GetNrOfSel(&n);
  // The menu object is reused, so everything is enabled first. Otherwise commands greyed for an
  // earlier selection would stay grey.
  for (QAction* a : contextMenu_->actions()) a->setEnabled(true);
  const auto grey = [this](int id) {
    for (QAction* a : contextMenu_->actions())
      if (a->data().toInt() == id) a->setEnabled(false);
  };
  for (QAction* a : contextMenu_->actions()) {
    const int id = a->data().toInt();
    a->setVisible(!(clipboard_ && (id == 32853 || id == 32855)));
  }
  if (clipboard_ && n == 1) {
    // A single clipboard colour without a name also loses command 32793.
    long i = -1;
    control_->get_Sel(&i);
    if (i >= 0 && i < colours_.size() && colours_[i].bstrColorName.isEmpty()) grey(32793);
  }
  if (n == 0) grey(32853), grey(32793);
  if (readOnly_ || n == 0) grey(32854);
  if (setName_.isEmpty() || readOnly_ || n != 1) grey(32855);
  // These are the neighbour commands of neighbourCommand(). They step from one colour, so they
  // need exactly one selected.
  if (n != 1)
    for (int id = 32795; id <= 32800; ++id) grey(id);
}

void CColorViewDialog::showContextMenu() {
  prepareContextMenu();
  contextMenu_->popup(QCursor::pos());
}

}  // namespace veyra::swatchery
