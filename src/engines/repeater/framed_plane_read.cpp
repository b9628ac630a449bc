// The framed read of the head drop and of designs without a repeat: the plane with its drop
// is dilated by the soft-frame disc, then sampled. For each buffer column the window's 2F + 1
// plane columns are laid out over the plane rows the block needs plus the frame margin (a
// head drop shifts the window's tile columns per repeat row; without a repeat, pixels outside
// the tile are no ink), the line scaler dilates them one to one, and the block rows sample
// the result. Positions outside the tile of a design without a repeat read as all bits set,
// as the plain read gives them.
#include <cstring>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

// The plane rows of the block's rows, and whether each lies in the tile.
struct PlaneRows {
  std::vector<std::int64_t> y;
  std::vector<char> inside;
};

PlaneRows planeRows(const BlockWork& w, const Block& b) {
  PlaneRows r;
  r.y.resize(static_cast<std::size_t>(b.height));
  r.inside.assign(static_cast<std::size_t>(b.height), 1);
  const std::int64_t H = w.r.H;
  if (w.s.kind == DropKind_Head) {
    const ColumnMap rows(b.fileY, H, b.zy);
    for (std::int64_t i = 0; i < b.height; ++i) r.y[static_cast<std::size_t>(i)] = rows.repeat(i) * H + rows.index(i);
    return r;
  }
  const PlainAxis rows(b.fileY, H, b.zy, b.height);
  for (std::int64_t i = 0; i < b.height; ++i) {
    r.y[static_cast<std::size_t>(i)] = rows.index(i);
    r.inside[static_cast<std::size_t>(i)] = i >= rows.first() && i < rows.last();
  }
  return r;
}

class PlaneWindow {
 public:
  PlaneWindow(const BlockWork& w, std::int64_t n, std::int64_t length)
      : w_(w),
        n_(n),
        length_(length),
        bytes_(w.m.bytesPerPixel),
        set_(lineops::createLineSet(w.m.bytesPerPixel, static_cast<int>(n + 1))),
        column_(w.m.model.Get(), false) {
    for (std::int64_t a = 0; a <= n; ++a) {
      ComPtr<ILineData> line;
      VEYRA_CHECK(set_->QueryLine(line.ReleaseAndGetAddressOf(), static_cast<int>(a)), set_.Get());
      VEYRA_CHECK(line->InitLine(static_cast<unsigned>(a < n ? length : length - (n - 1)), 0), line.Get());
      lines_.push_back(line);
      raw_.push_back(line.Get());
    }
  }

  // Window line a = plane column x0 + a over the plane rows y0 .. y0 + length - 1.
  void lay(std::int64_t x0, std::int64_t y0) {
    for (std::int64_t a = 0; a < n_; ++a) {
      ILineData* line = raw_[static_cast<std::size_t>(a)];
      void* px = nullptr;
      VEYRA_CHECK(line->GetLine(&px), line);
      std::memset(px, 0, static_cast<std::size_t>(length_ * bytes_));
      layColumn(static_cast<unsigned char*>(px), x0 + a, y0);
    }
    column_.finish();
  }

  ILineData** lines() { return raw_.data(); }
  ILineData* dilated() { return raw_.back(); }

 private:
  void layColumn(unsigned char* px, std::int64_t x, std::int64_t y0) {
    const std::int64_t W = w_.r.W, H = w_.r.H;
    if (w_.s.kind != DropKind_Head) {
      // Without a repeat: only the tile's own pixels; the rest stays no ink.
      if (x < 0 || x >= W) return;
      const std::int64_t from = std::max<std::int64_t>(y0, 0), to = std::min<std::int64_t>(y0 + length_, H);
      if (from < to) copyRun(px, x, from, from - y0, to - from);
      return;
    }
    // Runs of rows in one repeat row, each from its own tile column.
    for (std::int64_t z = 0; z < length_;) {
      const std::int64_t y = y0 + z, repeat = FloorDiv(y, H), ty = PosMod(y, H);
      const std::int64_t n = std::min(H - ty, length_ - z);
      copyRun(px, PosMod(x - DropInTile(repeat, w_.D, W), W), ty, z, n);
      z += n;
    }
  }

  void copyRun(unsigned char* px, std::int64_t tileColumn, std::int64_t tileRow, std::int64_t at, std::int64_t n) {
    ILineData* line = column_.read(tileColumn);
    VEYRA_CHECK(
        line->GetUncompressedPart(static_cast<unsigned>(tileRow), px + at * bytes_, 0, static_cast<unsigned>(n)), line);
  }

  const BlockWork& w_;
  std::int64_t n_, length_;
  int bytes_;
  ComPtr<IQueryLine> set_;
  std::vector<ComPtr<ILineData>> lines_;
  std::vector<ILineData*> raw_;
  ModelColumn column_;
};

}  // namespace

void readFramedPlane(RepeaterEngine& e, const BlockWork& w, const Block& b, std::uint32_t frame, bool flat) {
  const std::int64_t F = frame, N = 2 * F + 1;
  const std::int64_t W = w.r.W;
  e.selectLineTools(w.m.type, false);
  int* table = const_cast<int*>(e.softFrameTable(static_cast<std::uint32_t>(N)));
  const PlaneRows rows = planeRows(w, b);
  const std::int64_t yFirst = rows.y.front() - F, length = rows.y.back() - rows.y.front() + 2 * F + 1;
  if (length >= 0x7FFFFFFF) VEYRA_THROW(err::ValueOutsideKind);
  PlaneWindow window(w, N, length);
  const bool head = w.s.kind == DropKind_Head;
  const ColumnMap repeatColumns(b.fileX, W, b.zx);
  const PlainAxis plainColumns(b.fileX, W, b.zx, b.width);
  const int bytes = w.m.bytesPerPixel;
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  std::int64_t prev = 0;
  bool scaled = false;
  for (std::int64_t k = 0; k < b.width; ++k) {
    // The plane is periodic in x within a repeat row: the tile column names it.
    const std::int64_t X = head ? repeatColumns.index(k) : plainColumns.index(k);
    const bool in = head || (X >= 0 && X < W);
    if (!scaled || X != prev) {
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), 0), e.scaled());
      VEYRA_CHECK(e.scaled()->FillLine(0xFFFFFFFFu), e.scaled());
      if (in) {
        window.lay(X - F, yFirst);
        ILineData* dil = window.dilated();
        VEYRA_CHECK(e.scaler()->DoFrameAndScale(window.lines(), static_cast<unsigned>(N), static_cast<int>(F), 0, 0,
                                                0x7FFFFFFF, dil, 0, static_cast<unsigned>(length - 2 * F), 1.0, table,
                                                e.softFrameArgument(), flat ? 1 : 0),
                    e.scaler());
        void* from = nullptr;
        void* to = nullptr;
        VEYRA_CHECK(dil->GetLine(&from), dil);
        VEYRA_CHECK(e.scaled()->GetLine(&to), e.scaled());
        for (std::int64_t i = 0; i < b.height; ++i) {
          if (!rows.inside[static_cast<std::size_t>(i)]) continue;
          const std::int64_t z = rows.y[static_cast<std::size_t>(i)] - rows.y.front();
          std::memcpy(static_cast<unsigned char*>(to) + i * bytes, static_cast<const unsigned char*>(from) + z * bytes,
                      static_cast<std::size_t>(bytes));
        }
      }
      prev = X;
      scaled = true;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
}

}  // namespace veyra::repeater
