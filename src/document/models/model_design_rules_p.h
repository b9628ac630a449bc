#pragma once
// What the models ask of the design utilities: whether a model shows a two-level screen and
// what that screen allows, the models of a package's four-colour screens, and the shown
// state of models and packages. None of these may be called under the design lock: they
// reach the design's other objects, which take their own locks.
#include <vector>

struct IImageModelContainerHeader;
struct IPattern;

namespace veyra::models {

// A two-level screen shows its model fully or not at all.
bool isTwoLevel(IPattern* pattern, unsigned short package, unsigned short model);
inline unsigned short twoLevelOpacity(unsigned short opacity) { return opacity > 0 && opacity < 100 ? 100 : opacity; }
inline unsigned int twoLevelColour(unsigned int colour) { return colour != 0 ? 255u : 0u; }

// The models of the package's four-colour screens in the design's order, as many as there
// are; none when the design has no screen information.
std::vector<unsigned short> cmykModelsOf(IPattern* pattern, unsigned short package, unsigned short model);

// A model loaded (shown) or unloaded (hidden): the background structure's own model through
// the header, any other through the colour information. Nothing without colour information.
void showModel(IPattern* pattern, IImageModelContainerHeader* header, unsigned short package, unsigned short model,
               bool shown);
// The picture and every screen of the package shown, without updating the views.
void showPackage(IPattern* pattern, unsigned short package);

}  // namespace veyra::models
