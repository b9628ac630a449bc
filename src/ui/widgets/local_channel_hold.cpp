#include "ui/widgets/local_channel_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <vector>

namespace veyra::widgets {
namespace {

// A notifier of a local server or socket.
bool isLocalChannel(QObject* target) {
  for (QObject* o = target->parent(); o; o = o->parent())
    if (o->inherits("QLocalServer") || o->inherits("QLocalSocket")) return true;
  return false;
}

// Swallows the first activity of each local channel and switches its notifier off (a readable
// socket would wake every later loop again); switches them on again when it goes.
class ChannelPause : public QObject {
 public:
  ChannelPause() { QCoreApplication::instance()->installEventFilter(this); }
  ~ChannelPause() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    for (const QPointer<QSocketNotifier>& n : paused_)
      if (n) n->setEnabled(true);
  }
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() != QEvent::SockAct || !isLocalChannel(target)) return false;
    auto* notifier = static_cast<QSocketNotifier*>(target);
    notifier->setEnabled(false);
    paused_.emplace_back(notifier);
    return true;
  }

 private:
  std::vector<QPointer<QSocketNotifier>> paused_;
};

int g_depth = 0;
ChannelPause* g_pause = nullptr;

}  // namespace

LocalChannelHold::LocalChannelHold() {
  if (g_depth++ == 0 && QCoreApplication::instance()) g_pause = new ChannelPause;
}

LocalChannelHold::~LocalChannelHold() {
  if (--g_depth > 0) return;
  delete g_pause;
  g_pause = nullptr;
}

}  // namespace veyra::widgets
