#pragma once
// What the output page asks of an output device: its record with the caller's defaults, its
// lengths and machine limits, its laser, and which device kinds it allows.
#include <QString>
#include <optional>

#include "framework/interfaces/cam_device.h"
#include "platform/com_ptr.h"

namespace veyra::prodcalib {

struct DeviceLimits {
  double repeatMin = 0, repeatMax = 0, lengthMin = 0, lengthMax = 0, offsetLeft = 0, offsetRight = 0;
  double circumference = 0, screenLength = 0, maxDepth = 0;
  double focusMin = 0, focusMax = 0, pulseMin = 0, pulseMax = 0, maxGraphValue = 0;
  double speedMin = 0, speedMax = 0;
};

struct LaserCapabilities {
  bool present = false;
  bool power = false, pulse = false, focus = false, focusUser = false;
  bool analog = false, digital = true;  // a device without a laser engraves digitally only
};

enum class AllowedKinds { Both, FiniteOnly, EndlessOnly };

// The module manager's device of that list index; null without a module manager or device.
ComPtr<ICAMDeviceForCAD> deviceOfIndex(int index);
// The record with combined modes, invert and on-the-fly rastering preset; a device that
// tells nothing keeps the presets. Throws CVeyraException for any other failure.
_SystemInfo systemInfoOf(ICAMDeviceForCAD* device);
// Nothing when the device does not tell its limits (E_NOTIMPL) or there is no device.
std::optional<DeviceLimits> limitsOf(ICAMDeviceForCAD* device);
LaserCapabilities laserOf(ICAMDeviceForCAD* device);
// A substitute device takes its kind from the kind table row of its list name.
AllowedKinds allowedKindsOf(ICAMDeviceForCAD* device, const QString& listName);

}  // namespace veyra::prodcalib
