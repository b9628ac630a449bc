#pragma once
// The quick mask's part in a filter run: the modified line blended onto its unchanged copy
// through the mask line as alpha, so only what the mask covers changes.
struct ILineData;

namespace veyra::filter {

// Expands the three lines, blends modified onto unchanged through mask (one byte per pixel)
// at full opacity over pixels (cut to the shortest line), and swaps the contents of
// modified and unchanged, so modified holds the blend. Sizes other than 1, 2 and 4 bytes
// per pixel blend nothing. twoLevel: a two-level screen stays two-level.
void BlendLineOver(ILineData* unchanged, ILineData* modified, ILineData* mask, int bytesPerPixel, unsigned int pixels,
                   bool twoLevel);

}  // namespace veyra::filter
