#pragma once
// Questions about the models of a design (virtual, compressed, kind, halftone mode, display
// opacity, first screens, vector objects, quick mask, touch fit) answered through the
// design's interfaces. Failed calls of the design's objects leave as CVeyraException.
#include "framework/interfaces/image_model.h"
// The opacity and whole-design queries come with it.
#include "funclib/design_utils/model_queries_design.h"
#include "funclib/design_utils/model_queries_opacity.h"

struct IPattern;
struct IImageModelContainer;

// Whether a model has no pixel data of its own. Screen 0 and the blotch screen never are.
bool IsScreenVirtual(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usScreen);
bool IsPictureVirtual(IPattern* u_pPattern, unsigned short u_usPackage);
// True unless one model is kept, not temporary, not virtual and not an alpha mask.
bool IsPackageVirtual(IPattern* u_pPattern, unsigned short u_usPackage);
// The same for the package's container, for a caller that holds it already.
bool IsPackageVirtual(IImageModelContainer* u_pContainer);
bool IsPackageNullVirtual(IPattern* u_pPattern);

// Whether the model's pixels are stored compressed. A screen without a model in package 0
// is error 4280, a package without a picture 4338.
bool IsScreenCompressed(IPattern* u_pPattern, unsigned short u_usScreen);
bool IsPictureCompressed(IPattern* u_pPattern, unsigned short u_usPackage);
bool IsModelCompressed(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel);

bool IsAlphaMask(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel);
// The model positions of the four-colour screens in the package, in the order of the
// design's list, the rest -1; false (positions untouched) when the design has none.
bool IsModelCMYK(IPattern* u_pPattern, unsigned short u_usUnused, unsigned short u_usPackage, short u_ashPositions[4]);
// The shades of the model's screen; HalftoneMode_None for a model of no screen.
_EHalftoneMode GetHalftoneMode(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel);
