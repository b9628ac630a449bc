/*
 * Fetches the published settings store on each call and turns a missing one into an exception, so
 * callers need no null test.
 */
#include "ui/selection/selection_settings.h"

#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/selection/error_numbers.h"

namespace veyra::selection {

ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf());
  if (!s) VEYRA_THROW(err::NoSettings);
  return s;
}

}  // namespace veyra::selection
