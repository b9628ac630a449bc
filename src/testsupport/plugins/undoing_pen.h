#pragma once
// An edit tool that takes back its own vector changes, and the test's handle on what every
// instance of it was asked: the module manager loads it as an edit plug-in, and the command
// manager makes a fresh instance for each undo and redo.
#include <QString>
#include <QStringList>

#include "platform/guid.h"
#include "platform/unknown.h"

#define HOSTTEST_UNDOING_PEN_CLSID "{3F8A2D61-7C4B-4E90-B1D5-6A0E9C2F7B38}"
inline constexpr int kHostTestUndoingPenNr = 4601;

struct ITestUndoingPen : IUnknown {
  VEYRA_INTERFACE(ITestUndoingPen, IUnknown, "{A4C71E08-2B95-4D3F-8E6A-9D0B3C5F1E27}")
  // What the instances the command manager started were asked, in order, as
  // "init <job kind>", "prepare redo", "undo", "redo" and "end"; taken away.
  virtual QStringList TakeCalls() = 0;
};
