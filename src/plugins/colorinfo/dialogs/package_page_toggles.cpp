// The package page's toggle drags (a press on an edit or main toggle, then every toggle the
// mouse passes takes its state; the release writes them into the design), the end of a hover
// and the refreshes that bring the rows in line with the design.
#include <QCursor>
#include <QMouseEvent>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/selection_helpers.h"
#include "funclib/design_utils/visibility_helpers.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/item.h"

namespace veyra::colorinfo {

namespace {

// Interval in milliseconds of the hover check. mouseMoveEvent starts the timer only when it is not
// already running, so steady movement does not keep putting the check off.
constexpr int kHoverCheckMs = 100;

// A row's toggle, whichever kind of row it is.
struct RowToggles {
  // At most one of the three is set. With none set, rect() is empty, state() is 0 and set() and
  // lock() do nothing, so callers need not test the row's kind first.
  ComPtr<IPictureItem> picture;
  ComPtr<IScreenItem> screen;
  ComPtr<IScreenColorItem> colour;

  // Each interface is asked for only when the one before it was refused, so a row offering two
  // counts as the earlier kind. The last answer is not tested: a row of no known kind simply
  // leaves all three empty.
  explicit RowToggles(IScrollContainerItem* row) {
    if (FAILED(queryInterface(row, picture.ReleaseAndGetAddressOf())) || !picture)
      if (FAILED(queryInterface(row, screen.ReleaseAndGetAddressOf())) || !screen)
        queryInterface(row, colour.ReleaseAndGetAddressOf());
  }
  // The rectangles are compared with the pointer's global position in mouseMoveEvent, so they have
  // to be in screen coordinates.
  QRect rect(bool edit) const {
    QRect r;
    if (picture) edit ? picture->GetEditToggleRect(&r) : picture->GetMainToggleRect(&r);
    if (screen) edit ? screen->GetEditToggleRect(&r) : screen->GetMainToggleRect(&r);
    if (colour) edit ? colour->GetEditToggleRect(&r) : colour->GetMainToggleRect(&r);
    return r;
  }
  // 0 is off, 2 is mixed and any other value is on, as statusOfToggle reads them.
  long state(bool edit) const {
    long s = 0;
    if (picture) edit ? picture->GetEditState(&s) : picture->GetMainState(&s);
    if (screen) edit ? screen->GetEditToggleState(&s) : screen->GetMainToggleState(&s);
    if (colour) edit ? colour->GetEditToggleState(&s) : colour->GetMainToggleState(&s);
    return s;
  }
  void set(bool edit, long s) const {
    if (picture) edit ? picture->SetEditState(s) : picture->SetMainState(s);
    if (screen) edit ? screen->SetEditToggleState(s) : screen->SetMainToggleState(s);
    if (colour) edit ? colour->SetEditToggleState(s) : colour->SetMainToggleState(s);
  }
  // Only screen and colour rows take the colorway's lock; a picture row is passed over.
  void lock(bool on) const {
    if (screen) screen->SetColorwayLocked(on);
    if (colour) colour->SetColorwayLocked(on);
  }
};

// 2 becomes Ignore, which the drag's end uses for "leave this item as it is"; 0 becomes Off and 1
// becomes On.
_ESelectStatus statusOfToggle(long state) {
  return state == 2 ? SelectStatus_Ignore : state ? SelectStatus_On : SelectStatus_Off;
}

}  // namespace

// Starts a drag by keeping the pressed toggle's state and the toggle rectangles of the rows, then
// grabbing the mouse. With one brush active an edit press starts no drag: the pressed item
// replaces the whole selection, which is applied at once.
void CPackageDialog::OnTogglePress(bool edit, bool fromScreen, bool fromPicture, long state, short screen) {
  if (edit && oneBrushActive()) {
    if (fromPicture) {
      ClearScreenSelection();
      SelectPicture();
    } else {
      DeselectPicture();
      ClearScreenSelection();
      SelectScreen(screen);
    }
    return ApplyOneBrushSelection();
  }
  // If a step below throws, the mouse is let go and both drag flags are cleared; otherwise the
  // page would hold the mouse with a half-started drag. The dismiss at the end keeps the grab once
  // everything has worked.
  ScopeExit release([this] {
    releaseMouse();
    toggleDragEdit_ = toggleDragMain_ = false;
  });
  (edit ? toggleDragEditValue_ : toggleDragMainValue_) = static_cast<unsigned char>(state);
  // Measured once per drag, so a move only has to test points. Rows without a visible toggle are
  // left out, and the stored pointer keeps each row alive until endToggleDrag empties the list.
  itemRects_.clear();
  forEachRow([&](IScrollContainerItem* row, int) {
    const QRect r = RowToggles(row).rect(edit);
    if (!r.isEmpty()) itemRects_.emplace_back(ComPtr<IScrollContainerItem>(row), r);
  });
  // Exactly one of the two flags is set; it decides which toggle the moves change and which of
  // endEditDrag and endMainDrag writes the result.
  toggleDragEdit_ = edit;
  toggleDragMain_ = !edit;
  if (edit) toggleDragFromScreen_ = fromScreen, toggleDragFromPicture_ = fromPicture;
  grabMouse();
  char found = 0;
  // An edit press on the picture goes into the design now, not at the release. Where both edit
  // flags are set, endEditDrag writes nothing for a drag begun on the picture, so this is that
  // drag's only write.
  if (edit && fromPicture && page::editing(colorInfoMode_))
    VEYRA_CHECK(reads::colorInfoOf(design_.Get())
                    ->SetSelectedStatusForPicture(package_, state ? SelectStatus_On : SelectStatus_Off, 1, &found),
                design_.Get());
  release.dismiss();
}

// During a drag the moves change only the rows' display; the design is written at the release. The
// hover bookkeeping below runs with or without a drag.
void CPackageDialog::mouseMoveEvent(QMouseEvent* e) {
  if (toggleDragActive())
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: Exception during CPackageDialog::OnMouseMove"), [&] {
      setCursor(Qt::PointingHandCursor);
      const QPoint at = e->globalPosition().toPoint();
      const bool edit = toggleDragEdit_;
      const long value = edit ? toggleDragEditValue_ : toggleDragMainValue_;
      // The value is the one kept at the press, so passing a toggle twice leaves it the same and
      // never flips it back.
      for (const auto& item : itemRects_)
        if (item.second.contains(at)) RowToggles(item.first.Get()).set(edit, value);
    });
  QWidget::mouseMoveEvent(e);
  const QPoint at = e->position().toPoint();
  // A move event without any change of position is dropped, so it cannot start the timer again
  // after checkHover has stopped it.
  if (lastMousePos_ && (*lastMousePos_ - at).manhattanLength() == 0) return;
  lastMousePos_ = at;
  if (!hoverTimer_.isActive()) hoverTimer_.start(kHoverCheckMs);
}

