#pragma once
// Start-up's paint cursors: the paint-cursor manager, loaded with the last used cursor of
// the predefined-cursor file, or a plain 25/100 cursor when the file holds none.
#include "platform/com_ptr.h"

struct IBrushletMgr;
struct IGeneralSettings;
struct ITextManager;

namespace veyra::app {

// The plain cursor of a program without predefined cursors.
constexpr unsigned int kPlainCursorDiameter = 25;
constexpr unsigned int kPlainCursorRoundness = 100;

// Creates and publishes the manager (kept in `kept`) and loads it. Failures are logged
// and answered false; a missing file, or one that may not be read, shows warning 13 and
// succeeds with the plain cursor. A manager that is not installed is logged and skipped.
bool startPaintCursors(IGeneralSettings* settings, ITextManager* textManager, ComPtr<IBrushletMgr>& kept);

}  // namespace veyra::app
