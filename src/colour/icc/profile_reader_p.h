#pragma once
// Reading the parts of an own printer profile: its copyright mark, texts, samples and the
// outline of its gamut table.
#include <QString>
#include <functional>
#include <vector>

#include "colour/icc/gamut_walk.h"
#include "profile_tags_p.h"

namespace veyra::icc {

enum class OwnMark { None = 0, Own2004 = 2004, Own2002 = 2002 };
OwnMark readOwnMark(cmsHPROFILE profile);

// A text description tag; empty when the profile has none. Throws 4161 when it is damaged.
QString readText(cmsHPROFILE profile, cmsTagSignature sig);

// The 7986 sample values of the device-to-Lab table. Throws 4161 unless it is a 16-bit lut
// of 3 inputs, 3 outputs and 11 grid points.
std::vector<double> readSamples(cmsHPROFILE profile);

struct GamutOutline {
  std::vector<double> points;             // L, a, b triples, level after level
  std::vector<unsigned int> levelStarts;  // position (in doubles) of each level's first triple
};

// The outline of each of levels lightness levels in the a, b plane, found by walking
// outward from a centre in 2 degree steps. Points outside the Lab range count as out of
// gamut, so every walk ends.
GamutOutline traceGamutOutline(int levels, const GamutLookup& inGamut);

// The outline of the profile's gamut table. Throws 4161 when it has none or one that is
// not 3-in, 1-out with 2 or more grid points.
GamutOutline readGamutOutline(cmsHPROFILE profile);

}  // namespace veyra::icc
