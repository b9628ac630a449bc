#pragma once
// A mask's overview: 59 × 59 bytes, row after row, 255 a pixel of the mask (the design's mask
// information hands it out, the mask element shows it).
inline constexpr int kMaskOverviewSide = 59;
inline constexpr int kMaskOverviewBytes = kMaskOverviewSide * kMaskOverviewSide;
