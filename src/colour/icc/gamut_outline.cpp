// The gamut outline of an own profile: per lightness level, one point of the gamut's edge
// per 2 degrees around a centre found inside it.
#include <cmath>

#include "colour/icc/error_numbers.h"
#include "framework/veyra_exception.h"
#include "funclib/numbrel/small_maths.h"
#include "lab_encoding_p.h"
#include "profile_reader_p.h"

namespace veyra::icc {

namespace {

// Each refinement phase is bounded; the outward ones end at the Lab range anyway.
constexpr int kMaxOutlineSteps = 400;

class LevelWalk {
 public:
  LevelWalk(double L, const GamutLookup& lookup) : L_(L), lookup_(lookup) {}

  bool in(double radius, int degrees) const {
    double x, y;
    veyra::numbrel::GetPosition(radius, degrees, &x, &y);
    const double a = cx_ + x, b = cy_ + y;
    if (!(a >= -128 && a <= 127 && b >= -128 && b <= 127)) return false;
    return lookup_(L_, a, b);
  }
  // The first in-gamut radius of 0.5, 2.5 .. 62.5; negative when there is none.
  double firstIn(int degrees) const {
    for (double r = 0.5; r <= 62.5; r += 2)
      if (in(r, degrees)) return r;
    return -1;
  }
  double refine(double r, int degrees) const {
    const auto walk = [&](double step, bool whileIn) {
      for (int n = 0; n < kMaxOutlineSteps && in(r, degrees) == whileIn; ++n) r += step;
    };
    walk(10, true);
    walk(-1, false);
    walk(0.1, true);
    walk(-0.01, false);
    return r;
  }
  void moveCentre(double r, int degrees) {
    double x, y;
    veyra::numbrel::GetPosition(r, degrees, &x, &y);
    cx_ += x;
    cy_ += y;
  }
  void point(double r, int degrees, std::vector<double>* out) const {
    double x, y;
    veyra::numbrel::GetPosition(r, degrees, &x, &y);
    out->insert(out->end(), {L_, cx_ + x, cy_ + y});
  }

 private:
  double L_, cx_ = 0, cy_ = 0;
  const GamutLookup& lookup_;
};

}  // namespace

GamutOutline traceGamutOutline(int levels, const GamutLookup& inGamut) {
  GamutOutline outline;
  for (int j = 0; j < levels; ++j) {
    outline.levelStarts.push_back(static_cast<unsigned int>(outline.points.size()));
    LevelWalk walk(j * 100.0 / (levels - 1), inGamut);
    bool centred = false;
    for (int degrees = 0; degrees <= 358; degrees += 2) {
      const double r = walk.firstIn(degrees);
      if (r < 0) continue;
      if (!centred) {
        walk.moveCentre(r, degrees);
        centred = true;
        degrees = -2;  // sweep again from 0 degrees around the new centre
        continue;
      }
      walk.point(walk.refine(r, degrees), degrees, &outline.points);
    }
  }
  return outline;
}

GamutOutline readGamutOutline(cmsHPROFILE profile) {
  const auto raw = readRawTag(profile, cmsSigGamutTag);
  const auto points = raw ? lutGridPoints(*raw) : std::nullopt;
  auto* pipe = static_cast<cmsPipeline*>(points ? cmsReadTag(profile, cmsSigGamutTag) : nullptr);
  if (!pipe || *points < 2 || cmsPipelineInputChannels(pipe) != 3 || cmsPipelineOutputChannels(pipe) != 1)
    VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("gamut table"));
  return traceGamutOutline(*points, [pipe](double L, double a, double b) {
    const double lab[3] = {L, a, b};
    cmsUInt16Number in[3], out[1] = {0};
    encodeLab(lab, in);
    cmsPipelineEval16(in, out, pipe);
    return out[0] == 0;
  });
}

}  // namespace veyra::icc
