#pragma once
// The display opacity of a design's screens and pictures, and a screen's model object.
#include <vector>

struct IImageModel;
struct IPattern;

// Opacity 0 and false when the model is missing.
bool GetScreenOpacity(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usScreen,
                      unsigned short* u_pusOpacity);
bool GetPictureOpacity(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short* u_pusOpacity);
// Nothing happens when the model is missing.
void SetScreenOpacity(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usScreen,
                      unsigned short u_usOpacity);
void SetPictureOpacity(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usOpacity);
// One value per model position of the package; 0xFFFFFFFF where no model object is.
std::vector<unsigned int> GetModelOpacitiesOfPackage(IPattern* u_pPattern, unsigned short u_usPackage);
// The screen's model with a reference for the caller; *u_ppModel stays as it is without one.
void GetImageModelFromScreen(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usScreen,
                             IImageModel** u_ppModel);
