// The package page's screen attributes: protection and marking (straight into the design's
// screen information), compression (job 20), the edit shade, the mark colour, overlay
// protection, the background screen's toggle and the operations on every screen.
#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "funclib/design_utils/model_queries.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/memory.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

// The out pointer is tested apart from the call's result, so callers go on with a usable
// interface. The returned ComPtr holds its own reference, which is why callers keep it in a local
// across their loops.
ComPtr<IScreenInfo> screensOf(IPattern* design) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  return screens;
}

// A copy of the display's protect or mark area (one entry a shade it shows).
std::vector<char> areaOf(ICostumTintwellCtl* display, bool protect) {
  // The display hands over a buffer that this function must release with CoTaskMemFree; the
  // entries are copied out first, so callers own a plain vector and free nothing.
  char* raw = nullptr;
  VEYRA_CHECK(protect ? display->GetProtectArea(&raw) : display->GetMarkArea(&raw), display);
  // The buffer comes without a length, so the count is asked of the same control through
  // ITintwellCtl. If that interface is not there, n stays 0 and the area comes back empty instead
  // of reading an unknown number of entries.
  unsigned short n = 0;
  ComPtr<ITintwellCtl> control;
  if (SUCCEEDED(queryInterface(display, control.ReleaseAndGetAddressOf())) && control) control->get_NrOfShades(&n);
  std::vector<char> area(raw, raw + (raw ? n : 0));
  CoTaskMemFree(raw);
  return area;
}

}  // namespace

// The answer holds for this page's package_. The protection, compression and overlay handlers
// leave virtual screens alone by it; the mark handlers do not ask.
bool CPackageDialog::isVirtual(unsigned short screen) const { return IsScreenVirtual(design_.Get(), package_, screen); }

// Every shade after shade 0 protected or marked.
void CPackageDialog::writeAllShades(unsigned short screen, bool protect) {
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(screen, &shades), screens.Get());
  // One entry for each shade after shade 0: 4 shades give three ones. The test for more than one
  // shade matters because 0 - 1 would turn into a huge vector size; with 0 or 1 shades the area is
  // empty and is still written with size 0. Only the area is written here, so showing it is left
  // to the caller.
  std::vector<char> all(shades > 1 ? shades - 1 : 0, 1);
  const int size = int(all.size());
  VEYRA_CHECK(
      protect ? screens->SetProtect(screen, 0, size, all.data()) : screens->SetMark(screen, 0, size, all.data(), 1),
      screens.Get());
}

// In the add and preview modes the row goes back to the design's state; an area change while
// the display shows no protection (or marking) writes nothing.
void CPackageDialog::OnProtectChanged(short screen, bool areaOnly, bool on) {
  // Negative numbers must leave before the cast below, which would turn -1 into screen 65535.
  if (screen < 0) return;
  const auto s = static_cast<unsigned short>(screen);
  if (!areaOnly && dialogMode_ != 0) return RefreshScreenItemLock(screen);
  if (isVirtual(s)) return;
  const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
  ComPtr<ICostumTintwellCtl> display;
  if (!row || FAILED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) || !display) return;
  char shown = 0, all = 0;
  VEYRA_CHECK(display->GetProtect(&shown, &all), display.Get());
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  // An area change asks whether the display shows protection now, a switch asks for its new state.
  // Switching off therefore skips this block and clears only the show flag, so the area stored in
  // the design survives.
  if (areaOnly ? shown : on) {
    if (all) {
      writeAllShades(s, true);
    } else {
      std::vector<char> area = areaOf(display.Get(), true);
      VEYRA_CHECK(screens->SetProtect(s, 0, int(area.size()), area.data()), screens.Get());
    }
  }
  if (!areaOnly) VEYRA_CHECK(screens->SetShowProtect(s, on), screens.Get());
}

// The M key of a colour row marks every shade; a display hands its own area.
void CPackageDialog::OnMarkChanged(short screen, bool areaOnly, bool on, bool fromColourRow) {
  if (screen < 0) return;
  const auto s = static_cast<unsigned short>(screen);
  if (!areaOnly && dialogMode_ != 0) return RefreshScreenItemLock(screen);
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  // A colour row needs no row lookup or display query, since its area is always every shade after
  // shade 0. Switching off from there writes no area, only the show flag at the end.
  if (fromColourRow) {
    if (on) writeAllShades(s, false);
  } else {
    const ComPtr<IScrollContainerItem> row = rowOfScreen(screen);
    ComPtr<ICostumTintwellCtl> display;
    if (!row || FAILED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) || !display) return;
    char shown = 0, all = 0;
    VEYRA_CHECK(display->GetMark(&shown, &all), display.Get());
    if (areaOnly ? shown : on) {
      if (all) {
        writeAllShades(s, false);
      } else {
        std::vector<char> area = areaOf(display.Get(), false);
        VEYRA_CHECK(screens->SetMark(s, 0, int(area.size()), area.data(), 1), screens.Get());
      }
    }
  }
  if (!areaOnly) VEYRA_CHECK(screens->SetShowMark(s, on, 1), screens.Get());
}

