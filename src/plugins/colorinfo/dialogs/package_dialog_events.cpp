// A package page following its design: the state its rows show, event by event.
#include <cstring>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "package_dialog.h"
#include "package_tool_windows.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

// Copies a value out of an event's raw bytes, but only when it lies wholly inside them; on null or
// short data it returns false and leaves out untouched. An unsigned short at offset 2 needs a size
// of at least 4. Copying with memcpy means the offset need not be aligned for T.
template <class T>
bool field(const unsigned char* data, int size, int offset, T* out) {
  if (!data || size < offset + int(sizeof(T))) return false;
  std::memcpy(out, data + offset, sizeof(T));
  return true;
}

// A main toggle shown on for a status on or ignored, and locked for an ignored one.
void showToggle(IScrollContainerItem* row, bool on, bool locked) {
  // A row answers to one of two interfaces, depending on whether the page lists shades or colours,
  // so both are tried. A row with neither, such as the picture's, is left alone.
  ComPtr<IScreenItem> screen;
  ComPtr<IScreenColorItem> colour;
  if (SUCCEEDED(queryInterface(row, screen.ReleaseAndGetAddressOf())) && screen) {
    screen->SetMainToggleState(on);
    screen->LockMainToggle(locked);
  } else if (SUCCEEDED(queryInterface(row, colour.ReleaseAndGetAddressOf())) && colour) {
    colour->SetMainToggleState(on);
    colour->LockMainToggle(locked);
  }
}

}  // namespace

// Turns an event's source into two flags, whether the design or its colour information sent it,
// and hands the rest to handleEvent. eventLock_ serves two purposes: it stays set across a whole
// package transformation, and it is set for the length of one event so that an event raised by the
// handling itself is dropped.
void CPackageDialog::InformedAction(unsigned long source, _EObserverEvent event, const unsigned char* data, int size) {
  if (!design_) return;
  const bool fromDesign = source == reads::observerIdOf(design_.Get());
  if (fromDesign && event == ObserverEvent_BeginPackageTransformation) {
    eventLock_ = true;
    return;
  }
  // The end event must be looked at before the lock is tested; otherwise the lock set by the begin
  // event would swallow it and the page would stop following its design.
  if (fromDesign && event == ObserverEvent_EndPackageTransformation) {
    eventLock_ = false;
    return;
  }
  if (eventLock_) return;
  eventLock_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const bool fromInfo = source == reads::observerIdOf(reads::colorInfoOf(design_.Get()).Get());
    handleEvent(fromDesign, fromInfo, event, data, size);
  });
  eventLock_ = false;
}

// Decides for each event which sender counts and where its data holds the package and screen, then
// refreshes the smallest part of the page that the event affects. An event from the wrong sender,
// with too little data or for another package changes nothing.
void CPackageDialog::handleEvent(bool fromDesign, bool fromInfo, _EObserverEvent event, const unsigned char* data,
                                 int size) {
  unsigned short u16 = 0, screen = 0;
  unsigned char u8 = 0;
  switch (event) {
    case ObserverEvent_BaseColorChanged:
    case ObserverEvent_BaseColorForColorwayNrChanged:
      if (!fromInfo || !field(data, size, 2, &screen)) return;
      // Screen 0 reloads the whole range, any other number just its own row. Numbers the page does
      // not show are harmless here, because ReloadScreen returns when there is no row.
      if (screen == 0) {
        for (int s = 0; s < nrOfScreens_; ++s) ReloadScreen(static_cast<unsigned short>(s));
      } else {
        ReloadScreen(screen);
      }
      return;
    case ObserverEvent_MarkAreaChanged:
    case ObserverEvent_ProtectAreaChanged:
    case ObserverEvent_MarkChanged:
    case ObserverEvent_ProtectChanged:
    case ObserverEvent_ScreenShadingChanged:
      if (fromDesign && field(data, size, 0, &screen)) ReloadScreen(screen);
      return;
    case ObserverEvent_MarkColorChanged:
    case ObserverEvent_OverlayProtectionChanged:
      // These events matter only while screenDisplayMode_ is on, and their data is not read, so
      // every row is reloaded.
      if (fromDesign && screenDisplayMode_)
        for (int s = 0; s < nrOfScreens_; ++s) ReloadScreen(static_cast<unsigned short>(s));
      return;
    case ObserverEvent_ModelCompress:
      if (fromDesign) UpdateCompression(data, size);
      return;
    case ObserverEvent_ToggleScreen:
      // The package stands at offset 0 and the screen at offset 2; the package is compared because
      // other packages' toggles are told to this page too.
      if (fromDesign && field(data, size, 0, &u16) && u16 == package_ && field(data, size, 2, &screen)) {
        UpdateScreenToggle(screen);
        ReportVisibility();
      }
      return;
    case ObserverEvent_TogglePicture:
      if (fromDesign && field(data, size, 0, &u16) && u16 == package_) UpdatePictureToggle();
      return;
    case ObserverEvent_MultipleToggleModel:
      if (fromDesign && field(data, size, 0, &u16) && u16 == package_) UpdateAllToggles();
      return;
    case ObserverEvent_PatternLockChanged:
      // The byte is the lock state, so its sense is turned round: 0 enables editing, anything else
      // disables it.
      if (fromDesign && field(data, size, 0, &u8)) SetEditEnabled(u8 == 0);
      return;
    // A screen moved in the display order: the rows are made again in the new order.
    case ObserverEvent_ScreenSequenceChanged:
      if (fromDesign || fromInfo) RefreshLists();
      return;
    case ObserverEvent_SelectModel:
    case ObserverEvent_MultipleSelectModel:
      if (fromDesign || fromInfo) RefreshItemSelection();
      return;
    case ObserverEvent_CurrentPackageChanged:
      if (fromDesign && field(data, size, 0, &u16) && u16 == package_) NotifyCurrentItem();
      return;
    // A job ended: the open property windows show what it left.
    case ObserverEvent_ThreadTerminated:
      if (fromDesign) SyncToolWindows(false);
      return;
    case ObserverEvent_AddPackageForBkgStructure:
    case ObserverEvent_RemovePackageForBkgStructure:
      if (fromDesign && package_ == 0) RefreshBackgroundWindow();
      return;
    default: return;
  }
}

