#pragma once
// The memory manager: registered consumers by priority, the answer to a consumer that
// wants to grow, shrinking others to make room, and the periodic growing back.
#include <memory>
#include <mutex>
#include <vector>

#include "available_memory_p.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

class QTimer;

namespace veyra::mnemara {

struct MemSettings {
  unsigned int thresholdMB = ~0u;  // growth that makes a reorganisation worth it
  float maxMemoryUsagePercent = 75.0f;
  unsigned int minVirtualSpaceMB = 0;
  unsigned int intervalMs = 0;  // reorganisation timer; 1000 or less: none
};

// The four memory settings from the published settings store. Throws CVeyraException.
MemSettings readMemSettings();

class CMemMgr : public ComObject<CMemMgr, IMemMgr, IIdleObject, CQVErrorImpl, CObserverImpl<CMemMgr>> {
 public:
  CMemMgr(std::shared_ptr<MemoryFigureSource> figures, const MemSettings& settings);
  ~CMemMgr() override;

  HRESULT AddMemObject(_MemoryObject u_structMemObj) override;
  HRESULT QueryMemObject(unsigned long u_ulUniqueID, unsigned int u_uiMaxMem, _EPriorityLevel u_ePrioLevel,
                         char u_boImmediatelyUnload, unsigned int* u_puiAvailMem,
                         unsigned int* u_puiOverloadMem) override;
  HRESULT UpdateMemObject() override;
  HRESULT RemoveMemObject(unsigned long u_ulUniqueID) override;
  HRESULT ChangePriority(unsigned long u_ulUniqueID, _EPriorityLevel u_ePrioLevel) override;
  HRESULT ReorganizeMemory() override;
  HRESULT GetAvailableContinuousMemoryFromLA(unsigned long* u_puiAvailableMemMB) override;
  HRESULT GetAvailableMemory(unsigned long* u_puiAvailableMemMB) override;

  // The idle job: reorganises unless the pattern thread is inside a dispatch; always done.
  bool Execute(int u_inArg) override;

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  bool hasTimer() const { return timer_ != nullptr; }

 private:
  struct Registered {
    ComPtr<IMemObject> object;
    unsigned long id;
    _EPriorityLevel priority;
    unsigned int amount;
    unsigned int low;
  };

  unsigned int available() const;  // A(limits)
  void refresh();
  unsigned int releasableEstimate(unsigned long id, unsigned int request, _EPriorityLevel priority);
  void makeRoom(unsigned long id, unsigned int request, _EPriorityLevel priority);
  void reorganize();
  HRESULT idleReorganize();
  void startTimer();
  void queueIdleJob();

  const std::shared_ptr<MemoryFigureSource> figures_;
  const MemSettings settings_;
  std::recursive_mutex lock_;
  std::vector<Registered> objects_;
  unsigned int availableAfterGrowth_ = 0;
  QTimer* timer_ = nullptr;  // lives on the user-interface thread
  std::atomic<bool> idleQueued_{false};
};

}  // namespace veyra::mnemara
