#pragma once
// An output (CAM) device as the module manager lists and connects it. The device
// components complete these interfaces.
#include <QString>

#include "framework/interfaces/output_device_type.h"
#include "platform/sys_colors.h"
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

// A device's capabilities. The caller prepares the record with its defaults; the device
// overwrites what it knows.
struct _SystemInfo {
  unsigned short usVersion = 0;
  unsigned short usSize = 0;
  int eType = 0;
  int eSubType = 0;
  _ETypeOfOutputDevice eTypeOfOutput = TypeOfOutputDevice_NoneEndless;
  unsigned int uiLettersInFirstColor = 0;
  COLORREF crNameColor0 = 0;
  COLORREF crNameColor1 = 0;
  char boSupportsCombinedModes = 0;
  char boSupportsInvert = 0;
  char boSupportsAM = 0;
  char boSupportsOnFlyRastering = 0;
  char boSupportsOnFlyRasteringForAM = 0;
  char boSupportsOnFlyDotGenerating = 0;
  char boSupportsScreens = 0;
  char boSupportsSleeves = 0;
  char boSupportsPlates = 0;
  QString bstrType;
  QString bstrFirmware;
};

struct ICAMDeviceForCAD : IUnknown {
  VEYRA_INTERFACE(ICAMDeviceForCAD, IUnknown, "{839B3C8A-1F35-412E-BAF8-3D4704E1CBBF}")
  virtual HRESULT GetDeviceName(QString* u_pbstrName) = 0;
  // Devices that tell nothing of their capabilities answer E_NOTIMPL.
  virtual HRESULT GetSystemInfo(_SystemInfo* u_pSystemInfo) {
    (void)u_pSystemInfo;
    return E_NOTIMPL;
  }
};

// The laser state of one channel of a modulated laser. The caller passes a zeroed record and
// frees puiAdditionalInfo (task memory) afterwards.
struct _AOMLaserState {
  unsigned short usVersion = 0;
  unsigned short usSize = 0;
  QString bstrLaserType;
  double dbWaterTemperature = 0;
  double dbWaterFlow = 0;
  double dbSuction = 0;
  double dbPower = 0;
  double dbOperatingHours = 0;
  char boPowerAdjustable = 0;
  char boPulsLengthAdjustable = 0;
  char boFocusAdjustable = 0;
  char boFocusUserAdjustable = 0;
  char boSupportsMaterials = 0;
  char boSupportsAnalog = 0;
  char boSupportsDigital = 0;
  unsigned int uiExternalCoolingError = 0;
  unsigned int uiExternalSuctionError = 0;
  unsigned int* puiAdditionalInfo = nullptr;
};

// An output device with a modulated laser, as CAD use sees it.
struct IModulatedLaserForCAD : IUnknown {
  VEYRA_INTERFACE(IModulatedLaserForCAD, IUnknown, "{5C1E2B7A-3D84-4F6B-9E21-7A0C4D9B8E13}")
  virtual HRESULT GetStatus(unsigned int u_uiChannel, _AOMLaserState* u_pState) = 0;
};

struct ICAMDevice : ICAMDeviceForCAD {
  VEYRA_INTERFACE(ICAMDevice, ICAMDeviceForCAD, "{B54BFCA8-961D-48EF-A061-3F0721D9A22F}")
  virtual HRESULT InitConnection(_EInitConnectionMode u_eMode, IVeyraFirmwareCB* u_pFirmwareCB) = 0;
  virtual HRESULT ExitConnection() = 0;
};
