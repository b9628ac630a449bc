// The framed read of the side drop: for each buffer column a window of 2F + 1 neighbouring
// file columns, which the line scaler dilates by the soft-frame disc while it scales. Every
// window line lies in its own repeat column: a window within two tiles tells the scaler
// where the drop changes; one wider than the tile (more than two repeat columns) hands it
// lines already shifted by their own drops.
#include <climits>
#include <vector>

#include "engines/lineops/frame/engine_create.h"
#include "engines/repeater/held_columns_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

struct WindowKey {
  std::int64_t start = 0;  // the first window column in the tile, or on the plane when shifted
  std::int64_t drop1 = 0, drop2 = 0, change = INT32_MAX;
  bool operator==(const WindowKey&) const = default;
};

// Lines of the window shifted by their own drops: line a is plane column start + a as it
// lies in rows, so the scaler needs no drop for any of them.
class ShiftedWindow {
 public:
  ShiftedWindow(int bytesPerPixel, std::int64_t n) : set_(lineops::createLineSet(bytesPerPixel, static_cast<int>(n))) {
    for (std::int64_t a = 0; a < n; ++a) {
      ComPtr<ILineData> line;
      VEYRA_CHECK(set_->QueryLine(line.ReleaseAndGetAddressOf(), static_cast<int>(a)), set_.Get());
      lines_.push_back(line);
      raw_.push_back(line.Get());
    }
  }
  // Line a = source line a rotated up by its drop: pixel z is source pixel (z - drop) mod H.
  void shift(const std::vector<ILineData*>& source, const std::vector<std::int64_t>& drops, std::int64_t H) {
    for (std::size_t a = 0; a < raw_.size(); ++a) {
      ILineData* to = raw_[a];
      VEYRA_CHECK(to->InitLine(static_cast<unsigned>(H), 0), to);
      const auto t = static_cast<unsigned>(PosMod(-drops[a], H)), h = static_cast<unsigned>(H);
      VEYRA_CHECK(source[a]->CopyPart(t, to, 0, h - t, OptimizeMode_None), source[a]);
      if (t > 0) VEYRA_CHECK(source[a]->CopyPart(0, to, h - t, t, OptimizeMode_None), source[a]);
    }
  }
  ILineData** lines() { return raw_.data(); }

 private:
  ComPtr<IQueryLine> set_;
  std::vector<ComPtr<ILineData>> lines_;
  std::vector<ILineData*> raw_;
};

}  // namespace

void readFramedSideDrop(RepeaterEngine& e, const BlockWork& w, const Block& b, std::uint32_t frame, bool flat) {
  const std::int64_t F = frame, N = 2 * F + 1;
  const std::int64_t W = w.r.W, H = w.r.H;
  e.selectLineTools(w.m.type, false);
  int* table = const_cast<int*>(e.softFrameTable(static_cast<std::uint32_t>(N)));
  const bool shifted = N > W;
  std::unique_ptr<ShiftedWindow> shiftedLines;
  if (shifted) shiftedLines = std::make_unique<ShiftedWindow>(w.m.bytesPerPixel, N);
  const ColumnMap map(b.fileX, W, b.zx);
  HeldColumns held(w.m.model.Get());
  std::vector<std::int64_t> columns(static_cast<std::size_t>(N)), drops(static_cast<std::size_t>(N));
  std::vector<ILineData*> window;
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  WindowKey prev;
  bool scaled = false, read = false;
  for (std::int64_t k = 0; k < b.width; ++k) {
    // The plane column of the window's first line; each repeat column advances with the map.
    const std::int64_t first = map.repeat(k) * W + map.index(k) - F;
    WindowKey key;
    if (shifted) {
      key.start = first;
    } else {
      key.start = PosMod(first, W);
      const std::int64_t repeat = FloorDiv(first, W);
      key.drop1 = key.drop2 = DropInTile(repeat, w.D, H);
      if (key.start + N > W) {
        key.change = W - key.start;
        key.drop2 = DropInTile(repeat + 1, w.D, H);
      }
    }
    if (!scaled || !(key == prev)) {
      if (!read || key.start != prev.start) {
        for (std::int64_t a = 0; a < N; ++a) {
          columns[static_cast<std::size_t>(a)] = PosMod(first + a, W);
          drops[static_cast<std::size_t>(a)] = DropInTile(FloorDiv(first + a, W), w.D, H);
        }
        held.hold(columns, window);
        if (shifted) shiftedLines->shift(window, drops, H);
        read = true;
      }
      ILineData** lines = shifted ? shiftedLines->lines() : window.data();
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), 0), e.scaled());
      VEYRA_CHECK(e.scaler()->DoFrameAndScale(
                      lines, static_cast<unsigned>(N), static_cast<int>(b.fileY), static_cast<int>(key.drop1),
                      static_cast<int>(key.drop2), static_cast<int>(key.change), e.scaled(), 0,
                      static_cast<unsigned>(b.height), b.zy, table, e.softFrameArgument(), flat ? 1 : 0),
                  e.scaler());
      prev = key;
      scaled = true;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
  held.finish();
}

}  // namespace veyra::repeater
