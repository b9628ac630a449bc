/*
 * Asks the output device, over COM, for the figures that bound and enable the fields of the output
 * detail page. deviceInUse picks the device, and the other functions take that pointer, accept
 * null and query the interface they need. Nothing read from the device is kept between calls, so a
 * caller that needs current values asks again.
 */
#include "plugins/outputparams/dialogs/output_detail_device.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "framework/interfaces/module_mgr.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::outputparams {
namespace {

constexpr double kDefaultStep = 0.001;

// E_NOTIMPL tells nothing: the caller's defaults stay.
void check(HRESULT hr, IUnknown* device) {
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, device);
}

// Null stands for a module manager that answers E_NOTIMPL, which deviceInUse treats as having no
// device instead of as a failure.
ComPtr<ICAMDeviceForCAD> cadDevice(IModuleMgr* modules) {
  ComPtr<ICAMDeviceForCAD> device;
  const HRESULT hr = modules->GetCAMDeviceForCAD(device.ReleaseAndGetAddressOf());
  if (hr == E_NOTIMPL) return nullptr;
  VEYRA_CHECK(hr, modules);
  return device;
}

void tellNoDevice() {
  // The exchange is atomic, so even with several threads asking at once the message is logged a
  // single time per process.
  static std::atomic_bool told{false};
  if (!told.exchange(true))
    VEYRA_LOG(LogLevel::Info, QStringLiteral("Info: no output device answers, the output details use their defaults"));
}

}  // namespace

ComPtr<ICAMDeviceForCAD> deviceInUse(_EBrevannicUIMode mode) {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ComPtr<ICAMDeviceForCAD> device;
  if (modules && mode == eCAMMode) {
    ComPtr<ICAMDevice> connected;
    const HRESULT hr = modules->GetCAMDevice(connected.ReleaseAndGetAddressOf());
    // E_NOTIMPL leaves connected null, and the null then leads to the CAD device below.
    if (hr != E_NOTIMPL) VEYRA_CHECK(hr, modules.Get());
    device = connected;
  }
  // A substitute device selected in CAM mode has no connection: the CAD device answers.
  if (modules && !device) device = cadDevice(modules.Get());
  if (!device) tellNoDevice();
  return device;
}

DeviceLimits limitsOf(ICAMDeviceForCAD* device) {
  DeviceLimits l;
  if (!device) return l;
  // These three receive values that DeviceLimits has no field for; they are dropped on return.
  double lengthMin = 0, maxDepth = 0, graphMax = 0;
  check(device->GetDeviceCapabilities(&l.repeatMin, &l.repeatMax, &lengthMin, &l.screenLengthMax, &l.offsetLeft,
                                      &l.offsetRight, &l.circumference, &l.screenLength, &maxDepth),
        device);
  check(device->GetHeadCapabilities(&l.focusMin, &l.focusMax, &l.pulseMin, &l.pulseMax, &graphMax), device);
  check(device->GetDrumCapabilities(&l.cutSpeedMin, &l.cutSpeedMax, &l.drumSpeedMin, &l.drumSpeedMax), device);
  return l;
}

double maxEngravingDepthOf(ICAMDeviceForCAD* device) {
  double depth = 30.0;
  // Every output given: not every device checks for the ones a caller does not want.
  double unused[8] = {};
  if (device)
    check(device->GetDeviceCapabilities(&unused[0], &unused[1], &unused[2], &unused[3], &unused[4], &unused[5],
                                        &unused[6], &unused[7], &depth),
          device);
  return std::max(depth, 0.0);
}

_SystemInfo systemInfoOf(ICAMDeviceForCAD* device) {
  _SystemInfo info;
  info.boSupportsCombinedModes = 1;
  info.boSupportsInvert = 1;
  info.boSupportsOnFlyRastering = 1;
  if (device) check(device->GetSystemInfo(&info), device);
  return info;
}

LaserState laserOf(ICAMDeviceForCAD* device) {
  LaserState s;
  const ComPtr<IModulatedLaserForCAD> laser =
      device ? ComPtr<ICAMDeviceForCAD>(device).As<IModulatedLaserForCAD>() : ComPtr<IModulatedLaserForCAD>();
  // The state returned here has present false and digital true, so the page offers digital
  // engraving alone.
  if (!laser) return s;
  _AOMLaserState state;
  const HRESULT hr = laser->GetStatus(0, &state);
  // Freed before the check, because the check may throw and the string would then leak.
  // CoTaskMemFree accepts null.
  CoTaskMemFree(state.puiAdditionalInfo);
  VEYRA_CHECK(hr, laser.Get());
  s.present = true;
  s.analog = state.boSupportsAnalog != 0;
  s.digital = state.boSupportsDigital != 0;
  s.power = state.boPowerAdjustable != 0;
  s.pulse = state.boPulsLengthAdjustable != 0;
  s.focus = state.boFocusAdjustable != 0;
  s.focusUser = state.boFocusUserAdjustable != 0;
  return s;
}

double stepOf(ICAMDeviceForCAD* device) {
  double step = kDefaultStep;
  const ComPtr<IStepperMotor> motor =
      device ? ComPtr<ICAMDeviceForCAD>(device).As<IStepperMotor>() : ComPtr<IStepperMotor>();
  if (motor) check(motor->GetStepSize(&step, nullptr, nullptr, 0, 0), motor.Get());
  // The page divides 1.0 by this step to get a field resolution, so zero, a negative number, NaN
  // and infinity all give way to the default.
  return step > 0.0 && std::isfinite(step) ? step : kDefaultStep;
}

void addClampOffsets(ICAMDeviceForCAD* device, double* left, double* right) {
  const ComPtr<ItwinBase> twin = device ? ComPtr<ICAMDeviceForCAD>(device).As<ItwinBase>() : ComPtr<ItwinBase>();
  if (!twin) return;
  char inUse = 0;
  VEYRA_CHECK(twin->IsInUse(&inUse), twin.Get());
  if (!inUse) return;
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  VEYRA_CHECK(twin->GetClampPositions(&a, &b), twin.Get());
  VEYRA_CHECK(twin->GetClampExtents(&c, &d, nullptr, nullptr, nullptr, &e, &f), twin.Get());
  char master = 0, countLeft = 0, countRight = 0;
  VEYRA_CHECK(twin->GetClampSetup(&master, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &countLeft, &countRight,
                                  nullptr, nullptr, nullptr),
              twin.Get());
  // Without the master flag both sides count as fitted with clamps, whatever counts came back.
  if (!master) countLeft = countRight = 1;
  // With c = -20 and e = 5 the reach is 20 when the left count is set and 5 when it is zero.
  const double reachLeft = std::max(countLeft ? std::abs(c) : 0.0, e);
  const double reachRight = std::max(countRight ? std::abs(d) : 0.0, f);
  // A clamp at 10 with a reach of 25 covers 15 mm of the screen. An offset of 4 rises to 15, while
  // one of 18 stays, since the larger one wins.
  if (a < reachLeft) *left = std::max(*left, reachLeft - a);
  if (b < reachRight) *right = std::max(*right, reachRight - b);
}

}  // namespace veyra::outputparams
