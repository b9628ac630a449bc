#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "color_info_dialog.h"
#include "color_info_sink_p.h"
#include "framework/out_param.h"

namespace veyra::colorinfo {

namespace {
bool onUiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}
}  // namespace

void ColorInfoSink::detach() {
  std::lock_guard g(lock_);
  dialog_ = nullptr;
  waiting_.clear();
}

HRESULT ColorInfoSink::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  VEYRA_COM_TRY
  std::unique_lock g(lock_);
  CColorInfoDialog* dialog = dialog_;
  if (!dialog) return S_OK;
  // The window lives on the user-interface thread and only goes there: unlocked, it stays. An
  // event told while a waiting one is handled comes from that handling and goes to it at once.
  if (onUiThread() && (waiting_.empty() || draining_)) {
    g.unlock();
    return dialog->InformedAction(source, event, data, size);
  }
  Event e{source, event, {}, data != nullptr};
  if (data && size > 0) e.data = QByteArray(reinterpret_cast<const char*>(data), size);
  waiting_.push_back(std::move(e));
  if (draining_ || drainPosted_) return S_OK;  // a drain is already at work or on its way
  drainPosted_ = true;
  ComPtr<ColorInfoSink> self(this);
  QMetaObject::invokeMethod(
      dialog, [self] { self->drain(); }, Qt::QueuedConnection);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void ColorInfoSink::drain() {
  {
    std::lock_guard g(lock_);
    drainPosted_ = false;
  }
  for (;;) {
    Event next;
    CColorInfoDialog* dialog = nullptr;
    {
      std::lock_guard g(lock_);
      if (!dialog_ || waiting_.empty()) return;
      dialog = dialog_;
    }
    // Asked outside the sink's lock, a leaf; the window goes on this thread only.
    if (dialog->designHeldByCommand()) return;
    {
      std::lock_guard g(lock_);
      if (!dialog_ || waiting_.empty()) return;
      next = std::move(waiting_.front());
      waiting_.pop_front();
      draining_ = true;
    }
    unsigned char* data = next.hasData ? reinterpret_cast<unsigned char*>(next.data.data()) : nullptr;
    dialog->InformedAction(next.source, next.event, data, int(next.data.size()));
    std::lock_guard g(lock_);
    draining_ = false;
  }
}

HRESULT ColorInfoSink::GetObserverID(unsigned long* id) {
  VEYRA_COM_TRY
  put(id, reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this)));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::colorinfo
