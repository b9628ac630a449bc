#pragma once
// The toggle status of a design's models (whether they are shown), set and tested for whole
// packages, lists of screens and single models. Failed calls of the design's objects leave
// as CVeyraException, with what was already set kept.
#include "framework/interfaces/color_info.h"

struct IPattern;

// Screens 1 to n - 1 of the colorway shown (the blotch screen left out).
void ToggleAllScreensOfAllPackages(IPattern* u_pPattern, _ESelectStatus u_eStatus, bool u_boUpdate);
void ToggleAllScreensOfPackage(IPattern* u_pPattern, unsigned short u_usPackage, _ESelectStatus u_eStatus,
                               bool u_boUpdate);
void TogglePictureOfAllPackages(IPattern* u_pPattern, _ESelectStatus u_eStatus, bool u_boUpdate);
void TogglePictureOfPackage(IPattern* u_pPattern, unsigned short u_usPackage, _ESelectStatus u_eStatus,
                            bool u_boUpdate);

// The picture and the listed screens, the views told once at the end when inform is set.
void TogglePictureAndScreensOfCurrentPackageOneStatus(IPattern* u_pPattern, _ESelectStatus u_ePictureStatus,
                                                      _ESelectStatus u_eScreenStatus, unsigned short u_usCount,
                                                      const unsigned short* u_pusScreens, bool u_boInform);
void TogglePictureAndScreensOfPackage(IPattern* u_pPattern, unsigned short u_usPackage, _ESelectStatus u_ePictureStatus,
                                      _ESelectStatus u_eScreenStatus, unsigned short u_usCount,
                                      const unsigned short* u_pusScreens, bool u_boInform);
// Screen i (0 to count - 1) gets status i.
void TogglePictureAndScreensOfCurrentPackage(IPattern* u_pPattern, _ESelectStatus u_ePictureStatus,
                                             unsigned short u_usCount, const _ESelectStatus* u_peScreenStatus,
                                             bool u_boInform);

// One model in every colorway; false when it is neither the picture nor a screen's model.
bool SetToggleForModel(IPattern* u_pPattern, unsigned short u_usPackage, unsigned short u_usModel,
                       _ESelectStatus u_eStatus);
bool IsAnythingVisible(IPattern* u_pPattern, unsigned short u_usPackage);
