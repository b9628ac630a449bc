// The overlay factors as the settings store holds them.
#include <algorithm>

#include "framework/interfaces/general_settings.h"
#include "overprint_tables_p.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::screening {

// Copies the overlay factors of the registered settings store into the caller's vector, at most
// 100 of them, and leaves the vector untouched when there is no store, the call fails or no factor
// comes back.
bool overlayFactorsOfSettings(std::vector<double>& factors) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  double values[100] = {};
  int count = 0;
  if (!settings || FAILED(settings->GetOverlayFactors(100, &count, values)) || count < 1) return false;
  factors.assign(values, values + std::min(count, 100));
  return true;
}

}  // namespace veyra::screening