// The cursor left the page: the window hears the hover's end.
void CPackageDialog::checkHover() {
  // Asks for the cursor's present position, since there may be no mouse event to take it from.
  // While the cursor is inside, the timer and the last position stay as they are; once it is
  // outside, both are reset so that the next move counts as a new one.
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  hoverTimer_.stop();
  lastMousePos_.reset();
  if (owner_) controls::ControlMessageEvent::send(owner_, items::item_msg::MouseMove, 0, 0);
}

// checkHover tests the position again, so a leave event with the cursor still inside the page's
// rectangle reports nothing. During a toggle drag the end of the hover is not reported from here.
void CPackageDialog::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (!toggleDragActive()) checkHover();
}

// Only the left button ends the drag. Another button's release goes to the base class and the drag
// goes on, though the cursor shape is reset in either case.
void CPackageDialog::mouseReleaseEvent(QMouseEvent* e) {
  unsetCursor();
  if (!toggleDragActive() || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  endToggleDrag();
}

// The mouse is released before the design is written, so a failure reported by the guard does not
// appear while the page still holds the mouse. Without a design only the write is skipped; the
// drag's state is cleared all the same.
void CPackageDialog::endToggleDrag() {
  const bool edit = toggleDragEdit_;
  releaseMouse();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    if (edit)
      endEditDrag();
    else
      endMainDrag();
  });
  itemRects_.clear();
  // Cleared only after the write, because endEditDrag still reads toggleDragFromPicture_.
  toggleDragEdit_ = toggleDragMain_ = toggleDragFromScreen_ = toggleDragFromPicture_ = false;
}

