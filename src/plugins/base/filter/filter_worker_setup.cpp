// A sub-thread's set-up: the plug-in's interfaces, the quick mask, the packages of the run
// and its own table of selected models.
#include <algorithm>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "plugins/base/filter/filter_worker_p.h"
#include "plugins/base/plugin_services.h"

namespace veyra::filter {

// The shared state is fetched once and must not be null; the other members stay empty until run
// calls setUp.
FilterWorker::FilterWorker(CFilterNoOverlapThreadPara& para) : para_(para), shared_(para.GetNoOverlapState()) {
  VEYRA_REQUIRE_IN(shared_);
}

// Nothing is caught here, so an error or a cancel in one phase skips the later ones and the final
// 100 percent.
void FilterWorker::run() {
  setUp();
  pixelPhase();
  vectorPhase();
  para_.UpdateProgress(100);
}

void FilterWorker::setUp() {
  command_ = para_.GetCommand();
  VEYRA_REQUIRE_IN(command_.Get());
  VEYRA_CHECK(command_.As(filter_.ReleaseAndGetAddressOf()), command_.Get());
  VEYRA_CHECK(command_.As(lines_.ReleaseAndGetAddressOf()), command_.Get());
  VEYRA_CHECK(filter_->GetView(view_.ReleaseAndGetAddressOf()), filter_.Get());
  VEYRA_CHECK(filter_->GetPattern(0, source_.ReleaseAndGetAddressOf()), filter_.Get());
  VEYRA_REQUIRE_IN(source_.Get());
  char usesQuickMask = 0;
  // A command that does not implement the question counts as one without a quick mask, because
  // usesQuickMask stays 0.
  const HRESULT hr = command_->IsUsingQuickMask(&usesQuickMask);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, command_.Get());
  // A run over all packages with background ignores the quick mask.
  quickMask_ = usesQuickMask != 0 && !para_.m_boAllPackagesWithBkg;
  if (quickMask_) setUpQuickMask();
  VEYRA_CHECK(lines_->GetUpdateProgressMode(&progressMode_), lines_.Get());

  // The leader alone calls PreModifyPattern and then lets the others go. The steps after this ask
  // for the target design, its packages and the selected models, which that call may prepare, so
  // they must not move above it.
  if (leads()) {
    VEYRA_CHECK(filter_->PreModifyPattern(), filter_.Get());
    para_.ReleaseSubThreads();
  } else {
    para_.WaitForStart();
  }

  choosePackages();
  buildSelection();
  VEYRA_CHECK(source_->GetImageModelContainerHeader(sourceHeader_.ReleaseAndGetAddressOf()), source_.Get());
  VEYRA_REQUIRE_IN(sourceHeader_.Get());
  char secondary = 0;
  VEYRA_CHECK(lines_->GetProcessingModeForSecondaryPkg(&secondary), lines_.Get());
  secondaryMode_ = secondary != 0;
}

void FilterWorker::setUpQuickMask() {
  ComPtr<IQuickMaskMgr> manager;
  VEYRA_CHECK(source_->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), source_.Get());
  char masked = 0;
  // Without a manager, masked stays 0 and the method returns below, so the later calls on manager
  // never meet a null pointer.
  if (manager) VEYRA_CHECK(manager->IsQuickMasked(&masked), manager.Get());
  if (masked == 0) {
    quickMask_ = false;
    return;
  }
  VEYRA_CHECK(manager->GetQuickMaskModel(maskModel_.ReleaseAndGetAddressOf()), manager.Get());
  if (!maskModel_) {
    quickMask_ = false;
    return;
  }
  // Only the corners' x values are kept, because a line is numbered by its x and the rectangle's
  // height does not limit which lines are handed out.
  const ComPtr<ICoordPair> corner1 = plugin::coordPair(), corner2 = plugin::coordPair();
  VEYRA_CHECK(manager->GetUpdateRect(corner1.Get(), corner2.Get(), &maskMode_), manager.Get());
  VEYRA_CHECK(corner1->GetXFP(&maskX1_), corner1.Get());
  VEYRA_CHECK(corner2->GetXFP(&maskX2_), corner2.Get());
}

