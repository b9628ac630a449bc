#include "desktop/reader_services.h"

#include "framework/interfaces/text_manager.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "services/observer/observer_service.h"
#include "services/service_registry/service_registry.h"

namespace veyra::desktop {

// Only what this run publishes is revoked at its end; a service that cannot be made stays
// absent and the readers report their own failure.
ReaderServices::ReaderServices() {
  ComPtr<IObserver> observer;
  DllGetObserver(observer.ReleaseAndGetAddressOf());
  if (!observer) {
    observer = createInstance<IObserver>(CLSID_ObserverService);
    if (observer) DllSetObserver(observer.Get());
    ownObserver_ = observer != nullptr;
  }
  // The design's parts take their default names from the texts.
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  if (!texts) {
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
    ownTexts_ = texts != nullptr;
  }
  // New colours are converted on creation.
  if (!CCM_IsInitialized()) {
    CCM_Initialize();
    ownColour_ = true;
  }
}

ReaderServices::~ReaderServices() {
  if (ownColour_) CCM_ReleaseAll();
  if (ownTexts_) DllReleaseLexivar(true);
  if (ownObserver_) DllReleaseObserver(true);
}

}  // namespace veyra::desktop
