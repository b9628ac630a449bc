#pragma once
// The published settings store as the frame reads it; null when none is published.
#include "platform/com_ptr.h"

struct IGeneralSettings;
struct IPlugInSettings;

namespace veyra::shell {

ComPtr<IGeneralSettings> settingsStore();
ComPtr<IPlugInSettings> plugInSettingsStore();

}  // namespace veyra::shell
