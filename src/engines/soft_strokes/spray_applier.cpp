// The airbrush kind: small soft dots scattered inside the cursor's outline, pulled toward
// the centre by the gauss parameter, each stamped so that pixels only rise. Its own
// generator (seeded as the C library's is at start) makes a spray repeat.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cursor_applier_p.h"
#include "error_numbers.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/cursor_creator.h"
#include "pinned_area.h"
#include "platform/class_table.h"
#include "platform/random15.h"
#include "services/service_registry/service_registry.h"

namespace veyra::soft_strokes {

namespace {

// Sprays soft dots into a caller's zone buffer, one dab per call to ApplyCursorToZoneBuffer. The
// first dab asks the brushlet manager for the cursor's size and shape, builds one dot brush per
// size and allocates a map with a cell for each cursor position. Then draw() picks positions and
// either stamps at once or, in the reuse modes, fills the map a single time for replay() to stamp
// on each dab. Map, zone and dots are stored by column. The random choices share one generator, so
// adding or removing a draw changes what is sprayed after it.
constexpr double kPi = 3.14159265358979323846;

struct Dot {
  ComPtr<IArea> area;
  unsigned int w = 0, h = 0;
};

struct Dab {
  void* zone;
  int ox, oy;
  unsigned int zoneW, zoneH, w, h, maxW, maxH;
  int alpha;
};

// T: the pixel. 32-bit pixels take 8-bit dots and shades and rise per channel, alpha kept.
template <class T>
class SprayApplier : public lineops::EngineImpl<ICursorApplier, IZoneMoverCB> {
  using DotValue = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>;
  static constexpr unsigned int kShadeMax = sizeof(T) == 2 ? 4095 : 255;

 public:
  explicit SprayApplier(const lineops::EngineOwner& owner) : EngineImpl(owner) {
    DllGetBrushletMgr(manager_.ReleaseAndGetAddressOf());
    creator_ = createInstance<ICursorCreator>(CLSID_CursorCreator);
  }

  HRESULT SetBlendColor(unsigned int u_uiBlendColor) override {
    blend_ = static_cast<T>(u_uiBlendColor);
    return S_OK;
  }
  HRESULT SetIntensity(unsigned int u_uiIntensity) override {
    intensity_ = std::min(u_uiIntensity, 255u);
    return S_OK;
  }
  HRESULT SetSprayDotParameter(unsigned int u_uiMinDotSize, unsigned int u_uiMaxDotSize, unsigned int u_uiDensity,
                               unsigned int u_uiGauss, _EAirBrushMode u_eAirbrushMode,
                               _ESprayPatternMode u_eSprayPatternMode) override {
    minDot_ = u_uiMinDotSize;
    maxDot_ = u_uiMaxDotSize;
    density_ = std::min(u_uiDensity, 100u);
    gauss_ = std::min(u_uiGauss, 100u);
    mode_ = u_eAirbrushMode;
    pattern_ = u_eSprayPatternMode;
    return S_OK;
  }
  // A spray scatters its own dots: a fixed-size cursor is not offered.
  HRESULT SetFixSizeCursor(unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, _ESoftType,
                           _EBodyType) override {
    return E_NOTIMPL;
  }

