#pragma once
// The display colours of a screen's levels (shades): for lists, swatches and the colour-block
// views, as a table or for one level, following the design's overlay calculation method.
//
// A display colour is 0x00BBGGRR. Level 0 is the paper white (D65/10 degree); a line screen's
// level 1 is the full colour; otherwise level i of n is blended white + (colour - white) * i / n,
// in Lab or display RGB as the rendering colour space setting asks, or simulated by the
// overprint simulation's halftone calculator for the remission method. Failures leave as
// CVeyraException; a table allocated before a failure stays with the caller's out pointer.
#include "framework/interfaces/simulation.h"

struct IPattern;

// Fills *count (shades, or shades - 1 without level zero) and *table (CoTaskMemAlloc, NULL
// for a count of 0; the caller frees it with CoTaskMemFree). At most 4096 shades.
void GetRGBArrayFromXYZColor(float u_flX, float u_flY, float u_flZ, _EOverlayCalcMethod u_eMethod,
                             unsigned short u_usNrOfShades, unsigned char u_boWithLevelZero, int* u_pinCount,
                             unsigned int** u_ppuiTable);
// The same for a screen of the design: its colour, shades and the design's method.
void GetRGBArrayFromScreenNr(IPattern* u_pPattern, unsigned short u_usScreenNr, unsigned char u_boWithLevelZero,
                             int* u_pinCount, unsigned int** u_ppuiTable);
// One level of a screen; a shade beyond the last level gives the last level. A screen with
// no shades shows its paper white.
void GetRGBColorFromShadeNr(IPattern* u_pPattern, unsigned short u_usScreenNr, unsigned short u_usShadeNr,
                            unsigned int* u_puiColor);
// That level's display colour as XYZ (three floats).
void GetXYZColorFromShadeNr(IPattern* u_pPattern, unsigned short u_usScreenNr, unsigned short u_usShadeNr,
                            float* u_pflXYZ);
// The XYZ a dragged shade carries: under the remission method the halftone calculator's
// colour at the shade's density (255 with fullDensity), else the shade's display colour.
void GetDragXYZFromShadeNr(IPattern* u_pPattern, unsigned short u_usScreenNr, unsigned short u_usShadeNr,
                           unsigned char u_boFullDensity, float* u_pflXYZ);
// The same for a colour of its own (a colorway's blotch) of `shades` shades: the halftone
// calculator's colour under the remission method, the colour itself otherwise.
void GetDragXYZFromXYZColor(IPattern* u_pPattern, const float* u_pflColour, unsigned short u_usShadeNr,
                            unsigned short u_usNrOfShades, unsigned char u_boFullDensity, float* u_pflXYZ);
