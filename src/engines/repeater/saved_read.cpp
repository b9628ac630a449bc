// The saved-state read of the side drop: the block as the design file holds it, before the
// edit now running. The saved lines are the caller's own copies: released, never discarded.
// A secondary package's saved line is placed into the blank line at its shape's rows; the
// blank line is cleared for every column, so no column shows another's pixels.
#include <algorithm>

#include "engines/lineops/frame/line_access.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

class SavedColumns {
 public:
  SavedColumns(RepeaterEngine& e, const BlockWork& w) : e_(e), w_(w) {
    if (!w.secondary) return;
    IImageModelContainer* c = w.container;
    VEYRA_CHECK(c->GetShapeOffsetX(&Xs_), c);
    VEYRA_CHECK(c->GetShapeOffsetY(&Ys_), c);
    VEYRA_CHECK(e.blank()->InitLine(w.s.repeat.H, isCompressedType(w.m.type) ? 1 : 0), e.blank());
  }

  // The source line of tile column fx. With shiftBeyondEdge (side drop) a shape's part
  // beyond the tile's right edge lies lower by the drop of repeat 1.
  ILineData* read(std::int64_t fx, bool shiftBeyondEdge = true) {
    IImageModel* m = w_.m.model.Get();
    ILineData* raw = nullptr;
    const HRESULT hr = m->ReadSavedLines(static_cast<int>(fx), 1, &raw);
    if (FAILED(hr) || !raw) ::MakeException(FAILED(hr) ? hr : E_POINTER, m, VEYRA_SOURCE_FILE, __LINE__);
    saved_.Attach(raw);
    if (!w_.secondary) return saved_.Get();
    ILineData* blank = e_.blank();
    VEYRA_CHECK(blank->FillLine(0), blank);
    int n = -1;
    VEYRA_CHECK(m->GetLineNrFromSecondaryPackage(static_cast<int>(fx), &n), m);
    if (n == -1) return blank;
    const std::int64_t W = w_.s.repeat.W, H = w_.s.repeat.H;
    std::int64_t yo = Ys_;
    if (shiftBeyondEdge && static_cast<std::int64_t>(Xs_) + n >= W)
      yo = PosMod(static_cast<std::int64_t>(Ys_) - w_.s.repeat.dropPixel1, H);
    yo = PosMod(yo, H);
    const std::int64_t Hs = std::min<std::int64_t>(lineops::lengthOf(saved_.Get()), H);
    const std::int64_t first = std::min(Hs, H - yo);
    VEYRA_CHECK(saved_->CopyPart(0, blank, static_cast<unsigned>(yo), static_cast<unsigned>(first), OptimizeMode_None),
                saved_.Get());
    if (Hs > first)
      VEYRA_CHECK(saved_->CopyPart(static_cast<unsigned>(first), blank, 0, static_cast<unsigned>(Hs - first),
                                   OptimizeMode_None),
                  saved_.Get());
    return blank;
  }

 private:
  RepeaterEngine& e_;
  const BlockWork& w_;
  ComPtr<ILineData> saved_;
  unsigned int Xs_ = 0, Ys_ = 0;
};

}  // namespace

void readSavedSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const bool compressed = b.lines && isCompressedType(w.m.type);
  e.selectLineTools(w.m.type, compressed);
  const std::int64_t H = w.r.H;
  const ColumnMap map(b.fileX, w.r.W, b.zx);
  SavedColumns source(e, w);
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  ILineData* line = nullptr;
  std::int64_t heldFx = -1, prevFx = -1, prevDrop = -1;
  for (std::int64_t k = 0; k < b.width; ++k) {
    const std::int64_t fx = map.index(k);
    const std::int64_t drop = DropInTile(map.repeat(k), w.D, H);
    if (fx != prevFx || drop != prevDrop) {
      if (fx != heldFx) {
        line = source.read(fx);
        heldFx = fx;
      }
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), e.scaled());
      VEYRA_CHECK(e.scaler()->DoScale(line, static_cast<int>(b.fileY), static_cast<int>(drop), e.scaled(), 0,
                                      static_cast<unsigned>(b.height), b.zy, 0, 0),
                  e.scaler());
      prevFx = fx;
      prevDrop = drop;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
}

void readSavedPlane(RepeaterEngine& e, const BlockWork& w, const Block& b) {
  const bool compressed = b.lines && isCompressedType(w.m.type);
  e.selectLineTools(w.m.type, compressed);
  const std::int64_t W = w.r.W, H = w.r.H;
  const bool head = w.s.kind == DropKind_Head;
  SavedColumns source(e, w);
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  std::int64_t prevFx = 0;
  bool scaled = false;
  if (head) {
    // As the plain read: columns as at drop 0, each run of rows in one repeat row from the
    // tile column that repeat row shifts to.
    const ColumnMap columns(b.fileX, W, b.zx), rows(b.fileY, H, b.zy);
    for (std::int64_t k = 0; k < b.width; ++k) {
      const std::int64_t fx = columns.index(k);
      if (!scaled || fx != prevFx) {
        VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), e.scaled());
        for (std::int64_t i = 0; i < b.height;) {
          const std::int64_t n = std::min(rows.leftInRepeat(i), b.height - i);
          const std::int64_t s = i == 0 ? PosMod(b.fileY, H) : 0;
          ILineData* line = source.read(PosMod(fx - DropInTile(rows.repeat(i), w.D, W), W), false);
          VEYRA_CHECK(e.scaler()->DoScale(line, static_cast<int>(s), 0, e.scaled(), static_cast<int>(i),
                                          static_cast<unsigned>(n), b.zy, 0, 0),
                      e.scaler());
          i += n;
        }
        prevFx = fx;
        scaled = true;
      }
      e.deliver(b, w.m, bufX, bufY0);
      bufX = (bufX + 1) % b.bufWidth;
    }
    return;
  }
  // Without a repeat: outside the tile all bits set, as the plain read.
  const PlainAxis columns(b.fileX, W, b.zx, b.width), rows(b.fileY, H, b.zy, b.height);
  const std::int64_t inside = rows.last() - rows.first();
  for (std::int64_t k = 0; k < b.width; ++k) {
    const bool in = k >= columns.first() && k < columns.last();
    const std::int64_t fx = in ? columns.index(k) : -1;
    if (!scaled || fx != prevFx) {
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), e.scaled());
      VEYRA_CHECK(e.scaled()->FillLine(0xFFFFFFFFu), e.scaled());
      if (in && inside > 0) {
        ILineData* line = source.read(fx, false);
        VEYRA_CHECK(e.scaler()->DoScaleWithoutRepeating(line, static_cast<int>(rows.index(rows.first())), e.scaled(),
                                                        static_cast<int>(rows.first()), static_cast<unsigned>(inside),
                                                        b.zy, 0, 0),
                    e.scaler());
      }
      prevFx = fx;
      scaled = true;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
}

}  // namespace veyra::repeater
