/*
 * Shares memory among registered consumers: it tells one how much it may take, shrinks others to
 * make room and lets them grow again once memory is free. The work runs on one list, which
 * refresh() keeps sorted by priority value and then by amount. Consumers with a priority value up
 * to PriorityLevel_High are not shrunk. releasableEstimate() predicts in two passes what
 * makeRoom() does in the same two. The list is used under lock_, which stays held during calls
 * into the consumers. Growth is started by ReorganizeMemory() or by a timer that queues an idle
 * job.
 */
#include "mem_mgr_p.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::mnemara {

namespace {
constexpr unsigned int kMinTimerMs = 1000;

struct Figures {
  unsigned int amount = 0, low = 0, max = 0;
  _EPriorityLevel priority = PriorityLevel_Medium;
};

unsigned int amountOf(IMemObject* o) {
  unsigned int v = 0;
  VEYRA_CHECK(o->GetMemoryAmount(&v), o);
  return v;
}
unsigned int lowOf(IMemObject* o) {
  unsigned int v = 0;
  VEYRA_CHECK(o->GetLowMemDemand(&v), o);
  return v;
}
unsigned int maxOf(IMemObject* o) {
  unsigned int v = 0;
  VEYRA_CHECK(o->GetMaxMemDemand(&v), o);
  return v;
}
// The consumer's second answer, extra, is required by the call but not used here.
void updateDemand(IMemObject* o, unsigned int mb) {
  long long extra = 0;
  VEYRA_CHECK(o->UpdateMemoryDemand(mb, &extra), o);
}
// Amount minus low demand; a consumer below its low demand has nothing to give.
unsigned int releasable(unsigned int amount, unsigned int low) { return amount > low ? amount - low : 0; }
}  // namespace

// The manager keeps these values in a const member, so settings changed after its construction
// have no effect on it.
MemSettings readMemSettings() {
  ComPtr<IGeneralSettings> general;
  DllGetVeyraRegistry(general.ReleaseAndGetAddressOf(), false);
  // The result of the registry call is not looked at; a missing store shows here as a null
  // pointer.
  VEYRA_REQUIRE_IN(general);
  ComPtr<IMemorySettings> memory;
  VEYRA_CHECK(general.As(&memory), general.Get());
  MemSettings s;
  VEYRA_CHECK(memory->GetThresholdValueForReorgMem(&s.thresholdMB), memory.Get());
  VEYRA_CHECK(memory->GetMaxMemoryUsage(&s.maxMemoryUsagePercent), memory.Get());
  VEYRA_CHECK(memory->GetMinVirtualSpace(&s.minVirtualSpaceMB), memory.Get());
  VEYRA_CHECK(memory->GetTimeValueForReorgMem(&s.intervalMs), memory.Get());
  return s;
}

CMemMgr::CMemMgr(std::shared_ptr<MemoryFigureSource> figures, const MemSettings& settings)
    : figures_(std::move(figures)), settings_(settings) {
  if (settings_.intervalMs > kMinTimerMs) startTimer();
}

CMemMgr::~CMemMgr() {
  // The timer belongs to another thread, so it is not deleted directly but by that thread's event
  // loop.
  if (timer_) timer_->deleteLater();
}

unsigned int CMemMgr::available() const {
  const MemoryLimits limits{settings_.minVirtualSpaceMB, settings_.maxMemoryUsagePercent};
  return availableMemory(figures_->read(), &limits);
}

// Asks each consumer for its current figures and sorts anew. Entries with priority value and
// amount (5, 100), (3, 50), (5, 300) become (3, 50), (5, 300), (5, 100), so among equals the
// largest is asked to shrink first. Ties keep their order.
void CMemMgr::refresh() {
  for (Registered& r : objects_) {
    r.amount = amountOf(r.object.Get());
    r.low = lowOf(r.object.Get());
    VEYRA_CHECK(r.object->GetPriority(&r.priority), r.object.Get());
  }
  std::stable_sort(objects_.begin(), objects_.end(), [](const Registered& a, const Registered& b) {
    return a.priority != b.priority ? a.priority < b.priority : a.amount > b.amount;
  });
}

