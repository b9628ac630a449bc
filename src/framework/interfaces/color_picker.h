#pragma once
// The colour picker.
// Its methods are declared here by the component that implements it; the frame shows it.
#include "platform/unknown.h"

class QEvent;

struct IColorPicker : IUnknown {
  VEYRA_INTERFACE(IColorPicker, IUnknown, "{5118685E-307E-11D4-953E-00902788D7C1}")
  virtual HRESULT ShowWindow(char u_boShow) = 0;
  // A key of the user-interface thread before the menus' accelerators; non-zero: the picker
  // took it.
  virtual long PreTranslateMessage(QEvent* u_pMsg) {
    (void)u_pMsg;
    return 0;
  }
};
