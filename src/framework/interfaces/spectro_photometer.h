#pragma once
// The spectrophotometer front end.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct ISpectroPhotoMeter : IUnknown {
  VEYRA_INTERFACE(ISpectroPhotoMeter, IUnknown, "{5D028D86-C79E-4363-A12B-5DA549226276}")
};
