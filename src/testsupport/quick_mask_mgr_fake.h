#pragma once
// A quick mask manager for tests, made by class id in place of the quick mask component: it
// remembers the design it was bound to and reports the area its test sets.
#include <atomic>

#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace veyra::test {

class FakeQuickMaskMgr : public ComObject<FakeQuickMaskMgr, IQuickMaskMgr> {
 public:
  // What every fake manager reports as the quick mask's area.
  static inline std::atomic<_EUpdateMode> reportedMode{UpdateMode_None};

  HRESULT BindToQuickMaskOfPattern(IPattern* p) override {
    boundTo = p;
    ++binds;
    return S_OK;
  }
  HRESULT GetUpdateRect(ICoordPair* corner1, ICoordPair* corner2, _EUpdateMode* mode) override {
    if (!corner1 || !corner2 || !mode) return E_POINTER;
    *mode = reportedMode.load();
    if (*mode == UpdateMode_Rect) {
      corner1->SetFP(reportedCorner1X, reportedCorner1Y);
      corner2->SetFP(reportedCorner2X, reportedCorner2Y);
    }
    return S_OK;
  }
  HRESULT IsQuickMasked(char* on) override {
    if (!on) return E_POINTER;
    *on = reportedStatus.load() == QuickMaskStatus_On ? 1 : 0;
    return S_OK;
  }
  HRESULT GetQuickMaskStatus(_EQuickMaskStatus* status) override {
    if (!status) return E_POINTER;
    *status = reportedStatus.load();
    return S_OK;
  }
  HRESULT GetQuickMaskModel(IImageModel** model) override {
    if (!model) return S_OK;
    *model = reportedModel;
    if (*model) (*model)->AddRef();
    return S_OK;
  }
  HRESULT SetQuickMaskToggleStatus(_ESelectStatus, char) override { return S_OK; }
  HRESULT GetQuickMaskModelNr(unsigned short* nr) override {
    if (!nr) return E_POINTER;
    *nr = reportedModelNr;
    return S_OK;
  }
  IPattern* boundTo = nullptr;
  int binds = 0;
  // What every fake manager reports as status, quick-mask model and its number; the test
  // owns the model and clears it before releasing it.
  static inline std::atomic<_EQuickMaskStatus> reportedStatus{QuickMaskStatus_None};
  static inline IImageModel* reportedModel = nullptr;
  static inline unsigned short reportedModelNr = 0xFFFF;
  // The corners of a rectangle area, in design pixels, in the order the test sets them.
  static inline int reportedCorner1X = 0, reportedCorner1Y = 0, reportedCorner2X = 0, reportedCorner2Y = 0;

  // Registers the fake under CLSID_QuickMaskMgr; true once it is registered.
  static bool registerClass() {
    static const bool registered = veyra::ClassTable::instance().registerClass(
        {CLSID_QuickMaskMgr,
         QStringLiteral("Test.QuickMaskMgr.1"),
         QString(),
         QString(),
         [](REFIID riid, void** ppv) { return createComObject<FakeQuickMaskMgr>(riid, ppv); },
         {}});
    return registered;
  }
};

}  // namespace veyra::test
