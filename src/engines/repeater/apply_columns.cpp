// The apply's column loop: each block column is cut into runs of rows that lie in one
// model line (the drop kind decides which), each run into segments that end neither at the
// end of the line nor at the end of the brush's ring of rows, and each segment is painted in
// place in the expanded line.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engines/repeater/apply_p.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::repeater {

namespace {

// The most rows painted at once under the quick mask.
constexpr std::int64_t kQuickRows = std::int64_t{1} << 20;

// Block rows [at, at + count) painted in tile column x from its row `row` on.
struct Run {
  std::int64_t x, row, at, count;
};

// Where each block column's rows lie, stepped from column to column without a division:
// side drop, the column's own line shifted by the drop of its repeat column; head drop, a line
// per repeat row shifted along x by that row's drop; no drop, the tile alone.
class RunPlan {
 public:
  RunPlan(const ApplyWork& a, const ApplyCall& c) : w_(a.block), c_(c), W_(w_.r.W), H_(w_.r.H) {
    xr_ = PosMod(c.fileX, W_);
    repeat_ = FloorDiv(c.fileX, W_);
    if (w_.s.kind == DropKind_Head) {
      forEachTileRowRun(c.fileY, H_, c.height, [&](std::int64_t i, std::int64_t n, std::int64_t k, std::int64_t ty) {
        rows_.push_back(Rows{i, n, ty, DropInTile(k, w_.D, W_)});
      });
    } else if (w_.s.kind != DropKind_Side) {
      const std::int64_t first = std::clamp<std::int64_t>(-c.fileY, 0, c.height);
      const std::int64_t last = std::clamp<std::int64_t>(w_.s.repeat.H - c.fileY, first, c.height);
      if (first < last) rows_.push_back(Rows{first, last - first, c.fileY + first, 0});
    }
  }
  // The column's place in the repeat, for the quick mask's filter.
  std::int64_t placeInRepeat() const { return xr_; }

  template <class F>
  void forEachRun(std::int64_t x, F&& f) {
    switch (w_.s.kind) {
      case DropKind_Side:
        if (repeat_ != sideRepeat_) {
          sideRepeat_ = repeat_;
          sideRow_ = PosMod(c_.fileY - DropInTile(repeat_, w_.D, H_), H_);
        }
        return f(Run{xr_, sideRow_, 0, c_.height});
      case DropKind_Head:
        for (const Rows& r : rows_) {
          const std::int64_t tx = xr_ - r.shift;
          f(Run{tx < 0 ? tx + W_ : tx, r.row, r.at, r.count});
        }
        return;
      default:
        if (x >= 0 && x < w_.s.repeat.W && !rows_.empty()) f(Run{x, rows_[0].row, rows_[0].at, rows_[0].count});
    }
  }
  void next() {
    if (++xr_ == W_) xr_ = 0, ++repeat_;
  }

 private:
  struct Rows {
    std::int64_t at, count, row, shift;
  };
  const BlockWork& w_;
  const ApplyCall& c_;
  const std::int64_t W_, H_;
  std::int64_t xr_ = 0, repeat_ = 0;
  std::int64_t sideRepeat_ = INT64_MIN, sideRow_ = 0;
  std::vector<Rows> rows_;
};

// A model line held expanded for the run, its pixels painted in place.
struct HeldLine {
  ModelColumn column;
  unsigned char* pixels = nullptr;
  std::int64_t length = 0;

  HeldLine(IImageModel* model, bool secondary) : column(model, secondary) {}
  void open(std::int64_t x, int bytes) {
    ILineData* line = column.read(x);
    VEYRA_CHECK(line->Uncompress(), line);
    short width = 0;
    unsigned size = 0;
    void* p = nullptr;
    VEYRA_CHECK(line->GetBytesPerPixel(&width), line);
    VEYRA_CHECK(line->GetUncompressedSize(&size), line);
    VEYRA_CHECK(line->GetLine(&p), line);
    if (width != bytes || (size && !p)) VEYRA_THROW(err::LineDoesNotFit);
    pixels = static_cast<unsigned char*>(p);
    length = size;
  }
};

// d0 + (d1 - d0) x q / 255 per channel: the quick mask's share of a painted pixel, for the
// modes whose brush holds whole pixels; a colour's alpha byte stays as it was.
void pullBack(int bytes, const unsigned char* before, unsigned char* painted, const unsigned char* q, std::int64_t n) {
  const auto mix = [](int d0, int d1, int w) { return d0 + (d1 - d0) * w / 255; };
  if (bytes == 2) {
    auto* d = reinterpret_cast<L12*>(painted);
    const auto* d0 = reinterpret_cast<const L12*>(before);
    for (std::int64_t j = 0; j < n; ++j) d[j] = static_cast<L12>(mix(d0[j], d[j], q[j]));
    return;
  }
  for (std::int64_t j = 0; j < n; ++j)
    for (int ch = 0; ch < 4; ++ch) {
      unsigned char& d = painted[j * 4 + ch];
      const unsigned char d0 = before[j * 4 + ch];
      d = ch == 3 ? d0 : static_cast<unsigned char>(mix(d0, d, q[j]));
    }
}

class ColumnPainter {
 public:
  ColumnPainter(const ApplyCall& c, const ApplyWork& a)
      : c_(c),
        a_(a),
        bufBytes_(a.mode == BufferApplyMode_Blend || a.mode == BufferApplyMode_2Level ? a.target.bytes : 1) {}

