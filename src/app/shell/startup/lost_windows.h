#pragma once
// Top-level windows whose X window was destroyed under the program (a tool such as
// `xdotool windowclose`, a window manager's forced close) are closed as their close box would
// close them. Qt takes no notice of such a loss: a modal dialog's event loop went on without
// its window, kept the keyboard (its menu bar answered Alt+F) and blocked the main window, so
// its menus opened nothing and the program never ended.
#include <QAbstractNativeEventFilter>

namespace veyra::app {

class LostWindowWatch : public QAbstractNativeEventFilter {
 public:
  // Installed on the application for its lifetime; only the X11 platform delivers such events.
  LostWindowWatch();
  ~LostWindowWatch() override;
  LostWindowWatch(const LostWindowWatch&) = delete;
  LostWindowWatch& operator=(const LostWindowWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace veyra::app
