/*
 * Checks the tile of a render call, packs its arguments into one OverTile and passes it to the
 * derived stage's drawTile. The design and its drop kind are held by a separate step, which a
 * stage runs when its design is set, so that both are there when tiles are drawn.
 */
#include "engines/rendering/over_stage_p.h"

#include <cstdint>

#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/raw_data.h"

namespace veyra::rendering {

HRESULT OverStage::Render(void** BlendBuffers, int NrOfBuffers, void* ResultBuffer, int posx, int posy, int w, int h,
                          int TileWidth, int TileHeight, int ViewStartX, int u_inViewStartY, int ViewWidth,
                          int ViewHeight, int FileStartX, int FileStartY, int FileWidth, int FileHeight,
                          unsigned int FileDrop, double ZoomX, double ZoomY, int DibNr) {
  VEYRA_COM_TRY
  if (!ResultBuffer || w <= 0 || h <= 0) return S_OK;
  if (w > TileWidth || h > TileHeight) VEYRA_THROW(CVeyraException::NullPointer);
  // The pipeline's own buffers are known: the tile must fit its result buffer.
  if (const TileBufferStore* store = TileBufferStore::owning(BlendBuffers))
    if (store->result() != ResultBuffer || store->resultInfo().capacity() < std::int64_t{TileWidth} * TileHeight)
      VEYRA_THROW(CVeyraException::NullPointer);
  // The values are matched to OverTile's fields by position alone, so a change of order in the
  // struct must be made here too.
  drawTile(OverTile{BlendBuffers, NrOfBuffers, ResultBuffer, posx,           posy,      w,          h,
                    TileWidth,    TileHeight,  ViewStartX,   u_inViewStartY, ViewWidth, ViewHeight, FileStartX,
                    FileStartY,   FileWidth,   FileHeight,   FileDrop,       ZoomX,     ZoomY,      DibNr});
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool OverStage::holdDesign(IPattern* pattern) {
  pattern_ = pattern;
  // Reset before anything is read: a design without raw data, or none at all, must not keep the
  // drop kind of the one before.
  dropKind_ = DropKind_None;
  if (!pattern_) return false;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  if (raw) VEYRA_CHECK(raw->GetDropKind(&dropKind_), raw.Get());
  return true;
}

}  // namespace veyra::rendering
