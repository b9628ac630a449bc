// The tile loop: a block of a view or of a caller's buffer rendered tile by tile through the
// chain, every tile start moved back to the first view pixel of its design pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engines/rendering/render_pipeline_p.h"
#include "engines/rendering/tile_copy_p.h"
#include "engines/rendering/tile_geometry_p.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::rendering {

namespace {

// The repeat of a caller's buffer in view pixels: at least 1.
int repeatInView(int fileSize, double zoom) {
  const double v = std::trunc(static_cast<double>(fileSize) * zoom);
  // The result serves as a modulus in snapToDesignPixel and as a divisor in RenderBlockToBufferFP,
  // so it must not be 0: a design of 3 pixels at zoom 0.1 gives 0 and becomes 1. The upper bound
  // keeps the cast within int.
  return v < 2 ? 1 : v > 2147483647.0 ? 2147483647 : static_cast<int>(v);
}

// Division rounded down instead of towards 0, for a positive b. The quick mask needs it left of
// the first tile: with sx = 0, a design 200 wide and a repeat of 500, -200 / 500 gives q = 0,
// which is above the true value, so the result is -1, the design pixel before the start.
int floorDivision(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return static_cast<int>(q * b > a ? q - 1 : q);
}

}  // namespace

// Records the reason on this object and returns the failure instead of throwing, so that a caller
// can return it straight on.
HRESULT CRenderPipeline::refuse(const QString& why) {
  AddErrorFromException(CVeyraException(CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__, why));
  return E_INVALIDARG;
}

// Must pass before any tile is planned: largestSnap casts the rounded-up zoom to int, which is
// undefined for an infinite zoom, and a NaN would slip through both range tests of repeatInView
// into its cast.
HRESULT CRenderPipeline::checkZooms(double zoomX, double zoomY) {
  const auto usable = [](double z) { return std::isfinite(z) && z > 0; };
  if (!usable(zoomX) || !usable(zoomY))
    return refuse(QStringLiteral("The zoom %1 x %2 is not usable.").arg(zoomX).arg(zoomY));
  // A snapped tile grows by up to one design pixel, which the buffers' border must hold.
  if (zoomX > border_ || zoomY > border_)
    return refuse(
        QStringLiteral("The zoom %1 x %2 is above the rendering border %3.").arg(zoomX).arg(zoomY).arg(border_));
  return S_OK;
}

TileRequest CRenderPipeline::tileRequest(int blockWidth, int blockHeight, int heightLimit, double zoomX,
                                         double zoomY) const {
  TileRequest r;
  r.blockWidth = blockWidth;
  r.blockHeight = blockHeight;
  r.tileWidth = tileWidth_;
  r.tileHeight = tileHeight_;
  r.heightLimit = heightLimit;
  r.border = border_;
  r.quickMask = quickMask_ != 0;
  r.zoomX = zoomX;
  r.zoomY = zoomY;
  // quickMask_ is a slot index, with 0 for no quick mask. Its buffer is left out here because
  // planTiles checks it separately with larger margins; kModelSlots is one past the last slot and
  // so leaves nothing out.
  r.capacity = store_->smallestCapacity(quickMask_ != 0 ? quickMask_ : kModelSlots);
  r.quickMaskCapacity = quickMask_ != 0 ? store_->slot(quickMask_).capacity() : 0;
  return r;
}

