#pragma once
// The defaults and rules of the two kinds of output parameters, in one table: what a
// printer and plotter set and an engraver set start with, clamp and store differently.
#include <cstddef>
#include <cstdint>

#include "framework/interfaces/output_modes.h"

namespace veyra::designdata {

// The type library's enumerations, reachable under this namespace as before.
using ::_EEngravingMode;
using ::_EOutputMode;
using ::_EPrintMedium;
using ::_ERasterGraphMode;

enum class OutputKind : std::uint16_t { Plot = 10, Engrave = 20 };

struct OutputKindRules {
  OutputKind kind;
  short subID;
  std::uint64_t legacyBodyBytes;
  std::uint64_t fixedBytes;  // the body before the raster codes
  bool answersPulseLength;
  double focusMin, focusMax;  // SetFocus clamps to it
  _EOutputMode defaultOutputMode;
  _EPrintMedium defaultPrintMedium;
  bool outputSizeIsRepeat;                  // the defaults take width and height from the repeat
  bool startPositionsInFixedPart;           // else behind the flexo values, from version 107 on
  std::uint32_t maxRepeatsInCircumference;  // complete only up to this
  // The fixed part has no circumference: it follows the current body, read when the
  // record's length holds it (older records end before it).
  bool circumferenceBehindBody;
};

inline constexpr double kNoLimit = 1e300;

inline constexpr OutputKindRules kOutputKinds[] = {
    {OutputKind::Plot, 10, 670, 134, false, 15, 250, OutputMode_Spiral, PrintMedium_SleeveOnPlate, true, true,
     0xFFFFFFFFu, true},
    {OutputKind::Engrave, 20, 666, 130, true, -kNoLimit, kNoLimit, OutputMode_Combined, PrintMedium_Screen, false,
     false, 1200, false},
};

// The values every set starts with before its kind's defaults run.
struct OutputCommonDefaults {
  float formFactor = 100.0f;
  float minDot = 0.0f, maxDot = 100.0f;
  float flexo[6] = {0.5f, 0.1f, 0.1f, 60.0f, 0.0f, 0.0f};
  std::uint32_t repeatsInCircumference = 1;
  std::uint32_t minTime = 30;  // a computed output time is never below it
};
inline constexpr OutputCommonDefaults kOutputCommon{};

// The raster level stays below the last level of the graph: 254/255 or 4094/4095.
inline constexpr double kLevelLimit256 = 99.6078431372549;
inline constexpr double kLevelLimit4096 = 99.97557997557998;
inline double levelLimit(std::size_t graphEntries) { return graphEntries > 256 ? kLevelLimit4096 : kLevelLimit256; }

const OutputKindRules& rulesOf(OutputKind kind);

}  // namespace veyra::designdata
