#pragma once
// The one failure of the colour conversions: error 4600 of the source "ColorConv".
#include "framework/qv_error.h"

namespace cromvik {

constexpr int kConversionFailed = 4600;
inline constexpr const char* kSourceName = "ColorConv";

[[noreturn]] inline void conversionFailed(int line) {
  throw CVeyraException(kConversionFailed, kSourceName, line);
}

// Runs body; any failure inside becomes error 4600 with the caller's line (out of memory
// stays error 1).
template <typename F>
inline auto guarded(int line, F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    veyra::rethrowAsVeyraException(kSourceName, line, kConversionFailed);
  }
}

}  // namespace cromvik

#define CROMVIK_GUARDED(...) ::cromvik::guarded(__LINE__, [&]() { __VA_ARGS__; })
