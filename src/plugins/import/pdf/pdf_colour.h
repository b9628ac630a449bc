#pragma once
// The colours of a PDF page in the forms the pattern proxy maps: grey, RGB, CMYK and
// separations as they are, a DeviceN's process colourants as CMYK and each of its other
// colourants as a spot of its own; calibrated, ICC-based, Lab and indexed colours as the
// device space poppler converts them to for their number of components.
#include <GfxState.h>

#include "pdf_page.h"

namespace veyra::import::pdf {

// Answers false for a colour that paints nothing (the separation "None"); a pattern colour
// stays unknown and is counted. A spot colourant met the first time adds its tint curve.
bool colourOf(GfxColorSpace* cs, const GfxColor* c, PdfColour& out, PdfSkipped& skipped, PdfTintCurves& tints);
// A DeviceN colour's spot as the separation it paints.
PdfColour separationColour(const PdfSpot& spot);

}  // namespace veyra::import::pdf
