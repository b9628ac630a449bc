#pragma once
// The spectrophotometer's port and model, and the CAM emulation level ("Device Settings").
#include <QString>

#include "platform/unknown.h"

struct IDeviceSettings : IUnknown {
  VEYRA_INTERFACE(IDeviceSettings, IUnknown, "{60FB928C-B1D1-4C5B-B684-F4C89EEB6F68}")

  virtual HRESULT GetLumetraPort(QString* u_pbstrName) = 0;
  virtual HRESULT SetLumetraPort(const QString& u_bstrName) = 0;
  virtual HRESULT GetDefaultLumetraPort(QString* u_pbstrName) = 0;
  virtual HRESULT SetDefaultLumetraPort() = 0;
  virtual HRESULT GetLumetraType(QString* u_pbstrType) = 0;
  virtual HRESULT SetLumetraType(const QString& u_bstrType) = 0;
  virtual HRESULT GetDefaultLumetraType(QString* u_pbstrType) = 0;
  virtual HRESULT SetDefaultLumetraType() = 0;
  // The same level as ICAMSettings::GetEmulationLevel ("EmulationLevel" of "CAMDevice").
  virtual HRESULT GetEmulateDevice(int* u_pinEmulationLevel) = 0;
  virtual HRESULT SetEmulateDevice(int u_inEmulationLevel) = 0;

 protected:
  ~IDeviceSettings() = default;
};
