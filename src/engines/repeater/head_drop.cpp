// The head-drop repeater: tiles in rows, each repeat row shifted right by the drop. Plane
// pixel (x, y) is tile pixel (x - drop of repeat row FloorDiv(y, H), y), both wrapped into
// the tile. A block column thus crosses a model line per repeat row: each run of rows in
// one repeat row is read (or written) from its own line.
#include <algorithm>

#include "engines/repeater/column_source_p.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

void readHeadDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const bool toLines = b.lines != nullptr;
  const bool compressed = toLines && isCompressedType(w.m.type);
  e.selectLineTools(w.m.type, compressed);
  const std::int64_t W = w.r.W, H = w.r.H;
  // Columns map as without drop; rows as the scaler's table, cut where the repeat row changes.
  const ColumnMap columns(b.fileX, W, b.zx), rows(b.fileY, H, b.zy);
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  ColumnSource source(e, w);
  std::int64_t prevFx = -1;
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t fx = columns.index(k);
    if (fx != prevFx) {
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), e.scaled());
      for (std::int64_t i = 0; i < b.height;) {
        const std::int64_t n = std::min(rows.leftInRepeat(i), b.height - i);
        // The first run starts inside its tile; every later one at the tile's first row.
        const std::int64_t s = i == 0 ? PosMod(b.fileY, H) : 0;
        source.select(PosMod(fx - DropInTile(rows.repeat(i), w.D, W), W), false);
        source.scale(s, 0, i, n, b.zy);
        i += n;
      }
      prevFx = fx;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
  source.finish();
}

void writeHeadDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const std::int64_t W = w.r.W, H = w.r.H;
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  const std::int64_t height = b.lines ? b.height : std::min(b.height, b.bufHeight);
  const _EOptimizeMode opt = b.lines && b.optimize ? OptimizeMode_Complete : OptimizeMode_None;
  ModelColumn column(w.m.model.Get(), w.background);
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t x = b.fileX + k;
    ILineData* source = e.scaled();
    if (b.lines)
      source = b.lines[bufX];
    else
      e.takeFromBuffer(b, w.m, bufX, bufY0, height);
    forEachTileRowRun(b.fileY, H, height, [&](std::int64_t i, std::int64_t n, std::int64_t repeat, std::int64_t ty) {
      const std::int64_t from = b.lines ? lineRow(source, bufY0, i) : i;
      ILineData* line = column.read(PosMod(x - DropInTile(repeat, w.D, W), W));
      keepFormOf(e.copier(), line);
      VEYRA_CHECK(e.copier()->Do(source, static_cast<int>(from), line, static_cast<int>(ty), static_cast<int>(n), opt),
                  e.copier());
      column.write();
    });
    bufX = (bufX + 1) % b.bufWidth;
  }
}

void fillHeadDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, unsigned int colour) {
  const std::int64_t W = w.r.W, H = w.r.H;
  ModelColumn column(w.m.model.Get(), w.background);
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t x = b.fileX + k;
    // Rows a tile height apart lie in different columns of the tile: no clip to H.
    forEachTileRowRun(b.fileY, H, b.height, [&](std::int64_t, std::int64_t n, std::int64_t repeat, std::int64_t ty) {
      ILineData* line = column.read(PosMod(x - DropInTile(repeat, w.D, W), W));
      e.setLineRange(line, ty, n, colour, b.optimize, w.m.type);
      column.write();
    });
  }
}

}  // namespace veyra::repeater
