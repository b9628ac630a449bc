// The package page's state kept by the command between two openings of the window on one
// design: the current item (kind and screen) of slot packageNr, the screens' densities in the
// page's own table, and the screens' mark and protect flags in the two tables shared by all
// pages (each page writes its own screens). Screens at or beyond a table's 64 entries are not
// kept.
#include <algorithm>

#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "package_dialog.h"

namespace veyra::colorinfo {

namespace {

constexpr int kTableEntries = 64;

ComPtr<IScreenInfo> screensOf(IPattern* design) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  return screens;
}

}  // namespace

void CPackageDialog::StorePageState(JobTrailer& state) const {
  if (!design_ || package_ >= kTrailerPackages) return;
  state.packageValues[package_] = currentKind_;
  state.packageNumbers[package_] = static_cast<unsigned short>(currentScreen_);
  auto& densities = state.packageTables[package_];
  densities.fill(0);
  std::copy_n(l08Values_.begin(), std::min<std::size_t>(l08Values_.size(), kTableEntries), densities.begin());
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  const int last = std::min<int>(nrOfScreens_ - (hasBlotchItem_ ? 1 : 0), kTableEntries);
  for (int s = 0; s < last; ++s) {
    if (!IsScreenShown(s)) continue;
    char mark = 0, protect = 0;
    VEYRA_CHECK(screens->GetShowMark(static_cast<unsigned short>(s), &mark), screens.Get());
    VEYRA_CHECK(screens->GetShowProtect(static_cast<unsigned short>(s), &protect), screens.Get());
    state.mainTable1[std::size_t(s)] = static_cast<unsigned char>(mark);
    state.mainTable2[std::size_t(s)] = static_cast<unsigned char>(protect);
  }
}

// The stored current item when it still exists, else the picture, else the first screen; the
// flags go back into the design.
void CPackageDialog::RestorePageState(const JobTrailer& state) {
  if (!design_ || package_ >= kTrailerPackages) return;
  const int kind = state.packageValues[package_];
  const auto screen = static_cast<short>(state.packageNumbers[package_]);
  const int last = std::min<int>(nrOfScreens_ - (hasBlotchItem_ ? 1 : 0), kTableEntries);
  if (dialogMode_ == 0) {
    if (kind == kCurrentPicture && hasPicture_) {
      SelectPicture();
    } else if (kind == kCurrentScreen && screen >= 0 && screen < nrOfScreens_ && IsScreenShown(screen)) {
      SelectScreen(screen);
    } else if (hasPicture_) {
      SelectPicture();
    } else {
      for (int s = hasBackgroundScreen_ ? 1 : 0; s < nrOfScreens_; ++s)
        if (IsScreenShown(s)) {
          SelectScreen(static_cast<short>(s));
          break;
        }
    }
  }
  if (l08Values_.size() < nrOfScreens_) l08Values_.resize(nrOfScreens_, 0);
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  for (int s = 0; s < last; ++s) {
    if (!IsScreenShown(s)) continue;
    if (s > 0) l08Values_[std::size_t(s)] = state.packageTables[package_][std::size_t(s)];
    VEYRA_CHECK(screens->SetShowMark(static_cast<unsigned short>(s), state.mainTable1[std::size_t(s)] ? 1 : 0, 1),
                screens.Get());
    VEYRA_CHECK(screens->SetShowProtect(static_cast<unsigned short>(s), state.mainTable2[std::size_t(s)] ? 1 : 0),
                screens.Get());
  }
}

}  // namespace veyra::colorinfo
