#pragma once
// The system colours the components ask for by their Win32 index. A Qt desktop has no fixed
// palette of this kind, so the values are the classic light theme's, fixed: thumbnails and
// other stored pictures filled with them then look the same on every workstation.
#include <cstdint>

using COLORREF = std::uint32_t;  // 0x00BBGGRR: red in the low byte

constexpr int COLOR_BTNFACE = 15;

// The colour of the index; 0 for an index without a colour, as Windows answers.
constexpr COLORREF GetSysColor(int index) { return index == COLOR_BTNFACE ? 0x00F0F0F0u : 0u; }
