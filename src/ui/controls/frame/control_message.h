#pragma once
// The private messages of the controls: between a control and its parts (rows, cells,
// drop-down windows) and from a control to its host widget. One event type carries them all:
// QEvent::User + the message number, two arguments and a result the receiver may set. Sent
// messages are handled before send() returns; posted ones (post()) later, in order.
//
//   if (e->type() == ControlMessageEvent::typeOf(1656)) {
//     auto* m = static_cast<ControlMessageEvent*>(e);
//     onItemClicked(int(m->wParam), int(m->lParam));
//   }
#include <QCoreApplication>
#include <QEvent>
#include <cstdint>

namespace veyra::controls {

class ControlMessageEvent : public QEvent {
 public:
  ControlMessageEvent(int number, std::uintptr_t w, std::intptr_t l)
      : QEvent(typeOf(number)), number(number), wParam(w), lParam(l) {}

  static QEvent::Type typeOf(int number) { return static_cast<QEvent::Type>(QEvent::User + number); }
  // The message number of an event, or -1 when it is none of these.
  static int numberOf(const QEvent* e) {
    const int t = int(e->type()) - int(QEvent::User);
    return t >= 0 && t < 0xFFFF ? t : -1;
  }

  // Sends to receiver and answers the result (0 when nobody set one or receiver is null).
  static std::intptr_t send(QObject* receiver, int number, std::uintptr_t w = 0, std::intptr_t l = 0) {
    if (!receiver) return 0;
    ControlMessageEvent e(number, w, l);
    QCoreApplication::sendEvent(receiver, &e);
    return e.result;
  }
  static void post(QObject* receiver, int number, std::uintptr_t w = 0, std::intptr_t l = 0) {
    if (receiver) QCoreApplication::postEvent(receiver, new ControlMessageEvent(number, w, l));
  }

  const int number;
  const std::uintptr_t wParam;
  const std::intptr_t lParam;
  std::intptr_t result = 0;
};

}  // namespace veyra::controls
