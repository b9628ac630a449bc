// The package page's clicks: which items are selected and current, the Ctrl and Shift rules,
// the colour exchange a click completes, the touch-fit focus and the one-brush selection.
#include <QStringList>
#include <QToolTip>
#include <algorithm>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/selection_helpers.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "package_tool_windows.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/dialogs/tone_curve_window.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

// Marks an empty entry in both arrays ShiftSelect works with: a screen without a position and a
// position without a screen.
constexpr unsigned short kNoPosition = 0xFFFF;

}  // namespace

// Without an owner the answer is false, so the callers need no test of their own.
bool CPackageDialog::oneBrushActive() const { return owner_ && owner_->oneBrushAvailable() && owner_->oneBrushOn(); }

// The entry moves to the end: the newest selection is always last.
void CPackageDialog::touchSelected(short entry) {
  // Removing the old entry first keeps each screen in the list once: touching 5 in 2, 5, 7 gives
  // 2, 7, 5. A Ctrl click relies on this order when it takes back() as the next current screen.
  std::erase(selectedScreens_, entry);
  selectedScreens_.push_back(entry);
}

// A row is either a screen-colour item, with a selected state, or a screen display, with a focus
// state; the interface it answers to decides which is read. A missing row counts as not marked.
bool CPackageDialog::isRowMarked(int screen) const {
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  if (!row) return false;
  ComPtr<IScreenColorItem> colour;
  ComPtr<ITintwellCtl> display;
  long on = 0;
  if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
    colour->GetSelected(&on);
  else if (SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display)
    display->get_Focus(&on);
  return on != 0;
}

// Changes the row's look and leaves selectedScreens_ alone; callers that change the selection
// update the list themselves.
void CPackageDialog::setRowMark(int screen, bool on) {
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  if (!row) return;
  ComPtr<IScreenColorItem> colour;
  ComPtr<ITintwellCtl> display;
  if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
    colour->SetSelected(on);
  else if (SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display)
    display->put_Focus(on);
}

// The picture's entry is -1 and survives this: -1, 3, 6 becomes -1. Selecting a screen alone
// therefore takes DeselectPicture as well.
void CPackageDialog::ClearScreenSelection() {
  for (int s = 0; s < nrOfScreens_; ++s)
    if (IsScreenShown(s)) setRowMark(s, false);
  std::erase_if(selectedScreens_, [](short e) { return e >= 0; });
}

// Doesn't touch currentScreen_; the caller has to choose a new current screen if this was the one.
void CPackageDialog::DeselectScreen(short screen) {
  setRowMark(screen, false);
  std::erase(selectedScreens_, screen);
}

void CPackageDialog::DeselectPicture() {
  // When there is a picture, its row is item 0 of the list. The -1 entry is removed below even if
  // there is no picture or its row can't be reached.
  if (hasPicture_) {
    ComPtr<IScrollContainerItem> row;
    list_->GetItem(0, row.ReleaseAndGetAddressOf());
    ComPtr<IPictureItem> picture;
    if (row && SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) && picture)
      picture->SetSelected(0);
  }
  std::erase(selectedScreens_, short(-1));
}

// Shown as a tip under the current screen's row while the pick lasts.
void CPackageDialog::SetPickedValues(const unsigned short* values, int count) {
  // A null pointer or a count of 0 or less ends the pick: the values, the tip and the curve's
  // lines all go.
  pickedValues_.clear();
  if (values && count > 0) pickedValues_.assign(values, values + count);
  QToolTip::hideText();
  // The tone curve shows the picked values as lines at their levels.
  if (CModifyDlg* curve = ToneCurveWindow(*this); curve && curve->isVisible())
    curve->SetMeasureLines(pickedValues_.data(), short(std::min<std::size_t>(pickedValues_.size(), 0x7FFF)));
  // Tested after the tone curve has been updated, so its lines follow the pick even when the
  // picture is current and no tip appears.
  if (pickedValues_.empty() || currentKind_ != kCurrentScreen) return;
  const int at = listIndexOf(currentScreen_);
  ComPtr<IScrollContainerItem> row;
  if (at < 0 || FAILED(list_->GetItem(at, row.ReleaseAndGetAddressOf())) || !row) return;
  // The list hands out an interface, but the tip needs the widget behind it; the cast gives null
  // if the row is not a widget.
  auto* w = dynamic_cast<QWidget*>(row.Get());
  if (!w || !w->isVisible()) return;
  QStringList shown;
  for (unsigned short v : pickedValues_) shown << QString::number(v);
  QToolTip::showText(w->mapToGlobal(QPoint(w->width() / 2, w->height())), shown.join(QStringLiteral(", ")), w);
}

