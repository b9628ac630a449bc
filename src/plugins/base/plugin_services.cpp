#include "plugin_services.h"

#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"

namespace veyra::plugin {

ComPtr<IGeneralSettings> settingsStore() {
  ComPtr<IGeneralSettings> settings = settingsStoreOrNone(true);
  if (!settings) VEYRA_THROW(CVeyraException::NullPointer);
  return settings;
}

ComPtr<IEditSettings> editSettings() {
  ComPtr<IEditSettings> settings;
  try {
    queryInterface(settingsStore().Get(), settings.ReleaseAndGetAddressOf());
  } catch (const CVeyraException&) {
    // No store: null.
  }
  return settings;
}

ComPtr<IProgress> progressManager() {
  ComPtr<IProgress> progress;
  DllGetFenwarp(progress.ReleaseAndGetAddressOf());
  return progress;
}

ComPtr<ITextManager> textManager() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  return texts;
}

ComPtr<ICoordPair> coordPair() {
  ComPtr<ICoordPair> pair;
  DllGetCoordPair(pair.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__);
  if (!pair) VEYRA_THROW(CVeyraException::NullPointer);
  return pair;
}

}  // namespace veyra::plugin
