// The rendered colour picture of the proxy's design.
#include <cstdint>
#include <limits>
#include <memory>

#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/raw_data.h"
#include "pattern_proxy_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::import {
namespace {

// unique_ptr would call delete by default, but this block comes from CoTaskMemAlloc and must go
// back to the same allocator.
struct TaskMemFree {
  void operator()(unsigned int* p) const { CoTaskMemFree(p); }
};

}  // namespace

// On success the caller owns the buffer and must free it with CoTaskMemFree. A failure after the
// outputs are cleared leaves them at null and 0, since they are set only once rendering has
// succeeded.
HRESULT CPatternProxy::GetRenderedBlockAsTRC(int u_inStartX, int u_inStartY, unsigned int u_uiWidth,
                                             unsigned int u_uiHeight, unsigned int* u_puiSize,
                                             unsigned int** u_ppBuffer) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiSize);
  VEYRA_REQUIRE_OUT(u_ppBuffer);
  *u_ppBuffer = nullptr;
  *u_puiSize = 0;
  // Four bytes a pixel, counted in 64 bits: 40000 by 40000 pixels give 6,400,000,000 bytes, which
  // 32 bits would wrap to a smaller size instead of refusing.
  const std::uint64_t bytes = std::uint64_t{u_uiWidth} * u_uiHeight * 4u;
  if (bytes > std::numeric_limits<unsigned int>::max())
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The rendered block is too large."));
  // An empty block is no error: the caller gets S_OK with the null pointer and size 0.
  if (bytes == 0) return S_OK;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design().GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  unsigned int widthPx = 0, heightPx = 0;
  double widthMm = 0, heightMm = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&widthPx), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&heightPx), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&widthMm), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&heightMm), raw.Get());
  // These four values are divisors below; the negated comparisons also refuse a NaN, which `<= 0`
  // would let through.
  if (widthPx == 0 || heightPx == 0 || !(widthMm > 0) || !(heightMm > 0))
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design has no size."));
  unsigned int blockW = u_uiWidth, blockH = u_uiHeight;
  // The design's longer side in millimetres takes the full requested length and the other follows
  // in proportion: 200 by 200 pixels for a design of 100 by 50 mm give a block of 200 by 100.
  if (widthMm > heightMm)
    blockH = static_cast<unsigned int>(u_uiWidth * heightMm / widthMm);
  else
    blockW = static_cast<unsigned int>(u_uiHeight * widthMm / heightMm);
  std::unique_ptr<unsigned int, TaskMemFree> buffer(static_cast<unsigned int*>(CoTaskMemAlloc(bytes)));
  if (!buffer) throw std::bad_alloc();
  // Pixels that the renderer does not write read as 0, not as leftover heap bytes.
  std::fill_n(buffer.get(), bytes / 4, 0u);
  ComPtr<IBlockRenderer> renderer;
  VEYRA_CHECK(createInstance<IBlockRenderer>(CLSID_BlockRenderer, renderer.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(renderer->SetPattern(design_.Get(), -1, 0, nullptr), renderer.Get());
  VEYRA_CHECK(renderer->RenderBlockToBuffer(u_inStartX, u_inStartY, buffer.get(), RenderBufferType_RGB, u_uiWidth,
                                            u_uiHeight, blockW, blockH, double(blockW) / widthPx,
                                            double(blockH) / heightPx, RenderUse_Normal),
              renderer.Get());
  *u_puiSize = static_cast<unsigned int>(bytes);
  *u_ppBuffer = buffer.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
