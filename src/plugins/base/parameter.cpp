/*
 * Moves a plug-in's destination path and its derived set's values to and from the host's storage,
 * in the same order both ways; whatever is thrown on the way leaves through
 * rethrowAsVeyraException.
 */
#include "parameter.h"

#include "plugins/base/plugin_impl.h"

namespace veyra {

void CParameter::SaveParameters() {
  try {
    const QString path = plugIn_.GetDstPath(-1);
    plugIn_.Fire_SaveString(plugIn_.ownHandle(), path);
    SaveValues();
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

void CParameter::LoadParameters() {
  try {
    const QString path = plugIn_.Fire_LoadString(plugIn_.ownHandle());
    VEYRA_CHECK(plugIn_.SetDstPath(-1, path), static_cast<IVeyraCommand*>(&plugIn_));
    LoadValues();
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra
