#pragma once
// The colours of a PDF page in the forms the pattern proxy maps: grey, RGB, CMYK and
// separations as they are; calibrated, ICC-based, Lab, indexed and DeviceN colours as the
// device space poppler converts them to for their number of components.
#include <GfxState.h>

#include "pdf_page.h"

namespace veyra::import::pdf {

// Answers false for a colour that paints nothing (the separation "None"); a pattern colour
// stays unknown and is counted.
bool colourOf(GfxColorSpace* cs, const GfxColor* c, PdfColour& out, PdfSkipped& skipped);

}  // namespace veyra::import::pdf
