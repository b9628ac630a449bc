#pragma once
// The user's units for dialogs: length unit, unit mode and decimals of the settings store, and
// the speed unit with its conversion from metres per second. Hosts create one by class id
// (controls/frame/control_registry.h) and hear of every change made through any of them.
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_UnitProxy = GUID::parse("{881AB2B7-8299-11D3-94D2-00902788D7C1}");

// Speed units; 0 and 1 need the circumference of the roller.
enum _ESpeedUnit : short {
  SpeedUnit_RPM = 0,
  SpeedUnit_RPS = 1,
  SpeedUnit_MPerS = 2,
  SpeedUnit_MPerMin = 3,
  SpeedUnit_FtPerMin = 4,
};

struct IUnitProxy : IUnknown {
  VEYRA_INTERFACE(IUnitProxy, IUnknown, "{881AB2B6-8299-11D3-94D2-00902788D7C1}")
  virtual HRESULT SetLengthUnit(short u_shUnit) = 0;
  virtual HRESULT GetLengthUnit(short* u_pshUnit) = 0;
  // Decimals of shown lengths, 0 to 10.
  virtual HRESULT SetFractalDigits(short u_shDigits) = 0;
  virtual HRESULT GetFractalDigits(short* u_pshDigits) = 0;
  // The caller's IObserving, informed of every unit change with ObserverEvent_UnitChanged.
  virtual HRESULT SetObserving(IUnknown* u_pObserving) = 0;
  virtual HRESULT ReleaseObserving() = 0;
  virtual HRESULT SetUnitMode(short u_shMode) = 0;
  virtual HRESULT GetUnitMode(short* u_pshMode) = 0;
  // From metres per second into the speed unit (toDisplay) or back; the two shorts are
  // kept for callers and not read. A unit that needs a circumference gives 0 without one.
  virtual HRESULT ConvertSpeedUnit(double u_dValue, short u_shFrom, short u_shTo, double u_dCircumferenceMM,
                                   bool u_bToDisplay, double* u_pdResult) = 0;
  virtual HRESULT GetSpeedUnit(short* u_pshUnit) = 0;
  virtual HRESULT GetSpeedUnitText(QString* u_pbstrText) = 0;
  // The next speed unit, after the last the first.
  virtual HRESULT ToggleSpeedUnit() = 0;
};
