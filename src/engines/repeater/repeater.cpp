// The repeater component's boundary: the creation record, the block operations under the
// repeater lock and the design's events.
#include "repeater_p.h"

#include <cstring>

#include "framework/error_numbers.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"

namespace veyra::repeater {

namespace fw = veyra::framework::err;

CRepeater::~CRepeater() = default;

template <class Op>
HRESULT CRepeater::run(int line, Op&& op) {
  HRESULT answer = S_OK;
  const HRESULT hr = veyra::comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    std::lock_guard g(lock_);
    if (!engine_) VEYRA_THROW(fw::NullPointer);
    answer = op(*engine_);
  });
  return FAILED(hr) ? hr : answer;
}

HRESULT CRepeater::Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pbyCreateInfo);
  if (u_uiBytes < sizeof(_RepeaterCreateInfo)) VEYRA_THROW(fw::Unexpected);
  _RepeaterCreateInfo info;
  std::memcpy(&info, u_pbyCreateInfo, sizeof info);
  std::lock_guard g(lock_);
  std::unique_ptr<RepeaterEngine> engine;
  switch (info.eDropKind) {
    case DropKind_None: engine = makeNoDrop(); break;
    case DropKind_Side: engine = makeSideDrop(); break;
    case DropKind_Head: engine = makeHeadDrop(); break;
    default: return E_FAIL;
  }
  VEYRA_REQUIRE_IN(info.pPattern);
  ComPtr<IRawData> raw(info.pRawData);
  if (!raw) VEYRA_CHECK(info.pPattern->GetRawData(raw.ReleaseAndGetAddressOf()), info.pPattern);
  VEYRA_REQUIRE_IN(raw.Get());
  engine->attach(info.pPattern, raw.Get());
  if (!info.boNoObserver) {
    AddObserverTo(info.pPattern, 0);
    observing_ = true;
  }
  engine_ = std::move(engine);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CRepeater::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                  int u_inDataSize) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  if (!engine_ || !engine_->design()) return S_OK;
  handleEvent(u_ulInfoSource, u_eReason, u_pvData, u_inDataSize);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CRepeater::handleEvent(unsigned long source, _EObserverEvent reason, unsigned char* data, int size) {
  IPattern* design = engine_->design();
  auto fromDesign = [&] { return IsSameObserver(source, design); };
  switch (reason) {
    case ObserverEvent_Destroy:
      if (!fromDesign()) return;
      if (observing_) RemoveObserverFrom(design, 1);
      observing_ = false;
      InformObservers(ObserverEvent_Destroy, nullptr, 0);
      engine_->detach();
      return;
    case ObserverEvent_DropChanged:
      if (fromDesign() && data && size >= static_cast<int>(sizeof(double))) {
        double mm = 0;
        std::memcpy(&mm, data, sizeof mm);
        engine_->setDrop(mm);
      }
      return;
    case ObserverEvent_RawDataChanged:
      if (fromDesign()) engine_->rereadRepeat();
      return;
    case ObserverEvent_AddPackage:
    case ObserverEvent_RemovePackage:
    case ObserverEvent_ColorInfoLoaded:
    case ObserverEvent_AddPackageForBkgStructure:
      if (!fromDesign()) return;
      engine_->rereadBackground();
      engine_->releaseCache();
      return;
    case ObserverEvent_RemovePackageForBkgStructure:
      engine_->clearBackground();
      engine_->releaseCache();
      return;
    case ObserverEvent_ModelContainerDestroy:
      if (engine_->cachedPackage() != -1 && data && size >= 2) {
        unsigned short package = 0;
        std::memcpy(&package, data, sizeof package);
        if (package == static_cast<unsigned short>(engine_->cachedPackage()) && fromDesign()) engine_->releaseCache();
      }
      return;
    default: return;
  }
}

HRESULT CRepeater::CopyBlockToBuffer(unsigned short u_usPackage, unsigned int u_uiModelIndex, int u_inFileStartX,
                                     int u_inFileStartY, unsigned char* u_pbyBuffer, int u_inBufferWidth,
                                     int u_inBufferHeight, int u_inBufferStartX, int u_inBufferStartY, int u_inWidth,
                                     int u_inHeight, double u_dbZoomX, double u_dbZoomY, _EBufferMode u_eBufferMode) {
  Block b;
  b.package = u_usPackage;
  b.model = u_uiModelIndex;
  b.fileX = u_inFileStartX;
  b.fileY = u_inFileStartY;
  b.buffer = u_pbyBuffer;
  b.bufWidth = u_inBufferWidth;
  b.bufHeight = u_inBufferHeight;
  b.bufX = u_inBufferStartX;
  b.bufY = u_inBufferStartY;
  b.width = u_inWidth;
  b.height = u_inHeight;
  b.zx = u_dbZoomX;
  b.zy = u_dbZoomY;
  b.mode = u_eBufferMode;
  return run(__LINE__, [&](RepeaterEngine& e) {
    if (!b.buffer) VEYRA_THROW(fw::NullPointer);
    return e.readBlock(b);
  });
}

