#pragma once
// The two display transform objects of the initialised library, the rendering intent they
// convert with, and the one way the conversions call a transform object.
#include "framework/interfaces/icc.h"
#include "funclib/colour_conversion/pixel_formats.h"

namespace veyra::colour_conversion {

// They throw 4600 when the library is not initialised; the library keeps the reference.
IICC* xyzToDisplay();
IICC* displayToXyz();

// The intent the library was initialised with, else the process-wide display intent.
int displayIntent();

// count pixels through the object's Little CMS transform, with the library's flags;
// intent -2 stands for displayIntent(). A failure throws the object's error record.
void convert(IICC* transform, int inFormat, const void* src, int outFormat, void* dst, int count, int intent = -2);

}  // namespace veyra::colour_conversion