void CPackageDialog::KeepOnlyCurrentScreen() {
  // A list with fewer than two entries has nothing to reduce, and without a current screen there
  // is none to keep.
  if (selectedScreens_.size() < 2 || currentKind_ != kCurrentScreen) return;
  ClearScreenSelection();
  SelectScreen(currentScreen_);
}

// -2 unless edges are edited; then -1 the picture, 0 the background, else the current screen.
void CPackageDialog::UpdateTouchFitFocus() {
  if (!design_) return;
  short focus = -2;
  if (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge)
    focus = currentKind_ == kCurrentPicture ? -1 : (currentScreen_ == 0 && hasBackgroundScreen_) ? 0 : currentScreen_;
  // Sent in every mode, so that a call after edge editing has ended resets the design's focus to
  // -2.
  VEYRA_CHECK(design_->SetTouchFitFocus(package_, focus), design_.Get());
}

// A click on a screen's row: the screen display's focus (colourMode false) or the screen-colour
// row (marked: the row was selected before the click).
void CPackageDialog::OnScreenClicked(bool colourMode, bool marked, short screen) {
  if (!IsScreenShown(screen)) return;
  // A click on the one screen already selected just passes it to the command; the selection and
  // the tool windows are not rebuilt.
  if (colourMode && marked && !exchangePending_ && selectedScreens_.size() == 1)
    return command_.SetSelectedScreen(screen);
  int partner = -1;
  if (exchangePending_) {
    // The request holds for one click. The partner is found by its row mark, so this must come
    // before ClearScreenSelection wipes the marks; if several other rows are marked, the highest
    // screen number wins.
    exchangePending_ = false;
    for (int s = 0; s < nrOfScreens_; ++s)
      if (s != screen && IsScreenShown(s) && isRowMarked(s)) partner = s;
  } else {
    const Qt::KeyboardModifiers keys = page::modifiers(false);
    const bool ctrl = keys & Qt::ControlModifier, shift = keys & Qt::ShiftModifier;
    // Ctrl and Shift build a multiple selection only outside the one-brush and edit modes. The
    // picture can't be part of one, so it is deselected first.
    if (!oneBrushActive() && (ctrl || shift) && !page::editing(colorInfoMode_)) {
      DeselectPicture();
      // Reaching this without Ctrl means Shift alone; with both keys held the Ctrl rule applies.
      if (!ctrl) return ShiftSelect(colourMode, screen);
      const bool selected = std::ranges::find(selectedScreens_, screen) != selectedScreens_.end();
      if (!selected) return SelectScreen(screen);
      // The last selected screen can't be toggled off, so its row is marked again and the list
      // stays as it is.
      if (selectedScreens_.size() < 2) return setRowMark(screen, true);
      DeselectScreen(screen);
      // With 2, 5, 7 selected and 7 current, a Ctrl click on 7 leaves 2, 5, and SelectScreen gets
      // 5, the newest one left. Removing a screen that is not current needs no new choice.
      if (currentScreen_ == screen && !selectedScreens_.empty()) SelectScreen(selectedScreens_.back());
      return;
    }
    if (!colourMode && marked && currentKind_ == kCurrentScreen && currentScreen_ == screen &&
        selectedScreens_.size() == 1)
      return command_.SetSelectedScreen(screen);
  }
  DeselectPicture();
  ClearScreenSelection();
  SelectScreen(screen);
  if (partner >= 0) {
    // The partner's colour comes from exchangeColorway_ and the clicked screen's from the current
    // colorway, so an exchange can cross colorways. Both are read before the job runs, as
    // afterwards each side would hold the other's colour.
    const ScreenColour a = GetScreenColor(exchangeColorway_, static_cast<unsigned short>(partner));
    const unsigned short current = reads::currentColorway(reads::colorInfoOf(design_.Get()).Get());
    const ScreenColour b = GetScreenColor(current, static_cast<unsigned short>(screen));
    RecordColorExchange(exchangeColorway_, static_cast<unsigned short>(partner), a, current,
                        static_cast<unsigned short>(screen), b);
  }
  // If the colour part of a row had the focus before, it moves along to the clicked row.
  if (colourMode && colorFocusFollows_)
    if (const ComPtr<IScrollContainerItem> row = rowOfScreen(screen)) {
      ComPtr<IScreenColorItem> colour;
      if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour) colour->SetColorFocus(1);
    }
  if (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge) RefreshItemSelection();
  if (oneBrushActive()) ApplyOneBrushSelection();
  // Selects once more after the refresh and the brush pass above, so that this mode ends on the
  // clicked screen.
  if (colourMode && (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge)) {
    DeselectPicture();
    ClearScreenSelection();
    SelectScreen(screen);
  }
}

