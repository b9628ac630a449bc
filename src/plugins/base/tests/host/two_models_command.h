#pragma once
// A function command on the plug-in base that changes models of the design's current
// package inside an update area reaching past the design's corner, and the test's handle on
// its dialog instance. Which models it changes is its parameter, so the job's own instance
// learns it through the parameter archive.
#include <vector>

#include "framework/interfaces/cmd_handle.h"
#include "platform/unknown.h"

#define PLUGINTEST_TWO_MODELS_CLSID "{3D0F6A2B-8C41-4E7A-9B15-62E4A7C9D3F0}"
inline constexpr int kTwoModelsNr = 4210;

// The update area's corners in design pixels: they run past the left and bottom edges.
inline constexpr int kAreaX1 = -3, kAreaY1 = -2, kAreaX2 = 5, kAreaY2 = 4;

struct ITwoModelsCommand : IUnknown {
  VEYRA_INTERFACE(ITwoModelsCommand, IUnknown, "{9A4C1E7D-2B3F-4D60-8E91-C5A7B2D4F861}")
  // changed: the models the command says it changes; hidden: a model it changes without
  // saying so (none for -1).
  virtual void setModels(std::vector<int> changed, int hidden) = 0;
  // The dialog's OK.
  virtual HRESULT pressOk() = 0;
  // The id of the last job whose end the dialog heard of.
  virtual unsigned int lastTerminatedId() = 0;
  virtual int lastTerminatedError() = 0;
};