// Runs the chain on the buffers of the store passed in, not on store_, so that a tile can be
// rendered into another store. The tile with its full row length must fit the result buffer, which
// is checked before any stage writes.
void CRenderPipeline::renderTileIn(TileBufferStore& store, Stages stages, const TileCall& t) const {
  if (!store.result() || static_cast<std::int64_t>(t.tileWidth) * t.tileHeight > store.resultInfo().capacity())
    VEYRA_THROW(CVeyraException::NullPointer);
  const auto call = [&](IRenderer* stage) {
    VEYRA_CHECK(stage->Render(store.table(), bufferCount_, store.result(), t.posx, t.posy, t.w, t.h, t.tileWidth,
                              t.tileHeight, t.viewStartX, t.viewStartY, t.viewWidth, t.viewHeight, t.fileStartX,
                              t.fileStartY, t.fileWidth, t.fileHeight, t.fileDrop, t.zoomX, t.zoomY, t.dibNr),
                stage);
  };
  if (stages == Stages::EndOnly) {
    if (end_) call(end_.Get());
    return;
  }
  const bool view = stages == Stages::View || stages == Stages::ViewBeforeEnd;
  // View forms leave out the last entry of chain_, and so does a buffer render when endStage_ is
  // set; the end stage is reached through end_ instead. The test for an empty chain matters
  // because size() - 1 would wrap round to a huge count.
  const bool leaveLast = view || endStage_;
  const std::size_t n = leaveLast && !chain_.empty() ? chain_.size() - 1 : chain_.size();
  for (std::size_t i = 0; i < n; ++i) call(chain_[i].Get());
  if (stages == Stages::View && end_) call(end_.Get());
}

// Completes a tile rendered with Stages::ViewBeforeEnd: the two calls together run the same stages
// as Stages::View. The end stage has to come before the drawing, and the store must still hold
// this tile's result.
void CRenderPipeline::finishViewTile(TileBufferStore& store, const TileCall& t, const ViewBlock& v) {
  renderTileIn(store, Stages::EndOnly, t);
  drawViewTile(t, v);
}

void CRenderPipeline::drawViewTile(const TileCall& t, const ViewBlock& v) {
  if (drawEachTile_ && use_ != RenderUse_Preview && end_)
    VEYRA_CHECK(end_->SimpleDraw(t.posx, t.posy, t.w, t.h, v.viewStartX, v.viewStartY, v.viewWidth, v.viewHeight,
                                 v.fileWidth, v.fileHeight, v.zoomX, v.zoomY, v.dibNr),
                end_.Get());
}

// fx and fy carry the window position into transformThroughChain and the design position out of
// it. With a display stage and a view 100 high, window row 0 goes in as row 99.
void CRenderPipeline::designPositionOf(int x, int y, const ViewBlock& v, int* fx, int* fy) {
  // The display stage turns the window row back into the block row; without one the block
  // row goes in as it is.
  *fx = x;
  *fy = end_ ? v.viewHeight - y - 1 : y;
  transformThroughChain(fx, fy, v.viewStartX, v.viewStartY, v.viewWidth, v.viewHeight, v.fileWidth, v.fileHeight,
                        v.fileDrop, v.zoomX, v.zoomY, 0);
}

// extendX and extendY say how far before the tile the quick mask starts. This is state kept in the
// start and blend stages, so it has to be set anew for a tile before that tile's stages run.
void CRenderPipeline::setQuickMaskInfo(int fileX, int fileY, int extendX, int extendY) {
  if (start_) VEYRA_CHECK(start_->SetQuickMaskInfo(fileX, fileY, extendX + 1, extendY + 1), start_.Get());
  if (blend_) VEYRA_CHECK(blend_->SetQuickMaskInfo(extendX, extendY, extendX + 1, extendY + 1), blend_.Get());
}

