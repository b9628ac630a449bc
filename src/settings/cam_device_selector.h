#pragma once
// How the general settings select a CAM device: the module manager installs the selector.
#include <QString>

#include "platform/unknown.h"

namespace veyra::settings {

// Selects the CAM device of a name at the module manager; a failure names the object
// whose error record explains it (or null). With none installed every name is accepted.
using CamDeviceSelector = HRESULT (*)(const QString& name, IUnknown** errorSource);
// Installs the selector; null removes it. Returns the one installed before.
CamDeviceSelector setCamDeviceSelector(CamDeviceSelector selector);

}  // namespace veyra::settings