void CPackageDialog::FollowOutputWindowScreen(short screen) {
  if (!IsScreenShown(screen)) return;
  // Raised while the selection changes and lowered by the scope guard however the function is
  // left, so no return path can leave it set.
  followingOutputWindow_ = true;
  const ScopeExit done([this] { followingOutputWindow_ = false; });
  DeselectPicture();
  ClearScreenSelection();
  SelectScreen(screen);
  if (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge) RefreshItemSelection();
  if (oneBrushActive()) ApplyOneBrushSelection();
  SyncToolWindows(false);
}

// Shift: every screen shown between the current one and the clicked one in display order,
// from the clicked one towards the anchor, which ends current.
void CPackageDialog::ShiftSelect(bool colourMode, short screen) {
  const short anchor = currentScreen_;
  ClearScreenSelection();
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get());
  char blotch = 0;
  // The number of screens and the blotch are read again from the colorway, because the sequence
  // calls below must include the blotch exactly when package 0 has one.
  VEYRA_CHECK(colorway->GetNrOfScreens(&nrOfScreens_, &blotch), colorway.Get());
  hasBlotchItem_ = package_ == 0 && blotch != 0;
  unsigned short count = 0;
  unsigned short* entries = nullptr;
  VEYRA_CHECK(colorway->GetSequence(package_, &count, &entries, hasBlotchItem_ ? 1 : 0), colorway.Get());
  // taken() copies the array and frees it, so count and entries can be used again for the inverse
  // call below.
  const std::vector<unsigned short> sequence = page::taken(count, entries);
  std::vector<unsigned short> positions = screenListPos_;
  // sequence maps a position to a screen, positions a screen to its position. The colour rows use
  // the page's own screenListPos_, the screen displays the design's inverse sequence.
  if (!colourMode) {
    VEYRA_CHECK(colorway->GetSequenceInverse(package_, &count, &entries, hasBlotchItem_ ? 1 : 0), colorway.Get());
    positions = page::taken(count, entries);
  }
  // Gives a screen's position, or -1. With nextHigher a screen that has none passes the search on
  // to the next number: for positions 2, none, 0, 1, screen 1 yields the 0 of screen 2.
  const auto positionOf = [&](int s, bool nextHigher) -> int {
    for (; s >= 0 && std::size_t(s) < positions.size(); ++s) {
      if (positions[std::size_t(s)] != kNoPosition) return positions[std::size_t(s)];
      if (!nextHigher) break;
    }
    return -1;
  };
  // Without a current screen the clicked one is its own anchor, so just that screen is selected.
  // The clicked screen must have a position itself; the anchor may be replaced by a higher
  // neighbour.
  const int to = positionOf(anchor < 0 ? screen : anchor, true), from = positionOf(screen, false);
  if (from < 0 || to < 0) return SelectScreen(screen);
  const int step = from <= to ? 1 : -1;
  // With the sequence 4, 2, 0, 3, anchor 2 and a click on 3, p runs from 3 down to 1 and selects
  // 3, 0, 2. The end is tested after selecting, so the anchor is included and a range of one
  // position works too.
  for (int p = from;; p += step) {
    if (std::size_t(p) < sequence.size() && sequence[std::size_t(p)] != kNoPosition)
      SelectScreen(static_cast<short>(sequence[std::size_t(p)]));
    if (p == to) break;
  }
}

