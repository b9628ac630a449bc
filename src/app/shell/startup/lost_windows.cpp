#include "app/shell/startup/lost_windows.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstring>

#include "platform/log_hook.h"

namespace veyra::app {
namespace {

// The X protocol's DestroyNotify event: its code, and the destroyed window at byte 8 (the
// event is 32 bytes; the high bit of the code marks an event another client sent).
constexpr unsigned char kDestroyNotify = 17;
constexpr std::size_t kWindowOffset = 8;

}  // namespace

LostWindowWatch::LostWindowWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installNativeEventFilter(this);
}

LostWindowWatch::~LostWindowWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool LostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  const auto* bytes = static_cast<const unsigned char*>(message);
  if ((bytes[0] & 0x7F) != kDestroyNotify) return false;
  std::uint32_t window = 0;
  std::memcpy(&window, bytes + kWindowOffset, sizeof window);
  // A window the program destroyed itself has no widget showing it any more. The widget's own
  // id is not asked: Qt may make a shown window's native window anew (a tooltip's, on the way
  // to the screen) and destroy the old one, whose id the widget still answers.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const QWindow* shown = w->isVisible() ? w->windowHandle() : nullptr;
    if (!shown || !shown->handle() || shown->winId() != WId(window)) continue;
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: the window \"%1\" was destroyed outside the program; it is closed.")
                  .arg(w->windowTitle()));
    // Closed from the event loop, outside the window system's event. A window that only hides
    // when closed lets its lost native window go, so that it is made anew when shown again.
    QMetaObject::invokeMethod(
        w,
        [w = QPointer<QWidget>(w)] {
          if (w) w->close();
          if (w && !w->isVisible() && w->windowHandle()) w->windowHandle()->destroy();
        },
        Qt::QueuedConnection);
  }
  return false;
}

}  // namespace veyra::app
