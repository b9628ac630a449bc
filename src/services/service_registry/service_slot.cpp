/*
 * Trades one service's pointer for a table cookie and back. set and release take the old cookie
 * out under the lock and revoke it after unlocking. get holds the lock during the table call, so
 * the cookie it uses cannot be revoked meanwhile.
 */
#include "service_slot_p.h"

#include <mutex>
#include <optional>
#include <utility>

namespace veyra::service_registry {

// Cookies are revoked outside the slot's lock: revoking may drop the last reference of
// a service, whose tear-down may well fetch services itself.
namespace {
void revoke(IGlobalInterfaceTable* git, std::optional<DWORD> cookie) {
  if (cookie) git->RevokeInterfaceFromGlobal(*cookie);
}
}  // namespace

std::optional<DWORD> ServiceSlot::takeCookieLocked() {
  if (!published_) return std::nullopt;
  published_ = false;
  // An empty optional, not cookie 0, tells the caller that there is nothing to revoke.
  return std::exchange(cookie_, 0);
}

void ServiceSlot::set(IUnknown* p) {
  if (!p) return;
  IGlobalInterfaceTable* git = table();
  std::optional<DWORD> old;
  {
    std::lock_guard g(lock_);
    old = takeCookieLocked();
    DWORD cookie = 0;
    // On failure the slot stays empty: the old cookie is already out and is revoked below.
    if (SUCCEEDED(git->RegisterInterfaceInGlobal(p, iid_, &cookie))) {
      cookie_ = cookie;
      published_ = true;
    }
  }
  revoke(git, old);
}

void ServiceSlot::get(void** out) {
  if (!out) return;
  *out = nullptr;
  IGlobalInterfaceTable* git = table();
  std::lock_guard g(lock_);
  if (!published_) return;
  if (FAILED(git->GetInterfaceFromGlobal(cookie_, iid_, out))) *out = nullptr;
}

void ServiceSlot::release() {
  IGlobalInterfaceTable* git = table();
  std::optional<DWORD> old;
  {
    std::lock_guard g(lock_);
    old = takeCookieLocked();
  }
  revoke(git, old);
}

bool ServiceSlot::published() const {
  std::lock_guard g(lock_);
  return published_;
}

}  // namespace veyra::service_registry
