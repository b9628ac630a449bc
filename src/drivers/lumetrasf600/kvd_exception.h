// The one failure a driver's device operations raise, and the error record each device keeps:
// a code and a message of at most 1023 characters.
#pragma once

#include <cstdint>

namespace veyra::lumetrasf600 {

enum DriverError : int32_t {
  kNoError = 0,
  kErrorOptionText = 1,
  kErrorDeviceState = 256,
  kErrorPortOpen = 257,
  kErrorPortConfig = 258,
  kErrorInstrument = 259,
  kErrorOptionValue = 260,
  kErrorMeasurementCount = 261,
  kErrorUnknown = 262,
};

class kvdException {
 public:
  static constexpr int kTextBytes = 1024;

  kvdException();
  // The format is always one of the driver's own literal texts; instrument answers and file
  // names only ever arrive as its arguments.
  kvdException(int32_t code, const char* format, ...) __attribute__((format(printf, 3, 4)));

  int32_t code() const { return code_; }
  const char* text() const { return text_; }

 private:
  int32_t code_;
  char text_[kTextBytes];
};

// Holds the error record; device classes derive from it.
class KVD_BASE {
 public:
  virtual ~KVD_BASE() = default;
  kvdException error;
};

}  // namespace veyra::lumetrasf600
