// The cursor profiles. The geometry is set up once per image; each column is computed
// down to its middle and mirrored, since both halves of a column are the same distances.
#include "cursor_profile_p.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace veyra::paintcursors {

namespace {

// The soft curve as value × count runs from k = 0; values that do not occur are skipped.
constexpr std::pair<std::uint8_t, std::uint8_t> kSoftCurveRuns[] = {
    {254, 25}, {253, 16}, {252, 14}, {251, 9}, {250, 6}, {249, 11}, {248, 7}, {247, 7}, {246, 3}, {245, 12}, {243, 9},
    {242, 3},  {241, 4},  {240, 5},  {239, 6}, {238, 4}, {237, 8},  {235, 7}, {234, 1}, {233, 7}, {232, 1},  {231, 4},
    {230, 4},  {229, 5},  {228, 5},  {227, 2}, {226, 5}, {225, 1},  {224, 4}, {223, 3}, {222, 3}, {221, 4},  {220, 3},
    {219, 3},  {218, 5},  {217, 4},  {216, 3}, {215, 3}, {214, 4},  {213, 3}, {211, 3}, {210, 4}, {209, 5},  {208, 1},
    {207, 5},  {205, 4},  {204, 3},  {203, 2}, {202, 3}, {201, 3},  {200, 5}, {198, 4}, {197, 3}, {196, 2},  {195, 3},
    {194, 3},  {193, 3},  {192, 4},  {191, 2}, {190, 1}, {189, 3},  {188, 4}, {187, 1}, {186, 4}, {185, 2},  {184, 3},
    {183, 2},  {182, 1},  {181, 5},  {179, 4}, {178, 5}, {177, 1},  {176, 2}, {175, 3}, {174, 5}, {172, 2},  {171, 2},
    {170, 3},  {169, 2},  {168, 5},  {167, 1}, {166, 2}, {165, 2},  {164, 5}, {163, 1}, {162, 4}, {161, 1},  {160, 4},
    {159, 1},  {158, 2},  {157, 3},  {156, 4}, {155, 1}, {154, 4},  {153, 1}, {152, 2}, {151, 3}, {150, 2},  {149, 3},
    {148, 4},  {146, 3},  {145, 3},  {144, 4}, {143, 3}, {142, 2},  {141, 1}, {140, 4}, {139, 1}, {138, 2},  {137, 3},
    {136, 2},  {135, 5},  {134, 2},  {133, 3}, {132, 2}, {131, 1},  {130, 4}, {129, 3}, {127, 7}, {126, 3},  {125, 2},
    {124, 3},  {123, 2},  {122, 3},  {121, 3}, {120, 4}, {119, 1},  {118, 2}, {117, 3}, {116, 4}, {115, 1},  {114, 4},
    {113, 3},  {112, 3},  {110, 4},  {109, 3}, {108, 2}, {107, 5},  {106, 1}, {105, 2}, {104, 3}, {103, 5},  {102, 2},
    {101, 3},  {100, 2},  {99, 3},   {98, 4},  {97, 1},  {96, 4},   {95, 3},  {94, 2},  {93, 5},  {92, 1},   {91, 4},
    {90, 3},   {89, 3},   {88, 4},   {87, 3},  {86, 1},  {85, 2},   {84, 5},  {83, 2},  {82, 5},  {81, 2},   {80, 5},
    {79, 1},   {78, 2},   {77, 7},   {76, 1},  {75, 4},  {74, 3},   {73, 5},  {72, 3},  {71, 2},  {70, 2},   {69, 6},
    {67, 7},   {66, 3},   {65, 4},   {64, 3},  {63, 5},  {62, 3},   {61, 5},  {60, 5},  {58, 5},  {57, 4},   {56, 5},
    {55, 3},   {54, 2},   {53, 6},   {52, 5},  {51, 2},  {50, 5},   {49, 5},  {48, 5},  {47, 5},  {46, 3},   {45, 7},
    {44, 5},   {43, 3},   {42, 5},   {41, 2},  {40, 5},  {39, 8},   {38, 7},  {37, 3},  {36, 5},  {35, 9},   {34, 1},
    {33, 9},   {32, 5},   {31, 3},   {30, 12}, {29, 3},  {28, 8},   {27, 5},  {26, 7},  {25, 10}, {24, 8},   {23, 7},
    {22, 7},   {21, 6},   {20, 8},   {19, 11}, {18, 10}, {17, 10},  {16, 11}, {15, 7},  {14, 12}, {13, 10},  {12, 15},
    {11, 13},  {10, 15},  {9, 20},   {8, 17},  {7, 18},  {6, 22},   {5, 26},  {4, 32},  {3, 33},  {2, 60},   {1, 65}};

// The three-by-three cross's edge factor of each profile: the profiles' value half-way
// down the band (the soft curve's 65 / 254).
constexpr double kCrossFactor[] = {0.0, 0.86602540378444, 0.13397459621556, 0.5, 0.2559055118110236};

// Half away from zero for v ≥ 0, without a call: v − trunc(v) is exact.
std::size_t roundHalfAway(double v) {
  // The cast drops the fraction, so 2.5 gives 2 with 0.5 left over and becomes 3, while 2.4 stays
  // 2. A negative v must not be passed, since the result is unsigned.
  const auto whole = static_cast<std::size_t>(v);
  return whole + (v - static_cast<double>(whole) >= 0.5 ? 1 : 0);
}

}  // namespace

