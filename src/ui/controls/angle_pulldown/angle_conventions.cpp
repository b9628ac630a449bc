/*
 * Reads the user's angle mode and converts between the angle in the field and the one the host
 * sees.
 */
#include "angle_conventions.h"

#include "framework/interfaces/general_settings.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::controls::angle_pulldown {

namespace {
constexpr double kFullTurn = 360.0;
}

_EAngleMode readAngleMode() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // This default stands when no settings store is published.
  _EAngleMode mode = AngleMode_East_CCW;
  if (settings) VEYRA_CHECK(settings->GetAngleMode(&mode), settings.Get());
  return mode;
}

// In the compass convention 90 becomes 270, and 0 becomes 360.
double hostAngleOfUser(double user, _EAngleMode mode) { return mode == AngleMode_East_CCW ? user : kFullTurn - user; }

double userAngleOfHost(double host, _EAngleMode mode) {
  // Without the test for 0, a host angle of 0 would show as 360.
  if (mode == AngleMode_East_CCW || host == 0) return host;
  return kFullTurn - host;
}

}  // namespace veyra::controls::angle_pulldown
