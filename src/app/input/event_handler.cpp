#include "app/input/event_handler_p.h"

#include <algorithm>

#include "framework/error_numbers.h"
#include "platform/class_table.h"

namespace veyra::input {
namespace {

constexpr unsigned int kNoEvent = 0xFFFFFFFFu;

}  // namespace

CEventHandler::~CEventHandler() { ClearEventMask(); }

HRESULT CEventHandler::SetEventMask(unsigned int* EventMask, unsigned short NrOfEventMasks) {
  if (NrOfEventMasks && !EventMask) return E_POINTER;
  ClearEventMask();
  VEYRA_COM_TRY
  mask_.assign(EventMask, EventMask + NrOfEventMasks);
  return S_OK;
}
catch (...) {
  ClearEventMask();  // never half-built
  return recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
}
}

HRESULT CEventHandler::AddEventMask(unsigned int EventMask) {
  VEYRA_COM_TRY
  // A 65,536th code would not fit the count: refused, the mask as it was.
  if (mask_.size() >= kMaxMaskCodes) VEYRA_THROW(CVeyraException::Unexpected);
  mask_.push_back(EventMask);
  return S_OK;
}
catch (const CVeyraException&) {
  return recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
}
catch (...) {
  ClearEventMask();
  return recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
}
}

HRESULT CEventHandler::ClearEventMask() {
  mask_.clear();
  mask_.shrink_to_fit();
  const std::lock_guard lock(queueLock_);
  for (Queue& q : chain_) q.clear();
  return S_OK;
}

HRESULT CEventHandler::CheckEvent(unsigned int Message) {
  return std::find(mask_.begin(), mask_.end(), Message) != mask_.end() ? S_OK : E_FAIL;
}

HRESULT CEventHandler::SetEvent(_EventMSG Event) {
  // The listeners read the caller's record while this call runs.
  return InformObservers(ObserverEvent_SendEventFromHandler, reinterpret_cast<unsigned char*>(&Event),
                         int(sizeof Event));
}

HRESULT CEventHandler::GetNextEventFromQueue(_SimpleEventMSG* Event) {
  if (!Event) return E_POINTER;
  const std::lock_guard lock(queueLock_);
  Queue& reading = chain_.front();
  if (reading.empty()) {
    Event->uiMessage = kNoEvent;
    return S_FALSE;
  }
  *Event = reading.front();
  reading.pop_front();
  return S_OK;
}

HRESULT CEventHandler::IsQueueEmpty(char* pboEmpty) {
  if (!pboEmpty) return E_POINTER;
  const std::lock_guard lock(queueLock_);
  *pboEmpty = chain_.front().empty() ? 1 : 0;
  return S_OK;
}

HRESULT CEventHandler::SetEventIntoQueue(_SimpleEventMSG Event) {
  VEYRA_COM_TRY
  const std::lock_guard lock(queueLock_);
  chain_.back().push_back(Event);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CEventHandler::HookActivated(char u_boHookActive) {
  hookActive_ = u_boHookActive;
  return S_OK;
}

HRESULT CEventHandler::EmptyQueue() {
  const std::lock_guard lock(queueLock_);
  chain_.back().clear();
  return S_OK;
}

HRESULT CEventHandler::SwitchQueue(char u_boNew) {
  VEYRA_COM_TRY
  const std::lock_guard lock(queueLock_);
  if (u_boNew)
    chain_.emplace_back();
  else if (chain_.size() > 1)
    chain_.pop_front();  // with whatever was left unread in it
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::input

using veyra::input::CEventHandler;
VEYRA_REGISTER_CLASS(CEventHandler, "{0D9A9922-0197-11D4-9521-00902788D7C1}", "Tactrel.EventHandler.1",
                     "Tactrel.EventHandler", "")
