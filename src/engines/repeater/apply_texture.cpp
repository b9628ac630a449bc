// The texture of Emboss and EffectDraw: the texture design's screen 1, scaled by the ratio of
// the two designs' resolutions, read through the texture's repeater into a buffer of the call
// in the brush layout (before the apply takes this repeater's write side), and what the two
// modes make of each pixel through it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "engines/repeater/apply_p.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::repeater {

namespace nb = veyra::pixel_maths;

namespace {

void resolutionOf(IPattern* design, double& x, double& y) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->GetResX(&x), raw.Get());
  VEYRA_CHECK(raw->GetResY(&y), raw.Get());
}

// The texture model, 8-bit only: the scratch holds one byte a pixel.
short textureModel(IPattern* texture) {
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(texture->GetScreenInfo(info.ReleaseAndGetAddressOf()), texture);
  VEYRA_REQUIRE_IN(info.Get());
  short model = -1;
  VEYRA_CHECK(info->GetImageModelPosition(1, 0, &model), info.Get());
  if (model < 0) return -1;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(texture->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), texture);
  VEYRA_REQUIRE_IN(container.Get());
  ComPtr<IImageModel> m;
  VEYRA_CHECK(container->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model)),
              container.Get());
  VEYRA_REQUIRE_IN(m.Get());
  int bytes = 0;
  VEYRA_CHECK(m->GetBytesPerPixel(&bytes), m.Get());
  return bytes == 1 ? model : -1;
}

// The record's fifth parameter is an address for Finger; the texture modes carry their start
// row in it as an integer.
double textureStartY(const _BufferApplyPara& p) {
  return static_cast<double>(static_cast<int>(reinterpret_cast<std::intptr_t>(p.param5)));
}

// Emboss: the texture as a threshold; colour pixels become white or stay (mode 0), or black
// and white by their grey (modes 1 and 2).
void emboss(const _BufferApplyPara& p, int bytes, const unsigned char* brush, const unsigned char* T, unsigned char* d,
            std::int64_t n) {
  const int e = p.param1, base = p.param2 * 255 / 200;
  if (e < 0 || e > 2) return;
  for (std::int64_t j = 0; j < n; ++j) {
    const int a = brush[j];
    if (!a) continue;
    const int threshold = 255 - T[j];
    if (bytes == 1) {
      const int v = d[j];
      if (e == 0) {
        const int t = std::clamp(static_cast<int>(std::trunc((v - 127) * p.param3 * 0.01 + base)), 0, 255);
        d[j] = threshold < t ? 255 : 0;
      } else {
        const int cut = threshold < a ? 255 : 0, full = v == 255 ? 255 : 0;
        d[j] = static_cast<unsigned char>(e == 1 ? std::max(cut, full) : std::min(cut, full));
      }
      continue;
    }
    auto* px = reinterpret_cast<TRC*>(d) + j;
    const int blue = *px & 0xFF, green = (*px >> 8) & 0xFF, red = (*px >> 16) & 0xFF;
    if (e == 0) {
      const double P = (59.0 * green + 11.0 * blue + 30.0 * red) / 255;
      const int t = std::clamp(static_cast<int>(std::trunc((100 - P - 25) * p.param3 * 0.01 + base)), 0, 255);
      if (threshold >= t) *px = 0x00FFFFFFu;
      continue;
    }
    const bool cut = threshold < a, full = (30 * red + 59 * green + 11 * blue) / 100 == 0;
    *px = (e == 1 ? cut || full : cut && full) ? 0u : 0x00FFFFFFu;
  }
}

int effect(int e, int d, int T) {
  switch (e) {
    case 1: return T ? std::min(T, d) : d;
    case 2: return std::max(T, d);
    case 3: return std::min(d + T, 255);
    case 4: return std::max(d - T, 0);
    case 5: return (d + T) / 2;
    case 6: return d * T / 255;
    default: return d;
  }
}

