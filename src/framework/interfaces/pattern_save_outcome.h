#pragma once
// How the design document ends a save that wrote the image models' lines into a new file:
// kept (the new file is now the design file) or dropped (it was removed, and the lines
// must point back into the previous design file and the temporary file). The image model
// header and its containers answer it (QueryInterface).
#include "platform/unknown.h"

struct IPatternSaveOutcome : IUnknown {
  VEYRA_INTERFACE(IPatternSaveOutcome, IUnknown, "{3B8E1D64-92A7-4C5F-B0E3-6D1A7F25C948}")
  virtual HRESULT EndSave(char u_boKept) = 0;
};
