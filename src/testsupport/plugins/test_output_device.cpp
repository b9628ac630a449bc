// An output device without hardware: it connects only for CAD use and for emulation.
#include "framework/interfaces/cam_device.h"
#include "platform/plugin_entry.h"
#include "test_plugin_ids.h"

namespace veyra::hosttest {

class CTestLaser : public ComObject<CTestLaser, ICAMDevice> {
 public:
  HRESULT GetDeviceName(QString* name) override {
    *name = QStringLiteral("Test Laser");
    return S_OK;
  }
  HRESULT InitConnection(_EInitConnectionMode mode, IVeyraFirmwareCB*) override {
    return mode == InitConnectionMode_ConnectToRealHardware ? E_FAIL : S_OK;
  }
  HRESULT ExitConnection() override { return S_OK; }
};

}  // namespace veyra::hosttest

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(veyra::hosttest::CTestLaser, HOSTTEST_OUTPUT_DEVICE_CLSID, "HostTest.Laser.1",
                                        "", "CAMDevice"))
