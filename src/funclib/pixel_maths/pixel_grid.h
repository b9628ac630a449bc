#pragma once
// Snapping view positions to the design's pixel grid, for views and prints.

namespace veyra::pixel_maths {

// The first view pixel of the file pixel that holds position p, within the same repeat of
// period P (view pixels). Zooms up to 1 and an empty period give p unchanged.
int SnapToPixelGrid(int p, int period, double zoom);

}  // namespace veyra::pixel_maths
