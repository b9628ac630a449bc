/*
 * Asks the published time registration for one of its two project identifications and keeps "no
 * project" apart from failure: the first gives an empty result, the second an exception.
 */
#include "services/service_registry/registered_project.h"

#include "framework/interfaces/time_registration.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra {

std::optional<GUID> registeredProject(RegisteredProject which) {
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  if (!registration) return std::nullopt;
  GUID project{};
  const HRESULT hr = which == RegisteredProject::Current ? registration->GetProjectIdentification(&project)
                                                         : registration->GetDefaultProjectIdentification(&project);
  // Tested before the check below, which would turn E_NOTIMPL into an exception.
  if (hr == E_NOTIMPL) return std::nullopt;
  VEYRA_CHECK(hr, registration.Get());
  return project;
}

}  // namespace veyra
