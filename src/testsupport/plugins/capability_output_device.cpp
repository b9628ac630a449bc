// Output devices of given capabilities, built once per set of definitions: the name, the
// class id, what the device rasters and generates on the fly, whether it has a modulated
// laser and which of its values the laser can adjust, and whether it fails to tell.
#include "framework/interfaces/cam_device.h"
#include "platform/memory.h"
#include "platform/plugin_entry.h"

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
    return mode == InitConnectionMode_ConnectToRealHardware ? E_FAIL : S_OK;
  }
  HRESULT ExitConnection() override { return S_OK; }
  HRESULT GetSystemInfo(_SystemInfo* info) override {
    if (DEVICE_FAILS) return E_FAIL;
    info->boSupportsOnFlyRastering = DEVICE_RASTERS;
    info->boSupportsOnFlyRasteringForAM = DEVICE_RASTERS_AM;
    info->boSupportsOnFlyDotGenerating = DEVICE_DOTS;
    info->bstrType = QStringLiteral("test");
    return S_OK;
  }
#if DEVICE_LASER
  HRESULT GetStatus(unsigned int channel, _AOMLaserState* state) override {
    if (channel != 0) return E_INVALIDARG;
    state->boPowerAdjustable = LASER_POWER;
    state->boFocusAdjustable = LASER_FOCUS;
    state->boFocusUserAdjustable = LASER_FOCUS_USER;
    state->boPulsLengthAdjustable = LASER_PULSE;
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
