#pragma once
// The settings store as its callers fetch it: a new reference from the registry, on any thread.
// Callers that cannot go on without it throw their own error on null.
#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"

namespace veyra {

// The published settings store, or null where none is; with create, one is made and
// published first where none is yet.
ComPtr<IGeneralSettings> settingsStoreOrNone(bool create = false);

}  // namespace veyra
