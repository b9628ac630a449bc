#pragma once
// The selected status of a design's models (whether they take part in editing), set and
// tested for whole packages, lists of screens and single models, with the events that tell
// the views and lists what changed. Failed calls of the design's objects leave as
// CVeyraException; view updates stopped here are resumed before it passes on.
#include "framework/interfaces/color_info.h"

struct IPattern;

// Every package's picture and screens, and every mask, selected.
void SelectAllPictureScreensMasks(IPattern* u_pPattern, bool u_boInform);
// Screen i (1 to count - 1) gets status i; screen 0's entry is never applied.
void SelectPictureAndScreensOfPackage(IPattern* u_pPattern, unsigned short u_usPackage, _ESelectStatus u_ePictureStatus,
                                      unsigned short u_usCount, const _ESelectStatus* u_peScreenStatus,
                                      bool u_boInform);
// Selects exactly the listed models (the other screens only when the picture is not among
// them) and gives model k colour k.
void SelectModels(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usCount,
                  const unsigned short* u_pusModels, const unsigned int* u_puiColors);
void SelectAllModels(IPattern* u_pPattern, unsigned short u_usPackage, _ESelectStatus u_eStatus);

bool IsPictureSelected(IPattern* u_pPattern);
bool IsAnythingSelected(IPattern* u_pPattern, unsigned short u_usPackage, bool u_boIgnoreVirtual);
bool AreAllModelsSelected(IPattern* u_pPattern, unsigned short u_usPackage);
