#pragma once
// The one failure of the colour conversions: error 4600 of the source "ColorConv".
#include "framework/veyra_exception.h"

namespace cromvik {

constexpr int kConversionFailed = 4600;
inline constexpr const char* kSourceName = "ColorConv";

[[noreturn]] inline void conversionFailed(int line) {
  throw CVeyraException(kConversionFailed, kSourceName, line);
}

// Runs body; any failure inside becomes error 4600 with the caller's line.
template <typename F>
inline auto guarded(int line, F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    conversionFailed(line);
  }
}

}  // namespace cromvik

#define CROMVIK_GUARDED(...) ::cromvik::guarded(__LINE__, [&]() { __VA_ARGS__; })
