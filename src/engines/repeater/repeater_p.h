#pragma once
// The repeater component: created by the design document with the drop kind and the
// design, it serves IRepeater through the variant of that drop kind and follows the
// design's repeat through its events.
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "engines/repeater/apply_p.h"
#include "engines/repeater/column_share_p.h"
#include "engines/repeater/concurrent_reads.h"
#include "engines/repeater/repeater_engine_p.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::repeater {

struct ApplyCall;

class CRepeater : public ComObject<CRepeater, IVeyraCreate, IRepeater, IConcurrentBlockReads, CQVErrorImpl,
                                   CObserverImpl<CRepeater>> {
 public:
  CRepeater() : ComObject(true) {}
  ~CRepeater() override;

  HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) override;
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  HRESULT CopyBlockToBuffer(unsigned short u_usPackage, unsigned int u_uiModelIndex, int u_inFileStartX,
                            int u_inFileStartY, unsigned char* u_pbyBuffer, int u_inBufferWidth, int u_inBufferHeight,
                            int u_inBufferStartX, int u_inBufferStartY, int u_inWidth, int u_inHeight, double u_dbZoomX,
                            double u_dbZoomY, _EBufferMode u_eBufferMode) override;
  HRESULT CopyBlockToLines(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                           int u_inFileStartY, ILineData** upBufArray, int u_inBufWidth, int u_inBufHeight,
                           int u_inBufStartX, int u_inBufStartY, int u_inWidth, int u_inHeight, char uOptimize_bo,
                           double u_dbZX, double u_dbZY) override;
  HRESULT CopyBlockFromBuffer(void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                              int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                              int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                              _EBufferMode u_eBufferMode, char u_boOptimize) override;
  HRESULT ApplyBlockFromBuffer(void*, int, int, int, int, unsigned short, unsigned int, int, int, int, int,
                               _EBufferMode, _EBufferApplyMode, void*, _EBufferApplyIteration) override;
  HRESULT ApplyBlockFromLines(ILineData**, int, int, int, int, unsigned short, unsigned int, int, int, int, int,
                              _EBufferMode, _EBufferApplyMode, void*, _EBufferApplyIteration) override;
  HRESULT CopyBlockFromLines(ILineData** uppLines, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                             int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                             int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                             char u_boOptimize) override;
  HRESULT SetBlock(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX, int u_inFileStartY,
                   int u_inWidth, int u_inHeight, unsigned int u_uiColor, char u_boOptimize) override;
  HRESULT CopyBlockToBufferSubPixels(unsigned short, unsigned int, double, double, void*, int, int, int, int, int, int,
                                     double, double, _EBufferMode) override;
  HRESULT CopyFramedBlockToBuffer(unsigned short, unsigned int, int, int, void*, int, int, int, int, int, int, double,
                                  double, _EBufferMode, unsigned int, char) override;
  HRESULT DeactivateThread(unsigned long u_dwThredID) override;

  HRESULT CreateColumnShare(IUnknown** share) override;
  HRESULT CopyBlockToBufferSharing(IUnknown* share, unsigned short package, unsigned int model, int fileX, int fileY,
                                   unsigned char* buffer, int bufferWidth, int bufferHeight, int bufferX, int bufferY,
                                   int width, int height, double zoomX, double zoomY, _EBufferMode mode) override;

  // The block as it was before the current edit, for the paint modes: the arguments of a
  // block read, the target a buffer (flag 1) or lines (flag 0).
  HRESULT ReadSavedBlock(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, int u_inFileStartX,
                         int u_inFileStartY, void* u_pvTarget, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                         int u_inBufStartY, int u_inWidth, int u_inHeight, char u_boOptimize, double u_dbZX,
                         double u_dbZY, _EBufferMode u_eBufferMode, int u_inTargetFlag);

 private:
  enum class Access { Read, Write };
  // A scratch of this size or more is released at the end of an operation's last call.
  static constexpr std::size_t kLargeScratch = std::size_t{4} << 20;
  // Both applies: alone, under the write side of the lock.
  HRESULT apply(int line, const ApplyCall& c);
  // Runs op on an engine of its own (reads beside each other, a write alone); before Create
  // the design is missing.
  template <class Op>
  HRESULT run(int line, Access access, Op&& op);
  // An engine no block is using, made when every engine is at work, and its return.
  std::unique_ptr<RepeaterEngine> lendEngine(RepeaterEngine& state);
  void returnEngine(std::unique_ptr<RepeaterEngine> e) noexcept;
  void handleEvent(RepeaterEngine& engine, IPattern* design, unsigned long source, _EObserverEvent reason,
                   const unsigned char* data, int size);

  // Reads share it, a write takes it alone: a write never runs beside another block of this
  // repeater. Events and DeactivateThread never take it: an event may come from a thread
  // that holds the design lock while a block, holding this lock, waits for the design.
  std::shared_mutex blocks_;
  std::mutex createLock_;
  // The engine Create made: the state every engine shares, for the events and DeactivateThread.
  std::unique_ptr<RepeaterEngine> engine_;
  std::atomic<RepeaterEngine*> published_{nullptr};
  // Engines with their own line tools, one per block at work at once; kept for the next blocks.
  std::mutex idleLock_;
  std::vector<std::unique_ptr<RepeaterEngine>> idle_;
  std::atomic<bool> observing_{false};
  // Counts the writes and events: a column share made before one of them is not used after.
  std::atomic<std::uint64_t> changes_{0};
  // The last column share handed out, used again once its frame let go of it.
  std::mutex spareLock_;
  ComPtr<ColumnShare> spare_;
  // The paint modes' scratch: it outlives a call (PreUndo saves a block into it for the
  // stroke's next calls, which may run on other engines); touched only under the write side.
  ToolScratch scratch_;
};

}  // namespace veyra::repeater
