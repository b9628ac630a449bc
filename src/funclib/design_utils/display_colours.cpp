#include "funclib/design_utils/display_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/design_utils/error_numbers.h"
#include "platform/com_ptr.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace {

constexpr unsigned short kMaxShades = 4096;
constexpr std::array<float, 3> kPaperWhite{94.811f, 100.0f, 107.304f};

using Rgb = std::array<int, 3>;

unsigned int displayColour(const Rgb& c) {
  return static_cast<unsigned int>(c[0]) | static_cast<unsigned int>(c[1]) << 8 | static_cast<unsigned int>(c[2]) << 16;
}

std::array<unsigned short, 3> xyz16(const std::array<float, 3>& xyz) {
  std::array<unsigned short, 3> out{};
  for (int k = 0; k < 3; ++k) {
    const double v = std::trunc(static_cast<double>(xyz[k]) * 327.68 + 0.5);
    out[k] = static_cast<unsigned short>(v < 0 ? 0 : v > 65535 ? 65535 : v);
  }
  return out;
}

Rgb bgraToRgb(const unsigned char* bgra) { return {bgra[2], bgra[1], bgra[0]}; }

Rgb xyzToDisplay(const std::array<float, 3>& xyz) {
  const auto v = xyz16(xyz);
  unsigned char bgra[4] = {};
  XYZToBGRA(v.data(), bgra, 1);
  return bgraToRgb(bgra);
}

Rgb blend(const Rgb& white, const Rgb& colour, int level, int shades) {
  Rgb out{};
  for (int k = 0; k < 3; ++k) out[k] = white[k] + (colour[k] - white[k]) * level / shades;
  return out;
}

_ERenderingColorSpace renderingColourSpace() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  VEYRA_REQUIRE_IN(settings.Get());
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  VEYRA_CHECK(settings->GetRenderingColorSpace(&space), settings.Get());
  return space;
}

// A halftone calculator of the simulation, given back when it goes.
class Halftone {
 public:
  explicit Halftone(const std::array<float, 3>& xyz) : simulation_(DllGetSimulation(OverlayCalcMethod_XYZ_Remission)) {
    if (!simulation_) VEYRA_THROW(veyra::design_utils::err::NoSimulation);
    VEYRA_CHECK(simulation_->createHalftone(&halftone_), simulation_);
    VEYRA_REQUIRE_IN(halftone_);
    VEYRA_CHECK(halftone_->setXYZ(xyz.data()), halftone_);
  }
  // The simulation lets go of its own reference; ours goes after it.
  ~Halftone() {
    if (!halftone_) return;
    simulation_->destroyHalftone(halftone_);
    halftone_->Release();
  }
  Halftone(const Halftone&) = delete;
  Halftone& operator=(const Halftone&) = delete;

  std::array<float, 3> xyzAt(unsigned char density) {
    float lab[3] = {};
    float* buffer = lab;
    VEYRA_CHECK(halftone_->toCIELab(density, &buffer), halftone_);
    std::array<float, 3> xyz{};
    LabToXYZ(lab, xyz.data());
    return xyz;
  }

  Rgb at(unsigned char density) {
    unsigned char rgb[3] = {};
    unsigned char* buffer = rgb;
    VEYRA_CHECK(halftone_->toRGB(density, &buffer), halftone_);
    return {rgb[0], rgb[1], rgb[2]};
  }

 private:
  ICOMSimulation* simulation_;  // the process keeps it; no reference of ours
  ICOMHalftone* halftone_ = nullptr;
};

// The colours of one screen's levels, prepared once for all levels asked.
class Levels {
 public:
  // singleLevel: the full colour in display RGB comes from the float conversion.
  Levels(const std::array<float, 3>& xyz, _EOverlayCalcMethod method, unsigned short shades, bool singleLevel)
      : shades_(shades) {
    if (method == OverlayCalcMethod_XYZ_Remission) {
      halftone_ = std::make_unique<Halftone>(xyz);
      return;
    }
    lab_ = renderingColourSpace() == RenderingColorSpace_LAB;
    if (lab_) {
      const auto white = xyz16(kPaperWhite), colour = xyz16(xyz);
      unsigned char w[3], c[3];
      XYZToLab(white.data(), w, 1);
      XYZToLab(colour.data(), c, 1);
      white_ = {w[0], w[1], w[2]};
      colour_ = {c[0], c[1], c[2]};
      return;
    }
    white_ = xyzToDisplay(kPaperWhite);
    if (singleLevel) {
      float rgb[3];
      XYZToRGB(xyz.data(), rgb);
      colour_ = {static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])};
    } else {
      colour_ = xyzToDisplay(xyz);
    }
  }

  unsigned int at(unsigned short level) {
    const bool full = shades_ == 2 && level == 1;
    if (halftone_) return displayColour(halftone_->at(full ? 255 : density(level)));
    const Rgb c = full ? colour_ : blend(white_, colour_, level, shades_);
    if (!lab_) return displayColour(c);
    const unsigned char lab[3] = {static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                                  static_cast<unsigned char>(c[2])};
    unsigned int bgra = 0;
    LabToBGRA(lab, &bgra, 1);
    const auto* b = reinterpret_cast<const unsigned char*>(&bgra);
    return displayColour(bgraToRgb(b));
  }

 private:
  // The calculator knows 256 densities: finer screens take the density of the same share.
  unsigned char density(unsigned short level) const {
    return static_cast<unsigned char>(shades_ <= 256 ? level : level * 256 / shades_);
  }

  int shades_;
  bool lab_ = false;
  Rgb white_{}, colour_{};
  std::unique_ptr<Halftone> halftone_;
};

