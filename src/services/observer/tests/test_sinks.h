#pragma once
// Sinks that record what the observer service delivers to them.
#include <QByteArray>
#include <functional>
#include <mutex>
#include <vector>

#include "framework/interfaces/observer.h"
#include "platform/com_object.h"

namespace veyra::test {

struct Delivered {
  unsigned long source;
  _EObserverEvent reason;
  QByteArray data;
};

class CRecordingSink : public ComObject<CRecordingSink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long source, _EObserverEvent reason, unsigned char* data, int size) override {
    {
      std::lock_guard g(lock_);
      events_.push_back({source, reason, QByteArray(reinterpret_cast<const char*>(data), data ? size : 0)});
    }
    return onEvent ? onEvent() : S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
    return S_OK;
  }
  std::vector<Delivered> events() const {
    std::lock_guard g(lock_);
    return events_;
  }
  std::size_t count() const {
    std::lock_guard g(lock_);
    return events_.size();
  }

  std::function<HRESULT()> onEvent;  // what the sink does while it handles an event

 private:
  mutable std::mutex lock_;
  std::vector<Delivered> events_;
};

}  // namespace veyra::test
