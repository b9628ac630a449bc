/*
 * Fetches the pixels of one tile for the overlay's records into the blend buffers, and the
 * background structure into buffer 0. It needs a repeater and the records of a bound pattern;
 * without a repeater or with no records, Render zeroes the result tile instead. Render checks the
 * buffer table first and only then fetches, each record by one of four routes: quick mask, framed,
 * shared or plain. Between beginWideFrame and endWideFrame the otherwise plain reads go through a
 * column share, if one could be created.
 */
#include "engines/rendering/start_renderer_p.h"

#include <cmath>
#include <cstring>

#include "engines/rendering/tile_buffers_p.h"
#include "engines/repeater/concurrent_reads.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/out_param.h"
#include "platform/class_table.h"

namespace veyra::rendering {

namespace {

constexpr unsigned short kNoModel = 0xFFFF;
constexpr unsigned short kFlatScreen = 0xFFFE;

int bytesOfType(int type) {
  return type >= PixmapType_L08Compressed && type <= PixmapType_TrCExpanded
             ? bytesPerPixelOf(static_cast<_EPixmapType>(type))
             : 0;
}

bool usable(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

// Both checkBuffers and Render ask here, so a record's buffer is written only if it was checked.
// The two special model positions and types outside the known range are skipped.
bool CStartRenderer::fetches(int i) const {
  const _structOverlayCalc& e = records_->entries[i];
  return e.usModelPos != kNoModel && e.usModelPos != kFlatScreen && bytesOfType(e.ePixmapType) > 0;
}

void CStartRenderer::checkBuffers(const TileBufferStore& store, int nrOfBuffers, const Tile& t) const {
  // A tile laid out differently from what this stage was bound to would write over other
  // buffers: nothing is fetched then.
  const auto refuse = [] { VEYRA_THROW(CVeyraException::NullPointer); };
  // The count is held against kModelSlots before the loop uses it to index the table and the
  // slots.
  if (nrOfBuffers != records_->entire || records_->entire > kModelSlots) refuse();
  if (t.w < 0 || t.h < 0 || t.w > t.tileWidth || t.h > t.tileHeight) refuse();
  // Widened before multiplying: 50000 by 50000 is 2500000000, more than a 32-bit int can hold.
  const std::int64_t tilePixels = std::int64_t{t.tileWidth} * t.tileHeight;
  void* const* table = const_cast<TileBufferStore&>(store).table();
  for (int i = 0; i < records_->entire; ++i) {
    if (!fetches(i)) continue;
    const TileSlotInfo& slot = store.slot(i);
    std::int64_t need = tilePixels;
    // Index 0 means there is no quick mask. The mask's buffer is larger by its extension: a 256 by
    // 256 tile extended by 2 each way needs 258 * 258 = 66564 pixels, not 65536.
    if (quickMask_ != 0 && i == quickMask_) {
      if (quickExtendX_ < 0 || quickExtendY_ < 0) refuse();
      need = (std::int64_t{t.tileWidth} + quickExtendX_) * (std::int64_t{t.tileHeight} + quickExtendY_);
    }
    if (!table[i] || slot.pixelBytes != bytesOfType(records_->entries[i].ePixmapType) || slot.capacity() < need)
      refuse();
  }
  if (bkgShown_ && (!table[0] || store.slot(0).pixelBytes != 1 || store.slot(0).capacity() < tilePixels)) refuse();
}

void CStartRenderer::fetchQuickMask(unsigned char* buffer, const _structOverlayCalc& e, const Tile& t) {
  const int ex = quickExtendX_, ey = quickExtendY_;
  const int stride = t.tileWidth + ex;
  VEYRA_CHECK(repeater_->CopyBlockToBuffer(e.usPackageNr, e.usModelPos, quickStartX_, quickStartY_, buffer, stride,
                                           t.tileHeight + ey, 0, 0, t.w + ex, t.h + ey, t.zoomX, t.zoomY,
                                           BufferMode_HorizLines_OrgLB),
              repeater_.Get());
  // A preview blends the mask with its neighbours: a ring of one pixel repeats its edge.
  if (use_ != RenderUse_Preview || ex < 2 || ey < 2 || t.w < 1 || t.h < 1) return;
  const auto line = [&](int l) { return buffer + static_cast<std::size_t>(l) * static_cast<std::size_t>(stride); };
  // With extensions of 2 and a tile of 100 by 50, the tile's pixels sit in columns 1 to 100 and
  // rows 1 to 50. The ring is columns 0 and 101 and rows 0 and 51, hence a span of 102. The rows
  // are copied before the side columns are overwritten, so the corners take the side pixels as
  // fetched; swapping the steps would change them.
  const auto span = static_cast<std::size_t>(t.w) + 2;
  std::memcpy(line(ey - 2) + ex - 2, line(ey - 1) + ex - 2, span);
  std::memcpy(line(ey + t.h - 1) + ex - 2, line(ey + t.h - 2) + ex - 2, span);
  for (int l = ey - 1; l < ey - 1 + t.h; ++l) {
    line(l)[ex - 2] = line(l)[ex - 1];
    line(l)[ex + t.w - 1] = line(l)[ex + t.w - 2];
  }
}

void CStartRenderer::fetchRecord(void** buffers, int i, const Tile& t) {
  const _structOverlayCalc& e = records_->entries[i];
  auto* buffer = static_cast<unsigned char*>(buffers[i]);
  if (quickMask_ != 0 && i == quickMask_) return fetchQuickMask(buffer, e, t);
  // Packed by computeFrameSizes: the low 31 bits are the width in pixels, the top bit marks
  // HalftoneMode_2. 0x80000003 is passed on as 3 and 1, and 0 means an unframed read.
  const std::uint32_t frame = i < static_cast<int>(frameSizes_.size()) ? frameSizes_[static_cast<std::size_t>(i)] : 0;
  if (frame != 0) {
    VEYRA_CHECK(
        repeater_->CopyFramedBlockToBuffer(e.usPackageNr, e.usModelPos, t.fileStartX, t.fileStartY, buffer, t.tileWidth,
                                           t.tileHeight, 0, 0, t.w, t.h, t.zoomX, t.zoomY, BufferMode_HorizLines_OrgLB,
                                           frame & 0x7FFFFFFFu, (frame & 0x80000000u) ? 1 : 0),
        repeater_.Get());
    return;
  }
  // A share is only created through concurrentReads_, and SetRepeater and ReleaseAll clear or
  // replace both, so a set share_ implies that the interface is there.
  if (share_) {
    VEYRA_CHECK(concurrentReads_->CopyBlockToBufferSharing(share_.Get(), e.usPackageNr, e.usModelPos, t.fileStartX,
                                                           t.fileStartY, buffer, t.tileWidth, t.tileHeight, 0, 0, t.w,
                                                           t.h, t.zoomX, t.zoomY, BufferMode_HorizLines_OrgLB),
                repeater_.Get());
    return;
  }
  VEYRA_CHECK(repeater_->CopyBlockToBuffer(e.usPackageNr, e.usModelPos, t.fileStartX, t.fileStartY, buffer, t.tileWidth,
                                           t.tileHeight, 0, 0, t.w, t.h, t.zoomX, t.zoomY, BufferMode_HorizLines_OrgLB),
              repeater_.Get());
}

void CStartRenderer::fetchBackgroundStructure(void* ground, const Tile& t) {
  // Start and zoom are converted so that both layers cover the same area. With a resolution of 10
  // for the design and 20 for the structure, start 100 becomes 200 and zoom 1 becomes 0.5.
  VEYRA_CHECK(repeater_->CopyBlockToBufferSubPixels(
                  static_cast<unsigned short>(bkgPackage_), 0, t.fileStartX * bkgResX_ / resX_,
                  t.fileStartY * bkgResY_ / resY_, ground, t.tileWidth, t.tileHeight, 0, 0, t.w, t.h,
                  t.zoomX * resX_ / bkgResX_, t.zoomY * resY_ / bkgResY_, BufferMode_HorizLines_OrgLB),
              repeater_.Get());
}

HRESULT CStartRenderer::Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int, int, int w, int h,
                               int TileWidth, int TileHeight, int, int, int, int, int FileStartX, int FileStartY, int,
                               int, unsigned int, double ZoomX, double ZoomY, int) {
  VEYRA_COM_TRY
  const Tile t{w, h, TileWidth, TileHeight, FileStartX, FileStartY, ZoomX, ZoomY};
  const TileBufferStore* store = TileBufferStore::owning(BlendBuffers);
  if (TileWidth < 0 || TileHeight < 0) VEYRA_THROW(CVeyraException::NullPointer);
  // ResultBuffer is written only on this path; a normal fetch leaves its output in the blend
  // buffers.
  if (!repeater_ || records_->entire == 0) {
    // Nothing to show: an empty tile.
    VEYRA_REQUIRE_IN(ResultBuffer);
    const std::int64_t pixels = std::int64_t{TileWidth} * TileHeight;
    if (store && (store->result() != ResultBuffer || store->resultInfo().capacity() < pixels))
      VEYRA_THROW(CVeyraException::NullPointer);
    // Four bytes per result pixel: a 256 by 256 tile clears 262144 bytes.
    std::memset(ResultBuffer, 0, static_cast<std::size_t>(pixels) * 4);
    return S_OK;
  }
  if (!store) VEYRA_THROW(CVeyraException::NullPointer);
  // fetchBackgroundStructure divides by all four values, so a zero, negative or non-finite one is
  // turned away before anything is fetched.
  if (bkgShown_ && (!usable(resX_) || !usable(resY_) || !usable(bkgResX_) || !usable(bkgResY_))) {
    AddErrorFromException(
        CVeyraException(CVeyraException::Unexpected, VEYRA_SOURCE_FILE, __LINE__,
                        QStringLiteral("A resolution of the design or its background structure is 0.")));
    return E_INVALIDARG;
  }
  checkBuffers(*store, NrOfBuffers, t);
  for (int i = 0; i < records_->entire; ++i)
    if (fetches(i)) fetchRecord(BlendBuffers, i, t);
  // Comes after the records because it fills buffer 0, replacing whatever a record at index 0 put
  // there.
  if (bkgShown_) fetchBackgroundStructure(BlendBuffers[0], t);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CStartRenderer::rendersTilesConcurrently() const { return concurrentReads_ && quickMask_ == 0; }

// The old share goes first, so a frame does not read through the share of the one before it.
void CStartRenderer::beginWideFrame() {
  share_.Reset();
  // Without a share the tiles read alone, as in any other frame.
  if (concurrentReads_ && FAILED(concurrentReads_->CreateColumnShare(share_.ReleaseAndGetAddressOf()))) share_.Reset();
}

void CStartRenderer::endWideFrame() noexcept { share_.Reset(); }

// fetchQuickMask reads the use on each fetch, but updateOverlay works it into bkgShown_. Set it
// before SetPattern or UpdateOverlayStruct, or the background keeps the visibility of the earlier
// use.
HRESULT CStartRenderer::SetUse(_ERenderUse Use) {
  use_ = Use;
  return S_OK;
}

HRESULT CStartRenderer::GetType(_ERenderType* pType) { return putOut(*this, pType, RenderType_Start); }

// A repeater without the concurrent interface still works; its tiles are just not rendered
// concurrently. The share is dropped because it belongs to the previous repeater.
HRESULT CStartRenderer::SetRepeater(IRepeater* Repeater) {
  repeater_ = Repeater;
  concurrentReads_ = repeater_ ? repeater_.As<IConcurrentBlockReads>() : nullptr;
  share_.Reset();
  return S_OK;
}

HRESULT CStartRenderer::SetQuickMaskInfo(int inQuickMaskFileStartX, int inQuickMaskFileStartY, int u_inQuickMaskExtendX,
                                         int u_inQuickMaskExtendY) {
  quickStartX_ = inQuickMaskFileStartX;
  quickStartY_ = inQuickMaskFileStartY;
  quickExtendX_ = u_inQuickMaskExtendX;
  quickExtendY_ = u_inQuickMaskExtendY;
  return S_OK;
}

HRESULT CStartRenderer::SetRasterSimulationPreprocessor(IRasterSimulationPreprocessor* pProcessor) {
  simulation_ = pProcessor;
  return S_OK;
}

// Takes effect when computeFrameSizes next runs, for instance through UpdateForEvent; the frame
// widths already computed stay until then.
HRESULT CStartRenderer::SetRasterSimulationScreen(unsigned short u_usScreenNr) {
  simulationScreen_ = u_usScreenNr;
  return S_OK;
}

}  // namespace veyra::rendering

using veyra::rendering::CStartRenderer;
VEYRA_REGISTER_CLASS(CStartRenderer, "{9674FCD0-9051-11D4-9580-00902788D7C1}", "Rendering.StartRenderer.1",
                     "Rendering.StartRenderer", "")
