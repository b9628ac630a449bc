/*
 * Builds the package table of the 3.00 form, leaving out virtual packages and dropped models and
 * moving later numbers down to close the gaps.
 */
#include "screen_info_form300_p.h"

namespace veyra::designdata {

namespace {

// The callback decides only about virtual models of package 0. In other packages they always go.
bool dropped(const _ModelProperties& m, bool package0, const std::function<bool(const _ModelProperties&)>& kept0) {
  if (!m.boNonDeleted || m.boTemporary) return true;
  if (!m.boVirtual) return false;
  return !package0 || !kept0(m);
}

}  // namespace

std::vector<PackageEntry> packageTable300(const CScreenInfo& screen, const std::vector<PackageView>& packages,
                                          const std::function<bool(const _ModelProperties&)>& keptVirtual0) {
  std::vector<PackageEntry> table;
  std::uint16_t virtualBefore = 0;
  for (std::size_t p = 0; p < packages.size(); ++p) {
    const PackageView& view = packages[p];
    if (view.isVirtual) {
      // A virtual package 0 is not counted, so later packages keep their numbers.
      if (p > 0) ++virtualBefore;
      continue;
    }
    if (p > 0 && view.screenVirtual) continue;
    const std::uint16_t k = screen.GetImageModelPosition(std::uint16_t(p));
    if (k == CScreenInfo::kNoModel) continue;
    std::uint16_t removed = 0;
    for (const _ModelProperties& m : view.models)
      if (m.usModelPosition < k && dropped(m, p == 0, keptVirtual0)) ++removed;
    // With package 1 virtual, package 3 is written as 2. Model 5 with two dropped models before it
    // becomes 3.
    table.push_back({std::uint16_t(p - virtualBefore), std::uint16_t(k - removed)});
  }
  return table;
}

}  // namespace veyra::designdata
