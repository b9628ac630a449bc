#pragma once
// The predefined paint cursors as start-up and the frame's cursor windows read them: one
// stored cursor's parameters, the store loaded from its file (read only), the brush set from
// a cursor, and warning 13 (no predefined cursors), told once per run however many readers
// find the file missing.
#include <QString>

#include "framework/interfaces/paint_cursor_types.h"
#include "platform/com_ptr.h"

struct IBrushletMgr;
struct IPreDefCursor;
struct ITextManager;

namespace veyra::shell {

// One stored cursor, by the names of the paint-cursor manager's parameters.
struct CursorParameters {
  _EBodyType cursorType = BodyType_Ellipse;
  _ESoftType softType = SoftType_Linear;
  unsigned int diameter = 0;
  unsigned int roundness = 100;
  double angle = 0;
  unsigned int centreSize = 0;
  unsigned int centreTone = 0;
  unsigned int borderTone = 0;
  unsigned int widthFactor = 0;
  unsigned int pressureFactor = 0;
  unsigned int randomFactor = 0;
};

CursorParameters readCursor(IPreDefCursor* store, unsigned int category, unsigned int nr);
void applyCursor(IBrushletMgr* mgr, const CursorParameters& c);

// Loads the store from the file; throws CVeyraException (a file that is missing or may not
// be read carries its file-exception cause).
void loadCursorStore(IPreDefCursor* store, const QString& path);

// The file can be opened for reading: not empty, present, and neither missing (cause 2) nor
// forbidden (cause 5) when opened; any other failure of the open is thrown.
bool preDefCursorFileUsable(const QString& path);

// Warning 13, the first time in the run only (tests that start again forget it).
void warnNoPredefinedCursors(ITextManager* texts);
void forgetNoPredefinedCursorsWarning();

}  // namespace veyra::shell
