#pragma once
// The one mapping of the view's Qt input events to the window messages, virtual-key codes
// and MK_ flags that event sinks, event handlers and polygon handlers expect.
#include <QPoint>
#include <optional>

class QEvent;

namespace veyra::views {

struct WindowMessage {
  unsigned int message = 0;
  unsigned int wParam = 0;      // key code, or mouse key flags (wheel: the delta above them)
  unsigned int lParamHigh = 0;  // the upper half of the second parameter
  // The mouse position in the view's client area, device pixels, Y downward; for key
  // messages the position is not part of the message.
  std::optional<QPoint> clientPos;
};

// The message of an input event of a widget whose pixel ratio is dpr; none for events
// that carry no input message.
std::optional<WindowMessage> windowMessageOf(const QEvent& event, double dpr);
// The character message that follows a key press with text (UTF-16 code unit), as the
// window system's translation of key messages gives it.
std::optional<WindowMessage> charMessageOf(const QEvent& event);

// The virtual-key code of a Qt key (0 for keys without one); keypad digits need the keypad
// modifier.
unsigned int virtualKeyOf(int qtKey, bool keypad);

}  // namespace veyra::views