void CPackageDialog::OnCompressionChanged(short screen, bool compress) {
  if (screen < 0) return;
  if (dialogMode_ != 0) return RefreshScreenItemLock(screen);
  const auto s = static_cast<unsigned short>(screen);
  if (isVirtual(s)) return;
  // The job needs the position of the screen's image model within this package, so it is read
  // before recording. The lambda takes it and the other locals by reference; they are still alive
  // when runJob is called.
  short position = 0;
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  VEYRA_CHECK(screens->GetImageModelPosition(s, package_, &position), screens.Get());
  command_.recordJob(
      [&](CColorInfoJobRecorder& r) { r.RecordJob20(package_, s, compress, static_cast<unsigned short>(position)); });
  runJob();
}

// With the key held (and edges not edited) every screen but screen 0 and the blotch takes it.
void CPackageDialog::OnEditShadeChanged(int screen, int shade, bool keyPressed) {
  if (screen < 0 || screen >= nrOfScreens_) return;
  // The range check above and this resize together keep the index below valid. The vector only
  // grows, and new entries start at 0.
  if (l08Values_.size() < nrOfScreens_) l08Values_.resize(nrOfScreens_, 0);
  const auto value = static_cast<unsigned char>(shade);
  l08Values_[std::size_t(screen)] = value;
  if ((colorInfoMode_ & ColorInfoMode_EditEdgeToEdge) || !keyPressed) {
    VEYRA_CHECK(design_->SetScreenL08Value(package_, static_cast<unsigned short>(screen), value, 1), design_.Get());
    return;
  }
  // The blotch, when there is one, has the highest screen number. With 6 screens and a blotch last
  // is 5, so screens 1 to 4 are written; without it, 1 to 5. Screens that are not shown are
  // skipped.
  const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  for (int s = 1; s < last; ++s)
    if (IsScreenShown(s))
      VEYRA_CHECK(design_->SetScreenL08Value(package_, static_cast<unsigned short>(s), value, 1), design_.Get());
}

// Each row of more than two shades is given the shade; it reports it back (key not held).
void CPackageDialog::OnEditShadeSpread(int shade) {
  if (!(colorInfoMode_ & ColorInfoMode_Edit)) return;
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  // Package 0 starts at screen 1, other packages at screen 0. Nothing is written to the design in
  // this loop: the value gets there through OnEditShadeChanged when a row reports it.
  for (int s = package_ == 0 ? 1 : 0; s < last; ++s) {
    unsigned short shades = 0;
    VEYRA_CHECK(screens->GetNrOfShades(static_cast<unsigned short>(s), &shades), screens.Get());
    if (shades <= 2) continue;
    const ComPtr<IScrollContainerItem> row = rowOfScreen(s);
    ComPtr<IScreenItem> item;
    if (row && SUCCEEDED(queryInterface(row.Get(), item.ReleaseAndGetAddressOf())) && item) item->SetEditShade(shade);
  }
}

// State 0 the screen's own colour, 1 black, 2 white; any other is only kept.
void CPackageDialog::OnMarkColorChanged(int colour, int state) {
  markColorState_ = state;
  if (state < 0 || state > 2) return;
  const unsigned int value = state == 0 ? unsigned(colour) : state == 1 ? 0u : 0xFFFFFFu;
  VEYRA_CHECK(design_->SetMarkColor(value), design_.Get());
}

// The setting belongs to the whole design, as the call takes no screen; the screen number only
// decides whether the request is accepted.
void CPackageDialog::OnOverlayProtectionChanged(short screen, bool on) {
  if (screen < 0 || isVirtual(static_cast<unsigned short>(screen))) return;
  VEYRA_CHECK(design_->SetOverlayProtection(on, 1), design_.Get());
}

// ---- the operations on every screen

void CPackageDialog::HideProtectionOfAllScreens() {
  // Only the show flags are cleared, so the protected areas stay stored. In the refresh call the
  // first argument tells protection (true) from marking (false), the second the state to show.
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  for (int s = 0; s < last; ++s)
    if (IsScreenShown(s) && !isVirtual(static_cast<unsigned short>(s)))
      VEYRA_CHECK(screens->SetShowProtect(static_cast<unsigned short>(s), 0), screens.Get());
  refreshAfterAllScreens(true, false);
}

void CPackageDialog::HideMarkOfAllScreens() {
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  // Unlike the protection loop, this one includes the blotch and virtual screens.
  for (int s = 0; s < nrOfScreens_; ++s)
    if (IsScreenShown(s)) VEYRA_CHECK(screens->SetShowMark(static_cast<unsigned short>(s), 0, 1), screens.Get());
  refreshAfterAllScreens(false, false);
}