  void ApplyCursorToZoneBuffer(void* u_ppvBuffer, int inOffsetXInZoneBuffer, int inOffsetYInZoneBuffer,
                               unsigned int u_uiZoneBufferWidthFP, unsigned int u_uiZoneBufferHeightFP,
                               unsigned int u_uiScaledCursorWidth, unsigned int u_uiScaledCursorHeight,
                               unsigned int u_uiMaxCursorWidth, unsigned int u_uiMaxCursorHeight,
                               unsigned short u_usPressure, char) override {
    VEYRA_REQUIRE_IN(u_ppvBuffer);
    if (dots_.empty()) buildDots();
    // The map is the cursor's size when the dots were built: a changed cursor would index past it.
    if (mapW_ != u_uiMaxCursorWidth || mapH_ != u_uiMaxCursorHeight) VEYRA_THROW(err::NotAvailable);
    // Alpha is at least 1 and reaches 256 at full strength: intensity 128 with pressure 511 gives
    // 65408 / 1023 + 1 = 64.
    const Dab dab{u_ppvBuffer,
                  inOffsetXInZoneBuffer,
                  inOffsetYInZoneBuffer,
                  u_uiZoneBufferWidthFP,
                  u_uiZoneBufferHeightFP,
                  std::min(u_uiScaledCursorWidth, mapW_),
                  std::min(u_uiScaledCursorHeight, mapH_),
                  u_uiMaxCursorWidth,
                  u_uiMaxCursorHeight,
                  static_cast<int>(intensity_ * std::min<unsigned int>(u_usPressure, 1023) / 1023 + 1)};
    if (dab.w == 0 || dab.h == 0) return;
    // Both reuse modes draw their positions once, on the maximum-size grid.
    const bool reuse = pattern_ != SprayPatternMode_PreventSamePoints;
    if (!reuse || !drawn_) draw(dab, reuse);
    if (reuse) replay(dab);
  }

 private:
  // Returns an integer from 0 to a, both included. With a = 9, a draw of 16384 gives 163840 /
  // 32767 = 5, and a draw of 32767 gives 10, which the min brings back to 9.
  unsigned int r(unsigned int a) {
    return std::min(static_cast<unsigned int>(static_cast<std::uint64_t>(random_.next()) * (a + 1ull) / 32767), a);
  }
  double u() { return random_.next() * (1.0 / 32767); }

  // Works on a local vector and assigns dots_ last: if a call throws halfway, dots_ stays empty
  // and the next dab builds again.
  void buildDots() {
    if (!manager_) VEYRA_THROW(CVeyraException::NullPointer);
    // The sizes run from the minimum to the maximum: a minimum above it has no dots.
    if (minDot_ > maxDot_) VEYRA_THROW(err::ValueOutOfKind);
    unsigned int w = 0, h = 0, border = 0;
    _ESoftType soft = SoftType_Linear;
    VEYRA_CHECK(manager_->GetWidth(&w), manager_.Get());
    VEYRA_CHECK(manager_->GetHeight(&h), manager_.Get());
    VEYRA_CHECK(manager_->GetBorderTone(&border), manager_.Get());
    VEYRA_CHECK(manager_->GetCursorType(&body_), manager_.Get());
    VEYRA_CHECK(manager_->GetSoftType(&soft), manager_.Get());
    std::vector<Dot> dots;
    // The 64-bit counter lets the loop end even when maxDot_ is the largest unsigned value.
    for (std::uint64_t s = minDot_; s <= maxDot_; ++s) {
      Dot d;
      // Size 0 becomes a 1 × 1 dot, size 1 is one wide and two high, and larger sizes are square
      // until the cursor's own size cuts them.
      d.w = std::min<unsigned int>(s == 0 ? 1 : static_cast<unsigned int>(s), w);
      d.h = std::min<unsigned int>(s == 0 ? 1 : s == 1 ? 2 : static_cast<unsigned int>(s), h);
      VEYRA_CHECK(creator_->CreateCursorArea(d.w, d.h, 1, 255, std::min(border, 100u) * 255 / 100, soft, body_,
                                             static_cast<int>(sizeof(DotValue)), d.area.ReleaseAndGetAddressOf()),
                  creator_.Get());
      dots.push_back(std::move(d));
    }
    map_.assign(std::uint64_t{w} * h, T{});
    mapW_ = w;
    mapH_ = h;
    // The halving is in integers: sizes 2 to 5 give 2 + 4 / 2 = 4, so the average box dot covers
    // 16 pixels and the average ellipse about 12.57.
    const double a = std::max(minDot_, 1u) + static_cast<double>((maxDot_ - minDot_ + 1) / 2);
    averageArea_ = body_ == BodyType_Box       ? a * a
                   : body_ == BodyType_Ellipse ? std::max(1.0, (a * 0.5) * (a * 0.5) * kPi)
                                               : 1.0;
    dots_ = std::move(dots);
  }

