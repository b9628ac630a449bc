#pragma once
// The cursor preview of the brush dialogs: a small grey image of a paint cursor's density,
// dark where it paints strongly, centred on white in a sunken edge. Hosts create it by class
// id (controls/frame/control_registry.h) and call SetCursor on every parameter change.
#include "framework/interfaces/paint_cursor_types.h"
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_CursorCtrl = GUID::parse("{6066920F-088A-11D5-8962-00104B4A123F}");

struct ICursorCtrl : IUnknown {
  VEYRA_INTERFACE(ICursorCtrl, IUnknown, "{6066920E-088A-11D5-8962-00104B4A123F}")
  // The cursor in pixels, shown at most 50 pixels on its larger side; the border density is
  // the edge's, the centre density the core's (0 to 255). E_FAIL with the creator's record
  // when the image cannot be made; the previous preview stays then.
  virtual HRESULT SetCursor(int u_lWidth, int u_lHeight, int u_lCenterSize, _ESoftType u_eSoftType,
                            int u_lBorderDensity, int u_lCenterDensity, _EBodyType u_eBodyType) = 0;
};
