// The sub-pixel read of the side drop: the block starts at a fractional file position. The
// start is taken into the tile by its floor remainder, so a start however far away, or a
// tile of one column, costs one division.
#include <cmath>

#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

void readSubPixelsSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, double x0, double y0) {
  const std::int64_t W = w.r.W, H = w.r.H;
  e.selectLineTools(w.m.type, false);
  const double u = FloorRemainder(x0, static_cast<double>(W)) * b.zx;
  const std::int64_t k0 = FloorInt(x0 / static_cast<double>(W));
  const double P = static_cast<double>(W) * b.zx;  // the tile in buffer columns, not truncated
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  ModelColumn column(w.m.model.Get(), w.background);
  ILineData* line = nullptr;
  std::int64_t heldFx = -1, prevFx = -1, prevDrop = -1;
  for (std::int64_t i = 0; i < b.width; ++i) {
    const double at = static_cast<double>(i) + u;
    const std::int64_t fx = std::min(ClampedInt(FloorRemainder(at, P) / b.zx), W - 1);
    const std::int64_t drop = DropInTile(ClampedInt(at / P) + k0, w.D, H);
    if (fx != prevFx || drop != prevDrop) {
      if (fx != heldFx) {
        line = column.read(fx);
        heldFx = fx;
      }
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), 0), e.scaled());
      VEYRA_CHECK(e.scaler()->DoScaleSubPixels(line, y0, static_cast<int>(drop), e.scaled(), 0,
                                               static_cast<unsigned>(b.height), b.zy, 0, 0),
                  e.scaler());
      prevFx = fx;
      prevDrop = drop;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
  column.finish();
}

}  // namespace veyra::repeater