  // The count is the density percentage of the outline's area, divided by the average dot's area:
  // a 20 × 20 box at density 50 with an average of 16 gives 12.5, so 12. Density 0 still yields
  // one dot, and body types other than box and ellipse yield none.
  unsigned int dotCount(unsigned int w, unsigned int h) const {
    if (body_ != BodyType_Box && body_ != BodyType_Ellipse) return 0;
    double area = static_cast<double>(w) * h;
    if (body_ == BodyType_Ellipse) area *= 0.7853981633974483;
    const auto n = static_cast<unsigned int>(density_ * area * 0.01 / averageArea_);
    const unsigned int limit = static_cast<unsigned int>(area) - 5;  // wraps below 5: no limit
    return n > limit ? limit : std::max(n, 1u);
  }

  // On the maximum grid this only fills the map; otherwise it works at the dab's current size and
  // stamps each dot as soon as its cell is taken. The map is cleared first, so cells block one
  // another only within one drawing.
  void draw(const Dab& dab, bool onMaxGrid) {
    const unsigned int w = onMaxGrid ? dab.maxW : dab.w, h = onMaxGrid ? dab.maxH : dab.h;
    std::fill(map_.begin(), map_.end(), T{});
    const unsigned int m = std::min({maxDot_, dab.maxW, dab.maxH}), m2 = m / 2;
    const double cx = w / 2, cy = h / 2;
    // Gauss 0 gives g = 2, and the square root of a uniform draw spreads dots evenly over the
    // disc; gauss 100 gives g = 0.9, an exponent of about 1.11 that crowds them at the centre.
    const double g = (100.0 - gauss_) * 1.1 * 0.01 + 0.9;
    for (unsigned int n = dotCount(w, h); n > 0; --n) {
      const unsigned int k = r(static_cast<unsigned int>(dots_.size()) - 1);
      const unsigned int dw = std::min(w, dots_[k].w), dh = std::min(h, dots_[k].h), hw = dw / 2, hh = dh / 2;
      double rx = onMaxGrid ? (w - std::min(w, maxDot_)) * 0.5 : (dab.w - dw) * 0.5;
      double ry = onMaxGrid ? (h - std::min(h, maxDot_)) * 0.5 : (dab.h - dh) * 0.5;
      // The circle is widened towards the corners of the box; fits() turns away what falls
      // outside.
      if (body_ == BodyType_Box) rx *= 1.4142135623730951, ry *= 1.4142135623730951;
      // A position that does not fit or is already taken is drawn again, and after ten such tries
      // the dot is given up. The eleventh still uses up two random numbers, so dropping it would
      // shift the later dots.
      for (int attempt = 0; attempt <= 10; ++attempt) {
        const double f = std::pow(u(), 1.0 / g);
        const double Rx = rx * f, Ry = ry == rx ? Rx : ry * f;
        const double theta = random_.next() * (2 * kPi / 32767);
        const int px = static_cast<int>(std::cos(theta) * Rx + cx), py = static_cast<int>(std::sin(theta) * Ry + cy);
        if (attempt == 10) break;  // the eleventh position is drawn and never used
        if (!fits(px, py, w, h, onMaxGrid ? m : dw, onMaxGrid ? m : dh, onMaxGrid ? m2 : hw, onMaxGrid ? m2 : hh))
          continue;
        T& cell = map_[std::uint64_t(px) * dab.maxH + py];
        if (cell != T{}) continue;
        cell = value(Rx, rx, Ry, ry);
        if (!onMaxGrid) stamp(dab, k, cell, px - static_cast<int>(hw), py - static_cast<int>(hh));
        break;
      }
    }
    drawn_ = true;
  }

