#pragma once
// One published service: its cookie in the Global Interface Table.
#include <mutex>
#include <optional>

#include "platform/global_interface_table.h"

namespace veyra::service_registry {

IGlobalInterfaceTable* table();  // throws when the table cannot be created

class ServiceSlot {
 public:
  explicit ServiceSlot(const IID& iid) : iid_(iid) {}

  void set(IUnknown* p);
  void get(void** out);
  void release();
  bool published() const;

 private:
  std::optional<DWORD> takeCookieLocked();

  const IID& iid_;
  // Publishing normally happens at start-up and shut-down only, but a fetch racing a
  // replacement must still get either service or NULL, never a revoked cookie.
  mutable std::mutex lock_;
  bool published_ = false;
  DWORD cookie_ = 0;
};

}  // namespace veyra::service_registry
