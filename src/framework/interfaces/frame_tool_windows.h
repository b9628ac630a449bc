#pragma once
// Tool windows of other components that the main frame opens directly: the colour harmony
// dialog, the flexo calibration window and the curve calculator of the selection dialogs.
// Only the operations the frame calls are declared; the components that implement them
// declare the rest. Until one is installed its class is not in the class table.
class QEvent;

#include "platform/guid.h"
#include "platform/unknown.h"

struct IHarmony : IUnknown {
  VEYRA_INTERFACE(IHarmony, IUnknown, "{7511A19F-FA52-45E0-BF3C-4907E82E40BD}")
  virtual HRESULT ShowDialog() = 0;
};
inline constexpr CLSID CLSID_Harmony = GUID::parse("{AE99E511-0D8F-4C72-953B-A7CA329B0A62}");

struct IDovovIdazuration : IUnknown {
  VEYRA_INTERFACE(IDovovIdazuration, IUnknown, "{8304F5D5-41D3-4D92-99AD-D3918D1A45A3}")
  virtual HRESULT ShowWindow(int u_inShow) = 0;
  // Non-zero when the window took the message (a key before the frame's accelerators).
  virtual long PreTranslateMessage(QEvent* u_pMsg) {
    (void)u_pMsg;
    return 0;
  }
};
inline constexpr CLSID CLSID_DovovIdazuration = GUID::parse("{EA3C8F99-FEBF-4F42-93F5-D0699FFDFB6F}");

enum _EGraphType : int { GraphType_Output = 1 };

// Asked of the selection dialogs' object (CLSID_SelectionDlg).
struct ICurveCalculatorDlg : IUnknown {
  VEYRA_INTERFACE(ICurveCalculatorDlg, IUnknown, "{9D3AF80A-1B0A-40D7-9B94-64710B07354D}")
  virtual HRESULT ShowCurveCalc(_EGraphType u_eType) = 0;
};
