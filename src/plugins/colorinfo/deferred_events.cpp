// The command's observer sink. A run holds the object lock across calls into its design on the
// worker, and a design informs its observers under its call lock: a sink that waited for the
// object lock there would wait for the run while the run waits for the design. Events that find
// the lock taken by another thread wait in a queue, handled in order on the user-interface
// thread once the lock is free; the base's reactions (preview and dialog) need nothing sooner.
// The dialog state is kept at once: a run's undo data must hold the state of their time.
#include <QCoreApplication>
#include <QTimer>
#include <cstring>

#include "color_info_modifier.h"
#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/simulation_param_plugin.h"
#include "framework/observer_events.h"

namespace veyra::colorinfo {

namespace {
constexpr int kRetryMs = 5;  // how soon waiting events look at the lock again
}  // namespace

HRESULT CColorInfoModifier::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  keepDialogState(event, data, size);
  {
    std::unique_lock object(objectLock(), std::try_to_lock);
    std::unique_lock queue(deferredLock_);
    if (object.owns_lock() && deferred_.empty()) {
      queue.unlock();
      onDesignEvent(event);
      const HRESULT hr = CPlugInFilterImpl::InformedAction(source, event, data, size);
      if (event == ObserverEvent_ThreadTerminated) afterJobEnd(data, size);
      return hr;
    }
    if (!QCoreApplication::instance()) return S_OK;  // no user-interface thread: nobody waits for it
    const bool first = deferred_.empty();
    deferred_.push_back(
        {source, event, data && size > 0 ? QByteArray(reinterpret_cast<const char*>(data), size) : QByteArray()});
    if (!first) return S_OK;  // already scheduled
  }
  scheduleDeferredEvents(0);
  return S_OK;
}

// The queued call holds a reference: the command stays until its events are handled.
void CColorInfoModifier::scheduleDeferredEvents(int delayMs) {
  ComPtr<CColorInfoModifier> self(this);
  QCoreApplication* app = QCoreApplication::instance();
  QMetaObject::invokeMethod(
      app,
      [self, delayMs, app] {
        QTimer::singleShot(delayMs, app, [self] {
          if (!self->handleDeferredEvents()) self->scheduleDeferredEvents(kRetryMs);
        });
      },
      Qt::QueuedConnection);
}

bool CColorInfoModifier::handleDeferredEvents() {
  for (;;) {
    std::unique_lock object(objectLock(), std::try_to_lock);
    if (!object.owns_lock()) return false;
    DeferredEvent next;
    {
      std::lock_guard queue(deferredLock_);
      if (deferred_.empty()) return true;
      next = std::move(deferred_.front());
      deferred_.pop_front();
    }
    unsigned char* data = next.data.isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(next.data.data());
    onDesignEvent(next.event);
    CPlugInFilterImpl::InformedAction(next.source, next.event, data, static_cast<int>(next.data.size()));
    if (next.event == ObserverEvent_ThreadTerminated) afterJobEnd(data, static_cast<int>(next.data.size()));
  }
}

// Added and removed screens: the output and simulation parameter components take the source
// design again, before the base's own handling. The centred child dialog after a lock change and
// the refresh after a run are the dialogs' own and come with them.
void CColorInfoModifier::onDesignEvent(_EObserverEvent event) {
  if (event != ObserverEvent_AddScreen && event != ObserverEvent_RemoveScreen) return;
  try {
    const ComPtr<IPattern> design = sourceDesign();
    if (outputParams_) VEYRA_CHECK(outputParams_->SetPattern(design.Get()), outputParams_.Get());
    if (simulationParams_) VEYRA_CHECK(simulationParams_->SetPattern(design.Get()), simulationParams_.Get());
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
}

// The dialog state needs none of the events but its own two.
void CColorInfoModifier::keepDialogState(_EObserverEvent event, const unsigned char* data, int size) {
  if (event != ObserverEvent_SaveCIStructs && event != ObserverEvent_LoadCIStructs) return;
  if (!data || size < static_cast<int>(sizeof(DialogStateEventRecord))) return;
  DialogStateEventRecord record;
  std::memcpy(&record, data, sizeof record);
  try {
    if (event == ObserverEvent_SaveCIStructs)
      SaveDialogState(record.cmdId, record.undo != 0);
    else
      LoadDialogState(record.cmdId, record.undo != 0);
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra::colorinfo
