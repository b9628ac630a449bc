#include "blend_line.h"

#include <algorithm>

#include "framework/interfaces/line_data.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::filter {
namespace {

// The line's expanded buffer; pixels is cut to its length.
void* expandedBuffer(ILineData* line, unsigned int* pixels) {
  VEYRA_REQUIRE_IN(line);
  VEYRA_CHECK(line->Uncompress(), line);
  unsigned int size = 0;
  VEYRA_CHECK(line->GetUncompressedSize(&size), line);
  *pixels = std::min(*pixels, size);
  void* buffer = nullptr;
  VEYRA_CHECK(line->GetLine(&buffer), line);
  VEYRA_REQUIRE_IN(buffer);
  return buffer;
}

}  // namespace

void BlendLineOver(ILineData* unchanged, ILineData* modified, ILineData* mask, int bytesPerPixel, unsigned int pixels,
                   bool twoLevel) {
  void* dst = expandedBuffer(unchanged, &pixels);
  void* src = expandedBuffer(modified, &pixels);
  const auto* alpha = static_cast<const L08*>(expandedBuffer(mask, &pixels));
  short maskBytes = 0;
  VEYRA_CHECK(mask->GetBytesPerPixel(&maskBytes), mask);
  if (maskBytes == 1 && pixels > 0) {
    switch (bytesPerPixel) {
      case 1:
        pixel_maths::AlphaBlendL08ToL08(static_cast<const L08*>(src), alpha, pixels, 1, 0, 0, static_cast<L08*>(dst),
                                        pixels, 1, 0, 0, 255, 1, twoLevel, pixels, 1, true);
        break;
      case 2:
        pixel_maths::AlphaBlendL12ToL12(static_cast<const L12*>(src), alpha, pixels, 1, 0, 0, static_cast<L12*>(dst),
                                        pixels, 1, 0, 0, 255, 1, twoLevel, pixels, 1, true);
        break;
      case 4:
        pixel_maths::AlphaBlendTRCWithAlphaBufferToTRC(static_cast<const TRC*>(src), alpha, pixels, 1, 0, 0,
                                                       static_cast<TRC*>(dst), pixels, 1, 0, 0, 255, pixels, 1, true);
        break;
      default: break;
    }
  }
  VEYRA_CHECK(modified->Swap(unchanged), modified);
}

}  // namespace veyra::filter
