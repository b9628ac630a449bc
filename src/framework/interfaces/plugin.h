#pragma once
// The end of a plug-in object, as the holders of vector objects and annotations run it:
// Destroy, then the final-destroy part (GetFinalDestroy, or GetFinalDestroyUnMshld where
// that answers E_NOTIMPL), the holder's release, then IFinalDestroy::FinalDestroy.
#include "framework/interfaces/final_destroy.h"
#include "platform/unknown.h"

struct IPlugIn : IUnknown {
  VEYRA_INTERFACE(IPlugIn, IUnknown, "{5E1C7B42-93A0-4F6D-8E21-C4A9D07B3F15}")
  virtual HRESULT Destroy() = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
};