void CPackageDialog::OnPictureItemClicked() {
  // Ctrl and Shift are not looked at: a click on the picture drops the selected screens in every
  // mode.
  ClearScreenSelection();
  SelectPicture();
  if (colorFocusFollows_ && page::editing(colorInfoMode_)) {
    ComPtr<IScrollContainerItem> row;
    list_->GetItem(0, row.ReleaseAndGetAddressOf());
    ComPtr<IPictureItem> picture;
    if (row && SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) && picture)
      picture->SetColorFocus(1);
  }
  if (oneBrushActive()) ApplyOneBrushSelection();
}

// A double click selects the screen alone and opens its property window where it is.
void CPackageDialog::OnScreenDoubleClick(short screen) {
  const Qt::KeyboardModifiers keys = page::modifiers(false);
  // With Ctrl or Shift held the double click is ignored, so it doesn't destroy the multiple
  // selection the single clicks are building.
  if ((keys & (Qt::ControlModifier | Qt::ShiftModifier)) || dialogMode_ != 0 || !IsScreenShown(screen)) return;
  DeselectPicture();
  ClearScreenSelection();
  SelectScreen(screen);
  SyncToolWindows(false);
  if (screen == 0 && hasBackgroundScreen_) return ShowBackgroundProperties(screen);
  // Kept before the window opens, for its Cancel. The background has gone to its own window above
  // without this step.
  RefreshKeptOpacities();
  ShowScreenProperties(screen, false);
}

void CPackageDialog::OnColorModeColorFocusChanged(bool on, short screen) {
  // While the flag is on, only the current screen's row can switch it off. If screen 5 is current,
  // a late "off" from row 3 is ignored and the focus keeps following; once the flag is off, any
  // row can set it.
  if (!colorFocusFollows_ || (currentKind_ == kCurrentScreen && currentScreen_ == screen)) colorFocusFollows_ = on;
  if (!on || !IsScreenShown(screen)) return;
  DeselectPicture();
  ClearScreenSelection();
  SelectScreen(screen);
}

// ---- the colour exchange

