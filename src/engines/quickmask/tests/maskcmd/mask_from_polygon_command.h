#pragma once
// The test command "Mask from polygon": a mask command (testsupport/mask_command.h) that
// renders a star with a soft edge of 5 (Replace) through the mask creator into the current
// package's quick mask, or its first mask where it has none.
#include "testsupport/mask_command.h"

#define FENCEMARK_MASK_COMMAND_CLSID "{2F6B9E13-8C4A-4D71-B5E2-7A0C93D1F468}"
inline constexpr int kMaskFromPolygonNr = 4213;

// The star's points in design pixels, for a design of at least 64 x 48.
inline constexpr int kStarPoints[][2] = {{32, 4},  {37, 17}, {58, 18}, {41, 27}, {48, 42},
                                         {32, 33}, {16, 42}, {23, 27}, {6, 18},  {27, 17}};
inline constexpr int kStarSoft = 5;
