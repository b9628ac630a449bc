#pragma once
// The progress callback a long fill or a save hands its percentages to.
#include "platform/unknown.h"

struct IUpdateCB : IUnknown {
  VEYRA_INTERFACE(IUpdateCB, IUnknown, "{B147B0C6-7ADE-49D8-B5F9-3AB3EE51E44C}")
  // Non-zero when progress values are to be sent.
  virtual HRESULT IsUpdateUsed(char* u_pboUsed) = 0;
  virtual HRESULT UpdateProgressValue(int u_inPercent) = 0;
};
