// Source lines of block reads, by package kind.
#include "column_source_p.h"

#include "engines/repeater/repeat_math.h"

namespace veyra::repeater {

// Keeps a reference to w, which must outlive this object. The shape's height and offsets are read
// once here and stay 0 unless the package is secondary.
ColumnSource::ColumnSource(RepeaterEngine& e, const BlockWork& w)
    : e_(e), w_(w), held_(w.m.model.Get(), w.background || w.secondary) {
  if (!w.secondary) return;
  IImageModelContainer* c = w.container;
  VEYRA_CHECK(c->GetShapeHeight(&Hs_), c);
  VEYRA_CHECK(c->GetShapeOffsetX(&Xs_), c);
  VEYRA_CHECK(c->GetShapeOffsetY(&Ys_), c);
  VEYRA_CHECK(e.blank()->InitLine(w.s.repeat.H, isCompressedType(w.m.type) ? 1 : 0), e.blank());
}

void ColumnSource::select(std::int64_t cx, bool shiftBeyondEdge) {
  // Only cx is compared, so a repeated column keeps the row offset of its first selection until
  // finish() is called.
  if (selected_ && cx == cx_) return;
  selected_ = true;
  cx_ = cx;
  if (!w_.secondary) {
    line_ = held_.read(cx);
    return;
  }
  const std::int64_t H = w_.s.repeat.H;
  yo_ = Ys_;
  int n = -1;
  VEYRA_CHECK(w_.m.model->GetLineNrFromSecondaryPackage(static_cast<int>(cx), &n), w_.m.model.Get());
  // The shape has no line at this column: the borrowed line is given back and a zeroed one of the
  // tile's height stands in.
  if (n == -1) {
    held_.finish();
    VEYRA_CHECK(e_.blank()->FillLine(0), e_.blank());
    line_ = e_.blank();
    return;
  }
  // With W 100, Xs_ 90 and n 15 the column passes the edge; Ys_ 10, drop 30 and H 200 then give
  // 180.
  if (shiftBeyondEdge && static_cast<std::int64_t>(Xs_) + n >= static_cast<std::int64_t>(w_.s.repeat.W))
    yo_ = PosMod(static_cast<std::int64_t>(Ys_) - w_.s.repeat.dropPixel1, H);
  // A shape reaching the tile's top starts one repeat lower: 180 with height 40 becomes -20.
  if (yo_ + Hs_ >= H) yo_ -= H;
  line_ = held_.read(n);
}

void ColumnSource::scale(std::int64_t s, std::int64_t d, std::int64_t dstStart, std::int64_t n, double z) {
  ILineData* scaled = e_.scaled();
  ILineScaler* scaler = e_.scaler();
  const int y = static_cast<int>(s), drop = static_cast<int>(d), at = static_cast<int>(dstStart);
  const unsigned count = static_cast<unsigned>(n);
  if (w_.secondary)
    VEYRA_CHECK(
        scaler->DoScaleForSecPkg(line_, static_cast<int>(yo_), w_.s.repeat.H, y, drop, scaled, at, count, z, 0, 0),
        scaler);
  else
    VEYRA_CHECK(scaler->DoScale(line_, y, drop, scaled, at, count, z, 0, 0), scaler);
}

}  // namespace veyra::repeater
