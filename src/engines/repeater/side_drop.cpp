// The side-drop repeater: tiles in columns, each repeat column shifted down by the drop.
// Columns are wrapped here; rows are wrapped by the line engines, which get the start row
// and the column's drop, both taken into the tile.
#include <algorithm>

#include "engines/repeater/buffer_ring_p.h"
#include "engines/repeater/column_source_p.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

// Package 0 unzoomed into lines: straight through the copier, no scaling.
void copyColumnsToLines(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const std::int64_t W = w.r.W, H = w.r.H;
  const _EOptimizeMode opt = b.optimize ? OptimizeMode_Joinings : OptimizeMode_None;
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  ModelColumn column(w.m.model.Get(), false);
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t x = b.fileX + k;
    ILineData* line = column.read(PosMod(x, W));
    const std::int64_t start = PosMod(b.fileY - DropOffsetForColumn(x, W, w.D, H), H);
    VEYRA_CHECK(e.copier()->Do(line, static_cast<int>(start), b.lines[bufX], static_cast<int>(bufY0),
                               static_cast<int>(b.height), opt),
                e.copier());
    column.finish();
    bufX = (bufX + 1) % b.bufWidth;
  }
}

}  // namespace

void readSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const bool toLines = b.lines != nullptr;
  const bool compressed = toLines && isCompressedType(w.m.type);
  e.selectLineTools(w.m.type, compressed);
  if (b.zx == 1 && b.zy == 1 && toLines && b.package == 0) return copyColumnsToLines(e, w, b);
  // Unzoomed columns of the design's own lines go from the model line into the buffer's held
  // rows; the scaled line between was a third of the column's work in a view.
  const bool unscaled = b.zx == 1 && b.zy == 1 && !w.secondary;
  if (b.share && !toLines && !unscaled) return readSideDropShared(e, w, b);

  const std::int64_t H = w.r.H;
  const std::int64_t y = PosMod(b.fileY, H);
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  const ColumnMap map(b.fileX, w.r.W, b.zx);
  ColumnSteps step(map);
  ColumnSource source(e, w);
  std::int64_t prevFx = -1, prevDrop = -1;
  std::int64_t dropRepeat = step.repeat(), drop = DropInTile(dropRepeat, w.D, H);
  for (std::int64_t k = 0; k < b.width; ++k, step.next()) {
    const std::int64_t fx = step.index();
    if (step.repeat() != dropRepeat) dropRepeat = step.repeat(), drop = DropInTile(dropRepeat, w.D, H);
    if (unscaled) {
      source.select(fx, true);
      if (e.deliverUnscaled(b, w.m, bufX, bufY0, source.line(), y - drop)) {
        prevFx = -1;  // the scaled line holds no column now
        if (++bufX == b.bufWidth) bufX = 0;
        continue;
      }
    }
    // Consecutive buffer columns showing one column with one drop share its scaling.
    if (fx != prevFx || drop != prevDrop) {
      source.select(fx, true);
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), e.scaled());
      source.scale(y, drop, 0, b.height, b.zy);
      prevFx = fx;
      prevDrop = drop;
    }
    e.deliver(b, w.m, bufX, bufY0);
    if (++bufX == b.bufWidth) bufX = 0;
  }
  source.finish();
}

void writeSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  // The background structure has lines of its own repeat; every other package is written
  // through the design's columns, as it is read.
  const std::int64_t W = w.r.W, H = w.r.H;
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  // A buffer column holds at most bufHeight rows: only those are written back.
  const std::int64_t height = b.lines ? b.height : std::min(b.height, b.bufHeight);
  ModelColumn column(w.m.model.Get(), w.background);
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t x = b.fileX + k;
    const std::int64_t start = PosMod(b.fileY - DropOffsetForColumn(x, W, w.D, H), H);
    ILineData* source = e.scaled();
    std::int64_t sourceStart = 0;
    _EOptimizeMode opt = OptimizeMode_None;
    if (b.lines) {
      source = b.lines[bufX];
      sourceStart = bufY0;
      opt = b.optimize ? OptimizeMode_Complete : OptimizeMode_None;
    } else {
      e.takeFromBuffer(b, w.m, bufX, bufY0, height);
    }
    ILineData* line = column.read(PosMod(x, W));
    keepFormOf(e.copier(), line);
    VEYRA_CHECK(e.copier()->Do(source, static_cast<int>(sourceStart), line, static_cast<int>(start),
                               static_cast<int>(height), opt),
                e.copier());
    column.write();
    bufX = (bufX + 1) % b.bufWidth;
  }
}

void fillSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, unsigned int colour) {
  const std::int64_t W = w.r.W, H = w.r.H;
  ModelColumn column(w.m.model.Get(), w.background);
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t x = b.fileX + k;
    ILineData* line = column.read(PosMod(x, W));
    const std::int64_t start = PosMod(b.fileY - DropOffsetForColumn(x, W, w.D, H), H);
    e.setLineRange(line, start, std::min(b.height, H), colour, b.optimize, w.m.type);
    column.write();
  }
}

}  // namespace veyra::repeater
