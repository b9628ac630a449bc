// The device base of a driver library: the operations the exported functions forward to, one
// per function, with the handle's arguments. Each raises kvdException on failure.
#pragma once

#include <cstdint>
#include <mutex>

#include "colour/spectro/lumetra_driver.h"
#include "drivers/lumetrasf600/kvd_exception.h"

namespace veyra::lumetrasf600 {

class Lumetra_BASE : public KVD_BASE {
 public:
  ~Lumetra_BASE() override = default;
  virtual void getType(LumetraText* type) = 0;
  virtual void open(const char* options) = 0;
  virtual void close() = 0;
  // From any thread, while another call may be waiting on the instrument: that wait ends at
  // once (its call fails), so that a close need not wait for the instrument.
  virtual void interruptWaits() = 0;
  virtual void read(bool* measured, float* lab, int32_t* count) = 0;
  virtual void getNumberOfReflections(int32_t* count) = 0;
  virtual void readSpectrum(bool* measured, LumetraSpectrum* spectrum, int32_t* count) = 0;
  virtual void isCalibrated(bool* calibrated) = 0;
  virtual void calibrate(int32_t* record) = 0;
  virtual void getOptionMasks(int32_t* masks) = 0;
  virtual void setOptions(const LumetraOptions* options) = 0;
  virtual void getStatus(LumetraOptions* options) = 0;

  // One call of the exported functions at a time on a device.
  std::mutex calls;
};

// Copies text into the caller's buffer as the interface promises: at most size - 1
// characters, a NUL at size - 1, nothing for a null text or a size below 1.
void copyText(const char* text, LumetraText* out);

}  // namespace veyra::lumetrasf600