// A list position of -1 leaves the result null, so callers test the row before using it.
ComPtr<IScrollContainerItem> CPackageDialog::rowOfScreen(int screen) const {
  ComPtr<IScrollContainerItem> row;
  const int at = listIndexOf(screen);
  if (at >= 0) list_->GetItem(unsigned(at), row.ReleaseAndGetAddressOf());
  return row;
}

// The row loads its colour, name, shades, marks and toggles from the design again.
void CPackageDialog::ReloadScreen(unsigned short screen) {
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  if (!row) return;
  ComPtr<IScreenItem> display;
  ComPtr<IScreenColorItem> colour;
  if (SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display)
    VEYRA_CHECK(display->Update(), display.Get());
  else if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
    VEYRA_CHECK(colour->Update(), colour.Get());
  // Reached only when the page has a row for the screen, and after that row has been updated.
  RefreshPackageToolWindows(*this, screen);
}

// The background's toggle is held on and locked in an overlay display, or in a normal display
// while a switched-on screen of the package has a CMYK property.
void CPackageDialog::UpdateScreenToggle(unsigned short screen) {
  // Starts from the colorway's toggle status for this package; the background row may then
  // override it, since what it shows also depends on the display mode and on the other screens.
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  if (!row) return;
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(colorway.As(&colours), colorway.Get());
  _ESelectStatus status{};
  char found = 0;
  VEYRA_CHECK(colours->GetToggleStatusForScreen(screen, package_, &status, &found), colours.Get());
  // Off gives off and unlocked, on gives on and unlocked, ignored gives on and locked.
  bool on = status != SelectStatus_Off, locked = status == SelectStatus_Ignore;
  if (package_ == 0 && screen == 0 && hasBackgroundScreen_) {
    _EDisplayMode mode{};
    VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
    bool cmykOn = false;
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
    // The blotch is the last screen and is left out of the search, as is the background itself.
    // With nrOfScreens_ at 6 and a blotch, screens 1 to 4 are looked at.
    const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
    for (int s = 1; s < last && !cmykOn; ++s) {
      if (!IsScreenShown(s)) continue;
      _ESelectStatus st{};
      char in = 0;
      VEYRA_CHECK(colours->GetToggleStatusForScreen(static_cast<unsigned short>(s), package_, &st, &in), colours.Get());
      _ECMYKProperty cmyk = CMYKProperty_None;
      VEYRA_CHECK(screens->GetCMYKProperty(static_cast<unsigned short>(s), &cmyk), screens.Get());
      // An ignored screen does not count here, although its own row shows its toggle as on. The
      // loop ends at the first match.
      cmykOn = st == SelectStatus_On && cmyk != CMYKProperty_None;
    }
    const bool overlay = mode == DisplayMode_Overlay || mode == DisplayMode_OverlaySimulation;
    const bool normal = mode == DisplayMode_Normal || mode == DisplayMode_NormalSimulation;
    // This replaces the status read above, so the background shows on even when its stored status
    // is off.
    if (overlay || (cmykOn && normal)) on = locked = true;
  }
  showToggle(row.Get(), on, locked);
}