  void paint(std::int64_t bufColumn, const Run& run) {
    const Protection& pr = a_.protection;
    const bool bg = a_.block.background;
    HeldLine target(a_.target.model.Get(), bg), source(a_.source.model.Get(), bg), states(pr.states.model.Get(), bg);
    target.open(run.x, a_.target.bytes);
    const std::int64_t L = target.length;
    if (run.row >= L) VEYRA_THROW(err::LineDoesNotFit);
    if (a_.source.model) {
      source.open(run.x, a_.source.bytes);
      if (source.length != L) VEYRA_THROW(err::LineDoesNotFit);
    }
    if (pr.active) {
      states.open(run.x, 1);
      if (states.length != L) VEYRA_THROW(err::LineDoesNotFit);
    }
    std::int64_t b = run.at == 0 ? c_.bufY : PosMod(c_.bufY + run.at, c_.bufHeight), r = run.row;
    SegmentAt at{bufColumn - c_.bufX, run.at, b, r, run.x, target.pixels, L};
    for (std::int64_t remaining = run.count; remaining > 0;) {
      std::int64_t n = std::min({remaining, c_.bufHeight - b, L - r});
      if (a_.quickOn) n = std::min(n, kQuickRows);
      at.b = b;
      at.r = r;
      segment(at, bufColumn, n, target, source, states);
      // Neither passes its end: a segment stops there.
      if ((b += n) == c_.bufHeight) b = 0;
      if ((r += n) == L) r = 0;
      at.done += n;
      remaining -= n;
    }
    // A tone copy leaves its source as it was; a move changed it.
    if (a_.source.model && !a_.keep)
      source.column.write();
    else
      source.column.finish();
    // Finger's classification pass leaves the target as it was.
    if (a_.classifyOnly)
      target.column.finish();
    else
      target.column.write();
    if (pr.active) states.column.write();
  }

 private:
  void segment(const SegmentAt& at, std::int64_t bufColumn, std::int64_t n, HeldLine& target, HeldLine& source,
               HeldLine& states) {
    const std::int64_t x = at.x, b = at.b, r = at.r;
    const int tb = a_.target.bytes;
    const std::size_t bytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(tb);
    // Clone restricts the caller's brush in place; every other mode only reads it.
    auto* brush =
        c_.buffer ? static_cast<unsigned char*>(c_.buffer) + (bufColumn * c_.bufHeight + b) * bufBytes_ : nullptr;
    unsigned char* tp = target.pixels + r * tb;
    unsigned char* sp = source.pixels ? source.pixels + r * a_.source.bytes : nullptr;
    unsigned char* st = states.pixels ? states.pixels + r : nullptr;
    const bool pull = a_.quickOn && bufBytes_ > 1;
    if (a_.quickOn) {
      readQuickMask(x, r, n);
      if (pull) {
        before_.assign(tp, tp + bytes);
      } else {
        // The brush through the inverted quick mask: 255 lets it through, 0 blocks it.
        brush_.assign(brush, brush + n);
        const auto w = static_cast<unsigned>(n);
        pixel_maths::AlphaBlendDensityToL08Inverted(0, quick_.data(), w, 1, 0, 0, brush_.data(), w, 1, 0, 0, 255, w, 1,
                                                    true);
        brush = brush_.data();
      }
    }
    if (st) {
      saved_.assign(tp, tp + bytes);
      const bool classifies = c_.iteration == BufferApplyIteration_First || c_.iteration == BufferApplyIteration_Single;
      if (classifies) classify(a_, x, r, n, tp, sp, st);
    }
    if (a_.classifyOnly) return;
    if (isToolMode(a_.mode))
      paintToolSegment(c_, a_, brush, tp, n, at);
    else
      paintSegment(a_, *c_.para, brush, tp, sp, n);
    if (pull) pullBack(tb, before_.data(), tp, quick_.data(), n);
    if (st)
      for (std::int64_t j = 0; j < n; ++j) {
        if (st[j] == 2)
          std::memcpy(tp + j * tb, saved_.data() + j * tb, static_cast<std::size_t>(tb));
        else
          st[j] = 0;
      }
  }

  void readQuickMask(std::int64_t x, std::int64_t r, std::int64_t n) {
    ModelColumn column(a_.quick.model.Get(), false);
    ILineData* line = column.read(x);
    unsigned length = 0;
    short width = 0;
    VEYRA_CHECK(line->GetUncompressedSize(&length), line);
    VEYRA_CHECK(line->GetBytesPerPixel(&width), line);
    if (width != 1 || r + n > length) VEYRA_THROW(err::LineDoesNotFit);
    quick_.resize(static_cast<std::size_t>(n));
    VEYRA_CHECK(line->GetUncompressedPart(static_cast<unsigned>(r), quick_.data(), 0, static_cast<unsigned>(n)), line);
    column.finish();
  }

  const ApplyCall& c_;
  const ApplyWork& a_;
  const std::int64_t bufBytes_;
  std::vector<unsigned char> brush_, quick_, before_, saved_;
};

}  // namespace

void paintColumns(const ApplyCall& c, const ApplyWork& a) {
  const std::int64_t W = a.block.r.W;
  if (W <= 0 || a.block.r.H <= 0) return;
  ColumnPainter painter(c, a);
  RunPlan plan(a, c);
  const _BufferApplyPara& p = *c.para;
  for (std::int64_t i = 0; i < c.width; ++i, plan.next()) {
    const std::int64_t xr = plan.placeInRepeat();
    if (a.quickOn && (xr < p.quickMaskFirstColumn || xr > p.quickMaskLastColumn)) continue;
    plan.forEachRun(c.fileX + i, [&](const Run& run) { painter.paint(c.bufX + i, run); });
  }
}

}  // namespace veyra::repeater