// Calls body for the tiles column by column, from the first row down in each. The plan must be at
// least 1 x 1, or the loops would not advance; the callers return before this when it is not.
template <class Body>
void CRenderPipeline::eachViewTile(const TilePlan& plan, int dibX, int dibY, int width, int height, const ViewBlock& v,
                                   Body body) {
  for (int x = 0; x < width; x += plan.width) {
    const int cw = std::min(plan.width, width - x);
    const int bx = dibX + x;
    const int sx = snapToDesignPixel(v.viewStartX + bx, v.repeatWidth, v.zoomX);
    // The columns the start moved back. At zoom 3 with a view start of 0, a tile due at 100 starts
    // at 99, so ex is 1; a plan width of 100 then gives t.w = 101 and the tile still ends at 200.
    const int ex = v.viewStartX + bx - sx;
    for (int y = 0; y < height; y += plan.height) {
      const int rh = std::min(plan.height, height - y);
      const int by = dibY + y;
      const int sy = snapToDesignPixel(v.viewStartY + by, v.repeatHeight, v.zoomY);
      const int ey = v.viewStartY + by - sy;
      TileCall t;
      // Can be negative: with a view start of 100 and zoom 3, window column 0 snaps to view column
      // 99 and posx is -1. copyTileToPlane cuts such columns off.
      t.posx = sx - v.viewStartX;
      t.posy = sy - v.viewStartY;
      t.w = ex + cw;
      t.h = ey + rh;
      // The row length in the buffers, also for a last tile that is narrower than the plan.
      // planTiles has kept room for the largest ex and ey, so the product stays within the
      // capacity.
      t.tileWidth = plan.width + ex;
      t.tileHeight = plan.height + ey;
      // Where the tile's own pixels start, after the columns and rows that the tile before it
      // covers as well. The first column and row have no such neighbour in the block, so there the
      // snapped part belongs to the tile.
      t.ownX = x == 0 ? t.posx : t.posx + ex;
      t.ownY = y == 0 ? t.posy : t.posy + ey;
      t.viewStartX = v.viewStartX;
      t.viewStartY = v.viewStartY;
      t.viewWidth = v.viewWidth;
      t.viewHeight = v.viewHeight;
      t.fileWidth = v.fileWidth;
      t.fileHeight = v.fileHeight;
      t.fileDrop = v.fileDrop;
      t.zoomX = v.zoomX;
      t.zoomY = v.zoomY;
      t.dibNr = v.dibNr;
      designPositionOf(bx, by, v, &t.fileStartX, &t.fileStartY);
      body(t);
    }
  }
}

// Expects t to start at a snapped position and starts the quick mask at the design pixel before
// it. At zoom 4 a tile at view column 8 looks at column 7, which snaps to 4, so extendX is 4. The
// largest extension is largestSnap + 1, and the further pixel added in setQuickMaskInfo makes up
// the + 2 that planTiles reserves.
void CRenderPipeline::quickMaskOfViewTile(const TileCall& t, const ViewBlock& v) {
  if (!quickMask_) return;
  const int sx = v.viewStartX + t.posx, sy = v.viewStartY + t.posy;
  const int extendX = sx - snapToDesignPixel(sx - 1, v.repeatWidth, v.zoomX);
  const int extendY = sy - snapToDesignPixel(sy - 1, v.repeatHeight, v.zoomY);
  int qx = 0, qy = 0;
  designPositionOf(t.posx - 1, t.posy - 1, v, &qx, &qy);
  setQuickMaskInfo(qx, qy, extendX, extendY);
}