// Tells how much others could give back, at most the request, without changing anything. If one
// consumer's spare memory plus the free memory exceeds the request, the whole request is returned.
// Otherwise the spare amounts are added up. With a request of 400, 100 free and spare amounts of
// 100 and 120, no single one is enough, the sum is 220, and QueryMemObject answers 320.
unsigned int CMemMgr::releasableEstimate(unsigned long id, unsigned int request, _EPriorityLevel priority) {
  if (objects_.empty()) return 0;
  for (const Registered& r : objects_) {
    if (r.id == id || r.priority > priority) continue;
    const unsigned int amount = amountOf(r.object.Get()), low = lowOf(r.object.Get());
    // Widened to 64 bits, since the sum of two unsigned values could wrap and look too small.
    if (static_cast<unsigned long long>(available()) + releasable(amount, low) > request &&
        r.priority > PriorityLevel_High)
      return request;
  }
  unsigned long long sum = 0;
  for (const Registered& r : objects_) {
    if (r.id == id || r.priority <= PriorityLevel_High) continue;
    sum += releasable(r.amount, r.low);
    if (sum > request) return request;
  }
  // The cast loses nothing: a sum above the request has already returned inside the loop.
  return static_cast<unsigned int>(sum);
}

// Shrinks one consumer just far enough if that is sufficient, otherwise takes several down to
// their low demand. The requester itself, given by id, is left alone. There is no result: callers
// read available() again to see what was gained.
void CMemMgr::makeRoom(unsigned long id, unsigned int request, _EPriorityLevel priority) {
  if (objects_.empty()) return;
  for (const Registered& r : objects_) {
    if (r.id == id || r.priority > priority || r.priority <= PriorityLevel_High) continue;
    const unsigned int amount = amountOf(r.object.Get()), low = lowOf(r.object.Get());
    const unsigned long long a = available();
    if (a + releasable(amount, low) > request) {
      // With an amount of 300, a low demand of 100, 50 free and a request of 200, the new demand
      // is 150, which frees the missing 150. The test above keeps the result over the low demand.
      updateDemand(r.object.Get(), static_cast<unsigned int>(amount + a - request));
      refresh();
      // The refresh has re-sorted the list under the loop's reference, so the loop must not go on.
      return;
    }
  }
  // Only what is given back counts, as in the estimate. The list is refreshed after each
  // shrink; the pass goes on by position in the new order.
  unsigned long long sum = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i].id == id || objects_[i].priority <= PriorityLevel_High) continue;
    // Must be added before the shrink: afterwards the refreshed amount is lower and position i may
    // hold another consumer.
    sum += releasable(objects_[i].amount, objects_[i].low);
    VEYRA_CHECK(objects_[i].object->ChangeToLowMemDemand(), objects_[i].object.Get());
    refresh();
    if (sum > request) return;
  }
}

HRESULT CMemMgr::AddMemObject(_MemoryObject u_structMemObj) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_structMemObj.pIMemoryObj);
  std::lock_guard g(lock_);
  const bool known = std::any_of(objects_.begin(), objects_.end(),
                                 [&](const Registered& r) { return r.id == u_structMemObj.ulUniqueID; });
  // An id that is already registered keeps its entry, and the object passed in is not stored; only
  // the figures are refreshed.
  if (!known) {
    objects_.push_back({ComPtr<IMemObject>(u_structMemObj.pIMemoryObj), u_structMemObj.ulUniqueID,
                        u_structMemObj.ePriorityLevel, u_structMemObj.uiMemoryAmount, u_structMemObj.uiLowMemory});
    // The newcomer is already in the list here, but its id keeps makeRoom() from shrinking it for
    // its own sake.
    if (available() < u_structMemObj.uiMemoryAmount)
      makeRoom(u_structMemObj.ulUniqueID, u_structMemObj.uiMemoryAmount, u_structMemObj.ePriorityLevel);
  }
  refresh();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMemMgr::QueryMemObject(unsigned long u_ulUniqueID, unsigned int u_uiMaxMem, _EPriorityLevel u_ePrioLevel,
                                char u_boImmediatelyUnload, unsigned int* u_puiAvailMem,
                                unsigned int* u_puiOverloadMem) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiAvailMem);
  VEYRA_REQUIRE_OUT(u_puiOverloadMem);
  std::lock_guard g(lock_);
  const unsigned int a = available();
  // Strictly more than the request is needed for the short answer; an exact fit goes on and also
  // reports the overload.
  if (a > u_uiMaxMem) {
    *u_puiAvailMem = u_uiMaxMem;
    *u_puiOverloadMem = 0;
    return S_OK;
  }
  if (u_boImmediatelyUnload) {
    // Really shrinks others, so the free memory is read again afterwards. The other branch only
    // estimates and leaves the consumers as they are.
    makeRoom(u_ulUniqueID, u_uiMaxMem, u_ePrioLevel);
    *u_puiAvailMem = std::min(u_uiMaxMem, available());
  } else {
    const unsigned long long possible =
        static_cast<unsigned long long>(a) + releasableEstimate(u_ulUniqueID, u_uiMaxMem, u_ePrioLevel);
    *u_puiAvailMem = static_cast<unsigned int>(std::min<unsigned long long>(u_uiMaxMem, possible));
  }
  *u_puiOverloadMem = overload(figures_->read());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMemMgr::UpdateMemObject() {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  refresh();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMemMgr::RemoveMemObject(unsigned long u_ulUniqueID) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  // Drops the manager's reference to the object. An unknown id changes nothing and still succeeds.
  std::erase_if(objects_, [&](const Registered& r) { return r.id == u_ulUniqueID; });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMemMgr::ChangePriority(unsigned long u_ulUniqueID, _EPriorityLevel u_ePrioLevel) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  for (Registered& r : objects_)
    if (r.id == u_ulUniqueID) r.priority = u_ePrioLevel;
  refresh();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Lets consumers grow once free memory has risen enough since the last growth. The walk goes from
// the back of the list, so the highest priority values come first and, among equals, the smallest
// amounts.
void CMemMgr::reorganize() {
  std::lock_guard g(lock_);
  const unsigned int a = available();
  // The second test keeps the subtraction from wrapping. With 300 left after the last growth and a
  // threshold of 200, 500 free is not enough but 501 is.
  if (objects_.empty() || a <= availableAfterGrowth_ || a - availableAfterGrowth_ <= settings_.thresholdMB) return;
  for (std::size_t i = objects_.size(); i-- > 0;) {
    if (i >= objects_.size()) continue;  // a refresh cannot shrink the list, but stay safe
    IMemObject* o = objects_[i].object.Get();
    const unsigned int amount = amountOf(o), max = maxOf(o);
    // A consumer grows to its full maximum or not at all.
    if (amount < max && max - amount <= a) {
      updateDemand(o, max);
      refresh();
      // The new mark for the next run, which starts only when free memory rises above it by more
      // than the threshold.
      availableAfterGrowth_ = available();
    }
  }
}

HRESULT CMemMgr::ReorganizeMemory() {
  VEYRA_COM_TRY
  reorganize();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMemMgr::GetAvailableContinuousMemoryFromLA(unsigned long* u_puiAvailableMemMB) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiAvailableMemMB);
  // There is no separate large-block allocator: its largest block is the physical memory.
  *u_puiAvailableMemMB = physicalAvailable(figures_->read());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMemMgr::GetAvailableMemory(unsigned long* u_puiAvailableMemMB) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiAvailableMemMB);
  *u_puiAvailableMemMB = available();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A failure is logged and stays the newest error record.
