#pragma once
// Tool windows of other components that the main frame opens directly: the colour harmony
// dialog, the flexo calibration window and the curve calculator of the selection dialogs.
// Only the operations the frame calls are declared; the components that implement them
// declare the rest. Until one is installed its class is not in the class table.
class QEvent;

#include "framework/interfaces/selection_dlg.h"  // ICurveCalculatorDlg, asked of CLSID_SelectionDlg
#include "platform/guid.h"
#include "platform/unknown.h"

struct IHarmony : IUnknown {
  VEYRA_INTERFACE(IHarmony, IUnknown, "{8074F539-9D18-4595-8D2C-C8831439E34D}")
  virtual HRESULT ShowDialog() = 0;
  virtual HRESULT SetColorRGB(unsigned long u_ulRGBColor) = 0;
};
inline constexpr CLSID CLSID_Harmony = GUID::parse("{921AD769-18EC-4713-8130-1AF7A2C7045E}");

struct IDovovIdazuration : IUnknown {
  VEYRA_INTERFACE(IDovovIdazuration, IUnknown, "{73F34F5C-58BB-4247-9365-92C948E05B39}")
  virtual HRESULT ShowWindow(int u_inShow) = 0;
  // Non-zero when the window took the message (a key before the frame's accelerators).
  virtual long PreTranslateMessage(QEvent* u_pMsg) {
    (void)u_pMsg;
    return 0;
  }
};
inline constexpr CLSID CLSID_DovovIdazuration = GUID::parse("{5EAC70F3-BC3C-4BFF-BC16-88F030575C08}");
