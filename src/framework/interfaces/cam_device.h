#pragma once
// An output (CAM) device as the module manager lists and connects it. The device
// components complete these interfaces.
#include <QString>

#include "framework/interfaces/output_device_type.h"
#include "platform/guid.h"
#include "platform/sys_colors.h"
#include "platform/unknown.h"

enum _EInitConnectionMode : int {
  InitConnectionMode_ConnectToRealHardware = 0,
  InitConnectionMode_ConnectIfNoHardwareEmulation = 1,
  InitConnectionMode_EmulateHardwareForCAD = 2,
};

// What a device is (_SystemInfo::eType, eSubType).
enum _EDeviceType : int { DeviceType_Fake = 2 };
enum _EDeviceSubType : int { DeviceSubType_SingleBeam = 0 };

enum _EHardwareFirmwareStatus : int { HardwareFirmwareStatus_OK = 0 };

// The application's progress call-back while a device loads its firmware.
struct IVeyraFirmwareCB : IUnknown {
  VEYRA_INTERFACE(IVeyraFirmwareCB, IUnknown, "{3F0BB60A-DB34-482B-8F54-ECD48A149A47}")
  // The firmware download in percent; 100 or more: done.
  virtual HRESULT UpdateDownloadProgress(int u_inPercent) = 0;

