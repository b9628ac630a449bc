#pragma once
// Frame messages that start commands, posted to the main frame as typed events. A view
// travels as a QPointer: one closed before the event is handled is skipped.
#include <QEvent>
#include <QPointer>

#include "design_view.h"

namespace veyra::shell {

namespace msg {
inline constexpr int StartCommand = 0x469;          // wParam module number, lParam start mode
inline constexpr int ShowColorInfoForView = 0x4A9;  // wParam the view
inline constexpr int ShowColorInfo = 0x4AC;
inline constexpr int PrintPreviewColorInfoOn = 0x694;
inline constexpr int PrintPreviewColorInfoOff = 0x698;
inline constexpr int PrintPreviewColorInfo = 0x699;  // wParam on
}  // namespace msg

constexpr QEvent::Type frameEventType(int message) { return QEvent::Type(QEvent::User + message); }

class FrameMessageEvent : public QEvent {
 public:
  FrameMessageEvent(int message, long long wParam = 0, long long lParam = 0, CVeyraView* view = nullptr)
      : QEvent(frameEventType(message)), message(message), wParam(wParam), lParam(lParam), view(view) {}
  FrameMessageEvent* clone() const override { return new FrameMessageEvent(*this); }

  int message;
  long long wParam;
  long long lParam;
  QPointer<CVeyraView> view;
};

// Whether an event is one of the frame messages above.
bool isFrameMessage(const QEvent* event);

}  // namespace veyra::shell
