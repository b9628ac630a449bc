#pragma once
// Whether a spectrophotometer driver library is installed, for start-up to tell an instrument
// that is not configured from one that fails.
#include <QString>

namespace veyra::spectro {

// The type is a plain device type and its driver file is in the driver folder.
bool isDriverInstalled(const QString& type);

}  // namespace veyra::spectro
