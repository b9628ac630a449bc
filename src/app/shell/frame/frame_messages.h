#pragma once
// Frame messages that start commands, posted to the main frame as typed events. A view
// travels as a QPointer: one closed before the event is handled is skipped. The status
// messages carry what the design views report of their designs.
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
// Status messages, handled at once (never held back while a command starts).
inline constexpr int LockIndicator = 0x4A0;            // 1184, wParam 1 locked
inline constexpr int BusyAnimationOn = 0x4A1;          // 1185, a memory reorganisation starts
inline constexpr int BusyAnimationOff = 0x4A2;         // 1186, and ends
inline constexpr int ModelIndicator = 0x4A8;           // 1192, wParam 1 entire model
inline constexpr int SpectroIndicator = 0x4AA;         // 1194, wParam 1 a spectrophotometer is published
inline constexpr int ClearInfoWindows = 0x4CE;         // the mouse left a view
inline constexpr int UpdateInfoWindows = 0x4CF;        // wParam the IPattern under the mouse
inline constexpr int SetIdleText = 0x509;              // 1289, wParam a string id, -1 the standard one
inline constexpr int SetViewColorInfoEnabled = 0x6D7;  // 1751, a bar of a child frame shown (wParam 1) or hidden
inline constexpr int MoveMinimizedFrames = 0x46E;      // 1134, wParam x, lParam y
// Ours (docs/components/frame.md, "Frame messages"): a design's undo or redo list changed.
inline constexpr int UndoListChanged = 0x4F0;  // 1264
// Sent by the frame to every child frame: wParam 1 shows the rulers, 0 hides them.
inline constexpr int ShowRulers = 0x4C8;  // 1224
}  // namespace msg

// Whether a message number is one of the status messages.
bool isStatusMessage(int message);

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
