#pragma once
// The calibration database.
// Its methods are declared here by the component that implements it.
#include "platform/unknown.h"

struct ICalibrator : IUnknown {
  VEYRA_INTERFACE(ICalibrator, IUnknown, "{FF7D103D-B5E0-45C7-88CF-54A8C89281F9}")
};