void CPackageDialog::ToggleProtectionOfAllScreens() {
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  // Each screen flips its own state, so a mixed set stays mixed: shown flags 1, 0, 0 become 0, 1,
  // 1. The refresh gets the new state of the last screen handled, here true, or false if no screen
  // qualified.
  bool last = false;
  for (int s = 0; s < nrOfScreens_; ++s) {
    const auto screen = static_cast<unsigned short>(s);
    if (!IsScreenShown(s) || isVirtual(screen)) continue;
    char shown = 0;
    VEYRA_CHECK(screens->GetShowProtect(screen, &shown), screens.Get());
    // Switching on fills the whole area before the flag is set, so a partial area set earlier is
    // replaced. Switching off leaves the area as it is.
    if (!shown) writeAllShades(screen, true);
    VEYRA_CHECK(screens->SetShowProtect(screen, !shown), screens.Get());
    last = !shown;
  }
  refreshAfterAllScreens(true, last);
}

void CPackageDialog::ToggleMarkOfAllScreens() {
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  bool last = false;
  for (int s = 0; s < nrOfScreens_; ++s) {
    const auto screen = static_cast<unsigned short>(s);
    if (!IsScreenShown(s)) continue;
    char shown = 0;
    VEYRA_CHECK(screens->GetShowMark(screen, &shown), screens.Get());
    // As with protection, a screen switched on is marked in every shade after shade 0, whatever
    // its area was before.
    if (!shown) writeAllShades(screen, false);
    VEYRA_CHECK(screens->SetShowMark(screen, !shown, 1), screens.Get());
    last = !shown;
  }
  refreshAfterAllScreens(false, last);
}

// The background's toggle is held on (and locked) in an overlay display, or in a normal display
// while a switched-on screen of the package has a CMYK property; otherwise it shows screen 0.
void CPackageDialog::SyncBackgroundToggle() {
  if (!hasBackgroundScreen_ || !IsScreenShown(0)) return;
  const ComPtr<IColorwayColor> colours =
      page::coloursOf(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get());
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  // One screen that is both switched on and has a CMYK property is enough, so the loop stops at
  // the first. The blotch is left out.
  bool cmykOn = false;
  const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  for (int s = 0; s < last && !cmykOn; ++s) {
    _ECMYKProperty cmyk = CMYKProperty_None;
    VEYRA_CHECK(screens->GetCMYKProperty(static_cast<unsigned short>(s), &cmyk), screens.Get());
    cmykOn = page::toggleStatus(colours.Get(), static_cast<unsigned short>(s), package_) == SelectStatus_On &&
             cmyk != CMYKProperty_None;
  }
  _EDisplayMode mode{};
  VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
  // The overlay modes force the toggle whatever cmykOn says, the normal modes only with it; in any
  // other mode the toggle is free.
  const bool forced = mode == DisplayMode_Overlay || mode == DisplayMode_OverlaySimulation ||
                      ((mode == DisplayMode_Normal || mode == DisplayMode_NormalSimulation) && cmykOn);
  ComPtr<IScrollContainerItem> row;
  // The picture, when the package has one, takes row 0 and moves the background down to row 1.
  list_->GetItem(hasPicture_ ? 1 : 0, row.ReleaseAndGetAddressOf());
  ComPtr<IScreenItem> item;
  ComPtr<IScreenColorItem> colour;
  // The row offers either IScreenItem or IScreenColorItem, and isItem picks the pointer used from
  // here on. A row with neither ends the method before anything is changed.
  const bool isItem = row && SUCCEEDED(queryInterface(row.Get(), item.ReleaseAndGetAddressOf())) && item;
  if (!isItem && (!row || FAILED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) || !colour)) return;
  long on = 0;
  isItem ? item->GetMainToggleState(&on) : colour->GetMainToggleState(&on);
  // This is the status in the design, while on is what the row displays; the two can differ. It is
  // read before the write below, whose fourth argument depends on the earlier value.
  const _ESelectStatus stored = page::toggleStatus(colours.Get(), 0, package_);
  long show = on;
  // Three cases: forced with the row off writes the Ignore status to the design and shows on;
  // forced with the row already on writes nothing and keeps it on; not forced follows the design,
  // where only SelectStatus_On counts as on.
  if (forced && !on) {
    char found = 0;
    VEYRA_CHECK(
        colours->SetToggleStatusForScreen(0, package_, SelectStatus_Ignore, stored != SelectStatus_Ignore, &found),
        colours.Get());
    show = 1;
  } else if (!forced) {
    show = stored == SelectStatus_On;
  }
  isItem ? item->SetMainToggleState(show) : colour->SetMainToggleState(show);
  // The lock is set on each pass, so the first sync after the forcing condition ends also releases
  // the toggle.
  isItem ? item->LockMainToggle(forced) : colour->LockMainToggle(forced);
}

}  // namespace veyra::colorinfo
