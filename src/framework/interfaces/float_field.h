#pragma once
// A one-line entry of a decimal number within bounds, optionally a resolution shown in the
// user's unit mode. Hosts create it by class id; it tells only the user's changes.
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_FloatField = GUID::parse("{881AB2AF-8299-11D3-94D2-00902788D7C1}");

struct IFloatField : IUnknown {
  VEYRA_INTERFACE(IFloatField, IUnknown, "{881AB2AE-8299-11D3-94D2-00902788D7C1}")
  // Width of the label part in pixels; below 0 none.
  virtual HRESULT SetLabelLength(short u_shLength) = 0;
  // 0: no border of its own.
  virtual HRESULT SetBorder(long u_lBorder) = 0;
  virtual HRESULT SetMin(double u_d) = 0;
  virtual HRESULT SetMax(double u_d) = 0;
  // 1: the value is a resolution in pixels per millimetre, shown as pixels per millimetre in
  // metric mode and dots per inch in inch mode.
  virtual HRESULT UseForRes(long u_lOn) = 0;
  // Clamped into the bounds; tells nothing.
  virtual HRESULT SetValue(double u_d) = 0;
  virtual HRESULT GetValue(double* u_pd) = 0;
  virtual HRESULT SetDisabled(long u_lDisabled) = 0;
  virtual HRESULT SetFractalDigits(short u_shDigits) = 0;
};
