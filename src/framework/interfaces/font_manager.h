#pragma once
// The font manager.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct IFontManager : IUnknown {
  VEYRA_INTERFACE(IFontManager, IUnknown, "{38FF5621-5302-11D4-9555-00902788D7C1}")
};
