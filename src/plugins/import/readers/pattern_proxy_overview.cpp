// Overviews of the proxy's design: the stored one and the grey picture of one screen.
#include <algorithm>
#include <memory>

#include "framework/interfaces/overview.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/screen_info.h"
#include "pattern_proxy_p.h"
#include "platform/memory.h"

namespace veyra::import {
namespace {

// Edge of the square overview in pixels. The buffer always has 150 * 150 = 22500 bytes, whatever
// the shape of the design.
constexpr int kEdge = 150;
constexpr unsigned int kBytes = kEdge * kEdge;

// Frees with the COM task allocator, matching CoTaskMemAlloc below, if an exception ends the call
// early.
struct TaskMemFree {
  void operator()(unsigned char* p) const { CoTaskMemFree(p); }
};

}  // namespace

HRESULT CPatternProxy::GetOverviewTRC(unsigned int* u_puiSize, unsigned int** u_ppuiOverview) {
  VEYRA_COM_TRY
  ComPtr<IOverview> o;
  VEYRA_CHECK(design().GetOverview(o.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_CHECK(o->GetOverviewTRC(u_puiSize, u_ppuiOverview), o.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A design without size has no block to fit; it is refused rather than zoomed by infinity.
HRESULT CPatternProxy::GetOverviewScreen(unsigned short u_usScreen, unsigned int* u_puiSize,
                                         unsigned char** u_ppbyOverview) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiSize);
  VEYRA_REQUIRE_OUT(u_ppbyOverview);
  *u_ppbyOverview = nullptr;
  *u_puiSize = 0;
  // The outputs are already cleared, so a failure from here on leaves null and 0.
  const unsigned short s = planeScreen(u_usScreen);
  short model = -1;
  const ComPtr<IScreenInfo> si = screenInfo();
  VEYRA_CHECK(si->GetImageModelPosition(s, 0, &model), si.Get());
  // A screen without an image model has nothing to draw.
  if (model < 0) refuseNumber("screen", __LINE__);
  const ComPtr<IRawData> rd = rawData();
  unsigned int wPx = 0, hPx = 0;
  double wMm = 0, hMm = 0;
  VEYRA_CHECK(rd->GetWidthPixel(&wPx), rd.Get());
  VEYRA_CHECK(rd->GetHeightPixel(&hPx), rd.Get());
  VEYRA_CHECK(rd->GetWidthmm(&wMm), rd.Get());
  VEYRA_CHECK(rd->GetHeightmm(&hMm), rd.Get());
  // The negated comparisons also catch NaN.
  if (wPx == 0 || hPx == 0 || !(wMm > 0) || !(hMm > 0))
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design has no size."));
  // The longer side in millimetres fills the edge: 300 x 200 mm gives a block of 150 x 100.
  const int bw = wMm > hMm ? kEdge : static_cast<int>(wMm * kEdge / hMm);
  const int bh = wMm > hMm ? static_cast<int>(hMm * kEdge / wMm) : kEdge;
  // The zooms are separate because pixels need not be square: 3000 x 1000 pixels on that block
  // give 0.05 and 0.1.
  const double zx = static_cast<double>(bw) / wPx;
  const double zy = static_cast<double>(bh) / hPx;
  std::unique_ptr<unsigned char, TaskMemFree> buffer(static_cast<unsigned char*>(CoTaskMemAlloc(kBytes)));
  if (!buffer) VEYRA_THROW(CVeyraException::OutOfMemory);
  // Bytes the block does not cover stay 255 and become 0 in the inversion below.
  std::fill_n(buffer.get(), kBytes, static_cast<unsigned char>(255));
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(design().GetRepeater(repeater.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_CHECK(repeater->CopyBlockToBuffer(0, static_cast<unsigned int>(model), 0, 0, buffer.get(), kEdge, kEdge, 0, 0,
                                          bw, bh, zx, zy, BufferMode_HorizLines_OrgLB),
              repeater.Get());
  std::transform(buffer.get(), buffer.get() + kBytes, buffer.get(),
                 [](unsigned char b) { return static_cast<unsigned char>(255 - b); });
  *u_puiSize = kBytes;
  *u_ppbyOverview = buffer.release();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::import
