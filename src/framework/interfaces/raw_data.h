#pragma once
// The raw data of a design as the pixel models read it: its size in pixels and its drop.
#include "platform/unknown.h"

struct IRawData : IUnknown {
  VEYRA_INTERFACE(IRawData, IUnknown, "{FFBA444E-2D2C-40BC-AC67-405775283D39}")
  virtual HRESULT GetWidthPixel(unsigned int* u_puiWidth) = 0;
  virtual HRESULT GetHeightPixel(unsigned int* u_puiHeight) = 0;
  // The drop in pixels added for repeat u_inRepeat.
  virtual HRESULT GetDropPixel(int u_inRepeat, int* u_pinDrop) = 0;
};
