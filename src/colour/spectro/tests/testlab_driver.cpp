// A driver that measures only CIELAB: every spectral request fails, every CIELAB request
// measures L* 50, a* 20, b* -10. Built once more without Lumetra_setOptions, as a driver
// that lacks an entry point.
#include <cstring>

#include "colour/spectro/lumetra_driver.h"

namespace {
struct Device {
  int code = 0;
  const char* text = "No error";
};
// Keeps the pointer, not a copy, so the text must outlive the device; a string literal does.
void fail(LUMETRA_HANDLE h, const char* text) {
  static_cast<Device*>(h)->code = 7;
  static_cast<Device*>(h)->text = text;
}
void copy(LumetraText* t, const char* text) {
  if (!t || !t->text || t->size <= 0) return;
  // strncpy adds no terminator when the text fills the space, so the last byte is set by hand:
  // with size 4, "TESTLAB" arrives as "TES" and a zero byte.
  std::strncpy(t->text, text, static_cast<std::size_t>(t->size - 1));
  t->text[t->size - 1] = '\0';
}
}  // namespace

extern "C" {
void Lumetra_getVersion(LumetraVersion* v) {
  v->version = 3;
  copy(&v->description, "CIELAB only");
}
void Lumetra_getType(LumetraText* t) { copy(t, "TESTLAB"); }
LUMETRA_HANDLE Lumetra_create(void) { return new Device; }
void Lumetra_destroy(LUMETRA_HANDLE h) { delete static_cast<Device*>(h); }
int32_t Lumetra_getErrorCode(LUMETRA_HANDLE h) { return static_cast<Device*>(h)->code; }
void Lumetra_getErrorInfo(LUMETRA_HANDLE h, LumetraText* t) { copy(t, static_cast<Device*>(h)->text); }
// Assigning a fresh Device brings back code 0 and "No error" together.
void Lumetra_clearError(LUMETRA_HANDLE h) { *static_cast<Device*>(h) = Device{}; }
LUMETRA_BOOL Lumetra_open(LUMETRA_HANDLE, const char*) { return 1; }
LUMETRA_BOOL Lumetra_close(LUMETRA_HANDLE) { return 1; }
// Needs room for three floats in lab; the device's error state is neither read nor changed.
LUMETRA_BOOL Lumetra_read(LUMETRA_HANDLE, LUMETRA_BOOL* measured, float* lab, int32_t* count) {
  lab[0] = 50;
  lab[1] = 20;
  lab[2] = -10;
  *measured = 1;
  *count = 1;
  return 1;
}
// Succeeds with 40 although no spectrum can be read, so a caller meets the failure in
// Lumetra_readSpectrum.
LUMETRA_BOOL Lumetra_getNumberOfReflections(LUMETRA_HANDLE, int32_t* count) {
  *count = 40;
  return 1;
}
// Leaves the output arguments unwritten. Code 7 stays on the device until Lumetra_clearError,
// since the successful calls don't reset it.
LUMETRA_BOOL Lumetra_readSpectrum(LUMETRA_HANDLE h, LUMETRA_BOOL*, LumetraSpectrum*, int32_t*) {
  fail(h, "no spectrum");
  return 0;
}
LUMETRA_BOOL Lumetra_isCalibrated(LUMETRA_HANDLE, LUMETRA_BOOL* c) {
  *c = 1;
  return 1;
}
LUMETRA_BOOL Lumetra_calibrate(LUMETRA_HANDLE, int32_t* record) {
  // Just this element is written; the rest of the record keeps the caller's values.
  record[LumetraCalibrationState] = LumetraCalibrationDone;
  return 1;
}
LUMETRA_BOOL Lumetra_getOptionMasks(LUMETRA_HANDLE, int32_t* masks) {
  // The caller's array must hold at least five elements.
  for (int i = 0; i < 5; ++i) masks[i] = 0;
  return 1;
}
#ifndef TESTLAB_WITHOUT_SET_OPTIONS
LUMETRA_BOOL Lumetra_setOptions(LUMETRA_HANDLE, const LumetraOptions*) { return 1; }
#endif
// Reports the same values whatever Lumetra_setOptions was given, as that call stores nothing.
LUMETRA_BOOL Lumetra_getStatus(LUMETRA_HANDLE, LumetraOptions* o) {
  *o = LumetraOptions{4, 1, 1};
  return 1;
}
}
