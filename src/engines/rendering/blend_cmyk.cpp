// The CMYK groups of a design: their transform through the design's CMYK profile to the
// display (RGB) or to XYZ D50 (Lab), and a group composed line by line.
#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/scope_exit.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::rendering {

// The transform comes with its destination: a source loaded later (a design that takes its CMYK
// profile only when a screen first becomes an ink) then finds a whole transform.
void CBlendRenderer::createCmykTransform() {
  HRESULT hr = S_OK;
  cmyk_ = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  if (!cmyk_) VEYRA_CHECK(FAILED(hr) ? hr : E_NOINTERFACE, static_cast<IUnknown*>(nullptr));
  ScopeExit half([this] { cmyk_.Reset(); });
  setCmykDestination();
  half.dismiss();
}

void CBlendRenderer::loadCmykSource() {
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(pattern_->GetProfile(profile.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_REQUIRE_IN(profile);
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  VEYRA_CHECK(profile->GetCMYKProfileBuffer(&buffer, &size), profile.Get());
  const HRESULT hr = buffer && size > 0 && size <= 0x7FFFFFFFu
                         ? cmyk_->LCMSSetSrcProfileFromMem(buffer, static_cast<int>(size))
                         : E_INVALIDARG;
  CoTaskMemFree(buffer);
  VEYRA_CHECK(hr, cmyk_.Get());
}

void CBlendRenderer::setCmykDestination() {
  if (plan_.lab()) {
    VEYRA_CHECK(cmyk_->LCMSSetVirtualDstProfile(VirtualProfile_XYZ_D50), cmyk_.Get());
    return;
  }
  QString monitor;
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (s) VEYRA_CHECK(s->GetMonitorProfileString(&monitor), s.Get());
  VEYRA_CHECK(cmyk_->LCMSSetDstProfileFromFile(monitor), cmyk_.Get());
}

namespace {

// The inks laid over what lies beneath them as print does: each channel multiplied by the
// inks' own, so no ink (paper white) leaves it as it was.
void multiplyOnto(const std::uint32_t* under, std::uint32_t* inks, std::size_t n) {
  for (std::size_t x = 0; x < n; ++x) {
    std::uint32_t v = under[x] & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t a = under[x] >> shift & 0xFFu, b = inks[x] >> shift & 0xFFu;
      v |= (a * b + 127) / 255 << shift;
    }
    inks[x] = v;
  }
}

}  // namespace

void drawCmykGroup(const BlendPlan& p, const _structOverlayCalc* r, const CmykGroup& g, IICC* transform,
                   const BlendTile& t) {
  const auto w = static_cast<std::size_t>(t.w), W = static_cast<std::size_t>(t.tileWidth);
  if (w == 0) return;
  const _structOverlayCalc& first = r[g[kCmykFirst]];
  const auto opacity = static_cast<unsigned char>(std::min<unsigned>(first.usModelOpacity, 255));
  const auto* alpha = first.shAlphaMask >= 0 ? static_cast<const L08*>(t.buffers[first.shAlphaMask]) : nullptr;
  std::vector<unsigned char> planes(4 * w);
  std::vector<std::uint32_t> line(w);
  std::vector<unsigned short> xyz(p.lab() ? 3 * w : 0);
  // Pictures drawn beneath the screens (no blend) show where the group has no ink: written
  // straight into the result, its paper white covered them (an imported page's RGB paths
  // beside its CMYK ones vanished).
  const bool overPictures = !p.blendActive && p.picture > 0 && !p.lab();
  const bool direct = !alpha && opacity == 255 && !overPictures;
  for (int y = 0; y < t.h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * W;
    for (int c = 0; c < 4; ++c) {
      unsigned char* plane = planes.data() + static_cast<std::size_t>(c) * w;
      const int i = g[static_cast<std::size_t>(c)];
      if (i < 0 || !t.buffers[i]) {
        std::memset(plane, 0, w);
      } else if (r[i].ePixmapType == PixmapType_L12Compressed || r[i].ePixmapType == PixmapType_L12Expanded) {
        const auto* s = static_cast<const L12*>(t.buffers[i]) + row;
        for (std::size_t x = 0; x < w; ++x) plane[x] = static_cast<unsigned char>(std::min(s[x] >> 4, 255));
      } else {
        std::memcpy(plane, static_cast<const L08*>(t.buffers[i]) + row, w);
      }
    }
    std::uint32_t* target = direct ? t.result + row : line.data();
    if (p.lab()) {
      VEYRA_CHECK(transform->LCMSDoTransform(-1, TYPE_CMYK_8_PLANAR, planes.data(), TYPE_XYZ_16, xyz.data(),
                                             static_cast<int>(w), 0),
                  transform);
      XYZ_D50TobaLX(xyz.data(), reinterpret_cast<unsigned char*>(target), static_cast<int>(w));
    } else {
      VEYRA_CHECK(transform->LCMSDoTransform(-1, TYPE_CMYK_8_PLANAR, planes.data(), TYPE_BGRA_8, target,
                                             static_cast<int>(w), 0),
                  transform);
    }
    if (direct) continue;
    const auto n = static_cast<unsigned>(w);
    if (overPictures) multiplyOnto(t.result + row, line.data(), w);
    if (overPictures && !alpha && opacity == 255)
      std::memcpy(t.result + row, line.data(), w * sizeof(std::uint32_t));
    else if (alpha)
      pixel_maths::AlphaBlendTRCWithAlphaBufferToTRC(line.data(), alpha + row, n, 1, 0, 0, t.result + row, n, 1, 0, 0,
                                                     opacity, n, 1, false);
    else
      pixel_maths::AlphaBlendTRCNoAlphaToTRC(line.data(), n, 1, 0, 0, t.result + row, n, 1, 0, 0, opacity, n, 1, false);
  }
}

}  // namespace veyra::rendering
