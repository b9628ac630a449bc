#include "app/shell/startup/mouse_hook.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "services/service_registry/process_values.h"

namespace veyra::app {

MouseHook::MouseHook() { DllSetMouseHookTarget(this); }

MouseHook::~MouseHook() {
  remove();
  if (DllGetMouseHookTarget() == this) DllSetMouseHookTarget(nullptr);
}

void MouseHook::install() {
  if (installed_ || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(this);
  installed_ = true;
}

void MouseHook::remove() {
  if (!installed_) return;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  installed_ = false;
}

bool MouseHook::event(QEvent* e) {
  switch (static_cast<int>(e->type())) {
    case static_cast<int>(MouseHookRequest::Install): install(); return true;
    case static_cast<int>(MouseHookRequest::Remove): remove(); return true;
    case static_cast<int>(MouseHookRequest::StartBlockRecording):
      presses_.clear();
      recording_ = true;
      return true;
    case static_cast<int>(MouseHookRequest::EndBlockRecording): recording_ = false; return true;
    default: return QObject::event(e);
  }
}

bool MouseHook::eventFilter(QObject* watched, QEvent* e) {
  // Every event passes on; the hook only watches.
  if (recording_ && e->type() == QEvent::MouseButtonPress && watched->isWidgetType())
    presses_.push_back(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
  return QObject::eventFilter(watched, e);
}

}  // namespace veyra::app
