#pragma once
// The quick mask manager of a design: it finds the quick mask of package 0, tells whether it
// is on, switches it, and reports the rectangle its pixels cover. It follows the design, its
// colour information and package 0's container through their events.
//
// Every event and every call is served in turn under one lock, so no event is lost while
// another runs. Nothing that may wait for the design is called under it but the binding,
// which the design asks for under its own call lock: the rectangle's scan reads the model
// without the lock (a painting worker may hold a line and send a content change meanwhile;
// a scan that a content event overtook answers its result but is not kept), and a toggle is
// set without it (the design informs the toggle under its call lock).
#include <cstdint>
#include <mutex>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::quickmask {

// What a bind finds; swapped in whole, so a failed bind leaves the manager as it was.
struct Binding {
  IPattern* pattern = nullptr;  // not counted: the design owns its manager
  ComPtr<IColorInfo> colorInfo;
  ComPtr<IImageModelContainer> container;
  ComPtr<IRawData> raw;  // the repeat the rectangle is measured in
  unsigned long patternId = 0, colorInfoId = 0, containerId = 0;
  ComPtr<IImageModel> model;
  short modelNr = -1, maskNr = -1;
  _EQuickMaskStatus status = QuickMaskStatus_None;
};

// The last computed rectangle, in file pixels at the design's resolution.
struct UpdateRect {
  _EUpdateMode mode = UpdateMode_None;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double resX = 0, resY = 0;
};

// The rectangle of the non-empty pixels of a quick-mask model (update_rect.cpp).
UpdateRect scanQuickMask(IImageModel* model, IRawData* raw);

class CQuickMaskMgr : public ComObject<CQuickMaskMgr, IQuickMaskMgr, CQVErrorImpl, CObserverImpl<CQuickMaskMgr>> {
 public:
  CQuickMaskMgr() : ComObject(true) {}
  ~CQuickMaskMgr() override;

  HRESULT BindToQuickMaskOfPattern(IPattern* u_pPattern) override;
  HRESULT IsQuickMasked(char* u_boQuickMasked) override;
  HRESULT GetQuickMaskStatus(_EQuickMaskStatus* u_eQuickMaskStatus) override;
  HRESULT GetQuickMaskModel(IImageModel** u_ppImageModel) override;
  HRESULT SetQuickMaskToggleStatus(_ESelectStatus u_eSelectStatus, char u_boUpdate) override;
  HRESULT GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) override;
  HRESULT GetQuickMaskModelNr(unsigned short* u_pusModelNr) override;
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 private:
  Binding find(IPattern* pattern);
  void bind(IPattern* pattern);
  // Stops observing what `gone` holds and `kept` does not.
  void letGo(const Binding& gone, const Binding& kept);
  void forgetQuickMask();
  void handle(unsigned long source, _EObserverEvent reason, const unsigned char* data, int size);

  std::recursive_mutex lock_;
  Binding b_;
  bool rectValid_ = false;
  UpdateRect rect_;
  // Counts the content events; a scan is kept only when none came while it ran.
  std::uint64_t contentGeneration_ = 0;
};

}  // namespace veyra::quickmask
