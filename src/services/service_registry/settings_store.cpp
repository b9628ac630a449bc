/*
 * Wraps the registry's raw out-parameter fetch in a ComPtr that owns the returned reference.
 */
#include "settings_store.h"

#include "service_registry.h"

namespace veyra {

ComPtr<IGeneralSettings> settingsStoreOrNone(bool create) {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), create);
  return store;
}

}  // namespace veyra