// EffectDraw: the texture (adjusted by density and contrast) combined with the density of each
// pixel; colour pixels by their grey, written back grey with alpha 0.
void effectDraw(const _BufferApplyPara& p, const ApplyWork& a, const unsigned char* brush, unsigned char* T,
                unsigned char* d, std::int64_t n) {
  const int e = p.param1;
  if (e < 0 || e > 6) return;
  const int bytes = a.target.bytes;
  if (p.param2 != 100 || p.param3 != 100) {
    const int off = p.param2 * 255 / 100 - 255, gain = p.param3 * 255 / 200;
    for (std::int64_t j = 0; j < n; ++j)
      if (brush[j]) T[j] = static_cast<unsigned char>(std::clamp(T[j] * gain / 127 + off, 0, 255));
  }
  const auto w = static_cast<unsigned>(n);
  if (e == 0)
    for (std::int64_t j = 0; j < n; ++j)
      if (!brush[j]) T[j] = 0;
  if (bytes == 1) {
    if (e == 0) {
      if (a.twoShade) return nb::AlphaBlendDensityToL08Flat(255, T, w, 1, 0, 0, d, w, 1, 0, 0, w, 1);
      return nb::AlphaBlendDensityToL08(255, T, w, 1, 0, 0, d, w, 1, 0, 0, p.alpha, w, 1, true);
    }
    for (std::int64_t j = 0; j < n; ++j) {
      if (!brush[j]) continue;
      const int v = effect(e, d[j], T[j]);
      d[j] = static_cast<unsigned char>(a.twoShade && v ? 255 : v);
    }
    return;
  }
  auto* px = reinterpret_cast<TRC*>(d);
  const auto greyOf = [](TRC c) {
    return (30 * int((c >> 16) & 0xFF) + 59 * int((c >> 8) & 0xFF) + 11 * int(c & 0xFF)) / 100;
  };
  const auto grey = [](int y) { return static_cast<TRC>(y) * 0x010101u; };
  if (e == 0) {
    std::vector<L08> D(static_cast<std::size_t>(n));
    for (std::int64_t j = 0; j < n; ++j) D[static_cast<std::size_t>(j)] = static_cast<L08>(255 - greyOf(px[j]));
    nb::AlphaBlendDensityToL08(255, T, w, 1, 0, 0, D.data(), w, 1, 0, 0, 255, w, 1, true);
    for (std::int64_t j = 0; j < n; ++j)
      if (brush[j]) px[j] = grey(255 - D[static_cast<std::size_t>(j)]);
    return;
  }
  for (std::int64_t j = 0; j < n; ++j) {
    if (!brush[j]) continue;
    const int Y = greyOf(px[j]);
    px[j] = e == 1 && T[j] == 0 ? grey(Y) : grey(255 - effect(e, 255 - Y, T[j]));
  }
}

}  // namespace

void paintTextureSegment(const _BufferApplyPara& p, const ApplyWork& a, const unsigned char* brush, unsigned char* T,
                         unsigned char* d, std::int64_t n) {
  if (a.mode == BufferApplyMode_Emboss) return emboss(p, a.target.bytes, brush, T, d, n);
  effectDraw(p, a, brush, T, d, n);
}

std::vector<unsigned char> readTexture(IPattern* design, const ApplyCall& c) {
  const _BufferApplyPara& p = *c.para;
  if (!design || !p.texturePattern || !p.textureRepeater) return {};
  if (c.bufWidth <= 0 || c.bufHeight <= 0 || c.width <= 0 || c.height <= 0) return {};
  try {
    const ComPtr<IPattern> texture(p.texturePattern);
    const ComPtr<IRepeater> repeater(p.textureRepeater);
    double tx = 0, ty = 0, dx = 0, dy = 0;
    resolutionOf(texture.Get(), tx, ty);
    resolutionOf(design, dx, dy);
    if (!(tx > 0 && ty > 0 && dx > 0 && dy > 0)) return {};
    const double zx = p.scaleX * (dx / tx) * 1e-7, zy = p.scaleY * (dy / ty) * 1e-7;
    if (!(zx > 0 && zy > 0)) return {};
    const short model = textureModel(texture.Get());
    if (model < 0) return {};
    std::vector<unsigned char> t(static_cast<std::size_t>(c.bufWidth) * static_cast<std::size_t>(c.bufHeight));
    VEYRA_CHECK(repeater->CopyBlockToBufferSubPixels(
                    0, static_cast<unsigned>(model), double(c.fileX) / zx - p.param4,
                    double(c.fileY) / zy - textureStartY(p), t.data(), static_cast<int>(c.bufWidth),
                    static_cast<int>(c.bufHeight), static_cast<int>(c.bufX), static_cast<int>(c.bufY),
                    static_cast<int>(c.width), static_cast<int>(c.height), zx, zy, BufferMode_VertLines_OrgLB),
                repeater.Get());
    return t;
  } catch (const std::exception&) {
    return {};  // a texture that cannot be read or held paints nothing
  }
}

}  // namespace veyra::repeater
