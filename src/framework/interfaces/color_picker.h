#pragma once
// The colour picker.
// Its methods are declared here by the component that implements it; the frame shows it.
#include "platform/unknown.h"

struct IColorPicker : IUnknown {
  VEYRA_INTERFACE(IColorPicker, IUnknown, "{5118685E-307E-11D4-953E-00902788D7C1}")
  virtual HRESULT ShowWindow(char u_boShow) = 0;
};
