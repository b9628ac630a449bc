#pragma once
// A function command that inverts the first screen of a design on a worker thread, with
// progress and undo data, and the test's handle on its dialog instance. Its mode is a
// parameter, so the job's own instance learns it through the parameter archive.
#include "framework/interfaces/cmd_handle.h"
#include "framework/interfaces/cmd_types.h"
#include "platform/unknown.h"

#include <QString>
#include <vector>

#define HOSTTEST_PIXEL_COMMAND_CLSID "{5B7E2C90-1D4A-4F38-9E26-A7C3B0D81F45}"
inline constexpr int kHostTestPixelCommandNr = 4170;

// How the job behaves.
enum PixelCommandMode : int {
  PixelCommandMode_Invert = 0,
  PixelCommandMode_Fail = 1,                 // DoCmd answers E_FAIL before it changes anything
  PixelCommandMode_Throw = 2,                // DoCmd lets a C++ exception out before it changes anything
  PixelCommandMode_WaitForAbort = 3,         // DoCmd waits until its progress is stopped
  PixelCommandMode_FailHalfway = 4,          // DoCmd inverts the first half of the lines, then fails
  PixelCommandMode_AddSeven = 5,             // DoCmd adds 7 to every pixel (modulo 256)
  PixelCommandMode_AddSevenWithoutUndo = 6,  // as 5, but stores no undo data
  // DoCmd makes the destination design -1 from its design, with empty models, at
  // pixelCloneName(its name) on a raw data twice as wide, saves it and changes nothing else
  PixelCommandMode_CloneWithEmptyModels = 7,
};

inline QString pixelCloneName(const QString& source) {
  return source.left(source.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("-copy.ziz");
}

// What the last preview job of any instance saw of its design (the preview copy).
struct PixelPreview {
  unsigned int jobId = 0xFFFFFFFF;
  int x = 0, y = 0;  // the calculated source rectangle
  unsigned int width = 0, height = 0;
  unsigned int copyWidth = 0, copyHeight = 0;  // the copy's first screen
  std::vector<unsigned int> pixels;            // its pixels as the job found them, line by line
  void* copy = nullptr;                        // the copy's identity, never used as a pointer
  unsigned int displayMode = 0;                // the preview display mode the job was given
  int count = 0;                               // preview jobs run so far
};

struct ITestPixelCommand : IUnknown {
  VEYRA_INTERFACE(ITestPixelCommand, IUnknown, "{9A3F61D2-48C7-4E05-B1A8-2D6E90C4F7B3}")
  virtual void setMode(int mode) = 0;
  virtual _CmdHandle handle() = 0;
  // Fires OnOk through the plug-in's ICommandMgr point; the fired job id, or kNoCmdID.
  virtual HRESULT pressOk(_ECmdMode mode, unsigned int* firedId) = 0;
  virtual HRESULT pressCancel() = 0;
  // What the dialog instance saw: dialog jobs and the end of its jobs.
  virtual int uiJobCount(_EUIJob job) = 0;
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
  // The preview mode the dialog answers (PreviewMode_None by default); switching the preview
  // on or off and changing a parameter fire the command manager's calls.
  virtual void setPreviewMode(int mode) = 0;
  virtual HRESULT switchPreview(char on) = 0;
  virtual HRESULT changeParameter() = 0;
  virtual PixelPreview lastPreview() = 0;
  // What the dialog was told from the view: context-menu commands, ends of its preview, the
  // additional designs that went (by file id). GetPosition answers a 200 by 100 window at
  // (105, 57) whose client area of 192 by 74 starts at (4, 22) inside it.
  virtual std::vector<unsigned int> contextCmds() = 0;
  virtual int terminatedPreviews() = 0;
  virtual std::vector<int> destroyedAdditional() = 0;
};