HRESULT CMemMgr::idleReorganize() {
  // Skipping counts as success, so no error is logged and a later tick tries again.
  if (IsPatternSTAInsideDispatch()) return S_OK;
  const HRESULT hr = ReorganizeMemory();
  if (FAILED(hr)) {
    int number = 0;
    if (SUCCEEDED(GetError(&number)))
      VEYRA_LOG(veyra::LogLevel::Error,
                QStringLiteral("Error: ReorganizeMemory of memory manager failed, Errorcode: %1 !").arg(number));
    else
      VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral("Error: ReorganizeMemory of memory manager failed !"));
  }
  return hr;
}

bool CMemMgr::Execute(int) {
  const HRESULT hr = idleReorganize();
  if (FAILED(hr)) MakeException(hr, static_cast<IMemMgr*>(this), VEYRA_SOURCE_FILE, __LINE__);
  // The answer is the same after a failure, which is reported through MakeException instead.
  return false;
}

// The timer ticks on the user-interface thread; each tick queues the reorganisation for
// the next time that thread's event loop is idle, once until it has run.
void CMemMgr::startTimer() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no event loop to run the timer, and hasTimer() stays
  // false.
  if (!app) return;
  // Made without a parent, because Qt refuses to move an object that has one to another thread.
  timer_ = new QTimer;
  // setInterval takes an int; an interval of 3000000000 would turn negative without the cap.
  timer_->setInterval(static_cast<int>(std::min<unsigned int>(settings_.intervalMs, 0x7FFFFFFF)));
  timer_->moveToThread(app->thread());
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { queueIdleJob(); });
  // A QTimer must be started from its own thread, so the start is queued there.
  QMetaObject::invokeMethod(timer_, qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

void CMemMgr::queueIdleJob() {
  // exchange returns the old value, so a tick that comes while a job is still waiting adds no
  // second one.
  if (idleQueued_.exchange(true)) return;
  ComPtr<IIdleObject> self(static_cast<IIdleObject*>(this));  // alive until the job ran
  QTimer::singleShot(0, timer_, [this, self] {
    // Cleared before the work, so a tick that arrives during it can queue the next job.
    idleQueued_ = false;
    // The idle loop drops a failed job with its record; the timer queues the next.
    if (FAILED(idleReorganize())) {
      _QVComError dropped;
      GetAllInfo(&dropped);
    }
  });
}

}  // namespace veyra::mnemara
