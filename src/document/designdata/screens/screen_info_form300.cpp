/*
 * Works out in which packages of the 3.00 copy a screen has a place, and at which model position.
 * packageTable300 walks the packages in order and lowers both numbers by what the copy leaves out
 * before them: virtual packages for the one, dropped models for the other. The same test, dropped,
 * judges the screen's own model and those below it, so the renumbered positions stay in step with
 * the models kept.
 */
#include "screen_info_form300_p.h"

#include <algorithm>

#include "document/models/copy_3_00.h"

namespace veyra::designdata {

namespace {

// The container's rule: what the copy of a package does not hold.
bool dropped(const _ModelProperties& m, bool package0, const std::function<bool(const _ModelProperties&)>& standsIn0) {
  if (veyra::models::keptIn3_00(m)) return false;
  return !(package0 && veyra::models::standInCandidate3_00(m) && standsIn0(m));
}

}  // namespace

std::vector<PackageEntry> packageTable300(const CScreenInfo& screen, const std::vector<PackageView>& packages,
                                          const std::function<bool(const _ModelProperties&)>& standsIn0) {
  std::vector<PackageEntry> table;
  std::uint16_t virtualBefore = 0;
  for (std::size_t p = 0; p < packages.size(); ++p) {
    const PackageView& view = packages[p];
    if (view.isVirtual) {
      if (p > 0) ++virtualBefore;
      continue;
    }
    if (p > 0 && view.screenVirtual) continue;
    const std::uint16_t k = screen.GetImageModelPosition(std::uint16_t(p));
    if (k == CScreenInfo::kNoModel) continue;
    // A model the copy does not hold gives the screen no place in that package.
    const auto own = std::find_if(view.models.begin(), view.models.end(),
                                  [&](const _ModelProperties& m) { return m.usModelPosition == k; });
    if (own != view.models.end() && dropped(*own, p == 0, standsIn0)) continue;
    std::uint16_t removed = 0;
    for (const _ModelProperties& m : view.models)
      if (m.usModelPosition < k && dropped(m, p == 0, standsIn0)) ++removed;
    // With package 1 virtual and one dropped model below position 4, a place in package 2 becomes
    // {1, 3}.
    table.push_back({std::uint16_t(p - virtualBefore), std::uint16_t(k - removed)});
  }
  return table;
}

}  // namespace veyra::designdata
