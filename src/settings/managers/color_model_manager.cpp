#include "color_model_manager.h"

#include "framework/observer_events.h"
#include "services/service_registry/settings_store.h"
#include "setting_managers_p.h"

namespace {
constexpr const char* kColourModelFile = "ColorModelManager";
}

using namespace veyra::settingmanagers;

std::atomic<GColorModelManager*> GColorModelManager::tpInstance{nullptr};

GColorModelManager* GColorModelManager::Instance() {
  return instanceOf<GColorModelManager>(tpInstance, [] { return new GColorModelManager; });
}

bool GColorModelManager::DestroyInstance() {
  std::lock_guard g(instanceLock());
  delete tpInstance.exchange(nullptr, std::memory_order_acq_rel);
  return true;
}

GColorModelManager::GColorModelManager() : CObserverEmbedded<GColorModelManager>(true) {
  converted(kColourModelFile, __LINE__, [&] {
    const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
    if (!store) return;
    _EColorModel model = ColorModel_LAB;
    VEYRA_CHECK(store->GetColorModel(&model), store.Get());
    model_.store(model, std::memory_order_relaxed);
  });
}

GColorModelManager::~GColorModelManager() = default;

void GColorModelManager::SetColorModel(_EColorModel u_eColorModel) {
  if (u_eColorModel == GetColorModel()) return;
  model_.store(u_eColorModel, std::memory_order_relaxed);
  converted(kColourModelFile, __LINE__, [&] {
    const ComPtr<IGeneralSettings> store = veyra::settingsStoreOrNone();
    if (!store) return;
    VEYRA_CHECK(store->SetColorModel(u_eColorModel), store.Get());
    InformObservers(ObserverEvent_ColorModelChanged, nullptr, 0);
  });
}
