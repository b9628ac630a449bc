#pragma once
// The one failure of the colour conversions: error 4600 of the source "ColorConv".
#include "framework/qv_error.h"
#include "funclib/colour_conversion/error_numbers.h"

namespace veyra::colour_conversion {

inline constexpr const char* kSourceName = "ColorConv";

[[noreturn]] inline void conversionFailed(int line) { throw CVeyraException(err::ConversionFailed, kSourceName, line); }

// Runs body; any failure inside becomes error 4600 with the caller's line (out of memory
// stays error 1).
template <typename F>
inline auto guarded(int line, F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    veyra::rethrowAsVeyraException(kSourceName, line, err::ConversionFailed);
  }
}

}  // namespace veyra::colour_conversion

#define CROMVIK_GUARDED(...) ::veyra::colour_conversion::guarded(__LINE__, [&]() { __VA_ARGS__; })
