// A tile of a view in job-size display: the design inside the job rectangle, the background
// colour outside it.
#include <algorithm>
#include <cmath>

#include "engines/rendering/render_pipeline_p.h"
#include "engines/rendering/tile_geometry_p.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/position.h"

namespace veyra::rendering {

// Puts the background over the whole tile first, then renders the design over the part inside the
// job. t is a copy, so narrowing it here leaves the caller's tile as it was.
void CRenderPipeline::renderJobSizeTile(const ViewBlock& v, TileCall t) {
  int fxs[2] = {static_cast<int>(std::trunc(job_.x)), static_cast<int>(std::trunc(job_.x + job_.width))};
  int fys[2] = {static_cast<int>(std::trunc(job_.y)), static_cast<int>(std::trunc(job_.y + job_.height))};
  int sxs[2] = {0, 0}, sys[2] = {0, 0};
  int* sxp = sxs;
  int* syp = sys;
  const _EDropKind kind = positionDropKind(boundDropKind());
  pixel_maths::FPToSnappedSP(fxs, fys, 2, &sxp, &syp, v.viewStartX, v.viewStartY, static_cast<unsigned>(v.viewHeight),
                             static_cast<unsigned>(v.fileWidth), static_cast<unsigned>(v.fileHeight), v.fileDrop, kind,
                             v.zoomX, v.zoomY, 0, false);
  if (v.zoomX > 1) ++sxs[0], ++sxs[1];
  if (v.zoomY > 1) ++sys[0], ++sys[1];
  // Snapping works on view coordinates, so the view start is added before it and taken off again
  // to get back to the window coordinates the tile uses.
  const auto snapX = [&](int s) { return snapToDesignPixel(v.viewStartX + s, v.repeatWidth, v.zoomX) - v.viewStartX; };
  const auto snapY = [&](int s) { return snapToDesignPixel(v.viewStartY + s, v.repeatHeight, v.zoomY) - v.viewStartY; };
  const int left = snapX(sxs[0]), right = snapX(sxs[1]), top = snapY(sys[0]), bottom = snapY(sys[1]);
  // The full tile is kept because t shrinks to the job's part below, while SimpleDraw has to show
  // the background around that part too.
  const int tileX = t.posx, tileY = t.posy, tileW = t.w, tileH = t.h;
  const auto showBackground = [&] {
    if (!end_) return;
    pixel_maths::FillTRCBuffer(static_cast<TRC*>(store_->result()), static_cast<unsigned>(t.tileWidth),
                               static_cast<unsigned>(t.tileHeight), 0, 0, static_cast<unsigned>(t.w),
                               static_cast<unsigned>(t.h), background_);
    renderTile(Stages::EndOnly, t);
  };
  // Outside the job: the background alone, not shown now; the rows below still render.
  if (tileX + tileW < left || tileY + tileH < top || right < tileX || bottom < tileY) {
    showBackground();
    return;
  }
  const bool inside = left < tileX && top < tileY && tileX + tileW < right && tileY + tileH < bottom;
  if (!inside) {
    showBackground();
    // For a tile from 0 to 100 and a job from 30 to 80, cx is 30 and t.w is 50. tileWidth stays as
    // it is, being the row length in the buffers.
    const int cx = std::max(tileX, left), cy = std::max(tileY, top);
    t.w = std::min(tileX + tileW, right) - cx;
    t.h = std::min(tileY + tileH, bottom) - cy;
    t.posx = cx;
    t.posy = cy;
    // A tile that ends exactly at the job's edge passes the outside test above and is left with no
    // columns or rows here.
    if (t.w <= 0 || t.h <= 0) return;
  }
  // The start may have moved, so the design position and the quick mask that depends on it are
  // worked out again before the stages run.
  designPositionOf(t.posx, t.posy, v, &t.fileStartX, &t.fileStartY);
  quickMaskOfViewTile(t, v);
  renderTile(Stages::View, t);
  if (use_ != RenderUse_Preview && end_)
    VEYRA_CHECK(end_->SimpleDraw(tileX, tileY, tileW, tileH, v.viewStartX, v.viewStartY, v.viewWidth, v.viewHeight,
                                 v.fileWidth, v.fileHeight, v.zoomX, v.zoomY, v.dibNr),
                end_.Get());
}

}  // namespace veyra::rendering
