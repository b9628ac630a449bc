// Gamut outlines: per lightness level, one point of the gamut's edge per angle step around a
// centre found inside it; an own profile keeps 2-degree outlines of its gamut table.
#include <cmath>

#include <utility>
#include <vector>

#include "colour/icc/error_numbers.h"
#include "colour/icc/gamut_walk.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/small_maths.h"
#include "lab_encoding_p.h"
#include "profile_reader_p.h"

namespace veyra::icc {

namespace {

// Each refinement phase is bounded; the outward ones end at the Lab range anyway.
constexpr int kMaxOutlineSteps = 400;

// Tests points on rays from a centre that starts on the neutral axis. It holds the lookup by
// reference, so the lookup must outlive it.
class LevelWalk {
 public:
  LevelWalk(double L, const GamutLookup& lookup) : L_(L), lookup_(lookup) {}

  bool in(double radius, int degrees) const {
    double x, y;
    veyra::pixel_maths::GetPosition(radius, degrees, &x, &y);
    const double a = cx_ + x, b = cy_ + y;
    // Written as a negation so that NaN is refused too.
    if (!(a >= -128 && a <= 127 && b >= -128 && b <= 127)) return false;
    return lookup_(L_, a, b);
  }
  // The first in-gamut radius of 0.5, 2.5 .. 62.5; negative when there is none.
  double firstIn(int degrees) const {
    for (double r = 0.5; r <= 62.5; r += 2)
      if (in(r, degrees)) return r;
    return -1;
  }
  // Closes in on the edge with ever smaller steps, out and back in turn. With the edge at 23.456
  // and a start at 0.5, the walks stop at 30.5, 22.5, 23.5 and 23.45, so the result lies just
  // inside.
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
    veyra::pixel_maths::GetPosition(r, degrees, &x, &y);
    cx_ += x;
    cy_ += y;
  }
  std::pair<double, double> point(double r, int degrees) const {
    double x, y;
    veyra::pixel_maths::GetPosition(r, degrees, &x, &y);
    return {cx_ + x, cy_ + y};
  }

 private:
  double L_, cx_ = 0, cy_ = 0;
  const GamutLookup& lookup_;
};

}  // namespace

std::vector<std::pair<double, double>> traceGamutLevel(double L, int angleStep, const GamutLookup& inGamut) {
  std::vector<std::pair<double, double>> points;
  if (angleStep < 1 || angleStep > 360) return points;
  LevelWalk walk(L, inGamut);
  bool centred = false;
  for (int degrees = 0; degrees < 360; degrees += angleStep) {
    const double r = walk.firstIn(degrees);
    // A ray without a hit adds no point, so a point's index does not give its angle.
    if (r < 0) continue;
    if (!centred) {
      walk.moveCentre(r, degrees);
      centred = true;
      // The loop's increment brings this back to 0; the centred flag keeps the restart from
      // happening twice.
      degrees = -angleStep;  // sweep again from 0 degrees around the new centre
      continue;
    }
    points.push_back(walk.point(walk.refine(r, degrees), degrees));
  }
  return points;
}

// Needs at least two levels, since L is spaced by levels - 1: with 33 levels, level 16 lies at L
// 50.
GamutOutline traceGamutOutline(int levels, const GamutLookup& inGamut) {
  GamutOutline outline;
  for (int j = 0; j < levels; ++j) {
    // Starts count single numbers, three per point, so a level of 180 points moves the next start
    // by 540. An empty level shares its start with the next one.
    outline.levelStarts.push_back(static_cast<unsigned int>(outline.points.size()));
    const double L = j * 100.0 / (levels - 1);
    for (const auto& [a, b] : traceGamutLevel(L, 2, inGamut)) outline.points.insert(outline.points.end(), {L, a, b});
  }
  return outline;
}

GamutOutline readGamutOutline(cmsHPROFILE profile) {
  const auto raw = readRawTag(profile, cmsSigGamutTag);
  const auto points = raw ? lutGridPoints(*raw) : std::nullopt;
  // The pipeline belongs to the profile and must not be freed here; the lookup below uses it only
  // while the trace runs.
  auto* pipe = static_cast<cmsPipeline*>(points ? cmsReadTag(profile, cmsSigGamutTag) : nullptr);
  if (!pipe || *points < 2 || cmsPipelineInputChannels(pipe) != 3 || cmsPipelineOutputChannels(pipe) != 1)
    VEYRA_THROW_TEXT(err::ProfileNotReadable, QStringLiteral("gamut table"));
  return traceGamutOutline(*points, [pipe](double L, double a, double b) {
    const double lab[3] = {L, a, b};
    cmsUInt16Number in[3], out[1] = {0};
    encodeLab(lab, in);
    cmsPipelineEval16(in, out, pipe);
    // An output of zero means in gamut; other values mean out.
    return out[0] == 0;
  });
}

}  // namespace veyra::icc
