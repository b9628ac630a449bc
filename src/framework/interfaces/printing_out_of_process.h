#pragma once
// The print surface of a running print job, as the drawing contexts ask it whether the user
// aborted the job.
#include "platform/unknown.h"

struct IPrintingOutOfProcess : IUnknown {
  VEYRA_INTERFACE(IPrintingOutOfProcess, IUnknown, "{7C1E0B52-3D7A-4E55-9E0B-2A61C4D0F103}")
  virtual HRESULT IsPrintingAborted(char* pboAborted) = 0;
};
