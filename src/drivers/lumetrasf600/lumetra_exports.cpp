// The seventeen exported functions: each checks its handle, forwards to the device and turns
// a failure into the handle's error record. A successful call leaves an earlier error as it is.
#include <memory>
#include <new>

#include "drivers/lumetrasf600/handle_registry_p.h"
#include "drivers/lumetrasf600/sf600_device.h"

using veyra::lumetrasf600::handleRegistry;
using veyra::lumetrasf600::kErrorUnknown;
using veyra::lumetrasf600::kvdException;
using veyra::lumetrasf600::Lumetra_BASE;
using veyra::lumetrasf600::Lumetra_SF600;

namespace {

// A rejected handle's error code: no device answers it, so it can be no device's failure.
constexpr int32_t kNoSuchHandle = -1;

template <typename Call>
LUMETRA_BOOL forward(LUMETRA_HANDLE handle, Call call) {
  Lumetra_BASE* device = handleRegistry().find(handle);
  if (!device) return 0;
  const std::lock_guard one(device->calls);
  try {
    call(*device);
    return 1;
  } catch (const kvdException& failure) {
    device->error = failure;
  } catch (...) {
    device->error = kvdException(kErrorUnknown, "unknown exception");
  }
  return 0;
}

// The measured flags are one byte inside the driver and BOOL at the interface.
void widen(bool flag, LUMETRA_BOOL* out) {
  if (out) *out = flag ? 1 : 0;
}

}  // namespace

extern "C" {

void Lumetra_getVersion(LumetraVersion* version) {
  if (!version) return;
  version->version = 3;
  veyra::lumetrasf600::copyText(Lumetra_SF600::kDescription, &version->description);
}

void Lumetra_getType(LumetraText* type) {
  try {
    Lumetra_SF600 device;
    device.getType(type);
  } catch (...) {
    veyra::lumetrasf600::copyText("Unknown", type);
  }
}

LUMETRA_HANDLE Lumetra_create(void) {
  try {
    auto device = std::make_unique<Lumetra_SF600>();
    handleRegistry().add(device.get());
    return device.release();
  } catch (...) {
    return nullptr;
  }
}

void Lumetra_destroy(LUMETRA_HANDLE handle) {
  Lumetra_BASE* device = handleRegistry().find(handle);
  if (!device) return;
  handleRegistry().remove(device);
  delete device;
}

int32_t Lumetra_getErrorCode(LUMETRA_HANDLE handle) {
  const Lumetra_BASE* device = handleRegistry().find(handle);
  return device ? device->error.code() : kNoSuchHandle;
}

void Lumetra_getErrorInfo(LUMETRA_HANDLE handle, LumetraText* info) {
  if (const Lumetra_BASE* device = handleRegistry().find(handle))
    veyra::lumetrasf600::copyText(device->error.text(), info);
}

void Lumetra_clearError(LUMETRA_HANDLE handle) {
  if (Lumetra_BASE* device = handleRegistry().find(handle)) device->error = kvdException();
}

LUMETRA_BOOL Lumetra_open(LUMETRA_HANDLE handle, const char* options) {
  return forward(handle, [&](Lumetra_BASE& d) { d.open(options); });
}

// A close from another thread ends the wait of a call in progress first (a measurement waits
// up to 15 s for the instrument), then closes once that call has returned.
LUMETRA_BOOL Lumetra_close(LUMETRA_HANDLE handle) {
  if (Lumetra_BASE* device = handleRegistry().find(handle)) device->interruptWaits();
  return forward(handle, [&](Lumetra_BASE& d) { d.close(); });
}

LUMETRA_BOOL Lumetra_read(LUMETRA_HANDLE handle, LUMETRA_BOOL* measured, float* lab, int32_t* count) {
  bool taken = false;
  const LUMETRA_BOOL ok = forward(handle, [&](Lumetra_BASE& d) { d.read(&taken, lab, count); });
  if (handleRegistry().find(handle)) widen(taken, measured);
  return ok;
}

LUMETRA_BOOL Lumetra_getNumberOfReflections(LUMETRA_HANDLE handle, int32_t* count) {
  return forward(handle, [&](Lumetra_BASE& d) { d.getNumberOfReflections(count); });
}

LUMETRA_BOOL Lumetra_readSpectrum(LUMETRA_HANDLE handle, LUMETRA_BOOL* measured, LumetraSpectrum* spectrum,
                                  int32_t* count) {
  bool taken = false;
  const LUMETRA_BOOL ok = forward(handle, [&](Lumetra_BASE& d) { d.readSpectrum(&taken, spectrum, count); });
  if (handleRegistry().find(handle)) widen(taken, measured);
  return ok;
}

LUMETRA_BOOL Lumetra_isCalibrated(LUMETRA_HANDLE handle, LUMETRA_BOOL* calibrated) {
  bool flag = false;
  const LUMETRA_BOOL ok = forward(handle, [&](Lumetra_BASE& d) { d.isCalibrated(&flag); });
  if (handleRegistry().find(handle)) widen(flag, calibrated);
  return ok;
}

LUMETRA_BOOL Lumetra_calibrate(LUMETRA_HANDLE handle, int32_t* record) {
  return forward(handle, [&](Lumetra_BASE& d) { d.calibrate(record); });
}

LUMETRA_BOOL Lumetra_getOptionMasks(LUMETRA_HANDLE handle, int32_t* masks) {
  return forward(handle, [&](Lumetra_BASE& d) { d.getOptionMasks(masks); });
}

LUMETRA_BOOL Lumetra_setOptions(LUMETRA_HANDLE handle, const LumetraOptions* options) {
  return forward(handle, [&](Lumetra_BASE& d) { d.setOptions(options); });
}

LUMETRA_BOOL Lumetra_getStatus(LUMETRA_HANDLE handle, LumetraOptions* options) {
  return forward(handle, [&](Lumetra_BASE& d) { d.getStatus(options); });
}

}  // extern "C"