struct ScreenColour {
  std::array<float, 3> xyz{};
  _EOverlayCalcMethod method = OverlayCalcMethod_AlphaBlend;
  unsigned short shades = 0;
};

ScreenColour screenColour(IPattern* pattern, unsigned short screen) {
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(info.Get());
  ScreenColour s;
  VEYRA_CHECK(info->GetXYZColor(screen, &s.xyz[0], &s.xyz[1], &s.xyz[2]), info.Get());
  VEYRA_CHECK(pattern->GetOverlayCalcMethod(&s.method), pattern);
  VEYRA_CHECK(info->GetNrOfShades(screen, &s.shades), info.Get());
  return s;
}

}  // namespace

void GetRGBArrayFromXYZColor(float x, float y, float z, _EOverlayCalcMethod method, unsigned short shades,
                             unsigned char withLevelZero, int* count, unsigned int** table) {
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(table);
  *count = 0;
  *table = nullptr;
  if (shades > kMaxShades) VEYRA_THROW(veyra::design_utils::err::ValueOutOfKind);
  const int n = withLevelZero ? shades : shades - 1;
  if (n <= 0) return;
  *table = static_cast<unsigned int*>(CoTaskMemAlloc(static_cast<std::size_t>(n) * sizeof(unsigned int)));
  if (!*table) throw std::bad_alloc();
  *count = n;
  Levels levels({x, y, z}, method, shades, false);
  for (unsigned short i = withLevelZero ? 0 : 1; i < shades; ++i) (*table)[withLevelZero ? i : i - 1] = levels.at(i);
}

void GetRGBArrayFromScreenNr(IPattern* pattern, unsigned short screen, unsigned char withLevelZero, int* count,
                             unsigned int** table) {
  VEYRA_REQUIRE_OUT(count);
  VEYRA_REQUIRE_OUT(table);
  *count = 0;
  *table = nullptr;
  const ScreenColour s = screenColour(pattern, screen);
  GetRGBArrayFromXYZColor(s.xyz[0], s.xyz[1], s.xyz[2], s.method, s.shades, withLevelZero, count, table);
}

void GetRGBColorFromShadeNr(IPattern* pattern, unsigned short screen, unsigned short shade, unsigned int* colour) {
  VEYRA_REQUIRE_OUT(colour);
  const ScreenColour s = screenColour(pattern, screen);
  if (s.shades > kMaxShades) VEYRA_THROW(veyra::design_utils::err::ValueOutOfKind);
  // A screen without shades has only its paper white (level 0 of one level).
  const unsigned short shades = s.shades > 0 ? s.shades : 1;
  Levels levels(s.xyz, s.method, shades, true);
  *colour = levels.at(shade < shades ? shade : shades - 1);
}

void GetXYZColorFromShadeNr(IPattern* pattern, unsigned short screen, unsigned short shade, float* xyz) {
  VEYRA_REQUIRE_OUT(xyz);
  unsigned int colour = 0;
  GetRGBColorFromShadeNr(pattern, screen, shade, &colour);
  const float rgb[3] = {static_cast<float>(colour & 0xFF), static_cast<float>(colour >> 8 & 0xFF),
                        static_cast<float>(colour >> 16 & 0xFF)};
  RGBToXYZ(rgb, xyz);
}

namespace {

// The halftone calculator's colour of xyz at a shade of `shades`.
void simulatedXYZ(const std::array<float, 3>& colour, unsigned short shade, unsigned short shades, bool fullDensity,
                  float* xyz) {
  Halftone halftone(colour);
  // The calculator knows 256 densities: finer screens take the density of the same share.
  const int density = shades <= 256 ? shade : shade * 256 / shades;
  const std::array<float, 3> v =
      halftone.xyzAt(fullDensity ? 255 : static_cast<unsigned char>(std::clamp(density, 0, 255)));
  std::copy(v.begin(), v.end(), xyz);
}

bool simulated(_EOverlayCalcMethod method) {
  // Without a simulation published the display colour stands in.
  return method == OverlayCalcMethod_XYZ_Remission && DllGetSimulation(OverlayCalcMethod_XYZ_Remission);
}

}  // namespace

void GetDragXYZFromShadeNr(IPattern* pattern, unsigned short screen, unsigned short shade, unsigned char fullDensity,
                           float* xyz) {
  VEYRA_REQUIRE_OUT(xyz);
  const ScreenColour s = screenColour(pattern, screen);
  if (!simulated(s.method)) return GetXYZColorFromShadeNr(pattern, screen, shade, xyz);
  simulatedXYZ(s.xyz, shade, s.shades, fullDensity != 0, xyz);
}

void GetDragXYZFromXYZColor(IPattern* pattern, const float* colour, unsigned short shade, unsigned short shades,
                            unsigned char fullDensity, float* xyz) {
  VEYRA_REQUIRE_IN(pattern);
  VEYRA_REQUIRE_IN(colour);
  VEYRA_REQUIRE_OUT(xyz);
  _EOverlayCalcMethod method = OverlayCalcMethod_AlphaBlend;
  VEYRA_CHECK(pattern->GetOverlayCalcMethod(&method), pattern);
  const std::array<float, 3> c{colour[0], colour[1], colour[2]};
  if (!simulated(method)) {
    std::copy(c.begin(), c.end(), xyz);
    return;
  }
  simulatedXYZ(c, shade, shades, fullDensity != 0, xyz);
}
