// The texture of Emboss and EffectDraw: the texture design's screen 1, scaled by the ratio of
// the two designs' resolutions, read through the texture's repeater into a buffer of the call
// in the brush layout. It runs before the apply takes this repeater's write side.
#include <cstdint>
#include <new>
#include <vector>

#include "engines/repeater/apply_p.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"

namespace veyra::repeater {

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

}  // namespace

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
  } catch (const CVeyraException&) {
    return {};  // a texture that cannot be read paints nothing
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace veyra::repeater
