#pragma once
// The colour clipboard: the process-wide card "Clipboard" in which the user collects colours
// from colour books, colour fields and the colour-information dialogs. Reached through
// DllGetColorClipboard; while none is published, adding a colour fails with error 17.
#include <QString>

#include "framework/interfaces/color_set_colors.h"
#include "platform/unknown.h"

struct IPrinterMgr;

// AddColor and AddColors rewrite the names and the id of the _structColor in place (the
// stored name, "Clipboard", the new colour's id).
struct IColorClipboard : IUnknown {
  VEYRA_INTERFACE(IColorClipboard, IUnknown, "{0FC6F2AE-3FAA-40E2-BE9A-3885B604FBEF}")
  virtual HRESULT ShowWindow(char u_boShow) = 0;
  virtual HRESULT SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) = 0;
  virtual HRESULT AddColors(int u_inSize, _structColor* u_pStructColor) = 0;
  // Null does nothing.
  virtual HRESULT AddColor(_structColor* u_pStructColor) = 0;
};