// Every screen row of the package by its edit toggle; disabled rows, mixed toggles and the
// background are left as they are.
void CPackageDialog::endEditDrag() {
  const unsigned int both = ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge;
  if (toggleDragFromPicture_ && (colorInfoMode_ & both) == both) return;
  // The blotch item is counted in nrOfScreens_ but is not a screen to select: 5 with a blotch item
  // gives 4, so indices 0 to 3 are written.
  const unsigned short count = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  // Everything starts as Ignore, so a screen without a row, or one skipped below, keeps its
  // selection.
  std::vector<_ESelectStatus> states(count, SelectStatus_Ignore);
  _ESelectStatus picture = SelectStatus_Ignore;
  forEachRow([&](IScrollContainerItem* row, int screen) {
    const RowToggles t(row);
    if (t.picture) {
      picture = statusOfToggle(t.state(true));
      return;
    }
    long enabled = 1;
    row->GetEnableItem(&enabled);
    if (!enabled || screen < 0 || screen >= count || (screen == 0 && hasBackgroundScreen_)) return;
    states[std::size_t(screen)] = statusOfToggle(t.state(true));
  });
  SelectPictureAndScreensOfPackage(design_.Get(), package_, picture, count, states.data(), true);
}

// The screens whose main toggle now differs from the design, in list order; screen 0 keeps the
// design's state where the display holds the background on.
void CPackageDialog::endMainDrag() {
  // The drag has changed the rows but not yet the design, so comparing the two finds the screens
  // it touched.
  _EDisplayMode mode{};
  VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get());
  const ComPtr<IColorwayColor> colours = page::coloursOf(colorway.Get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
  bool cmyk = false;
  // One screen that is both on in the colorway and has a CMYK property is enough; the loop stops
  // there.
  for (unsigned short i = 0; i < nrOfScreensInPackage_ && !cmyk; ++i) {
    _ECMYKProperty property = CMYKProperty_None;
    VEYRA_CHECK(screens->GetCMYKProperty(i, &property), screens.Get());
    cmyk = page::toggleStatus(colours.Get(), i, package_) == SelectStatus_On && property != CMYKProperty_None;
  }
  const bool overlay = mode == DisplayMode_Overlay || mode == DisplayMode_OverlaySimulation;
  const bool normal = mode == DisplayMode_Normal || mode == DisplayMode_NormalSimulation;
  // A locked colorway keeps every screen out of the list, but the picture's toggle is still taken
  // over.
  const bool locked = page::locked(colorway.Get());
  _ESelectStatus picture = SelectStatus_Ignore;
  std::vector<unsigned short> changed;
  forEachRow([&](IScrollContainerItem* row, int screen) {
    const RowToggles t(row);
    if (t.picture) {
      picture = statusOfToggle(t.state(false));
      return;
    }
    long enabled = 1;
    row->GetEnableItem(&enabled);
    if (locked || !enabled || screen < 0) return;
    const auto s = static_cast<unsigned short>(screen);
    const _ESelectStatus stored = page::toggleStatus(colours.Get(), s, package_);
    _ESelectStatus shown = statusOfToggle(t.state(false));
    // Making the shown state equal to the stored one keeps screen 0 out of the list. This holds in
    // the overlay modes, and in the normal modes when a CMYK screen is on.
    if (screen == 0 && (overlay || (normal && cmyk))) shown = stored;
    if (shown != stored) changed.push_back(s);
  });
  // All listed screens get the one state of the drag: a press that gives 0 and passes screens 2
  // and 4, both on, sends the list 2, 4 with Off.
  TogglePictureAndScreensOfPackage(design_.Get(), package_, picture,
                                   toggleDragMainValue_ ? SelectStatus_On : SelectStatus_Off,
                                   static_cast<unsigned short>(changed.size()), changed.data(), true);
  // The drag may have changed the background's toggle on display although nothing was written for
  // it, so it is brought in line last.
  SyncBackgroundToggle();
}

// ---- refreshes