 protected:
  ~IVeyraFirmwareCB() = default;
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

// What CAD use asks of a device. Each output of the capability queries is written only when
// its pointer is given; lengths in mm, focus in µm, pulse lengths in µs, speeds in m/s and RPM.
// Devices that tell nothing of their capabilities answer E_NOTIMPL.
struct ICAMDeviceForCAD : IUnknown {
  VEYRA_INTERFACE(ICAMDeviceForCAD, IUnknown, "{839B3C8A-1F35-412E-BAF8-3D4704E1CBBF}")
  virtual HRESULT GetDeviceName(QString* u_pbstrName) = 0;
  virtual HRESULT GetTypeOfOutputDevice(_ETypeOfOutputDevice* u_peType) {
    (void)u_peType;
    return E_NOTIMPL;
  }
  virtual HRESULT GetSystemInfo(_SystemInfo* u_pSystemInfo) {
    (void)u_pSystemInfo;
    return E_NOTIMPL;
  }
  virtual HRESULT GetDeviceCapabilities(double* u_pdbRepeatMin, double* u_pdbRepeatMax, double* u_pdbScreenLengthMin,
                                        double* u_pdbScreenLengthMax, double* u_pdbScreenOffsetLeft,
                                        double* u_pdbScreenOffsetRight, double* u_pdbCircumference,
                                        double* u_pdbScreenLength, double* u_pdbMaxEngravingDepthAM) {
    (void)u_pdbRepeatMin, (void)u_pdbRepeatMax, (void)u_pdbScreenLengthMin, (void)u_pdbScreenLengthMax;
    (void)u_pdbScreenOffsetLeft, (void)u_pdbScreenOffsetRight, (void)u_pdbCircumference, (void)u_pdbScreenLength;
    (void)u_pdbMaxEngravingDepthAM;
    return E_NOTIMPL;
  }
  virtual HRESULT GetHeadCapabilities(double* u_pdbFocusMin, double* u_pdbFocusMax, double* u_pdbPulseLengthMin,
                                      double* u_pdbPulseLengthMax, double* u_pdbMaxRasterGraphValue) {
    (void)u_pdbFocusMin, (void)u_pdbFocusMax, (void)u_pdbPulseLengthMin, (void)u_pdbPulseLengthMax;
    (void)u_pdbMaxRasterGraphValue;
    return E_NOTIMPL;
  }
  virtual HRESULT GetDrumCapabilities(double* u_pdbCutSpeedMin, double* u_pdbCutSpeedMax, double* u_pdbDrumSpeedMin,
                                      double* u_pdbDrumSpeedMax) {
    (void)u_pdbCutSpeedMin, (void)u_pdbCutSpeedMax, (void)u_pdbDrumSpeedMin, (void)u_pdbDrumSpeedMax;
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
// The duty cycles are u_puiSize 16-bit values in task memory the caller frees.
struct IModulatedLaserForCAD : IUnknown {
  VEYRA_INTERFACE(IModulatedLaserForCAD, IUnknown, "{5C1E2B7A-3D84-4F6B-9E21-7A0C4D9B8E13}")
  virtual HRESULT GetStatus(unsigned int u_uiChannel, _AOMLaserState* u_pState) = 0;
  virtual HRESULT GetDutyCycleArray(unsigned int* u_puiSize, unsigned short** u_ppusDutyCycles,
                                    unsigned short* u_pusMaxDutyCycle, double* u_pdbPowerRate) {
    (void)u_puiSize, (void)u_ppusDutyCycles, (void)u_pusMaxDutyCycle, (void)u_pdbPowerRate;
    return E_NOTIMPL;
  }
  virtual HRESULT SetDutyCycleArray(unsigned int u_uiSize, const unsigned short* u_pusDutyCycles,
                                    unsigned short u_usMaxDutyCycle, double u_dbPowerRate) {
    (void)u_uiSize, (void)u_pusDutyCycles, (void)u_usMaxDutyCycle, (void)u_dbPowerRate;
    return E_NOTIMPL;
  }
};

// The device itself: its connection, its lifetime beyond the caller's reference (AddRefDevice
// until ReleaseDevice) and the operations of the hardware, which devices without hardware
// answer with E_NOTIMPL.
struct ICAMDevice : ICAMDeviceForCAD {
  VEYRA_INTERFACE(ICAMDevice, ICAMDeviceForCAD, "{B54BFCA8-961D-48EF-A061-3F0721D9A22F}")
  virtual HRESULT InitConnection(_EInitConnectionMode u_eMode, IVeyraFirmwareCB* u_pFirmwareCB) = 0;
  virtual HRESULT IsHardwareAndFirmwareRevisionOK(_EHardwareFirmwareStatus* u_peStatus) {
    (void)u_peStatus;
    return E_NOTIMPL;
  }
  virtual HRESULT AddRefDevice() { return E_NOTIMPL; }
  virtual HRESULT ReleaseDevice() { return E_NOTIMPL; }
  virtual HRESULT GetCLSIDForGUI(CLSID* u_pClsid) {
    (void)u_pClsid;
    return E_NOTIMPL;
  }
  virtual HRESULT ExitConnection() = 0;
  virtual HRESULT Reset() { return E_NOTIMPL; }
  virtual HRESULT ConfirmError() { return E_NOTIMPL; }
  virtual HRESULT Pause() { return E_NOTIMPL; }
  virtual HRESULT Stop() { return E_NOTIMPL; }
  virtual HRESULT Continue() { return E_NOTIMPL; }
  virtual HRESULT Startup() { return E_NOTIMPL; }
  virtual HRESULT ShutDown() { return E_NOTIMPL; }
  virtual HRESULT IsReady(char* u_pboReady) {
    (void)u_pboReady;
    return E_NOTIMPL;
  }
  virtual HRESULT IsSetupChanged(char* u_pboChanged) {
    (void)u_pboChanged;
    return E_NOTIMPL;
  }
  virtual HRESULT SetCircumference(double u_dbCircumference) {
    (void)u_dbCircumference;
    return E_NOTIMPL;
  }
  virtual HRESULT SetScreenLength(double u_dbScreenLength) {
    (void)u_dbScreenLength;
    return E_NOTIMPL;
  }
  virtual HRESULT GetOutputDataQueueSize(unsigned int* u_puiSize) {
    (void)u_puiSize;
    return E_NOTIMPL;
  }
  virtual HRESULT ImportSettingsFromFile(const QString& u_bstrFile) {
    (void)u_bstrFile;
    return E_NOTIMPL;
  }
  virtual HRESULT ExportSettingsToFile(const QString& u_bstrFile) {
    (void)u_bstrFile;
    return E_NOTIMPL;
  }
  virtual HRESULT OnEngraveTestPattern() { return E_NOTIMPL; }
  virtual HRESULT OnCancelEngraveTestPattern() { return E_NOTIMPL; }
  virtual HRESULT DoHeartBeat() { return E_NOTIMPL; }
};

// The positioning step of a device that places designs on its material: designs laid out for
// it start and end on multiples of the step. No device of ours offers it yet.
struct ICAMDeviceStep : IUnknown {
  VEYRA_INTERFACE(ICAMDeviceStep, IUnknown, "{54B67EEA-C6A6-4E6C-B76E-E52A5D49CC47}")
  // The horizontal step in millimetres; the four further arguments are 0.
  virtual HRESULT GetPositioningStep(double* u_pdbStepMM, int u_inReserved1, int u_inReserved2, int u_inReserved3,
                                     int u_inReserved4) = 0;
};

// The stepper motor of a device that moves its head across the screen. Only the step size is
// asked here; the other methods belong to the device components and keep their places.
struct IStepperMotor : IUnknown {
  VEYRA_INTERFACE(IStepperMotor, IUnknown, "{C4E3D8A1-5B27-4F0C-9A6E-2D71B8F0E5A4}")
  virtual HRESULT Reserved1() { return E_NOTIMPL; }
  virtual HRESULT Reserved2() { return E_NOTIMPL; }
  virtual HRESULT Reserved3() { return E_NOTIMPL; }
  virtual HRESULT Reserved4() { return E_NOTIMPL; }
  virtual HRESULT Reserved5() { return E_NOTIMPL; }
  virtual HRESULT Reserved6() { return E_NOTIMPL; }
  virtual HRESULT Reserved7() { return E_NOTIMPL; }
  // The head's step in mm; the four further arguments are null or 0.
  virtual HRESULT GetStepSize(double* u_pdbStepMM, void* u_pReserved1, void* u_pReserved2, int u_inReserved3,
                              int u_inReserved4) {
    (void)u_pdbStepMM, (void)u_pReserved1, (void)u_pReserved2, (void)u_inReserved3, (void)u_inReserved4;
    return E_NOTIMPL;
  }
};

// The clamps of a device that holds a screen between two of them (twin heads). Only what
// bounds the engraved area is asked: whether the clamps are used, their positions, their
// extents, and which of them count. The other methods keep their places.
struct ItwinBase : IUnknown {
  VEYRA_INTERFACE(ItwinBase, IUnknown, "{8F1A6C3E-2B94-4D57-B0E8-61C5A7D2F390}")
  virtual HRESULT Reserved1() { return E_NOTIMPL; }
  virtual HRESULT Reserved2() { return E_NOTIMPL; }
  virtual HRESULT Reserved3() { return E_NOTIMPL; }
  virtual HRESULT Reserved4() { return E_NOTIMPL; }
  virtual HRESULT Reserved5() { return E_NOTIMPL; }
  virtual HRESULT Reserved6() { return E_NOTIMPL; }
  virtual HRESULT Reserved7() { return E_NOTIMPL; }
  virtual HRESULT Reserved8() { return E_NOTIMPL; }
  virtual HRESULT Reserved9() { return E_NOTIMPL; }
  virtual HRESULT IsInUse(char* u_pboInUse) {
    (void)u_pboInUse;
    return E_NOTIMPL;
  }
  virtual HRESULT Reserved11() { return E_NOTIMPL; }
  // The left (A) and right (B) clamp positions in mm.
  virtual HRESULT GetClampPositions(double* u_pdbLeft, double* u_pdbRight) {
    (void)u_pdbLeft, (void)u_pdbRight;
    return E_NOTIMPL;
  }
  virtual HRESULT Reserved13() { return E_NOTIMPL; }
  // The clamp extents (first two) and the minimum extents (sixth and seventh), in mm.
  virtual HRESULT GetClampExtents(double* u_pdbClampLeft, double* u_pdbClampRight, double* u_pdbReserved3,
                                  double* u_pdbReserved4, double* u_pdbReserved5, double* u_pdbMinLeft,
                                  double* u_pdbMinRight) {
    (void)u_pdbClampLeft, (void)u_pdbClampRight, (void)u_pdbReserved3, (void)u_pdbReserved4, (void)u_pdbReserved5;
    (void)u_pdbMinLeft, (void)u_pdbMinRight;
    return E_NOTIMPL;
  }
  virtual HRESULT Reserved15() { return E_NOTIMPL; }
  virtual HRESULT Reserved16() { return E_NOTIMPL; }
  virtual HRESULT Reserved17() { return E_NOTIMPL; }
  virtual HRESULT Reserved18() { return E_NOTIMPL; }
  virtual HRESULT Reserved19() { return E_NOTIMPL; }
  virtual HRESULT Reserved20() { return E_NOTIMPL; }
  virtual HRESULT Reserved21() { return E_NOTIMPL; }
  virtual HRESULT Reserved22() { return E_NOTIMPL; }
  // The clamp set-up: a master flag first and whether the left and right clamps count as the
  // sixteenth and seventeenth outputs; the others are null.
  virtual HRESULT GetClampSetup(char* u_pboMaster, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
                                void* a9, void* a10, void* a11, void* a12, void* a13, void* a14, void* a15,
                                char* u_pboCountLeft, char* u_pboCountRight, void* a18, void* a19, void* a20) {
    (void)u_pboMaster, (void)a2, (void)a3, (void)a4, (void)a5, (void)a6, (void)a7, (void)a8, (void)a9, (void)a10;
    (void)a11, (void)a12, (void)a13, (void)a14, (void)a15, (void)u_pboCountLeft, (void)u_pboCountRight, (void)a18;
    (void)a19, (void)a20;
    return E_NOTIMPL;
  }
};
