#pragma once
// What the output detail page asks of the output device: the device itself (the connected one
// in CAM mode, else the one CAD set-up uses), its limits, its laser, its head's step and the
// clamps that narrow the engraved area. A device that cannot tell (E_NOTIMPL) or none at all
// leaves the prepared defaults; any other failure throws CVeyraException.
#include "framework/interfaces/cam_device.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/dialogs/output_detail_owner.h"

namespace veyra::outputparams {

struct DeviceLimits {
  double repeatMin = 100.0, repeatMax = 2400.0, screenLengthMax = 6000.0;
  double offsetLeft = 0.0, offsetRight = 0.0;
  double circumference = 640.0, screenLength = 6000.0;  // mounted (CAM mode)
  double focusMin = 10.0, focusMax = 500.0, pulseMin = 0.0, pulseMax = 300.0;
  double cutSpeedMin = 0.05, cutSpeedMax = 25.0, drumSpeedMin = 0.0, drumSpeedMax = 2400.0;  // m/s, RPM
};

struct LaserState {
  bool present = false;
  bool analog = false, digital = true;  // a device without a modulated laser engraves digitally
  bool power = false, pulse = false, focus = false, focusUser = false;
};

// Null when the module manager offers none (logged once).
ComPtr<ICAMDeviceForCAD> deviceInUse(_EBrevannicUIMode mode);
DeviceLimits limitsOf(ICAMDeviceForCAD* device);
// Combined modes, invert and on-the-fly rastering preset.
_SystemInfo systemInfoOf(ICAMDeviceForCAD* device);
LaserState laserOf(ICAMDeviceForCAD* device);
// The deepest AM engraving in mm (30 when the device does not tell); never negative.
double maxEngravingDepthOf(ICAMDeviceForCAD* device);
// The head's step in mm; 0.001 when the device has no stepper motor.
double stepOf(ICAMDeviceForCAD* device);
// Raises the offsets (mm) where the clamps of a twin-base device reach into the screen.
void addClampOffsets(ICAMDeviceForCAD* device, double* left, double* right);

}  // namespace veyra::outputparams
