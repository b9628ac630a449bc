#pragma once
// Interfaces a job hands between threads, kept in the Global Interface Table by cookie.
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "platform/global_interface_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::commands {

// The cookie of p's interface I; 0 for null. Throws CVeyraException.
template <class I>
DWORD registerInGit(I* p) {
  if (!p) return 0;
  IGlobalInterfaceTable* git = GetGITNoAddRef();
  DWORD cookie = 0;
  VEYRA_CHECK(git->RegisterInterfaceInGlobal(p, iid_of<I>(), &cookie), nullptr);
  return cookie;
}

// The interface behind a cookie with a reference; null for 0. Throws CVeyraException.
template <class I>
ComPtr<I> fetchFromGit(DWORD cookie) {
  ComPtr<I> p;
  if (cookie == 0) return p;
  VEYRA_CHECK(GetGITNoAddRef()->GetInterfaceFromGlobal(cookie, iid_of<I>(),
                                                       reinterpret_cast<void**>(p.ReleaseAndGetAddressOf())),
              nullptr);
  return p;
}

// Revokes the cookie and sets it to 0; 0 does nothing.
inline void revokeFromGit(DWORD& cookie) {
  if (cookie == 0) return;
  const DWORD c = std::exchange(cookie, 0);
  VEYRA_CHECK(GetGITNoAddRef()->RevokeInterfaceFromGlobal(c), nullptr);
}

}  // namespace veyra::commands
