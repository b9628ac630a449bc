// One page's tile: rendered in bands from the bottom of the tile upward through the block
// renderer, each turned upright and drawn down the page below the header, with progress and
// abort after each band.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "funclib/pixel_maths/pixel_grid.h"
#include "funclib/pixel_maths/position.h"
#include "platform/class_table.h"
#include "print_engine.h"
#include "services/service_registry/service_registry.h"

namespace veyra::print {

namespace {

constexpr unsigned long kMaxBandMB = 4;

// Megabytes a band may use: what the memory manager reports, capped at kMaxBandMB. Without a
// memory manager the preset value stands, so the answer is the cap.
unsigned long bandMemoryMB() {
  ComPtr<IMemMgr> memory;
  DllGetMemMgr(memory.ReleaseAndGetAddressOf());
  unsigned long mb = kMaxBandMB;
  if (memory) VEYRA_CHECK(memory->GetAvailableContinuousMemoryFromLA(&mb), memory.Get());
  return std::min(mb, kMaxBandMB);
}

int viewTileHeight() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  ComPtr<IMemorySettings> memory;
  // The -1 in h marks "no answer": if a settings interface cannot be had, or h is still -1 after
  // the call, the screen height is used.
  int w = 0, h = -1;
  if (settings && SUCCEEDED(queryInterface(settings.Get(), memory.ReleaseAndGetAddressOf())) && memory)
    VEYRA_CHECK(memory->GetViewTileSize(&w, &h), memory.Get());
  return h == -1 ? ScreenHeightForPrinting() : h;
}

// Drops the first dy lines and the first dx pixels of each line, packing lines of width w.
void shiftBand(unsigned int* buffer, unsigned int w, unsigned int lines, unsigned int dx, unsigned int dy) {
  const std::size_t stride = std::size_t(w) + dx;
  for (std::size_t y = 0; y < lines; ++y)
    std::memmove(buffer + y * w, buffer + (y + dy) * stride + dx, std::size_t(w) * sizeof *buffer);
}

// Render buffers hold their lowest row first, as the views' bitmaps do; the surface takes its
// strips top row first.
void turnUpright(unsigned int* buffer, unsigned int w, unsigned int lines) {
  // With no lines, lines - 1 would wrap to a huge unsigned value, hence the test; an odd count
  // leaves the middle line in place.
  for (std::size_t top = 0, bottom = lines ? lines - 1 : 0; top < bottom; ++top, --bottom)
    std::swap_ranges(buffer + top * w, buffer + (top + 1) * w, buffer + bottom * w);
}

}  // namespace

struct BandDesign {
  unsigned int width = 0, height = 0;
  int drop = 0;
};

// Works from t.y1 down to t.y0, both inclusive, while the device position grows down the page.
// With y0 0, y1 999 and 400 lines a band, vy is 600, 200 and 0, and the strips are drawn at
// headerDev, headerDev + 400 and headerDev + 800.
void CUlvaran::renderTile(Document& doc, const Tile& t, int n) {
  const PageGeometry& g = doc.g;
  const unsigned int tileW = unsigned(t.x1 - t.x0 + 1), tileH = unsigned(t.y1 - t.y0 + 1);
  const unsigned int gx = unsigned(std::trunc(g.effZoomX)) + 1, gy = unsigned(std::trunc(g.effZoomY)) + 1;
  const unsigned int band = BandLines(bandMemoryMB(), tileW, viewTileHeight(), gy);
  // The extra gy lines and gx columns hold the lead-in rendered before the wanted area. At zoom
  // 2.5 gx is 3 and dx is clamped to at most 2, so bw by bh fits; changing the clamps means
  // changing this size too.
  std::vector<unsigned int> buffer((std::size_t(band) + gy) * (std::size_t(tileW) + gx));

  ComPtr<IRawData> raw;
  VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  BandDesign d;
  VEYRA_CHECK(raw->GetWidthPixel(&d.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&d.height), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &d.drop), raw.Get());
  // Created for the first tile and kept in the member for later ones; the zoom limit and the
  // pattern are set again on each call.
  if (!renderer_) {
    HRESULT hr = S_OK;
    renderer_ = createInstance<IBlockRenderer>(CLSID_BlockRenderer, &hr);
    if (FAILED(hr) || !renderer_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  }
  VEYRA_CHECK(renderer_->SetMaxZoom(std::max(gx, gy)), renderer_.Get());
  VEYRA_CHECK(renderer_->SetPattern(design_.Get(), short(doc.colorway), 0, nullptr), renderer_.Get());

  int yDev = g.headerDev;
  unsigned int done = 0;
  while (done < tileH) {
    const unsigned int lines = std::min(tileH - done, band);
    const int vy = t.y1 - int(done) - int(lines) + 1;
    int fx = 0, fy = 0;
    // A negative drop is passed as 0, because converting it to unsigned would give a huge value.
    pixel_maths::VPToFP(t.x0, vy, &fx, &fy, d.width, d.height, unsigned(std::max(0, d.drop)), DropKind_Side, g.effZoomX,
                        g.effZoomY, false);
    const int sx = pixel_maths::SnapToPixelGrid(t.x0, g.printW, g.effZoomX);
    const int sy = pixel_maths::SnapToPixelGrid(vy, g.printH, g.effZoomY);
    const unsigned int dx = unsigned(std::clamp(t.x0 - sx, 0, int(gx) - 1));
    const unsigned int dy = unsigned(std::clamp(vy - sy, 0, int(gy) - 1));
    const unsigned int bw = tileW + dx, bh = lines + dy;
    VEYRA_CHECK(renderer_->RenderBlockToBuffer(fx, fy, buffer.data(), doc.type, bw, bh, bw, bh, g.effZoomX, g.effZoomY,
                                               RenderUse_Printing),
                renderer_.Get());
    // The shift has to come before the turn: the dy surplus lines are the first in the buffer only
    // while the lowest row is first, and turnUpright() expects lines packed to tileW.
    if (dx != 0 || dy != 0) shiftBand(buffer.data(), tileW, lines, dx, dy);
    turnUpright(buffer.data(), tileW, lines);
    VEYRA_CHECK(
        surface_->DibDraw(reinterpret_cast<const int*>(buffer.data()), int(tileW), int(lines), 0, yDev, doc.type),
        surface_.Get());
    yDev += int(lines);
    done += lines;
    progress(doc, n, done, tileH);
  }
}

void CUlvaran::progress(Document& doc, int n, long long done, long long tileH) {
  // Without a progress receiver there is no abort either, since the request comes back through
  // UpdateProgress().
  if (!progress_) return;
  const long long pages = std::max(1, doc.progressPages);
  // Chosen pages past the count would carry the value past 100.
  const long long value = std::clamp((n * 100 / pages) * (done * 100 / tileH) / 100, 0LL, 100LL);
  char abort = 0;
  VEYRA_CHECK(progress_->UpdateProgress(cmdId_, 0, unsigned(value), QString(), &abort), progress_.Get());
  if (abort) {
    // The surface is told first; the exception then leaves the loop in renderTile(), so no further
    // band is drawn.
    VEYRA_CHECK(surface_->AbortPrinting(), surface_.Get());
    VEYRA_THROW_TEXT(err::Aborted, QStringLiteral("The print was aborted."));
  }
}

}  // namespace veyra::print
