#pragma once
// Second-stage creation of template components: a small creation record after
// CoCreateInstance.
#include "platform/unknown.h"

struct IVeyraCreate : IUnknown {
  VEYRA_INTERFACE(IVeyraCreate, IUnknown, "{46C14A80-ABEC-11D3-8219-00508B03223A}")
  virtual HRESULT Create(unsigned char* u_pbyCreateInfo, unsigned int u_uiBytes) = 0;
};
