#pragma once
// What the command's tests share with their test reader plug-in.
#include <cstdint>

#define LINE_TEST_FILTER_CLSID "{6B1D0E52-3A7C-4F19-9D84-2E5C71A0B3F6}"
inline constexpr int kLineTestFailure = 4161;  // the reader's error for its failing line

// The pixel the test reader writes at (screen, line, y).
inline unsigned int lineTestPixel(int screen, unsigned int line, unsigned int y) {
  return (static_cast<unsigned int>(screen) * 61u + line * 7u + y * 3u + 1u) & 0xFFu;
}
