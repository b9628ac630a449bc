#pragma once
// The flexo curve interpolation on curves held in memory: the axis factors of a material and
// the curve derived for a request from its nearest stored curves (one, two, four or eight),
// and the depth-to-power table of a curve.
#include <array>
#include <vector>

namespace veyra::calibration::flexo {

enum Axis { Speed = 0, Circumference = 1, Resolution = 2 };

// One stored curve with its speed, circumference and resolution; the store hands them in the
// order speed, circumference, resolution ascending, which decides every tie.
struct StoredCurve {
  int id = 0;
  std::array<double, 3> at{};
  std::vector<unsigned short> values;
  bool hasValues = false;  // a curve without a values row
};

// Speed and circumference tolerances in percent of the requested value, the resolution's an
// absolute difference in its own units.
struct Request {
  std::array<double, 3> at{};
  std::array<double, 3> tolerance{};
};

struct Factors {
  std::array<double, 3> f{1, 1, 1};
  // 77 when a factor cannot be computed (it is then -1), else 0.
  int warning = 0;
};

Factors axisFactors(const std::vector<StoredCurve>& curves);

// The derived curve; error 4375 when no stage finds its curves. Curves without values never
// qualify.
std::vector<unsigned short> derivedCurve(const std::vector<StoredCurve>& curves, const std::array<double, 3>& factors,
                                         const Request& request);

// One interpolation step between a lower curve a at xa and an upper curve b at xb, for t.
std::vector<unsigned short> interpolationStep(const std::vector<unsigned short>& a, double xa,
                                              const std::vector<unsigned short>& b, double xb, double t);

// The power step for every depth from 0 to 30000 µm (30001 entries); error 4400 for a curve
// that does not rise within 10 µm.
inline constexpr unsigned int kPowerTableDepths = 30000;
std::vector<unsigned short> powerTable(const std::vector<unsigned short>& curve);

}  // namespace veyra::calibration::flexo
