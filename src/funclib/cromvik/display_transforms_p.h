#pragma once
// The two display transforms of the initialised library and the rendering intent they
// convert with.
namespace veyra::cromvik {

class ColourTransform;

// They throw 4600 when the library is not initialised.
const ColourTransform& xyzToDisplay();
const ColourTransform& displayToXyz();

// The intent the library was initialised with, else the process-wide display intent.
int displayIntent();

}  // namespace veyra::cromvik
