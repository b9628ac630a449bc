#pragma once
// A test function command on the plug-in base that changes one mask model of the current
// package: the quick mask, else the first mask. Its start makes package 0's quick mask when
// the design has none and switches it visible, as the colour-information command does before
// it writes the quick mask (a saved design keeps its quick mask as an ordinary mask, which no
// view shows). Otherwise it is a TestCommand (test_command.h): no dialog, the whole design as
// update area, ICommandEnd telling a test of the end of its job. A command derives from
// MaskCommand<itself> and gives its module number, job name and Run.
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "platform/com_ptr.h"
#include "testsupport/test_command.h"

// The model such a command changes: the quick mask, else the first mask; -1 for none.
inline int maskModelOf(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> models;
  if (!design || FAILED(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf())) || !models) return -1;
  ComPtr<IImageModel> quick;
  short nr = -1;
  if (SUCCEEDED(models->GetQuickMask(quick.ReleaseAndGetAddressOf(), &nr)) && nr >= 0) return nr;
  unsigned short count = 0;
  if (FAILED(models->GetNrOfModels(&count))) return -1;
  for (unsigned short m = 0; m < count; ++m) {
    ComPtr<IImageModel> model;
    _EModelType type = ModelType_Screen;
    if (SUCCEEDED(models->GetImageModel(model.ReleaseAndGetAddressOf(), m)) && SUCCEEDED(model->GetModelType(&type)) &&
        type == ModelType_Mask)
      return m;
  }
  return -1;
}

// Package 0's quick mask, made when there is none, switched visible.
inline void showQuickMask(IPattern* design) {
  ComPtr<IImageModelContainer> models;
  VEYRA_CHECK(design->GetImageModelContainer(0, models.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(models.Get());
  ComPtr<IImageModel> quick;
  short nr = -1;
  VEYRA_CHECK(models->GetQuickMask(quick.ReleaseAndGetAddressOf(), &nr), models.Get());
  if (nr < 0) {
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
    VEYRA_REQUIRE_IN(info.Get());
    VEYRA_CHECK(info->AddMask(ModelType_QuickMask, 0, -1, 0), info.Get());
  }
  ComPtr<IQuickMaskMgr> manager;
  VEYRA_CHECK(design->GetQuickMaskMgr(manager.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(manager.Get());
  VEYRA_CHECK(manager->SetQuickMaskToggleStatus(SelectStatus_On, 1), manager.Get());
}

namespace veyra::test {

template <class Derived>
class MaskCommand : public TestCommand<Derived> {
 public:
  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return package == this->currentPackage() && model == maskModelOf(this->sourceDesign().Get(), package);
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override { return IsModelSelected(package, model); }

 protected:
  void prepareRun() override {
    if (const ComPtr<IPattern> design = this->sourceDesign()) showQuickMask(design.Get());
  }
  // The model the run changes in the package; none is a failure of the run.
  static unsigned short targetModel(IPattern* design, unsigned short package) {
    const int model = maskModelOf(design, package);
    if (model < 0) VEYRA_THROW(CVeyraException::Unexpected);
    return static_cast<unsigned short>(model);
  }
};

}  // namespace veyra::test
