#pragma once
// The graduation input of the brush and screening dialogs: a border and a centre slider on a
// grey ramp, read and set as densities (0 to 255) or as percentages of the ramp. Hosts create
// it by class id (controls/frame/control_registry.h); its events are the control's own
// (CGraduationCtrl::borderChanged, centerChanged).
#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_GraduationCtrl = GUID::parse("{4C89A540-0BCB-11D5-8962-00104B4A123F}");

struct IGraduationCtrl : IUnknown {
  VEYRA_INTERFACE(IGraduationCtrl, IUnknown, "{4C89A53F-0BCB-11D5-8962-00104B4A123F}")
  // Mirrors ramp and scale, then tells the border's and the centre's density, in that order.
  virtual HRESULT SetInvert(int u_lInvert) = 0;
  virtual HRESULT SetBorderDensity(int u_lDensity) = 0;
  virtual HRESULT SetCenterDensity(int u_lDensity) = 0;
  virtual HRESULT SetCenterPercent(int u_lPercent) = 0;
  virtual HRESULT SetBorderPercent(int u_lPercent) = 0;
  virtual HRESULT SetEnabled(int u_lEnable) = 0;
  virtual HRESULT SetSingleSlider(int u_lBorder, int u_lCenter) = 0;
  virtual HRESULT GetBorderDensity(int* u_plDensity) = 0;
  virtual HRESULT GetCenterDensity(int* u_plDensity) = 0;
  virtual HRESULT GetBorderPercent(int* u_plPercent) = 0;
  virtual HRESULT GetCenterPercent(int* u_plPercent) = 0;
  virtual HRESULT GetEnabled(int* u_plEnable) = 0;
  virtual HRESULT IsSingleSlider(int* u_plBorder, int* u_plCenter) = 0;
};