ScreenColour CPackageDialog::GetScreenColor(unsigned short colorway, unsigned short screen) const {
  // Reads the colorway passed in, which during an exchange need not be the current one. The values
  // are copied into a plain struct, so they stay as read when the design's colour changes later.
  const ComPtr<IColorwayHeader> header = reads::colorwayOf(reads::colorInfoOf(design_.Get()).Get(), colorway);
  const ComPtr<IColorwayColor> colours = page::coloursOf(header.Get());
  ComPtr<IBaseColor> base;
  VEYRA_CHECK(colours->GetColor(screen, base.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(base.Get());
  ScreenColour c;
  VEYRA_CHECK(base->GetXYZ(&c.xyz[0], &c.xyz[1], &c.xyz[2]), base.Get());
  _EBaseColorProperties property = BCP_None;
  VEYRA_CHECK(base->GetProperty(&property), base.Get());
  c.property = property;
  _ColorKey key;
  VEYRA_CHECK(base->GetColorKey(&key), base.Get());
  c.name = key.bstrName;
  c.book = key.bstrBook;
  return c;
}

// A copy of the screen's colour in the current colorway with the values of c.
ComPtr<IBaseColor> CPackageDialog::newColour(unsigned short, unsigned short screen, const ScreenColour& c) const {
  const ComPtr<IColorwayColor> colours =
      page::coloursOf(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get());
  ComPtr<IBaseColor> old;
  VEYRA_CHECK(colours->GetColor(screen, old.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(old.Get());
  ComPtr<IBaseColor> made;
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, made.ReleaseAndGetAddressOf()), nullptr);
  // Has to come before the setters, which then replace XYZ, property and key; copying last would
  // bring the old values back.
  VEYRA_CHECK(made->CopyFrom(old.Get()), made.Get());
  VEYRA_CHECK(made->SetXYZ(c.xyz[0], c.xyz[1], c.xyz[2]), made.Get());
  VEYRA_CHECK(made->SetProperty(static_cast<_EBaseColorProperties>(c.property)), made.Get());
  VEYRA_CHECK(made->SetColorKey(_ColorKey{c.name, c.book}), made.Get());
  return made;
}

// Each side gets the other's values. The replay reads each side as screen, colorway, colour.
void CPackageDialog::RecordColorExchange(unsigned short colorwayA, unsigned short screenA, const ScreenColour& a,
                                         unsigned short colorwayB, unsigned short screenB, const ScreenColour& b) {
  // The colours cross over here: screenA gets the values of b and screenB those of a. Both are
  // complete before the job is recorded, and runJob then carries it out.
  const ComPtr<IBaseColor> newA = newColour(colorwayA, screenA, b), newB = newColour(colorwayB, screenB, a);
  command_.recordJob(
      [&](CColorInfoJobRecorder& r) { r.RecordJob41(screenA, colorwayA, newA.Get(), screenB, colorwayB, newB.Get()); });
  runJob();
}

void CPackageDialog::runJob() { command_.RunRecordedJob(nullptr, CmdMode_Background); }

// ---- one brush

void CPackageDialog::ApplyOneBrushSelection() {
  // The blotch has the last number and takes no part, so 9 screens with a blotch give 8 states.
  const unsigned short count = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  std::vector<_ESelectStatus> states(count, SelectStatus_Off);
  _ESelectStatus picture = SelectStatus_Off;
  forEachRow([&](IScrollContainerItem* row, int screen) {
    long enabled = 1, state = 0;
    row->GetEnableItem(&enabled);
    ComPtr<IPictureItem> pictureRow;
    ComPtr<IScreenItem> screenRow;
    ComPtr<IScreenColorItem> colourRow;
    if (SUCCEEDED(queryInterface(row, pictureRow.ReleaseAndGetAddressOf())) && pictureRow) {
      // The picture's row is handled before the enabled test, so a disabled picture row still
      // counts if its edit state is set.
      pictureRow->GetEditState(&state);
      if (state) picture = SelectStatus_On;
      return;
    }
    // Disabled rows, rows without a screen and the blotch are passed over, and their states stay
    // off.
    if (!enabled || screen < 0 || screen >= count) return;
    if (SUCCEEDED(queryInterface(row, screenRow.ReleaseAndGetAddressOf())) && screenRow)
      screenRow->GetEditToggleState(&state);
    else if (SUCCEEDED(queryInterface(row, colourRow.ReleaseAndGetAddressOf())) && colourRow)
      colourRow->GetEditToggleState(&state);
    if (state == 1) states[std::size_t(screen)] = SelectStatus_On;
  });
  const ComPtr<IColorwayColor> colours =
      page::coloursOf(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get());
  // Screen 0 of package 0 is not simply switched off when its row is off; it takes the toggle
  // status the colorway holds for it.
  if (package_ == 0 && count > 0 && states[0] != SelectStatus_On) states[0] = page::toggleStatus(colours.Get(), 0, 0);
  SelectPictureAndScreensOfPackage(design_.Get(), package_, picture, count, states.data(), true);
  bool shown = false;
  for (unsigned short j = 0; j < count; ++j) {
    if (states[j] != SelectStatus_On) continue;
    _ESelectStatus status = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(colours->GetToggleStatusForScreen(j, package_, &status, &found), colours.Get());
    // Screens without a toggle status in this package are skipped, as are those already on. What
    // remains is selected for the brush but hidden, and is switched on.
    if (!found || status == SelectStatus_On) continue;
    VEYRA_CHECK(colours->SetToggleStatusForScreen(j, package_, SelectStatus_On, 0, &found), colours.Get());
    shown = true;
  }
  // Observers are told once after the loop, not for each screen, and not at all if no status
  // changed.
  if (shown) {
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    // The package number goes in low byte first: 0x0102 becomes 02 01 00 00.
    unsigned char record[4] = {static_cast<unsigned char>(package_ & 0xFF), static_cast<unsigned char>(package_ >> 8),
                               0, 0};
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_MultipleToggleModel, record, 4), observing.Get());
    VEYRA_CHECK(design_->UpdateStructForOverlayCalc(1), design_.Get());
  }
  itemRects_.clear();
}

}  // namespace veyra::colorinfo
