// Output devices of given capabilities, built once per set of definitions: the name, the
// class id, what the device rasters and generates on the fly, whether it has a modulated
// laser and which of its values the laser can adjust, whether it fails to tell, and the device
// name a device that finds its hardware asks the settings for (DEVICE_ASKS). The kind
// of output, the media and the engraving modes it supports and its screen length have
// defaults (a finite screen engraver, digital only, 3000 mm) that a definition may change.
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "platform/plugin_entry.h"
#include "services/service_registry/service_registry.h"

#ifndef DEVICE_KIND
#define DEVICE_KIND TypeOfOutputDevice_NoneEndless
#endif
#ifndef DEVICE_MEDIA  // bits: 1 screens, 2 sleeves, 4 plates
#define DEVICE_MEDIA 1
#endif
#ifndef DEVICE_AM
#define DEVICE_AM 0
#endif
#ifndef DEVICE_SCREEN_LENGTH
#define DEVICE_SCREEN_LENGTH 3000.0
#endif
#ifndef LASER_ANALOG
#define LASER_ANALOG 0
#endif

namespace veyra::hosttest {

#if DEVICE_LASER
class CCapabilityDevice : public ComObject<CCapabilityDevice, ICAMDevice, IModulatedLaserForCAD> {
#else
class CCapabilityDevice : public ComObject<CCapabilityDevice, ICAMDevice> {
#endif
 public:
  HRESULT GetDeviceName(QString* name) override {
    *name = QStringLiteral(DEVICE_NAME);
    return S_OK;
  }
  HRESULT InitConnection(_EInitConnectionMode mode, IVeyraFirmwareCB*) override {
    if (mode != InitConnectionMode_ConnectToRealHardware) return S_OK;
#ifdef DEVICE_ASKS
    // A device that finds its hardware and asks the settings, while the plug-ins load, for
    // the device it names; what they answer goes to the log.
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
    const HRESULT asked = settings ? settings->SetOutputDevice(QStringLiteral(DEVICE_ASKS)) : E_POINTER;
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: " DEVICE_NAME " asked for " DEVICE_ASKS ": 0x%1")
                                  .arg(quint32(asked), 8, 16, QLatin1Char('0')));
    return S_OK;
#else
    return E_FAIL;
#endif
  }
  HRESULT ExitConnection() override { return S_OK; }
  HRESULT GetSystemInfo(_SystemInfo* info) override {
    if (DEVICE_FAILS) return E_FAIL;
    info->boSupportsOnFlyRastering = DEVICE_RASTERS;
    info->boSupportsOnFlyRasteringForAM = DEVICE_RASTERS_AM;
    info->boSupportsOnFlyDotGenerating = DEVICE_DOTS;
    info->bstrType = QStringLiteral("test");
    info->eTypeOfOutput = DEVICE_KIND;
    info->boSupportsAM = DEVICE_AM;
    info->boSupportsScreens = (DEVICE_MEDIA & 1) != 0;
    info->boSupportsSleeves = (DEVICE_MEDIA & 2) != 0;
    info->boSupportsPlates = (DEVICE_MEDIA & 4) != 0;
    return S_OK;
  }
  HRESULT GetDeviceCapabilities(double* repeatMin, double* repeatMax, double* lengthMin, double* lengthMax,
                                double* left, double* right, double* circumference, double* length,
                                double* depth) override {
    if (DEVICE_FAILS) return E_FAIL;
    *repeatMin = 300, *repeatMax = 1200, *lengthMin = 100, *lengthMax = DEVICE_SCREEN_LENGTH;
    *left = 20, *right = 30, *circumference = 640, *length = DEVICE_SCREEN_LENGTH, *depth = 0.5;
    return S_OK;
  }
  HRESULT GetHeadCapabilities(double* focusMin, double* focusMax, double* pulseMin, double* pulseMax,
                              double* graph) override {
    if (DEVICE_FAILS) return E_FAIL;
    *focusMin = 10, *focusMax = 50, *pulseMin = 1, *pulseMax = 8, *graph = 255;
    return S_OK;
  }
  HRESULT GetDrumCapabilities(double* speedMin, double* speedMax, double* turnMin, double* turnMax) override {
    if (DEVICE_FAILS) return E_FAIL;
    *speedMin = 0.5, *speedMax = 6;
    if (turnMin) *turnMin = 10;
    if (turnMax) *turnMax = 900;
    return S_OK;
  }
#if DEVICE_LASER
  HRESULT GetStatus(unsigned int channel, _AOMLaserState* state) override {
    if (channel != 0) return E_INVALIDARG;
    state->boPowerAdjustable = LASER_POWER;
    state->boFocusAdjustable = LASER_FOCUS;
    state->boFocusUserAdjustable = LASER_FOCUS_USER;
    state->boPulsLengthAdjustable = LASER_PULSE;
    state->boSupportsDigital = 1;
    state->boSupportsAnalog = LASER_ANALOG;
    state->bstrLaserType = QStringLiteral("fibre");
    // The caller frees what the device adds.
    state->puiAdditionalInfo = static_cast<unsigned int*>(CoTaskMemAlloc(4 * sizeof(unsigned int)));
    return S_OK;
  }
#endif
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CCapabilityDevice, DEVICE_CLSID,
                                        "HostTest.CapabilityDevice." DEVICE_NAME, "", "CAMDevice"))
