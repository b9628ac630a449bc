#pragma once
// Where a top-level window's frame stands on the screen, as the X server has it.
#include <QPoint>
#include <optional>

class QWidget;

namespace veyra::selection {

struct FramePlace {
  QPoint topLeft;       // of the frame, or of the window when nothing frames it
  QPoint inside;        // of the window itself
  bool framed = false;  // a window manager has put a frame around the window
};

// Where the window manager's frame around w stands, read from the X server; none on another
// platform or when it cannot be read.
std::optional<FramePlace> serverFramePlace(const QWidget& w);

}  // namespace veyra::selection