  // Other bodies only need the centre on the grid; a box needs the whole dot inside. With w = 20,
  // a dot 5 wide may be centred from 2 to 17 and one 4 wide from 2 to 18, as the odd one has a
  // column more to the right.
  bool fits(int px, int py, unsigned int w, unsigned int h, unsigned int sw, unsigned int sh, unsigned int hw,
            unsigned int hh) const {
    if (px < 0 || py < 0 || static_cast<unsigned int>(px) >= w || static_cast<unsigned int>(py) >= h) return false;
    if (body_ != BodyType_Box) return true;
    const auto x = static_cast<std::int64_t>(px), y = static_cast<std::int64_t>(py);
    return x >= hw && x <= std::int64_t{w} - hw - (sw & 1) && y >= hh && y <= std::int64_t{h} - hh - (sh & 1);
  }

  // The centre shade falls with the distance from the centre: halfway out on both axes an 8-bit
  // pixel gets 255 - 127.5, cut to 127, and the rim gets 0.
  T value(double Rx, double rx, double Ry, double ry) {
    if (mode_ == AirBrushMode_DottedRandomShade) return static_cast<T>(r(kShadeMax));
    if (mode_ == AirBrushMode_DottedCenterShade) {
      // A zero radius is the centre: full value.
      const double fx = rx > 0 ? Rx / rx : 0, fy = ry > 0 ? Ry / ry : 0;
      return static_cast<T>(static_cast<int>(kShadeMax - 0.5 * (kShadeMax * fx + kShadeMax * fy)));
    }
    return blend_;
  }

  void replay(const Dab& dab) {
    // The dab's window is centred on the maximum grid, and an odd difference adds a column or row:
    // 9 of 20 gives x0 = 5 and x1 = 15, so ten columns.
    const unsigned int x0 = (dab.maxW - dab.w) >> 1, x1 = x0 + dab.w + ((dab.maxW - dab.w) & 1);
    const unsigned int y0 = (dab.maxH - dab.h) >> 1, y1 = y0 + dab.h + ((dab.maxH - dab.h) & 1);
    const auto half = [&](unsigned int s, unsigned int max) {
      const std::int64_t v = (std::int64_t{s} - std::min(max, maxDot_)) / 2;
      return static_cast<std::uint64_t>(v * v);
    };
    const std::uint64_t r1 = half(dab.w, dab.maxW), r2 = dab.maxW == dab.maxH ? r1 : half(dab.h, dab.maxH);
    const bool scaled = dab.w != dab.maxW || dab.h != dab.maxH;
    const unsigned int mx = dab.maxW / 2, my = dab.maxH / 2;
    for (unsigned int x = x0; x < std::min(x1, mapW_); ++x)
      for (unsigned int y = y0; y < std::min(y1, mapH_); ++y) {
        const T cell = map_[std::uint64_t{x} * dab.maxH + y];
        if (cell == T{}) continue;
        if (scaled && body_ != BodyType_Box) {
          const std::uint64_t ax = x > mx ? x - mx : mx - x, ay = y > my ? y - my : my - y;
          std::uint64_t limit = r1;
          if (dab.maxW != dab.maxH) {
            const std::uint64_t rho = dab.maxW > dab.maxH ? (mx ? ax / mx : 0) : (my ? ay / my : 0);
            limit = static_cast<std::uint64_t>((1.0 - rho) * r2 + rho * r1);
          }
          if (ax * ax + ay * ay > limit) continue;
        }
        // Picked again on each replay: the positions repeat, but the dot size at each may differ.
        const unsigned int k = r(static_cast<unsigned int>(dots_.size()) - 1);
        const unsigned int hw = std::min(dab.w, dots_[k].w) / 2, hh = std::min(dab.h, dots_[k].h) / 2;
        const T v = pattern_ == SprayPatternMode_ReUsePosAndValue ? cell
                    : mode_ == AirBrushMode_DottedRandomShade     ? static_cast<T>(r(kShadeMax))
                                                                  : blend_;
        // A dot that starts before the window wraps in unsigned arithmetic and the cast makes it
        // negative, which stamp() drops: x = 5, hw = 2 and x0 = 5 give -2.
        stamp(dab, k, v, static_cast<int>(x - hw - x0), static_cast<int>(y - hh - y0));
      }
  }

