#pragma once
// The colour picker: the one process-wide colour chooser and the control that currently takes
// its colours (the pick target). Hosts reach it through DllGetColorPicker; while no picker
// is published, a control's colour focus does nothing.
#include <QString>

#include "platform/unknown.h"

class QEvent;
struct IPattern;

// Implemented by every control that can take the picker's colours.
struct IColorPickTarget : IUnknown {
  VEYRA_INTERFACE(IColorPickTarget, IUnknown, "{857F05D3-4D74-4791-A75F-BA0BEFA3EB75}")
  virtual HRESULT SetColor(unsigned long u_ulColor) = 0;
  virtual HRESULT GetColor(unsigned long* u_pulColor) = 0;
  // Non-zero: the control becomes (or is told it is) the target; 0: it is no longer.
  virtual HRESULT SetColorPickerFocus(char u_boFocus) = 0;
  virtual HRESULT SetColorXYZ(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                              const QString& u_bstrColorSetName, long u_lngProperties) = 0;
  virtual HRESULT GetColorXYZ(float* u_pflX, float* u_pflY, float* u_pflZ, QString* u_pbstrColorName,
                              QString* u_pbstrColorSetName, long* u_plngProperties) = 0;
};

struct IColorPicker : IUnknown {
  VEYRA_INTERFACE(IColorPicker, IUnknown, "{5118685E-307E-11D4-953E-00902788D7C1}")
  virtual HRESULT SetColor(unsigned long u_ulColor) = 0;
  virtual HRESULT GetColor(unsigned long* u_pulColor) = 0;
  virtual HRESULT ShowWindow(char u_boShow) = 0;
  virtual HRESULT SetPickTarget(IColorPickTarget* u_pPickTarget) = 0;
  virtual HRESULT GetPickTarget(IColorPickTarget** u_ppPickTarget) = 0;
  virtual HRESULT IsPickTarget(IColorPickTarget* u_pPickTarget, char* u_pboIsPickTarget) = 0;
  virtual HRESULT ReleasePickTarget(IColorPickTarget* u_pPickTarget) = 0;
  virtual HRESULT SetColorForPickTarget(unsigned long u_ulColor) = 0;
  virtual HRESULT SetColorForPickTargetXYZ(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                                           const QString& u_bstrColorSetName, long u_lngProperties) = 0;
  virtual HRESULT SetColorXYZ(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                              const QString& u_bstrColorSetName, long u_lngProperties) = 0;
  virtual HRESULT GetColorXYZ(float* u_pflX, float* u_pflY, float* u_pflZ, QString* u_pbstrColorName,
                              QString* u_pbstrColorSetName, long* u_plngProperties) = 0;
  virtual HRESULT SetColorXYZAndPickTarget(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                                           const QString& u_bstrColorSetName, long u_lngProperties) = 0;
  virtual HRESULT IsWindowShown(char* u_pboIsShown) = 0;
  virtual HRESULT AddToSPMObserver() = 0;
  virtual HRESULT RemoveFromSPMObserver() = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  virtual HRESULT IsOnline(char* u_pboIsOnline) = 0;
  // A key of the user-interface thread before the menus' accelerators; non-zero: the picker
  // took it.
  virtual long PreTranslateMessage(QEvent* u_pMsg) = 0;
};
