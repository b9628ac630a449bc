#pragma once
// An output (CAM) device as the module manager lists and connects it. The device
// components complete these interfaces.
#include <QString>

#include "platform/unknown.h"

enum _EInitConnectionMode : int {
  InitConnectionMode_ConnectToRealHardware = 0,
  InitConnectionMode_ConnectIfNoHardwareEmulation = 1,
  InitConnectionMode_EmulateHardwareForCAD = 2,
};

// The application's progress call-back while a device loads its firmware.
struct IVeyraFirmwareCB : IUnknown {
  VEYRA_INTERFACE(IVeyraFirmwareCB, IUnknown, "{3F0BB60A-DB34-482B-8F54-ECD48A149A47}")
};

struct ICAMDeviceForCAD : IUnknown {
  VEYRA_INTERFACE(ICAMDeviceForCAD, IUnknown, "{839B3C8A-1F35-412E-BAF8-3D4704E1CBBF}")
  virtual HRESULT GetDeviceName(QString* u_pbstrName) = 0;
};

struct ICAMDevice : ICAMDeviceForCAD {
  VEYRA_INTERFACE(ICAMDevice, ICAMDeviceForCAD, "{B54BFCA8-961D-48EF-A061-3F0721D9A22F}")
  virtual HRESULT InitConnection(_EInitConnectionMode u_eMode, IVeyraFirmwareCB* u_pFirmwareCB) = 0;
  virtual HRESULT ExitConnection() = 0;
};
