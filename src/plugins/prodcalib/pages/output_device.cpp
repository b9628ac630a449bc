/*
 * Fetches an output device by index and turns its answers into the limits, laser options and
 * output kinds open to a calibration. The pointer from deviceOfIndex is handed to the other
 * functions, which accept null and then answer with defaults that restrict nothing or report no
 * laser. Where a device does not implement the system or capability query, systemInfoOf and
 * limitsOf fall back in the same way, while other failures go to VEYRA_CHECK. allowedKindsOf
 * builds on systemInfoOf and, for one device type, on the name in the list.
 */
#include "output_device.h"

#include <set>

#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/output_device_type.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::prodcalib {
namespace {

constexpr int kDeviceTypeFake = 2;

// The position in kOutputDeviceKinds decides, so reordering that table changes the results here.
// Names are compared without regard to case, and a name not found keeps row at -1 and allows both
// kinds.
AllowedKinds kindOfTableRow(const QString& name) {
  int row = -1;
  for (int i = 0; i < int(kOutputDeviceKinds.size()); ++i)
    if (name.compare(QString::fromLatin1(kOutputDeviceKinds[i]), Qt::CaseInsensitive) == 0) row = i;
  switch (row) {
    case -1:
    case 0:
    case 15:
    case 16: return AllowedKinds::Both;
    case 2:
    case 5:
    case 6:
    case 7:
    case 12: return AllowedKinds::FiniteOnly;
    default: return AllowedKinds::EndlessOnly;
  }
}

}  // namespace

ComPtr<ICAMDeviceForCAD> deviceOfIndex(int index) {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ComPtr<ICAMDeviceForCAD> device;
  if (!modules || index < 0) return device;
  const HRESULT hr = modules->GetCAMDeviceForCADOfIndex(index, device.ReleaseAndGetAddressOf());
  // A listed device that cannot be made (its component is not installed) tells nothing, like
  // no device: the page keeps the calibration's values unbounded.
  if (FAILED(hr)) {
    static std::set<int> told;  // once a session for each device
    // insert reports true only for an index not yet in the set, which limits the warning to the
    // first failure.
    if (told.insert(index).second)
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: output device %1 cannot be made for the production calibration (0x%2)")
                    .arg(index)
                    .arg(quint32(hr), 8, 16, QLatin1Char('0')));
    return nullptr;
  }
  return device;
}

_SystemInfo systemInfoOf(ICAMDeviceForCAD* device) {
  _SystemInfo info;
  // Set before the query so that a missing device, or one without this query, counts as supporting
  // all three.
  info.boSupportsCombinedModes = 1;
  info.boSupportsInvert = 1;
  info.boSupportsOnFlyRastering = 1;
  if (!device) return info;
  const HRESULT hr = device->GetSystemInfo(&info);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, device);
  return info;
}

// An empty result means no limits are known. Only the first query may be unimplemented: once it
// succeeds, the head and drum queries must succeed too.
std::optional<DeviceLimits> limitsOf(ICAMDeviceForCAD* device) {
  if (!device) return std::nullopt;
  DeviceLimits l;
  const HRESULT hr =
      device->GetDeviceCapabilities(&l.repeatMin, &l.repeatMax, &l.lengthMin, &l.lengthMax, &l.offsetLeft,
                                    &l.offsetRight, &l.circumference, &l.screenLength, &l.maxDepth);
  if (hr == E_NOTIMPL) return std::nullopt;
  VEYRA_CHECK(hr, device);
  VEYRA_CHECK(device->GetHeadCapabilities(&l.focusMin, &l.focusMax, &l.pulseMin, &l.pulseMax, &l.maxGraphValue),
              device);
  VEYRA_CHECK(device->GetDrumCapabilities(&l.speedMin, &l.speedMax, nullptr, nullptr), device);
  return l;
}

LaserCapabilities laserOf(ICAMDeviceForCAD* device) {
  LaserCapabilities caps;
  const ComPtr<IModulatedLaserForCAD> laser =
      device ? ComPtr<ICAMDeviceForCAD>(device).As<IModulatedLaserForCAD>() : ComPtr<IModulatedLaserForCAD>();
  if (!laser) return caps;
  _AOMLaserState state;
  const HRESULT hr = laser->GetStatus(0, &state);
  // Freed before the check, because a failing check would leave the function and leak the block.
  CoTaskMemFree(state.puiAdditionalInfo);
  VEYRA_CHECK(hr, laser.Get());
  caps.present = true;
  caps.power = state.boPowerAdjustable != 0;
  caps.pulse = state.boPulsLengthAdjustable != 0;
  caps.focus = state.boFocusAdjustable != 0;
  caps.focusUser = state.boFocusUserAdjustable != 0;
  caps.analog = state.boSupportsAnalog != 0;
  caps.digital = state.boSupportsDigital != 0;
  return caps;
}

AllowedKinds allowedKindsOf(ICAMDeviceForCAD* device, const QString& listName) {
  if (!device) return AllowedKinds::Both;  // nothing to ask: the calibration's own kind stands
  const _SystemInfo info = systemInfoOf(device);
  // A device of this type is judged by its name in the list instead of its reported output type.
  if (info.eType == kDeviceTypeFake) return kindOfTableRow(listName);
  switch (info.eTypeOfOutput) {
    case TypeOfOutputDevice_NoneEndless: return AllowedKinds::FiniteOnly;
    case TypeOfOutputDevice_Endless: return AllowedKinds::EndlessOnly;
    default: return AllowedKinds::Both;
  }
}

}  // namespace veyra::prodcalib