void FilterWorker::choosePackages() {
  packages_.clear();
  if (para_.m_boAllPackagesWithBkg) {
    VEYRA_CHECK(filter_->GetPattern(-1, target_.ReleaseAndGetAddressOf()), filter_.Get());
    VEYRA_REQUIRE_IN(target_.Get());
    unsigned short count = 0;
    VEYRA_CHECK(target_->GetNrOfPackages(&count), target_.Get());
    VEYRA_CHECK(target_->GetImageModelContainerHeader(targetHeader_.ReleaseAndGetAddressOf()), target_.Get());
    VEYRA_REQUIRE_IN(targetHeader_.Get());
    short bkg = -1;
    const HRESULT hr = targetHeader_->GetPackageNrForBkgStructure(&bkg);
    // E_NOTIMPL means that the design has no background structure; bkg stays -1 and bkgPackage_
    // keeps its -1.
    if (hr != E_NOTIMPL) VEYRA_CHECK(hr, targetHeader_.Get());
    int last = int(count) - 1;
    if (bkg > 0) {
      bkgPackage_ = bkg;
      // The background package can lie beyond the counted ones. With count 3 and bkg 7, last
      // becomes 7 and the run covers packages 0 to 7.
      last = std::max(last, int(bkg));
    }
    for (int p = 0; p <= last; ++p) packages_.push_back(static_cast<unsigned short>(p));
    return;
  }
  // The other kinds of run work in place, so source and target are the same design.
  target_ = source_;
  VEYRA_CHECK(target_->GetImageModelContainerHeader(targetHeader_.ReleaseAndGetAddressOf()), target_.Get());
  if (para_.m_boPackagesToLast) {
    // The counter is wider than a package number: an unsigned short would wrap to 0 after 65535
    // and the loop would not end if that were the last package.
    for (unsigned int p = 0; p <= para_.m_usLastPackage; ++p) packages_.push_back(static_cast<unsigned short>(p));
  } else if (para_.m_shPackage != -1) {
    // A package number of -1 stands for the design's current package, which is looked up below.
    packages_.push_back(static_cast<unsigned short>(para_.m_shPackage));
  } else {
    unsigned short current = 0;
    VEYRA_CHECK(source_->GetCurrentPackage(&current), source_.Get());
    packages_.push_back(current);
  }
}

void FilterWorker::buildSelection() {
  // One row per entry of packages_, in the same order, which selectionOf relies on.
  selection_.assign(packages_.size(), {});
  selectedModels_ = 0;
  for (std::size_t i = 0; i < packages_.size(); ++i) {
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(target_->GetImageModelContainer(packages_[i], container.ReleaseAndGetAddressOf()), target_.Get());
    VEYRA_REQUIRE_IN(container.Get());
    unsigned short models = 0;
    VEYRA_CHECK(container->GetNrOfModels(&models), container.Get());
    selection_[i].assign(models, 0);
    for (unsigned short m = 0; m < models; ++m) {
      char selected = 0;
      VEYRA_CHECK(filter_->IsModelSelectedForModification(packages_[i], m, &selected), filter_.Get());
      if (!selected) continue;
      // A virtual model has no lines to change; its vector objects still count as selected.
      char isVirtual = 0;
      VEYRA_CHECK(target_->IsVirtualModel(packages_[i], m, &isVirtual), target_.Get());
      selection_[i][m] = isVirtual ? kSelectedVirtual : kSelected;
      // This count is the divisor for the progress in runTurn, so it takes in just the models that
      // get turns there.
      if (!isVirtual) ++selectedModels_;
    }
  }
}

// A package outside the run or a model number beyond its container counts as not selected.
char FilterWorker::selectionOf(unsigned short package, unsigned short model) const {
  // A package number is not a row number: a run over package 5 alone keeps its models in row 0.
  const auto at = std::find(packages_.begin(), packages_.end(), package);
  if (at == packages_.end()) return kNotSelected;
  const std::vector<char>& models = selection_[static_cast<std::size_t>(at - packages_.begin())];
  return model < models.size() ? models[model] : kNotSelected;
}

}  // namespace veyra::filter