const std::array<std::uint8_t, kSoftCurveEntries>& softCurve() {
  // Expanded on the first call and kept for the life of the program, which matters because every
  // CursorProfile holds a bare pointer into it.
  static const auto table = [] {
    std::array<std::uint8_t, kSoftCurveEntries> t{};
    std::size_t k = 0;
    // The bound on k keeps the runs from writing past the table whatever their counts add up to.
    for (const auto& [value, count] : kSoftCurveRuns)
      for (int i = 0; i < count && k < t.size(); ++i) t[k++] = value;
    return t;
  }();
  return table;
}

// Chooses how fillColumn will work and, for a real profile, sets up the radii. The early returns
// leave the geometry at its defaults, which is fine because fillColumn reads it for Kind::Profile
// alone.
CursorProfile::CursorProfile(const CursorSpec& spec, std::uint32_t mask) : s_(spec), curve_(softCurve().data()) {
  s_.inner &= mask;
  s_.outer &= mask;
  // Signed and 64 bits wide because the edge may be denser than the core: inner 0 and outer 255
  // give -255, where unsigned arithmetic would wrap.
  toneDifference_ = std::int64_t{s_.inner} - std::int64_t{s_.outer};
  const std::uint32_t w = s_.width, h = s_.height;
  if (w < 3 || h < 3) {
    kind_ = Kind::Small;
    return;
  }
  // Only the ellipse has the cross form; a three-by-three box goes on to the ordinary profile.
  if (w == 3 && h == 3 && s_.body == BodyType_Ellipse) {
    kind_ = Kind::Cross;
    return;
  }
  const bool knownBody = s_.body == BodyType_Box || s_.body == BodyType_Ellipse;
  const bool knownSoft = s_.soft >= SoftType_Linear && s_.soft <= SoftType_SoftCurve;
  // This also guarantees that the switch in profileColumnOf finds a case for every profile that
  // gets there.
  if (!knownBody || !knownSoft) {
    kind_ = Kind::Zero;
    return;
  }
  // Distances along the shorter side are stretched to the scale of the longer one, so an ellipse
  // can be tested as a circle against a single radius. A cursor 10 wide and 5 high gets scaleY_ =
  // 2.
  if (w > h) {
    scaleY_ = double(w) / h;
  } else {
    scaleX_ = double(h) / w;
  }
  centreX_ = w / 2.0;
  centreY_ = h / 2.0;
  const std::uint32_t largest = std::max(w, h);
  const double m = std::max(centreX_, centreY_);
  const double c = s_.centreSize / 2.0;
  const bool odd = largest % 2 == 1;
  // Smaller cursors draw their rim one half pixel further in.
  const double inset = largest > 4 ? (odd ? 0.0 : 0.5) : (odd ? 0.5 : 1.0);
  // For a 10 by 10 cursor with centreSize 4, m is 5, c is 2 and the inset 0.5, so the rim lies at
  // 4.5, the core ends at 1.5 and the band is 3 wide. The inset cancels out of the band, which is
  // zero or negative once centreSize reaches the longer side; density deals with that case.
  outerRadius_ = m - inset;
  coreRadius_ = c - inset;
  band_ = outerRadius_ - coreRadius_;
}

// Counts pixels from the middle, equally on both sides. Five pixels (centre 2.5) give 2, 1, 0, 1,
// 2; four pixels (centre 2) give 1, 0, 0, 1, both middle ones counting as 0. This symmetry is what
// lets profileColumn mirror a column. odd must be the parity of the same axis as centre.
double CursorProfile::axisDistance(std::uint32_t i, double centre, bool odd, double scale) const {
  double d = 0;
  if (odd)
    d = i >= centre ? i - centre + 0.5 : centre - i - 0.5;
  else
    d = i >= centre ? i - centre : centre - i - 1;
  return d * scale;
}

// The share of toneDifference_ left at distance t beyond the core, where t runs from 0 to band_.
// Every branch divides by band_, so the caller must have made sure that it is positive. Half-way
// down the band the linear and cosine forms give 0.5, the sphere about 0.866 and the inverse
// sphere about 0.134.
template <_ESoftType Soft>
double CursorProfile::factor(double t) const {
  if constexpr (Soft == SoftType_Linear) {
    return (band_ - t) / band_;
  } else if constexpr (Soft == SoftType_Sphere) {
    return std::sqrt(band_ * band_ - t * t) / band_;
  } else if constexpr (Soft == SoftType_SphereInvers) {
    const double u = band_ - t;
    return 1.0 - std::sqrt(band_ * band_ - u * u) / band_;
  } else if constexpr (Soft == SoftType_Cosinus) {
    return (std::cos(std::numbers::pi * t / band_) + 1.0) * 0.5;
  } else {
    // t = 0 reads entry 0, which is 254 and so gives exactly 1; t = band_ reads the last entry,
    // 1285. The index stays inside the table because density limits t to band_.
    return curve_[roundHalfAway(t * (kSoftCurveEntries - 1) / band_)] / 254.0;
  }
}

