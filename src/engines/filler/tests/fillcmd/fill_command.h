#pragma once
// The test command "Fill": a mask command (testsupport/mask_command.h) that fills the area of
// model 0 around its seed into the current package's quick mask, or its first mask, through
// the area filler. The seed lies kFillSeedInset pixels in from the design's origin (the middle
// of a smaller design), where a view at the origin shows it. A fill stopped by Escape keeps
// its marks.
#include "testsupport/mask_command.h"

#define FILLER_FILL_COMMAND_CLSID "{6D3E0B27-91F4-4C85-A2D6-3E8B57C0F192}"
inline constexpr int kFillNr = 4212;
inline constexpr unsigned int kFillSeedInset = 20;
