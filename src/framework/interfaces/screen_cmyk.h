#pragma once
// The four-colour property of the screens, as the embedded colour profile uses it: the
// screen information header answers IScreenInfoHeaderCMYK and the screen information
// IScreenInfoCMYK (QueryInterface on IScreenInfoHeader and IScreenInfo).
#include "platform/unknown.h"

enum _ECMYKProperty : int {
  CMYKProperty_None = 0,
  CMYKProperty_Cyan = 1,
  CMYKProperty_Magenta = 2,
  CMYKProperty_Yellow = 3,
  CMYKProperty_Black = 4,
};

struct IScreenInfoHeaderCMYK : IUnknown {
  VEYRA_INTERFACE(IScreenInfoHeaderCMYK, IUnknown, "{1B6E93C4-7D2A-4F85-9E31-C4A8D02F6B57}")
  // The first screen from 1 on with the property, else -1.
  virtual HRESULT GetScreenNrForCMYKProperty(_ECMYKProperty u_eProperty, short* u_pshScreen) = 0;
};

struct IScreenInfoCMYK : IUnknown {
  VEYRA_INTERFACE(IScreenInfoCMYK, IUnknown, "{8F2C5A17-E4B3-4D69-A0C8-3B7E1D9F4A26}")
  virtual HRESULT SetCMYKProperty(unsigned short u_usScreen, _ECMYKProperty u_eProperty, char u_boSendEvent,
                                  char u_boCopyOnlyFeature) = 0;
};
