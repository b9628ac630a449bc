#pragma once
// Sets of models to render instead of what the views show (previews, the stored overview):
// model position lists of a design, each led by the background entry (package 0, position
// 0xFFFF), and the design's alternative display set with them.
//
// Each function returns the number of entries (the background included) and hands out a
// list from operator new[], which the caller frees with delete[]. Failed calls of the
// design's objects leave as CVeyraException; a list allocated before a failing display call
// stays with the caller's out pointer.
#include "framework/interfaces/model_positions.h"

struct IPattern;

// Only the background entry.
unsigned short GetArrayForBackground(IPattern* u_pPattern, _ModelPosition** u_ppList, unsigned short u_usOpacity,
                                     _EDisplayMode u_eDisplayMode);
// The picture of every package that has one, in package order.
unsigned short GetArrayForPictureOnInAllPackages(IPattern* u_pPattern, _ModelPosition** u_ppList,
                                                 unsigned short u_usOpacity, _EDisplayMode u_eDisplayMode);
// For every package in order, screens 1 to n - 1 (n of package 0) that have a model there;
// the background alone while package 0 has fewer than 2 screens.
unsigned short GetArrayForScreensOnInAllPackages(IPattern* u_pPattern, _ModelPosition** u_ppList,
                                                 unsigned short u_usOpacity, _EDisplayMode u_eDisplayMode);
// That screen's model in every package that has it, in package order; the background alone
// while package 0 has fewer than 2 screens.
unsigned short GetArrayForScreenOnInAllPackages(IPattern* u_pPattern, unsigned short u_usScreenNr,
                                                _ModelPosition** u_ppList, unsigned short u_usOpacity,
                                                _EDisplayMode u_eDisplayMode);
// The package's picture.
unsigned short GetArrayForPictureOn(IPattern* u_pPattern, unsigned short u_usPackageNr, _ModelPosition** u_ppList,
                                    unsigned short u_usOpacity, _EDisplayMode u_eDisplayMode);
// That screen's model in the package; the background alone while the package has fewer
// than 2 screens.
unsigned short GetArrayForScreenOn(IPattern* u_pPattern, unsigned short u_usScreenNr, unsigned short u_usPackageNr,
                                   _ModelPosition** u_ppList, unsigned short u_usOpacity, _EDisplayMode u_eDisplayMode);
// The models of the listed screens in the package, in list order; the background alone
// while package 0 has fewer than 2 screens or the list is empty.
unsigned short GetArrayForScreensOn(IPattern* u_pPattern, unsigned short u_usCount,
                                    const unsigned short* u_pusScreenNrs, unsigned short u_usPackageNr,
                                    _ModelPosition** u_ppList, unsigned short u_usOpacity,
                                    _EDisplayMode u_eDisplayMode);
// The screen and picture layers of the current colorway's overlay structure, in its order
// and without a background entry; the alternative display becomes the design's own (blend
// opacity 0-10 scaled to 0-255).
unsigned short GetArrayForCurrentViewWithoutMask(IPattern* u_pPattern, _ModelPosition** u_ppList);
