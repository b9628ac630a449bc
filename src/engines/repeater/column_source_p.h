#pragma once
// The model line that shows one tile column in a block read: package 0's own line, the
// background structure's (lines of its own repeat) or a secondary package's shape, which
// covers only part of the tile; and its scaling into rows of the scaled line.
#include <cstdint>

#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

class ColumnSource {
 public:
  ColumnSource(RepeaterEngine& e, const BlockWork& w);

  // Makes tile column cx the source. With shiftBeyondEdge (side drop) a shape's part
  // beyond the tile's right edge lies lower by the drop of repeat 1.
  void select(std::int64_t cx, bool shiftBeyondEdge);
  // Rows [dstStart, dstStart + n) of the scaled line from source row s (in the tile) with
  // the drop d (in the tile), at zoom z.
  void scale(std::int64_t s, std::int64_t d, std::int64_t dstStart, std::int64_t n, double z);
  // Gives the line back: the next select borrows again.
  void finish() {
    held_.finish();
    selected_ = false;
  }
  // The line selected.
  ILineData* line() const { return line_; }

 private:
  RepeaterEngine& e_;
  const BlockWork& w_;
  ModelColumn held_;
  ILineData* line_ = nullptr;
  bool selected_ = false;
  std::int64_t cx_ = 0, yo_ = 0;
  unsigned int Hs_ = 0, Xs_ = 0, Ys_ = 0;
};

}  // namespace veyra::repeater