  // Moves d towards v by the dot's strength and never lowers it. From 100 towards 200 with s = 128
  // and alpha = 256 the factor is 129 and the result 100 + (12900 >> 8) = 150; s = 255 makes the
  // factor 256 and reaches v exactly.
  static int rise(int v, int d, int s, int alpha) {
    const int n = d + static_cast<int>((static_cast<std::int64_t>(v - d) * (((s * alpha) >> 8) + 1)) >> 8);
    return n > d ? n : d;
  }

  // A dot that starts left of or above the dab is dropped whole, whereas one that crosses the
  // zone's edge is clipped pixel by pixel.
  void stamp(const Dab& dab, unsigned int k, T v, int ex, int ey) {
    if (ex < 0 || ey < 0) return;
    const Dot& dot = dots_[k];
    const unsigned int dw = std::min(dab.w, dot.w), dh = std::min(dab.h, dot.h);
    const PinnedArea pinned(dot.area.Get());
    const auto* src = static_cast<const DotValue*>(pinned.data());
    auto* zone = static_cast<T*>(dab.zone);
    for (unsigned int c = 0; c < dw; ++c) {
      const std::int64_t zx = std::int64_t{dab.ox} + ex + c;
      if (zx < 0 || zx >= dab.zoneW) continue;
      for (unsigned int rr = 0; rr < dh; ++rr) {
        const std::int64_t zy = std::int64_t{dab.oy} + ey + rr;
        if (zy < 0 || zy >= dab.zoneH) continue;
        // The dot's own column height is its stride.
        const int s = src[std::uint64_t{c} * dot.h + rr] >> (sizeof(T) == 2 ? 8 : 0);
        T& d = zone[static_cast<std::uint64_t>(zx) * dab.zoneH + zy];
        if constexpr (sizeof(T) == 4) {
          std::uint32_t out = d & 0xFF000000u;
          for (int ch = 0; ch < 3; ++ch) {
            const int vc =
                static_cast<int>(pattern_ == SprayPatternMode_ReUsePosAndValue || mode_ == AirBrushMode_Soft ||
                                         mode_ == AirBrushMode_DottedSingleShade
                                     ? (v >> (8 * ch)) & 0xFF
                                     : v & 0xFF);
            out |= static_cast<std::uint32_t>(rise(vc, int((d >> (8 * ch)) & 0xFF), s, dab.alpha)) << (8 * ch);
          }
          d = out;
        } else {
          d = static_cast<T>(rise(int(v), int(d), s, dab.alpha));
        }
      }
    }
  }

  ComPtr<IBrushletMgr> manager_;
  ComPtr<ICursorCreator> creator_;
  T blend_ = static_cast<T>(255);
  unsigned int intensity_ = 255;
  unsigned int minDot_ = 0, maxDot_ = 0, density_ = 0, gauss_ = 0;
  _EAirBrushMode mode_ = AirBrushMode_Soft;
  _ESprayPatternMode pattern_ = SprayPatternMode_PreventSamePoints;
  _EBodyType body_ = BodyType_Box;
  std::vector<Dot> dots_;
  // Zero marks an empty cell; another value is the shade of a dot centred there.
  std::vector<T> map_;
  unsigned int mapW_ = 0, mapH_ = 0;
  double averageArea_ = 1.0;
  bool drawn_ = false;
  Random15 random_{1};
};

}  // namespace

// Sizes other than 1 and 2 get the 32-bit applier.
std::unique_ptr<lineops::EngineImplBase> makeSprayApplier(const lineops::EngineOwner& owner, int bytesPerPixel) {
  if (bytesPerPixel == 1) return std::make_unique<SprayApplier<std::uint8_t>>(owner);
  if (bytesPerPixel == 2) return std::make_unique<SprayApplier<std::uint16_t>>(owner);
  return std::make_unique<SprayApplier<std::uint32_t>>(owner);
}

}  // namespace veyra::soft_strokes
