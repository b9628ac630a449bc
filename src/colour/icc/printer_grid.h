#pragma once
// The device grid of the system's own printers: 11 steps per channel, 1331 samples of six
// values (channel 1, 2, 3 in 0..255, then L, a, b), sample = c3 x 121 + c2 x 11 + c1.
#include <array>

namespace veyra::icc {

inline constexpr int kGridSteps = 11;
inline constexpr int kSampleCount = kGridSteps * kGridSteps * kGridSteps;
inline constexpr int kValuesPerSample = 6;
inline constexpr int kValueCount = kSampleCount * kValuesPerSample;

// Not evenly spaced above 196.
inline constexpr std::array<int, kGridSteps> kGridLevels = {0, 28, 56, 84, 112, 140, 168, 196, 219, 240, 255};

constexpr int sampleNumber(int c1, int c2, int c3) { return c3 * kGridSteps * kGridSteps + c2 * kGridSteps + c1; }

}  // namespace veyra::icc
