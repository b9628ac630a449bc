// The repeater of designs without a repeat: the plane is the tile alone. Columns and rows
// outside it read as all bits set at every zoom; writes and fills are clipped to it.
#include <algorithm>

#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

// Block rows [first, last) of `height` that lie inside a tile of H rows from row y0.
struct Clip {
  std::int64_t first, last;
};
// With y0 = -3, H = 10 and height = 20 the result is [3, 13): block row 3 meets tile row 0. A
// block wholly past the tile, y0 = 12 with height 5, gives [0, 0); the lower bound of the second
// clamp keeps last from falling below first.
Clip clipped(std::int64_t y0, std::int64_t H, std::int64_t height) {
  const std::int64_t first = std::clamp<std::int64_t>(-y0, 0, height);
  const std::int64_t last = std::clamp<std::int64_t>(H - y0, first, height);
  return {first, last};
}

}  // namespace

// Prepares one scaled line per distinct tile column and delivers it for each block column that
// shows it: at zoom 2 a tile column is scaled once and delivered twice.
void readNoDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const bool toLines = b.lines != nullptr;
  const bool compressed = toLines && isCompressedType(w.m.type);
  e.selectLineTools(w.m.type, compressed);
  const std::int64_t W = w.s.repeat.W, H = w.s.repeat.H;
  const PlainAxis columns(b.fileX, W, b.zx, b.width), rows(b.fileY, H, b.zy, b.height);
  const std::int64_t inside = rows.last() - rows.first();
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  ModelColumn held(w.m.model.Get(), false);
  std::int64_t prevFx = 0;
  for (std::int64_t k = 0; k < b.width; ++k) {
    const bool in = k >= columns.first() && k < columns.last();
    // Block columns outside the tile share the index -1, so a run of them reuses one prepared
    // line. The test for k = 0 below is needed because prevFx starts at 0, which is also a real
    // column.
    const std::int64_t fx = in ? columns.index(k) : -1;
    if (k == 0 || fx != prevFx) {
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), e.scaled());
      // The whole line is set first; the scaler then covers just the rows inside the tile, and the
      // others keep all bits set.
      VEYRA_CHECK(e.scaled()->FillLine(0xFFFFFFFFu), e.scaled());
      if (in && inside > 0) {
        ILineData* line = held.read(fx);
        VEYRA_CHECK(e.scaler()->DoScaleWithoutRepeating(line, static_cast<int>(rows.index(rows.first())), e.scaled(),
                                                        static_cast<int>(rows.first()), static_cast<unsigned>(inside),
                                                        b.zy, 0, 0),
                    e.scaler());
      } else {
        held.finish();
      }
      prevFx = fx;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
  held.finish();
}

void writeNoDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const std::int64_t W = w.s.repeat.W, H = w.s.repeat.H;
  // A buffer supplies at most its own height of rows, so a taller block is cut before the
  // clipping.
  const std::int64_t height = b.lines ? b.height : std::min(b.height, b.bufHeight);
  const Clip cols = clipped(b.fileX, W, b.width), rows = clipped(b.fileY, H, height);
  if (rows.first >= rows.last) return;
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  const _EOptimizeMode opt = b.lines && b.optimize ? OptimizeMode_Complete : OptimizeMode_None;
  ModelColumn column(w.m.model.Get(), false);
  for (std::int64_t k = cols.first; k < cols.last; ++k) {
    // k counts from the block's left edge, not from the clipped one: with fileX = -2 the first
    // column written is k = 2, which pairs tile column 0 with buffer column bufX + 2.
    const std::int64_t bufX = PosMod(b.bufX + k, b.bufWidth);
    ILineData* source = e.scaled();
    std::int64_t from = rows.first;
    if (b.lines) {
      source = b.lines[bufX];
      from = lineRow(source, bufY0, rows.first);
    } else {
      e.takeFromBuffer(b, w.m, bufX, bufY0, height);
    }
    ILineData* line = column.read(b.fileX + k);
    keepFormOf(e.copier(), line);
    VEYRA_CHECK(e.copier()->Do(source, static_cast<int>(from), line, static_cast<int>(b.fileY + rows.first),
                               static_cast<int>(rows.last - rows.first), opt),
                e.copier());
    // Reached only after the copy succeeded; if it raises, the destructor of column gives the line
    // back discarded instead.
    column.write();
  }
}

void fillNoDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, unsigned int colour) {
  const std::int64_t W = w.s.repeat.W, H = w.s.repeat.H;
  const Clip cols = clipped(b.fileX, W, b.width), rows = clipped(b.fileY, H, b.height);
  if (rows.first >= rows.last) return;
  ModelColumn column(w.m.model.Get(), false);
  for (std::int64_t k = cols.first; k < cols.last; ++k) {
    ILineData* line = column.read(b.fileX + k);
    e.setLineRange(line, b.fileY + rows.first, rows.last - rows.first, colour, b.optimize, w.m.type);
    column.write();
  }
}

}  // namespace veyra::repeater
