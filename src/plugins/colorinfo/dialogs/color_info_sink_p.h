#pragma once
// The window's observer sink, registered with the design, its colour information and the command.
// An event of the user-interface thread is handled at once when none waits; any other is copied
// and queued to that thread, behind the waiting ones, so the window sees the events in the order
// they were told. Once the window goes (detach) nothing reaches it. While a command holds the
// window's design, its job changes the design on another thread without the window's knowledge:
// the waiting events are handled once the job lets go (its unlock is told, like every event).
#include <QByteArray>
#include <deque>
#include <mutex>

#include "framework/interfaces/observer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::colorinfo {

class CColorInfoDialog;

class ColorInfoSink : public ComObject<ColorInfoSink, IObserverSink, CQVErrorImpl> {
 public:
  explicit ColorInfoSink(CColorInfoDialog* dialog) : dialog_(dialog) {}
  void detach();

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;

  // Handles the waiting events in order (on the user-interface thread).
  void drain();

 private:
  struct Event {
    unsigned long source = 0;
    _EObserverEvent event{};
    QByteArray data;
    bool hasData = false;
  };
  std::mutex lock_;  // a leaf: guards dialog_ and waiting_
  CColorInfoDialog* dialog_;
  std::deque<Event> waiting_;
  bool draining_ = false;     // a waiting event is being handled
  bool drainPosted_ = false;  // a drain is on its way to the user-interface thread
};

}  // namespace veyra::colorinfo
