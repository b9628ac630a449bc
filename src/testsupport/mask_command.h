#pragma once
// A test function command on the plug-in base that changes one mask model of the current
// package: the quick mask, else the first mask. Its start makes package 0's quick mask when
// the design has none and switches it visible, as the colour-information command does before
// it writes the quick mask (a saved design keeps its quick mask as an ordinary mask, which no
// view shows). It has no dialog: picking it runs it once the start has returned. Its update
// area is the whole design; ICommandEnd tells a test of the end of its job. A command derives
// from MaskCommand<itself> and gives its module number, job name and Run.
#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <cstring>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "platform/com_ptr.h"
#include "platform/unknown.h"
#include "plugins/base/plugin_impl.h"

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

struct ICommandEnd : IUnknown {
  VEYRA_INTERFACE(ICommandEnd, IUnknown, "{2F6B9E14-8C4A-4D71-B5E2-7A0C93D1F468}")
  // The id of the last job whose end the command heard of, and whether it failed.
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
};

namespace veyra::test {

template <class Derived>
class MaskCommand : public CPlugInImpl, public ICommandEnd {
 public:
  MaskCommand() : CPlugInImpl({301, 101, 102, 103, 104}) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return CPlugInImpl::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return CPlugInImpl::AddRef(); }
  ULONG Release() override { return CPlugInImpl::Release(); }
  bool QueryCommandInterface(REFIID riid, void** ppv) override {
    if (riid != iid_of<ICommandEnd>()) return false;
    *ppv = static_cast<ICommandEnd*>(this);
    return true;
  }

  HRESULT IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) override {
    *allowed = PatternAllowed_True;
    return S_OK;
  }
  HRESULT DoUI(_EUIJob job) override {
    VEYRA_COM_TRY
    DoUIBase(job);
    if (job != UIJob_Create) return S_OK;
    if (const ComPtr<IPattern> design = sourceDesign()) showQuickMask(design.Get());
    const ComPtr<Derived> self(static_cast<Derived*>(this));
    QTimer::singleShot(0, QCoreApplication::instance(), [self] { self->OnDlgOk(); });
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT IsThreadsafe(char* on) override {
    *on = 1;
    return S_OK;
  }
  HRESULT UpdateParameter() override { return S_OK; }
  HRESULT LoadParameter() override { return S_OK; }
  HRESULT GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* mode) override {
    *mode = UpdateMode_All;
    return S_OK;
  }

  bool IsModelSelected(unsigned short package, unsigned short model) override {
    return package == currentPackage() && model == maskModelOf(sourceDesign().Get(), package);
  }
  bool IsModelChanged(unsigned short package, unsigned short model) override { return IsModelSelected(package, model); }
  void OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char* data, int size) override {
    if (event != ObserverEvent_ThreadTerminated || !data || size != int(sizeof(_ThreadTerminatedRecord))) return;
    _ThreadTerminatedRecord r;
    std::memcpy(&r, data, sizeof r);
    lastError_ = r.boError;
    lastId_ = r.uiCmdID;
  }
  void ReleaseRunResources() override { ReleasePattern(); }

  unsigned int lastTerminatedId() override { return lastId_; }
  int lastTerminatedError() override { return lastError_; }

 protected:
  unsigned short currentPackage() {
    const ComPtr<IPattern> design = sourceDesign();
    unsigned short package = 0;
    if (design) VEYRA_CHECK(design->GetCurrentPackage(&package), design.Get());
    return package;
  }
  // The model the run changes in the package; none is a failure of the run.
  static unsigned short targetModel(IPattern* design, unsigned short package) {
    const int model = maskModelOf(design, package);
    if (model < 0) VEYRA_THROW(CVeyraException::Unexpected);
    return static_cast<unsigned short>(model);
  }

 private:
  std::atomic<unsigned int> lastId_{kNoCmdID};
  std::atomic<int> lastError_{-1};
};

}  // namespace veyra::test