// Pixels of an ellipse beyond the rim are 0, not the outer density. A box measures by the larger
// of the two axis distances, so its lines of equal density are rectangles.
template <bool Ellipse, _ESoftType Soft>
std::uint32_t CursorProfile::density(double dX, double dY) const {
  double d = 0;
  if constexpr (Ellipse) {
    d = std::sqrt(dX * dX + dY * dY);
    if (d > outerRadius_) return 0;
  } else {
    d = std::max(dX, dY);
  }
  // Tested before the band, so a core as large as the cursor fills it with the inner density
  // without ever calling factor.
  if (d <= coreRadius_) return s_.inner;
  // A box whose short side is scaled up reaches past the rim; it keeps the rim's density.
  if (!(band_ > 0)) return s_.outer;
  const double t = std::min(d - coreRadius_, band_);
  // The product is cut towards zero before outer is added, so the two directions differ. With a
  // factor of 0.5, inner 255 over outer 0 gives 127, while inner 0 over outer 255 gives 255 - 127
  // = 128.
  return static_cast<std::uint32_t>(s_.outer + static_cast<std::int64_t>(toneDifference_ * factor<Soft>(t)));
}

template <class T, bool Ellipse, _ESoftType Soft>
void CursorProfile::profileColumn(double dX, T* column) const {
  const std::uint32_t last = s_.height - 1;
  const bool oddY = s_.height % 2 == 1;
  // Runs up to and including the middle: with a height of 5 the rows 0, 1 and 2 are computed and
  // row 2 is stored twice, with a height of 4 only rows 0 and 1 are. Stopping there also keeps
  // last - y from wrapping below zero.
  for (std::uint32_t y = 0; y <= last - y; ++y) {
    const T v = static_cast<T>(density<Ellipse, Soft>(dX, axisDistance(y, centreY_, oddY, scaleY_)));
    column[y] = v;
    column[last - y] = v;
  }
}

template <class T, bool Ellipse>
void CursorProfile::profileColumnOf(double dX, T* column) const {
  switch (s_.soft) {
    case SoftType_Linear: return profileColumn<T, Ellipse, SoftType_Linear>(dX, column);
    case SoftType_Sphere: return profileColumn<T, Ellipse, SoftType_Sphere>(dX, column);
    case SoftType_SphereInvers: return profileColumn<T, Ellipse, SoftType_SphereInvers>(dX, column);
    case SoftType_Cosinus: return profileColumn<T, Ellipse, SoftType_Cosinus>(dX, column);
    case SoftType_SoftCurve: return profileColumn<T, Ellipse, SoftType_SoftCurve>(dX, column);
  }
}

std::uint32_t CursorProfile::crossEdge() const {
  // The linear edge is a plain halved sum, not the formula below: inner 0 and outer 255 give 127
  // here, where the formula with 0.5 would give 128. The constructor's mask has already cut both
  // densities to the pixel range.
  if (s_.soft == SoftType_Linear) return (s_.inner + s_.outer) / 2;
  // An unknown profile yields 0 and, just as important, never indexes kCrossFactor.
  if (s_.soft < SoftType_Linear || s_.soft > SoftType_SoftCurve) return 0;
  return static_cast<std::uint32_t>(s_.outer + static_cast<std::int64_t>(toneDifference_ * kCrossFactor[s_.soft]));
}

// The column must have room for s_.height pixels. Every kind writes all of them, zeros included,
// so the caller need not clear the buffer first.
template <class T>
void CursorProfile::fillColumn(std::uint32_t x, T* column) const {
  const std::uint32_t h = s_.height;
  switch (kind_) {
    // Cursors under three pixels in either direction are solid, whatever their shape or profile.
    case Kind::Small: std::fill_n(column, h, static_cast<T>(s_.inner)); return;
    case Kind::Zero: std::fill_n(column, h, T(0)); return;
    case Kind::Cross: {
      const T e = static_cast<T>(crossEdge());
      // The outer columns become 0, e, 0 and the middle one e, inner, e: corners empty, the four
      // arms at the edge density.
      column[0] = column[2] = x == 1 ? e : T(0);
      column[1] = x == 1 ? static_cast<T>(s_.inner) : e;
      return;
    }
    case Kind::Profile: break;
  }
  const double dX = axisDistance(x, centreX_, s_.width % 2 == 1, scaleX_);
  if (s_.body == BodyType_Ellipse)
    profileColumnOf<T, true>(dX, column);
  else
    profileColumnOf<T, false>(dX, column);
}

// The template's body lives in this file, so other files can link only against the pixel types
// instantiated here. A new pixel type needs its own line.
template void CursorProfile::fillColumn<std::uint8_t>(std::uint32_t, std::uint8_t*) const;
template void CursorProfile::fillColumn<std::uint16_t>(std::uint32_t, std::uint16_t*) const;

}  // namespace veyra::paintcursors
