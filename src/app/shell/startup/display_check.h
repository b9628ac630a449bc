#pragma once
// Whether the workstation's windows have a display: asked before the application is made,
// since Qt aborts the process when its window platform cannot start.
#include <QString>

namespace veyra::app {

// Why none of the window platforms Qt will try can show windows, in words that name each
// display: DISPLAY unset, not a display name, no X server there, a screen the server lacks;
// WAYLAND_DISPLAY where no compositor listens. Empty when one can, or when the platform chosen
// needs no display (offscreen, vnc …).
// The X connection of a check that found a display stays open until releaseDisplayCheck(),
// called once the application has connected: closing it at once would let the last client of a
// server without a window manager leave, and a server that resets then refused the
// application's own connection a moment later (Qt aborts then).
QString windowDisplayFault();
void releaseDisplayCheck();

}  // namespace veyra::app
