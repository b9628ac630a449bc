/*
 * Formats the message into the object's own array at construction, so a record can be assigned to
 * a device's error without sharing memory.
 */
#include "drivers/lumetrasf600/kvd_exception.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace veyra::lumetrasf600 {

kvdException::kvdException() : code_(kNoError) { std::snprintf(text_, sizeof text_, "No error"); }

kvdException::kvdException(int32_t code, const char* format, ...) : code_(code) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(text_, sizeof text_, format, args);
  va_end(args);
}

}  // namespace veyra::lumetrasf600
