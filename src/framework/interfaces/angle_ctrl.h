#pragma once
// The angle dial: a small round dial with dash marks and a pointer, turned with the mouse.
// Angles are degrees counter-clockwise from pointing right. Its only host is the popup of the
// angle input; it keeps no error records and throws its failures on to the caller.
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_AngleCtrl = GUID::parse("{563C9B63-0717-11D5-8962-00104B4A123F}");

struct IAngleCtrl : IUnknown {
  VEYRA_INTERFACE(IAngleCtrl, IUnknown, "{563C9B62-0717-11D5-8962-00104B4A123F}")
  // Points the pointer; fires nothing and keeps the last reported angle. E_INVALIDARG for an
  // angle that is no finite number.
  virtual HRESULT SetCtrlAngle(double u_dbAngle) = 0;
  // The angles a later drag may produce; E_INVALIDARG for an end that is no finite number.
  virtual HRESULT SetRange(double u_dbMin, double u_dbMax) = 0;
  // Spacing of the dash marks in degrees, cut to whole degrees when drawn; below 1 no marks.
  virtual HRESULT get_DashAngle(double* u_pdbAngle) = 0;
  virtual HRESULT put_DashAngle(double u_dbAngle) = 0;
};