void CPackageDialog::UpdatePictureToggle() {
  // List item 0 is the picture only when the package has one; otherwise it would be a screen's
  // row.
  if (!hasPicture_) return;
  ComPtr<IScrollContainerItem> row;
  list_->GetItem(0, row.ReleaseAndGetAddressOf());
  ComPtr<IPictureItem> picture;
  if (!row || FAILED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) || !picture) return;
  _ESelectStatus status{};
  char found = 0;
  VEYRA_CHECK(reads::colorInfoOf(design_.Get())->GetToggleStatusForPicture(package_, &status, &found), design_.Get());
  picture->SetMainState(status != SelectStatus_Off);
  picture->SetMainDisabled(status == SelectStatus_Ignore);
  ReportVisibility();
}

void CPackageDialog::UpdateAllToggles() {
  for (int s = 0; s < nrOfScreens_; ++s)
    if (IsScreenShown(s)) UpdateScreenToggle(static_cast<unsigned short>(s));
  UpdatePictureToggle();
  // UpdatePictureToggle returns before its own report when there is no picture, so the window is
  // told here in either case.
  ReportVisibility();
}

// Package, model kind (0 screen, 2 picture), compressed flag and screen.
void CPackageDialog::UpdateCompression(const unsigned char* data, int size) {
  // The package is read at offset 0, the kind at 4, the flag at 8 and the screen at 10. A picture
  // event therefore needs 9 bytes and a screen event 12, which is why the screen is read only
  // after the kind is known.
  unsigned short package = 0, screen = 0;
  std::int32_t kind = 0;
  unsigned char compressed = 0;
  if (!field(data, size, 0, &package) || !field(data, size, 4, &kind) || !field(data, size, 8, &compressed)) return;
  if (kind == 2) {
    // Row 0 exists whatever package the event names, so the package must be compared here; for a
    // screen, the row look-up sorts out those not shown.
    if (package != package_ || !hasPicture_) return;
    ComPtr<IScrollContainerItem> row;
    list_->GetItem(0, row.ReleaseAndGetAddressOf());
    ComPtr<IPictureItem> picture;
    if (row && SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) && picture)
      picture->SetCompressed(compressed);
    return;
  }
  if (kind != 0 || !field(data, size, 10, &screen)) return;
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  if (!row) return;
  ComPtr<ITintwellCtl> display;
  ComPtr<IScreenColorItem> colour;
  if (SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display)
    display->put_Compress(compressed);
  else if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
    colour->SetCompressed(compressed);
}

// A locked design locks the list (in the add mode: its add display mode); the window learns
// the current item again, or that nothing can be edited (kind 1).
void CPackageDialog::SetEditEnabled(bool enabled) {
  editEnabled_ = enabled;
  // On unlocking, only the page of the design's current package reports its item, so that other
  // pages do not replace it; on locking, each page with an owner reports kind 1.
  if (enabled && reads::currentPackage(design_.Get()) == package_) NotifyCurrentItem();
  if (!enabled && owner_) owner_->OnPageSelectionKind(1, package_);
  if (dialogMode_ == 1)
    list_->SetAddDisplayMode(!enabled);
  else
    list_->LockControl(!enabled);
}

void CPackageDialog::NotifyCurrentItem() {
  if (!owner_) return;
  // A current picture takes this path too, as does a current screen whose number is no longer
  // below the colorway's count.
  if (currentKind_ != kCurrentScreen || !currentScreenExists()) return owner_->OnPageSelectionKind(1, package_);
  const int kind = selectionKind();
  // Kinds 16 and 65536 are reported with package 0 instead of the page's own.
  owner_->OnPageSelectionKind(kind, kind == 16 || kind == 65536 ? 0 : package_);
}

// Asks the colorway for its count afresh instead of using the page's stored one, which can lag
// behind a removal. Numbers start at 0, so with 5 screens left a current screen 5 no longer exists
// while 4 does.
bool CPackageDialog::currentScreenExists() const {
  if (!design_ || currentScreen_ < 0) return false;
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get());
  unsigned short screens = 0;
  char blotch = 0;
  VEYRA_CHECK(colorway->GetNrOfScreens(&screens, &blotch), colorway.Get());
  return currentScreen_ < screens;
}

}  // namespace veyra::colorinfo
