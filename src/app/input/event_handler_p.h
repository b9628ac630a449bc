#pragma once
// The event handler: the mask of the messages its listener wants, the full event record
// handed to its observers inside SetEvent, and a chain of FIFO queues of short records
// between a producer and a consumer. It interprets no event.
//
// The mask and SetEvent belong to one thread at a time (the view's); the queue chain may be
// written on one thread while another reads or switches it, so every queue operation,
// ClearEventMask's emptying and IsQueueEmpty take the queue lock.
#include <deque>
#include <mutex>
#include <vector>

#include "framework/interfaces/input_handlers.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::input {

class CEventHandler : public ComObject<CEventHandler, IEventHandler, CObserverImpl<CEventHandler>, CQVErrorImpl> {
 public:
  CEventHandler() : ComObject(true) {}
  ~CEventHandler() override;

  HRESULT SetEventMask(unsigned int* EventMask, unsigned short NrOfEventMasks) override;
  HRESULT AddEventMask(unsigned int EventMask) override;
  HRESULT ClearEventMask() override;
  HRESULT CheckEvent(unsigned int Message) override;
  HRESULT SetEvent(_EventMSG Event) override;
  HRESULT GetNextEventFromQueue(_SimpleEventMSG* Event) override;
  HRESULT IsQueueEmpty(char* pboEmpty) override;
  HRESULT SetEventIntoQueue(_SimpleEventMSG Event) override;
  HRESULT HookActivated(char u_boHookActive) override;
  HRESULT EmptyQueue() override;
  HRESULT SwitchQueue(char u_boNew) override;

  // The event handler listens to nobody.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  using Queue = std::deque<_SimpleEventMSG>;

  // The mask's count is 16 bits wide.
  static constexpr std::size_t kMaxMaskCodes = 0xFFFF;

  std::vector<unsigned int> mask_;
  char hookActive_ = 0;
  std::mutex queueLock_;
  std::deque<Queue> chain_{Queue{}};  // the reading queue first, the writing queue last
};

}  // namespace veyra::input