HRESULT CRepeater::CopyBlockToLines(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                                    int u_inFileStartY, ILineData** upBufArray, int u_inBufWidth, int u_inBufHeight,
                                    int u_inBufStartX, int u_inBufStartY, int u_inWidth, int u_inHeight,
                                    char uOptimize_bo, double u_dbZX, double u_dbZY) {
  Block b;
  b.package = u_usPackageNr;
  b.model = u_uiModelIndex;
  b.fileX = u_inFileStartX;
  b.fileY = u_inFileStartY;
  b.lines = upBufArray;
  b.bufWidth = u_inBufWidth;
  b.bufHeight = u_inBufHeight;
  b.bufX = u_inBufStartX;
  b.bufY = u_inBufStartY;
  b.width = u_inWidth;
  b.height = u_inHeight;
  b.optimize = uOptimize_bo != 0;
  b.zx = u_dbZX;
  b.zy = u_dbZY;
  return run(__LINE__, [&](RepeaterEngine& e) {
    if (!b.lines) VEYRA_THROW(fw::NullPointer);
    return e.readBlock(b);
  });
}

HRESULT CRepeater::CopyBlockFromBuffer(void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                       int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                       int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                       _EBufferMode u_eBufferMode, char) {
  Block b;
  b.package = u_usPackageNr;
  b.model = u_uiModelIndex;
  b.fileX = u_inFileStartX;
  b.fileY = u_inFileStartY;
  b.buffer = u_pvBufArray;
  b.bufWidth = u_inBufWidth;
  b.bufHeight = u_inBufHeight;
  b.bufX = u_inBufStartX;
  b.bufY = u_inBufStartY;
  b.width = u_inWidth;
  b.height = u_inHeight;
  b.mode = u_eBufferMode;
  return run(__LINE__, [&](RepeaterEngine& e) {
    if (!b.buffer) VEYRA_THROW(fw::NullPointer);
    return e.writeBlock(b);
  });
}

HRESULT CRepeater::CopyBlockFromLines(ILineData** uppLines, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                      int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                      int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                      char u_boOptimize) {
  Block b;
  b.package = u_usPackageNr;
  b.model = u_uiModelIndex;
  b.fileX = u_inFileStartX;
  b.fileY = u_inFileStartY;
  b.lines = uppLines;
  b.bufWidth = u_inBufWidth;
  b.bufHeight = u_inBufHeight;
  b.bufX = u_inBufStartX;
  b.bufY = u_inBufStartY;
  b.width = u_inWidth;
  b.height = u_inHeight;
  b.optimize = u_boOptimize != 0;
  return run(__LINE__, [&](RepeaterEngine& e) {
    if (!b.lines) VEYRA_THROW(fw::NullPointer);
    return e.writeBlock(b);
  });
}

HRESULT CRepeater::SetBlock(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                            int u_inFileStartY, int u_inWidth, int u_inHeight, unsigned int u_uiColor,
                            char u_boOptimize) {
  Block b;
  b.package = u_usPackageNr;
  b.model = u_uiModelIndex;
  b.fileX = u_inFileStartX;
  b.fileY = u_inFileStartY;
  b.width = u_inWidth;
  b.height = u_inHeight;
  b.optimize = u_boOptimize != 0;
  return run(__LINE__, [&](RepeaterEngine& e) { return e.fillBlock(b, u_uiColor); });
}

// Painting through the repeater comes with the paint modes; until then it is refused.
HRESULT CRepeater::ApplyBlockFromBuffer(void*, int, int, int, int, unsigned short, unsigned int, int, int, int, int,
                                        _EBufferMode, _EBufferApplyMode, void*, _EBufferApplyIteration) {
  return E_NOTIMPL;
}
HRESULT CRepeater::ApplyBlockFromLines(ILineData**, int, int, int, int, unsigned short, unsigned int, int, int, int,
                                       int, _EBufferMode, _EBufferApplyMode, void*, _EBufferApplyIteration) {
  return E_NOTIMPL;
}
HRESULT CRepeater::CopyBlockToBufferSubPixels(unsigned short, unsigned int, double, double, void*, int, int, int, int,
                                              int, int, double, double, _EBufferMode) {
  return E_NOTIMPL;
}
HRESULT CRepeater::CopyFramedBlockToBuffer(unsigned short, unsigned int, int, int, void*, int, int, int, int, int, int,
                                           double, double, _EBufferMode, unsigned int, char) {
  return E_NOTIMPL;
}

// Without apartments one design pointer serves every thread; only the package cache is
// dropped, so the next call asks the design again.
HRESULT CRepeater::DeactivateThread(unsigned long) {
  std::lock_guard g(lock_);
  if (engine_) engine_->releaseCache();
  return S_OK;
}

}  // namespace veyra::repeater

using veyra::repeater::CRepeater;
VEYRA_REGISTER_CLASS(CRepeater, "{CFD368B1-D28B-11D3-9503-00902788D7C1}", "Tilemere.Repeater.1", "Tilemere.Repeater",
                     "")
