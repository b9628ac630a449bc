#pragma once
// The system colours the components ask for by their Win32 index. A Qt desktop has no fixed
// palette of this kind, so the values are the classic light theme's, fixed: thumbnails and
// other stored pictures filled with them then look the same on every workstation.
#include <cstdint>

using COLORREF = std::uint32_t;  // 0x00BBGGRR: red in the low byte

constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;

// The colour of the index; 0 for an index without a colour, as Windows answers.
constexpr COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_ACTIVECAPTION: return 0x00D1B499u;
    case COLOR_WINDOW: return 0x00FFFFFFu;
    case COLOR_HIGHLIGHT: return 0x00FF9933u;
    case COLOR_BTNFACE: return 0x00F0F0F0u;
    case COLOR_BTNSHADOW: return 0x00A0A0A0u;
    case COLOR_GRAYTEXT: return 0x006D6D6Du;
    case COLOR_BTNHIGHLIGHT: return 0x00FFFFFFu;
    case COLOR_3DDKSHADOW: return 0x00696969u;
    case COLOR_3DLIGHT: return 0x00E3E3E3u;
    case COLOR_GRADIENTACTIVECAPTION: return 0x00EAD1B9u;
    default: return 0u;  // COLOR_WINDOWTEXT, COLOR_CAPTIONTEXT and COLOR_BTNTEXT are black
  }
}
