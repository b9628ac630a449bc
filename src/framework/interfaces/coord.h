#pragma once
// Positions of the design: coordinate pairs and the pool that hands them out.
#include "platform/unknown.h"

struct ICoordPair : IUnknown {
  VEYRA_INTERFACE(ICoordPair, IUnknown, "{D7557AC1-62F5-11D4-8BFB-0080C7D809BA}")
  // Horizontal and vertical resolution in pixels per millimetre.
  virtual HRESULT SetRes(double u_dbResX, double u_dbResY) = 0;
  virtual HRESULT SetMM(double u_dbX, double u_dbY) = 0;
};

struct ICoordPool : IUnknown {
  VEYRA_INTERFACE(ICoordPool, IUnknown, "{8750F1C1-6D2E-11D4-828C-00508B03223A}")
  // Hands out a pair nobody else holds; the lock name is not used.
  virtual HRESULT GetCoordPair(const char* u_szLockName, ICoordPair** u_ppCoordPair) = 0;
};
