#pragma once
// The published plug-in settings as the frame reads them; null when none is published.
#include "platform/com_ptr.h"

struct IPlugInSettings;

namespace veyra::shell {

ComPtr<IPlugInSettings> plugInSettingsStore();

}  // namespace veyra::shell
