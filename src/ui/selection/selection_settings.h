#pragma once
// The settings store the selection dialogs read and write; without one they cannot work.
#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"

namespace veyra::selection {

// The published settings store; throws CVeyraException (error 7) when none is published.
ComPtr<IGeneralSettings> settings();

}  // namespace veyra::selection
