#pragma once
// The overlay structure of a binding, as the pipeline and its stages ask the design for it.
#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/overlay_calc_copy.h"

struct IPattern;

namespace veyra::rendering {

// Colorway -1 without models: the current colorway; a colorway without models: that one;
// with models: only those models of the colorway. A failed call raises the design's record.
void fetchOverlay(IPattern* pattern, short colorway, unsigned short nrOfModels, _ModelPosition* models,
                  OverlayCalcCopy& out);

// The index of the quick mask: the last mask when it has 256 levels; 0 for none.
int quickMaskIndexOf(const OverlayCalcCopy& overlay);

}  // namespace veyra::rendering
