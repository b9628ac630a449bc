#include "setting_managers_p.h"

#include "services/service_registry/service_registry.h"

namespace veyra::settingmanagers {

std::mutex& instanceLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace veyra::settingmanagers
