/*
 * Makes sure that the services a surface relies on are published, and takes back the ones it
 * added. The constructor looks each service up first, creates it when the lookup finds none, and
 * notes that in a flag. Both the destructor and a failed construction go through revoke, which
 * acts on these flags alone. A service found in place leaves its flag false and is not touched.
 */
#include "surface_services.h"

#include "framework/interfaces/coord.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "platform/class_table.h"
#include "services/observer/observer_service.h"
#include "services/service_registry/service_registry.h"

namespace veyra::print {

namespace {

// Returns true when it published the service itself; the caller keeps that as the flag for revoke.
template <ComInterface T>
bool publishMade(const CLSID& clsid, void (*get)(T**), void (*set)(T*)) {
  ComPtr<T> held;
  get(held.ReleaseAndGetAddressOf());
  if (held) return false;
  HRESULT hr = S_OK;
  held = createInstance<T>(clsid, &hr);
  // A creation that reports success but yields no object counts as E_FAIL.
  if (FAILED(hr) || !held) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  set(held.Get());
  return true;
}

void getMemMgr(IMemMgr** out) { DllGetMemMgr(out); }
void getCoordPool(ICoordPool** out) { DllGetCoordPool(out); }
void getObserver(IObserver** out) { DllGetObserver(out); }

}  // namespace

SurfaceServices::SurfaceServices(bool publishMissing) {
  // All flags stay false here, so the destructor has nothing to revoke.
  if (!publishMissing) return;
  // What was published before a failure is revoked again.
  ScopeExit undo([this] { revoke(); });
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  if (!settings) {
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    // Set from the second lookup's result, so a store that could not be made is not released
    // later.
    settings_ = settings != nullptr;
  }
  if (!CCM_IsInitialized()) {
    CCM_Initialize();
    colour_ = true;
  }
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  if (!texts) {
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), true);
    texts_ = texts != nullptr;
  }
  // Each flag is set once its call has returned. If the coordinate pool fails, memory_ is already
  // true and the memory manager is revoked; the destructor would not run for a half-built object.
  memory_ = publishMade<IMemMgr>(CLSID_MemMgr, getMemMgr, DllSetMemMgr);
  coords_ = publishMade<ICoordPool>(CLSID_CoordPool, getCoordPool, DllSetCoordPool);
  observer_ = publishMade<IObserver>(CLSID_ObserverService, getObserver, DllSetObserver);
  // From here on the destructor does the revoking.
  undo.dismiss();
}

SurfaceServices::~SurfaceServices() { revoke(); }

void SurfaceServices::revoke() {
  if (colour_) CCM_ReleaseAll();
  if (settings_) DllReleaseVeyraRegistry();
  if (texts_) DllReleaseLexivar();
  if (memory_) DllReleaseMemMgr();
  if (coords_) DllReleaseCoordPool();
  if (observer_) DllReleaseObserver();
  // With the flags cleared, a second call does nothing.
  settings_ = texts_ = memory_ = coords_ = observer_ = colour_ = false;
}

}  // namespace veyra::print
