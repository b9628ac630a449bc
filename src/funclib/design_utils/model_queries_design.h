#pragma once
// Questions about a whole design: the first screens of print and engraving, the background
// colour, vector objects, the quick mask and the touch-fit model of the edge-to-edge mode.
struct IPattern;
struct IVectorObjList;

// The screen at position 1 of package 0's colorway sequence; 0 when there is none.
unsigned short GetFirstPrintScreenNr(IPattern* u_pPattern);
// The first screen of that sequence after the background that is not virtual in package 0.
bool GetFirstCAMOutputScreenNr(IPattern* u_pPattern, unsigned short* u_pusScreen);
// The TRC colour of screen 0 in the colorway shown.
unsigned int GetTrcBackgroundColor(IPattern* u_pPattern);
// The same colour as 0x00BBGGRR.
unsigned int GetRGBBackgroundColor(IPattern* u_pPattern);

bool AnyVectorInFile(IPattern* u_pPattern);
bool AnyVectorInPackage(IPattern* u_pPattern, unsigned short u_usPackage);
// Whether an object of the list lies in the model (an imported page's coloured paths,
// drawings into the picture); false for no list.
bool AnyVectorInModel(IVectorObjList* u_pList, unsigned short u_usModel, unsigned short u_usPackage);

// False for a null design.
bool IsQuickMaskAvailable(IPattern* u_pPattern);
bool IsQuickMaskActive(IPattern* u_pPattern);

// Focus -1 is the picture; -2 and other values below 1 are none.
bool IsModelNrTouchFitForScreen(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel,
                                short u_shFocus);
bool IsModelNrTouchFit(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel);
// In the edge-to-edge mode, whether an edit erases the model (it is not the touch-fit one).
bool IsTouchFitModeAndEraseModel(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel);
