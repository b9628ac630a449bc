#pragma once
// Whether the workstation's windows have a display: asked before the application is made,
// since Qt aborts the process when its window platform cannot start.
#include <QString>

namespace veyra::app {

// Why the window platform Qt will take cannot show windows, in words that name the display;
// empty when it can, or when the platform chosen needs no display (offscreen, vnc …).
QString windowDisplayFault();

}  // namespace veyra::app
