#pragma once
// The substitute output devices of CAD mode: when no engraving device is connected, every
// question about the device's capabilities goes to one of these three (a generic device, an
// endless and a finite one). They connect only to emulate hardware for CAD use, answer with
// fixed values and refuse every operation that would need hardware (E_NOTIMPL).
#include <QString>
#include <mutex>

#include "framework/interfaces/cam_device.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::outputparams {

class CFakeOutputDeviceForCADSetup
    : public ComObject<CFakeOutputDeviceForCADSetup, ICAMDevice, IModulatedLaserForCAD, CQVErrorImpl> {
 public:
  HRESULT GetDeviceName(QString* u_pbstrName) override;
  HRESULT GetTypeOfOutputDevice(_ETypeOfOutputDevice* u_peType) override;
  HRESULT GetSystemInfo(_SystemInfo* u_pSystemInfo) override;
  HRESULT GetDeviceCapabilities(double* u_pdbRepeatMin, double* u_pdbRepeatMax, double* u_pdbScreenLengthMin,
                                double* u_pdbScreenLengthMax, double* u_pdbScreenOffsetLeft,
                                double* u_pdbScreenOffsetRight, double* u_pdbCircumference, double* u_pdbScreenLength,
                                double* u_pdbMaxEngravingDepthAM) override;
  HRESULT GetHeadCapabilities(double* u_pdbFocusMin, double* u_pdbFocusMax, double* u_pdbPulseLengthMin,
                              double* u_pdbPulseLengthMax, double* u_pdbMaxRasterGraphValue) override;
  HRESULT GetDrumCapabilities(double* u_pdbCutSpeedMin, double* u_pdbCutSpeedMax, double* u_pdbDrumSpeedMin,
                              double* u_pdbDrumSpeedMax) override;
  HRESULT InitConnection(_EInitConnectionMode u_eMode, IVeyraFirmwareCB* u_pFirmwareCB) override;
  HRESULT IsHardwareAndFirmwareRevisionOK(_EHardwareFirmwareStatus* u_peStatus) override;
  HRESULT AddRefDevice() override;
  HRESULT ReleaseDevice() override;
  HRESULT ExitConnection() override { return E_NOTIMPL; }

  HRESULT GetStatus(unsigned int u_uiChannel, _AOMLaserState* u_pState) override;
  HRESULT GetDutyCycleArray(unsigned int* u_puiSize, unsigned short** u_ppusDutyCycles,
                            unsigned short* u_pusMaxDutyCycle, double* u_pdbPowerRate) override;
  HRESULT SetDutyCycleArray(unsigned int u_uiSize, const unsigned short* u_pusDutyCycles,
                            unsigned short u_usMaxDutyCycle, double u_dbPowerRate) override;

 protected:
  // The three answers that tell the substitutes apart.
  virtual QString deviceName() const = 0;
  virtual _ETypeOfOutputDevice outputType() const = 0;
  virtual QString firmware() const { return deviceName(); }
  virtual bool pulseLengthAdjustable() const { return true; }

 private:
  std::mutex mutex_;  // held by every answering method while it runs
};

class CFakeGenericOutputDeviceForCADSetup : public CFakeOutputDeviceForCADSetup {
 protected:
  QString deviceName() const override { return QStringLiteral("Generic"); }
  _ETypeOfOutputDevice outputType() const override { return TypeOfOutputDevice_Both; }
};

class CFakeEndlessOutputDeviceForCADSetup : public CFakeOutputDeviceForCADSetup {
 protected:
  QString deviceName() const override { return QStringLiteral("Endless"); }
  _ETypeOfOutputDevice outputType() const override { return TypeOfOutputDevice_Endless; }
};

class CFakeNoneEndlessOutputDeviceForCADSetup : public CFakeOutputDeviceForCADSetup {
 protected:
  QString deviceName() const override { return QStringLiteral("Finite"); }
  _ETypeOfOutputDevice outputType() const override { return TypeOfOutputDevice_NoneEndless; }
  bool pulseLengthAdjustable() const override { return false; }
};

}  // namespace veyra::outputparams