void CPackageDialog::RefreshItemSelection() {
  if (!design_) return;
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
  if (hasPicture_) {
    _ESelectStatus p = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(info->GetSelectedStatusForPicture(package_, &p, &found), info.Get());
    ComPtr<IScrollContainerItem> row;
    list_->GetItem(0, row.ReleaseAndGetAddressOf());
    ComPtr<IPictureItem> picture;
    if (row && SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) && picture) {
      // The toggle shows on for anything but Off, while the colour display below needs a plain On.
      picture->SetEditState(p != SelectStatus_Off);
      if (page::editing(colorInfoMode_)) {
        const bool show = p == SelectStatus_On && dialogMode_ != 2;
        picture->SetShowColor(show);
        picture->SetColorFocus(show && colorFocusFollows_ && currentKind_ == kCurrentPicture);
      }
    }
  }
  const ComPtr<IColorwayColor> colours = page::coloursOf(reads::currentColorwayOf(info.Get()).Get());
  const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  short firstSelected = -1;
  for (int i = hasBackgroundScreen_ ? 1 : 0; i < last; ++i) {
    if (!IsScreenShown(i)) continue;
    _ESelectStatus s = SelectStatus_Off;
    char found = 0;
    VEYRA_CHECK(colours->GetSelectedStatusForScreen(static_cast<unsigned short>(i), package_, &s, &found),
                colours.Get());
    // Noted before the row is looked up, so a selected screen without a row still counts. Screen 0
    // never does, whether or not it is the background.
    if (s == SelectStatus_On && firstSelected < 0 && i >= 1) firstSelected = static_cast<short>(i);
    const ComPtr<IScrollContainerItem> row = rowOfScreen(i);
    if (!row) continue;
    RowToggles(row.Get()).set(true, s != SelectStatus_Off);
    ComPtr<ITintwellCtl> display;
    if (screenDisplayMode_ && SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display) {
      bool on = false;
      // The second test overrides the first when both flags are set. With screens 2 and 3 selected
      // and 3 current, plain editing opens both displays, edge-to-edge only that of 3.
      if (colorInfoMode_ & ColorInfoMode_Edit) on = s == SelectStatus_On && dialogMode_ != 2;
      if (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge)
        on = currentKind_ == kCurrentScreen && currentScreen_ == i && s == SelectStatus_On && dialogMode_ != 2;
      display->put_EditMode(on);
    }
  }
  // One brush allows a single item, so the selection shrinks to the lowest selected screen, or to
  // screen 0 when there is none.
  if (oneBrushActive()) {
    DeselectPicture();
    ClearScreenSelection();
    SelectScreen(firstSelected >= 0 ? firstSelected : 0);
  }
  if (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge) {
    // The current picture is no longer selected in the design, so the first selected screen takes
    // over by the same path as a click.
    if (currentKind_ == kCurrentPicture && !IsPictureSelected(design_.Get()) && firstSelected >= 0)
      OnScreenClicked(!screenDisplayMode_, true, firstSelected);
    RefreshAllScreenItemLocks();
  }
}

// Needs a design. The row is reloaded after its lock changes, which ApplyColorwayLock does not do.
void CPackageDialog::RefreshScreenItemLock(int screen) {
  if (!IsScreenShown(screen)) return;
  const bool locked = page::locked(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get());
  if (const ComPtr<IScrollContainerItem> row = rowOfScreen(screen)) {
    RowToggles(row.Get()).lock(locked);
    ReloadScreen(static_cast<unsigned short>(screen));
  }
}

void CPackageDialog::RefreshAllScreenItemLocks() {
  for (int s = 0; s < nrOfScreens_; ++s) RefreshScreenItemLock(s);
  SyncBackgroundToggle();
}

// All values are read before the row is touched, so a failed read leaves it unchanged. A package
// without an image container gets an empty name.
void CPackageDialog::RefreshPictureItem() {
  if (!hasPicture_) return;
  ComPtr<IScrollContainerItem> row;
  list_->GetItem(0, row.ReleaseAndGetAddressOf());
  ComPtr<IPictureItem> picture;
  if (!row || FAILED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) || !picture) return;
  char compressed = 0;
  VEYRA_CHECK(design_->IsModelCompressed(package_, ModelType_Picture, 0, &compressed), design_.Get());
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design_->GetImageModelContainer(package_, container.ReleaseAndGetAddressOf()), design_.Get());
  QString name;
  if (container) VEYRA_CHECK(container->GetPictureName(&name), container.Get());
  picture->SetCompressed(compressed);
  picture->SetPictureName(name);
}

void CPackageDialog::RefreshScreenItems() {
  if (design_) ApplyColorwayLock(page::locked(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get()));
}

// The lock the window's command hands over; after a colorway change the new colorway's own.
void CPackageDialog::ApplyColorwayLock(bool locked) {
  // The picture, when there is one, is list item 0 and has no lock.
  const int first = hasPicture_ ? 1 : 0;
  long n = 0;
  list_->GetNrOfItems(&n);
  for (long i = first; i < n; ++i) {
    // A list position is not a screen number. Items that stand for no screen give a negative value
    // and are skipped, as are hidden screens.
    const int screen = screenOfListItem(unsigned(i));
    if (screen < 0 || !IsScreenShown(screen)) continue;
    ComPtr<IScrollContainerItem> row;
    if (SUCCEEDED(list_->GetItem(unsigned(i), row.ReleaseAndGetAddressOf())) && row) RowToggles(row.Get()).lock(locked);
  }
  SyncBackgroundToggle();
}

}  // namespace veyra::colorinfo