HRESULT CRenderPipeline::RenderBlock(int u_inDibX, int u_inDibY, int u_inWidth, int u_inHeight, int u_inViewStartX,
                                     int u_inViewStartY, int u_inViewWidth, int u_inViewHeight, int u_inFileWidthVP,
                                     int u_inFileHeightVP, int u_inFileWidth, int u_inFileHeight,
                                     unsigned int u_uiFileDrop, double u_dbZoomX, double u_dbZoomY, _ERenderBufferType,
                                     int DibNr) {
  VEYRA_COM_TRY
  if (!store_ || u_inWidth <= 0 || u_inHeight <= 0) return S_OK;
  if (const HRESULT hr = checkZooms(u_dbZoomX, u_dbZoomY); FAILED(hr)) return hr;
  // The repeat is a modulus in snapToDesignPixel, but only above zoom 1, so an empty one is let
  // through at smaller zooms.
  if ((u_dbZoomX > 1 && u_inFileWidthVP <= 0) || (u_dbZoomY > 1 && u_inFileHeightVP <= 0))
    return refuse(
        QStringLiteral("The repeat of %1 x %2 view pixels is empty.").arg(u_inFileWidthVP).arg(u_inFileHeightVP));
  const TilePlan plan = planTiles(tileRequest(u_inWidth, u_inHeight, u_inViewHeight, u_dbZoomX, u_dbZoomY));
  // A plan of 0 means that the block, the view or the buffers leave no room for a tile; nothing is
  // rendered and this does not count as an error.
  if (plan.width < 1 || plan.height < 1) return S_OK;
  const ViewBlock v{u_inViewStartX, u_inViewStartY, u_inViewWidth, u_inViewHeight, u_inFileWidthVP, u_inFileHeightVP,
                    u_inFileWidth,  u_inFileHeight, u_uiFileDrop,  u_dbZoomX,      u_dbZoomY,       DibNr};
  // Rounded up, so a last partial row counts. planThreadTiles changes the width alone, which is
  // why the same number of rows serves the narrowed plan too.
  const auto rows = static_cast<std::size_t>((u_inHeight + plan.height - 1) / plan.height);
  const auto tileCount = [&](const TilePlan& p) {
    return static_cast<std::size_t>((u_inWidth + p.width - 1) / p.width) * rows;
  };
  if (const int workers = viewTileWorkers(tileCount(plan)); workers > 1) {
    const TilePlan narrow = planThreadTiles(plan, u_inWidth, u_inHeight, workers);
    // The threads' tiles keep their results until they are shown: fewer threads when these weigh too much.
    if (const int threads = viewTileWorkers(tileCount(narrow)); threads > 1) {
      std::vector<TileCall> tiles;
      tiles.reserve(tileCount(narrow));
      // The list is complete before any thread starts. It runs column by column, so each run of
      // rows entries is one column of the block.
      eachViewTile(narrow, u_inDibX, u_inDibY, u_inWidth, u_inHeight, v,
                   [&](const TileCall& t) { tiles.push_back(t); });
      // How many columns the threads' tiles are narrower than the configured tile: 512 configured
      // and 128 planned give 384. For a low block planTiles may go wider than configured, and the
      // difference is then held at 0.
      renderViewTilesConcurrently(tiles, rows, threads, std::max(tileWidth_ - narrow.width, 0),
                                  BlockRect{u_inDibX, u_inDibY, u_inWidth, u_inHeight}, v);
      return S_OK;
    }
  }
  // The job-size path sets the quick mask itself, since it may first move the tile's start to the
  // job's edge. Otherwise the mask comes first, then the stages, then the end stage and the
  // drawing, all on store_ and one tile at a time.
  eachViewTile(plan, u_inDibX, u_inDibY, u_inWidth, u_inHeight, v, [&](const TileCall& t) {
    if (jobShown_) return renderJobSizeTile(v, t);
    quickMaskOfViewTile(t, v);
    renderTileIn(*store_, Stages::ViewBeforeEnd, t);
    finishViewTile(*store_, t, v);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Converts in place, so it belongs after the last stage and before the copy to the caller. Only
// LAB wanted from an RGB chain, or RGB from a LAB chain, changes pixels; any other pair leaves the
// result as rendered.
void CRenderPipeline::convertResult(_ERenderBufferType type, const TileCall& t) {
  auto* result = static_cast<unsigned*>(store_->result());
  const auto tw = static_cast<unsigned>(t.tileWidth), th = static_cast<unsigned>(t.tileHeight);
  const auto w = static_cast<unsigned>(t.w), h = static_cast<unsigned>(t.h);
  constexpr unsigned kKey = 0xFFFFFFFF;  // the magic selections' key colour stays as it is
  const bool keyed = use_ == RenderUse_MagicSelections;
  if (type == RenderBufferType_LAB && colourSpace_ == RenderingColorSpace_RGB) {
    if (keyed)
      Convert2DBufferFrom_BGRA_To_baLX_Ignore1Color(result, tw, th, 0, 0, w, h, kKey);
    else
      Convert2DBufferFrom_BGRA_To_baLX(result, tw, th, 0, 0, w, h);
  } else if (type == RenderBufferType_RGB && colourSpace_ == RenderingColorSpace_LAB) {
    if (keyed)
      Convert2DBufferFrom_baLX_To_BGRA_Ignore1Color(result, tw, th, 0, 0, w, h, kKey);
    else
      Convert2DBufferFrom_baLX_To_BGRA(result, tw, th, 0, 0, w, h);
  }
}

HRESULT CRenderPipeline::RenderBlockToBuffer(void* pBuffer, _ERenderBufferType u_eBufferType, int u_inBufferWidth,
                                             int u_inBufferHeight, int u_inDibX, int u_inDibY, int u_inWidth,
                                             int u_inHeight, int u_inViewStartX, int u_inViewStartY, int u_inViewWidth,
                                             int u_inViewHeight, int u_inFileWidth, int u_inFileHeight,
                                             unsigned int u_uiFileDrop, double u_dbZoomX, double u_dbZoomY) {
  VEYRA_COM_TRY
  if (!store_ || u_inWidth <= 0 || u_inHeight <= 0) return S_OK;
  if (const HRESULT hr = checkZooms(u_dbZoomX, u_dbZoomY); FAILED(hr)) return hr;
  VEYRA_REQUIRE_IN(pBuffer);
  // The caller gives no repeat in view pixels, so it is derived from the design size and the zoom.
  const int repeatW = repeatInView(u_inFileWidth, u_dbZoomX), repeatH = repeatInView(u_inFileHeight, u_dbZoomY);
  const TilePlan plan = planTiles(tileRequest(u_inWidth, u_inHeight, u_inViewHeight, u_dbZoomX, u_dbZoomY));
  if (plan.width < 1 || plan.height < 1) return S_OK;
  const ViewBlock v{u_inViewStartX, u_inViewStartY, u_inViewWidth, u_inViewHeight, repeatW,   repeatH,
                    u_inFileWidth,  u_inFileHeight, u_uiFileDrop,  u_dbZoomX,      u_dbZoomY, 0};
  eachViewTile(plan, u_inDibX, u_inDibY, u_inWidth, u_inHeight, v, [&](const TileCall& t) {
    quickMaskOfViewTile(t, v);
    renderTile(Stages::Buffer, t);
    // RenderBufferType_All gets the 32-bit result unconverted here, while RenderBlockToBufferFP
    // answers the same type with the model planes.
    if (u_eBufferType != RenderBufferType_All) convertResult(u_eBufferType, t);
    copyTileToPlane(store_->result(), t.tileWidth, t.w, t.h, 4, pBuffer, u_inBufferWidth, u_inBufferHeight, t.posx,
                    t.posy);
  });
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The caller's buffer holds one whole plane after another in the order of modelSequence_, with
// entry k coming from slot k + 1. For a 100 x 50 buffer and entries of 1 and 4 bytes, the planes
// start at 0 and 5000 and end at 25000. The offsets depend on the buffer and not on the tile, so
// all tiles of a block fill the same planes.
void CRenderPipeline::copyModelPlanes(void* buffer, int bufferWidth, int bufferHeight, const TileCall& t) {
  std::int64_t offset = 0;
  const std::int64_t planePixels = std::int64_t{std::max(bufferWidth, 0)} * std::max(bufferHeight, 0);
  for (std::size_t k = 0; k < modelSequence_.size(); ++k) {
    const int bytes = modelSequence_[k].inNrOfBytesPerPixel;
    const int slot = static_cast<int>(k) + 1;
    if (bytes > 0) {
      // The plane's buffer must be the one the sequence names, with this tile in it.
      if (slot >= kModelSlots || !store_->table()[slot] || store_->slot(slot).pixelBytes != bytes ||
          static_cast<std::int64_t>(t.tileWidth) * t.tileHeight > store_->slot(slot).capacity())
        VEYRA_THROW(CVeyraException::NullPointer);
      copyTileToPlane(store_->table()[slot], t.tileWidth, t.w, t.h, bytes, static_cast<unsigned char*>(buffer) + offset,
                      bufferWidth, bufferHeight, t.posx, t.posy);
    }
    offset += bytes * planePixels;
  }
}

HRESULT CRenderPipeline::RenderBlockToBufferFP(int u_inFileStartX, int u_inFileStartY, void* pBuffer,
                                               _ERenderBufferType u_eBufferType, int u_inBufferWidth,
                                               int u_inBufferHeight, int u_inWidth, int u_inHeight, int u_inFileWidth,
                                               int u_inFileHeight, unsigned int u_uiFileDrop, double u_dbZoomX,
                                               double u_dbZoomY) {
  VEYRA_COM_TRY
  if (!store_ || u_inWidth <= 0 || u_inHeight <= 0) return S_OK;
  if (const HRESULT hr = checkZooms(u_dbZoomX, u_dbZoomY); FAILED(hr)) return hr;
  if (u_inFileWidth <= 0 || u_inFileHeight <= 0)
    return refuse(QStringLiteral("The design of %1 x %2 pixels is empty.").arg(u_inFileWidth).arg(u_inFileHeight));
  VEYRA_REQUIRE_IN(pBuffer);
  const int repeatW = repeatInView(u_inFileWidth, u_dbZoomX), repeatH = repeatInView(u_inFileHeight, u_dbZoomY);
  // There is no view height in this form; the tile height as the limit leaves the minimum in
  // planTiles unchanged.
  const TilePlan plan = planTiles(tileRequest(u_inWidth, u_inHeight, tileHeight_, u_dbZoomX, u_dbZoomY));
  if (plan.width < 1 || plan.height < 1) return S_OK;
  const _EDropKind kind = positionDropKind(boundDropKind());
  bool first = true;
  int viewStartX = 0, viewStartY = 0;
  for (int x = 0; x < u_inWidth; x += plan.width) {
    const int cw = std::min(plan.width, u_inWidth - x);
    const int sx = snapToDesignPixel(x, repeatW, u_dbZoomX);
    const int ex = x - sx;
    // Scaled through the repeat in 64 bits, as the product can exceed an int. A design 200 wide at
    // zoom 2.5 has a repeat of 500: x = 256 snaps to 255, and 255 * 200 / 500 puts the tile at
    // design column 102.
    const int fx = u_inFileStartX + static_cast<int>(static_cast<std::uint64_t>(sx) * u_inFileWidth / repeatW);
    const int quickX = quickMask_ ? sx - snapToDesignPixel(sx - 1, repeatW, u_dbZoomX) : 0;
    for (int y = 0; y < u_inHeight; y += plan.height) {
      const int rh = std::min(plan.height, u_inHeight - y);
      const int sy = snapToDesignPixel(y, repeatH, u_dbZoomY);
      const int ey = y - sy;
      const int fy = u_inFileStartY + static_cast<int>(static_cast<std::uint64_t>(sy) * u_inFileHeight / repeatH);
      if (quickMask_) {
        // As in a view: the quick mask starts at the design pixel of the view pixel before the
        // tile, so that the tile lies at the extension's offset in its buffer.
        const int qx = u_inFileStartX + floorDivision(std::int64_t{sx - 1} * u_inFileWidth, repeatW);
        const int qy = u_inFileStartY + floorDivision(std::int64_t{sy - 1} * u_inFileHeight, repeatH);
        setQuickMaskInfo(qx, qy, quickX, sy - snapToDesignPixel(sy - 1, repeatH, u_dbZoomY));
      }
      // The first tile starts at 0, 0, so fx and fy are the requested design start here. The view
      // start found from them is kept for all later tiles, which have to share one view.
      if (first) {
        pixel_maths::FPToVP(fx, fy, &viewStartX, &viewStartY, static_cast<unsigned>(u_inFileWidth),
                            static_cast<unsigned>(u_inFileHeight), u_uiFileDrop, kind, u_dbZoomX, u_dbZoomY, false);
        first = false;
      }
      const TileCall t{
          sx,         sy, ex + cw, ey + rh,       plan.width + ex, plan.height + ey, viewStartX, viewStartY, u_inWidth,
          u_inHeight, fx, fy,      u_inFileWidth, u_inFileHeight,  u_uiFileDrop,     u_dbZoomX,  u_dbZoomY,  0};
      renderTile(Stages::Buffer, t);
      // The planes come straight from the model buffers, so neither the conversion nor the result
      // buffer plays a part in this case.
      if (u_eBufferType == RenderBufferType_All) {
        copyModelPlanes(pBuffer, u_inBufferWidth, u_inBufferHeight, t);
      } else {
        convertResult(u_eBufferType, t);
        copyTileToPlane(store_->result(), t.tileWidth, t.w, t.h, 4, pBuffer, u_inBufferWidth, u_inBufferHeight, t.posx,
                        t.posy);
      }
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The drop of the bound pattern, or DropKind_None without a pattern or raw data. Callers pass it
// through positionDropKind before they convert positions.
_EDropKind CRenderPipeline::boundDropKind() {
  _EDropKind kind = DropKind_None;
  if (!pattern_) return kind;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  if (raw) VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  return kind;
}

}  // namespace veyra::rendering
