#pragma once
// The angle input of dialogs: a field in which the user types an angle in the user's own
// convention (clockwise from north or counter-clockwise from east) and a button that opens a
// dial beside it. Hosts exchange host angles: the user angle counter-clockwise from east, and
// 360 minus the user angle in the compass convention.
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_AnglePulldownCtrl = GUID::parse("{E1824557-07BF-11D5-8962-00104B4A123F}");

struct IAnglePulldownCtrl : IUnknown {
  VEYRA_INTERFACE(IAnglePulldownCtrl, IUnknown, "{E1824556-07BF-11D5-8962-00104B4A123F}")
  // Limited to the range, told by angleChanged() and shown in the field; the dial follows at
  // the next press of the button. E_INVALIDARG for an angle that is no number.
  virtual HRESULT SetAngle(double u_dbAngle) = 0;
  // Non-zero: the mouse does nothing and the field takes no input.
  virtual HRESULT SetDisabled(long u_boDisable) = 0;
  // The bounds of SetAngle, of the field and of the dial's drags; stored as given.
  virtual HRESULT SetRange(double u_dbMin, double u_dbMax) = 0;
  // The current host angle; E_FAIL with a record when the angle mode cannot be read.
  virtual HRESULT GetAngle(double* pResult) = 0;
  virtual HRESULT SetFractalDigits(short shDigits) = 0;
};
