#pragma once
// What the blend stage prepares from the design and the settings for every tile: display
// colours, density tables, screen groups, CMYK groups, flash limits and backgrounds.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/overlay_calc_copy.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/simulation.h"

namespace veyra::rendering {

inline constexpr unsigned short kFlatColourModel = 0xFFFE;
inline constexpr unsigned short kNotDrawn = 0xFFFF;

// A density table at the size its reader needs: 256 bytes for an 8-bit screen, a value for
// every 16-bit word for a 12-bit one; empty for none.
struct DensityTable {
  std::vector<std::uint8_t> l08;
  std::vector<std::uint16_t> l12;
  // The tone curve handed to the raster engine (256 entries of 12-bit tones), or empty.
  std::vector<std::uint16_t> tones;
  // An 8-bit screen's coverage of each value for each colour byte, from its tint curve (256
  // entries packed as the colour is); empty for a screen drawn as its colour spread by its value.
  std::vector<std::uint32_t> tint;
};

// The records of one screen that follow each other: merged into the first, drawn once.
struct ScreenGroup {
  int first = 0, count = 0;
};

// Record indices of cyan, magenta, yellow, black and the group's first separation; -1 absent.
using CmykGroup = std::array<int, 5>;
inline constexpr int kCmykFirst = 4;

struct BlendPlan {
  _ERenderUse use = RenderUse_Normal;
  _EDisplayMode displayMode = DisplayMode_Normal;
  _EQuickMaskDisplayMode quickMaskMode = QuickMaskDisplayMode_Contour;
  _EOverlayCalcMethod method = OverlayCalcMethod_AlphaBlend;
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  bool blendActive = true;
  unsigned pictureFactor = 255;
  unsigned blendOpacity = 0;
  std::uint32_t markColour = 0;
  unsigned markOpacity = 0;
  std::uint32_t checkerColour = 0xC8C8C8, plainColour = 0xFFFFFF;
  bool groundShown = true, flashDisplay = false, marksPresent = false;
  unsigned nrOfCmyks = 0;

  // Lengths of the record list and what follows from them.
  int entire = 0, screen = 0, picture = 0, mask = 0;
  int maskStart = 0, lastDrawnMask = -1, quickMask = 0, screensPicturesMasks = 0;

  // One of each per record.
  std::vector<std::uint32_t> colours;
  std::vector<DensityTable> tables;
  std::vector<ScreenGroup> groups;  // in record order
  std::vector<int> leaders;
  std::vector<std::array<std::uint32_t, 2>> flashLimits;  // per leader
  std::vector<CmykGroup> cmykGroups;
  int lastCmyk = -1, firstCmyk = 0x7FFFFFFF;

  int quickOffsetX = 0, quickOffsetY = 0, quickExtendX = 0, quickExtendY = 0;

  bool lab() const { return space == RenderingColorSpace_LAB; }
  void setLengths(const OverlayCalcCopy& records, int quickMaskIndex);
};

// The coverage table of a tint curve (samples of XYZ, evenly spaced from tint 0 to 1) for a
// screen drawn in the colour given (display RGB, or packed Lab): each value's bytes through the
// curve on the paper of its tint 0 are the bytes the blend gives. Empty where the curve does
// not apply: its full tint is not the colour (the colorway gives the screen another).
std::vector<std::uint32_t> tintCoverage(const float* xyz, unsigned samples, std::uint32_t colour, bool lab);

// 0x00RRGGBB as packed Lab (L x 2.55, a + 127.5, b + 127.5 in bits 16, 8, 0).
std::uint32_t rgbToPackedLab(std::uint32_t rgb);

}  // namespace veyra::rendering
