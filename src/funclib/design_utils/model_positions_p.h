#pragma once
// What the model position lists share: handing a list out with the alternative display, and
// reading the design's packages and screens.
#include <vector>

#include "framework/interfaces/model_positions.h"
#include "framework/interfaces/screen_info.h"
#include "platform/com_ptr.h"

struct IPattern;

namespace veyra::design_utils {

// Clears *out and refuses a null design or out pointer (error 7).
void requireListArguments(IPattern* pattern, _ModelPosition** out);

// The list (background first, then found) to *out, then the design's alternative display.
unsigned short handOutList(IPattern* pattern, const std::vector<_ModelPosition>& found, _ModelPosition** out,
                           unsigned short opacity, _EDisplayMode mode);

// Sets the alternative blend opacity and display mode; a design without them keeps its own.
void setAlternativeDisplay(IPattern* pattern, unsigned short opacity, _EDisplayMode mode);

unsigned short packagesOf(IPattern* pattern);
// Screens of a package, the background screen included.
unsigned short screensOf(IPattern* pattern, unsigned short package);
ComPtr<IScreenInfo> screenInfoOf(IPattern* pattern);
// The position of a screen's model in a package; negative when it has none there.
short screenPosition(IScreenInfo* info, unsigned short screen, unsigned short package);

}  // namespace veyra::design_utils
