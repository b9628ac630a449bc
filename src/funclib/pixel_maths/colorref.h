#pragma once
// The one pair of conversions between a COLORREF (0x00BBGGRR, red in the low byte) and a
// pixel of the form 0xAARRGGBB (Qt's QRgb, the 32-bit DIB): green stays, red and blue change
// places.
#include <cstdint>

#include "platform/sys_colors.h"

// A COLORREF as a pixel with the given alpha byte (opaque unless told; 0 for the stored
// 0x00RRGGBB forms, `c >> 24` to keep a top byte the value carries).
constexpr std::uint32_t RgbFromColorRef(std::uint32_t c, std::uint32_t alpha = 0xFFu) {
  return (alpha & 0xFFu) << 24 | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// A pixel as a COLORREF; its alpha byte is dropped.
constexpr COLORREF ColorRefFromRgb(std::uint32_t rgb) {
  return (rgb >> 16 & 0xFFu) | (rgb & 0xFF00u) | (rgb & 0xFFu) << 16;
}
