// The sub-pixel read of the head drop and of designs without a repeat: the columns map as the
// side drop's (without a repeat, from the unwrapped start), the rows from their fractional
// start rounded (the scaler's sub-pixel rows), each row of a head drop in the tile column its
// repeat row shifts to. Positions outside the tile of a design without a repeat read as all
// bits set, as the plain read gives them.
#include <cstring>
#include <vector>

#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"

namespace veyra::repeater {

namespace {

struct SubPixelRow {
  std::int64_t tileRow = 0, repeat = 0;
  bool inside = true;
};

std::vector<SubPixelRow> subPixelRows(const BlockWork& w, const Block& b, double y0) {
  const std::int64_t H = w.r.H;
  const double Hd = static_cast<double>(H);
  std::vector<SubPixelRow> rows(static_cast<std::size_t>(b.height));
  const bool head = w.s.kind == DropKind_Head;
  const double o = head ? FloorRemainder(y0, Hd) * b.zy : y0 * b.zy, K = Hd * b.zy;
  const std::int64_t k0 = FloorInt(y0 / Hd);
  for (std::int64_t j = 0; j < b.height; ++j) {
    SubPixelRow& r = rows[static_cast<std::size_t>(j)];
    const double at = static_cast<double>(j) + o;
    if (!head) {
      const std::int64_t y = ClampedInt(RoundHalfAway(at / b.zy));
      r.tileRow = y;
      r.inside = y >= 0 && y < H;
      continue;
    }
    r.tileRow = ClampedInt(RoundHalfAway(FloorRemainder(at, K) / b.zy));
    r.repeat = FloorInt(at / K) + k0;
    // Rounded up to the tile's end: the first row of the next repeat row.
    if (r.tileRow >= H) {
      r.tileRow -= H;
      ++r.repeat;
    }
  }
  return rows;
}

}  // namespace

void readSubPixelsPlane(RepeaterEngine& e, const BlockWork& w, const Block& b, double x0, double y0) {
  const std::int64_t W = w.r.W, H = w.r.H;
  const bool head = w.s.kind == DropKind_Head;
  const int bytes = w.m.bytesPerPixel;
  e.selectLineTools(w.m.type, false);
  const std::vector<SubPixelRow> rows = subPixelRows(w, b, y0);
  const double u = head ? FloorRemainder(x0, static_cast<double>(W)) * b.zx : x0 * b.zx;
  const double P = static_cast<double>(W) * b.zx;
  std::vector<unsigned char> tile(static_cast<std::size_t>(H * bytes));
  ModelColumn column(w.m.model.Get(), false);
  std::int64_t decoded = -1;
  const auto decode = [&](std::int64_t c) {
    if (c == decoded) return;
    ILineData* line = column.read(c);
    VEYRA_CHECK(line->GetUncompressedPart(0, tile.data(), 0, static_cast<unsigned>(H)), line);
    column.finish();
    decoded = c;
  };
  std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
  const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
  std::int64_t prevFx = 0;
  bool scaled = false;
  for (std::int64_t i = 0; i < b.width; ++i) {
    const double at = static_cast<double>(i) + u;
    const std::int64_t fx = head ? std::min(ClampedInt(FloorRemainder(at, P) / b.zx), W - 1) : FloorInt(at / b.zx);
    if (!scaled || fx != prevFx) {
      VEYRA_CHECK(e.scaled()->InitLine(static_cast<unsigned>(b.height), 0), e.scaled());
      VEYRA_CHECK(e.scaled()->FillLine(0xFFFFFFFFu), e.scaled());
      void* out = nullptr;
      VEYRA_CHECK(e.scaled()->GetLine(&out), e.scaled());
      const bool in = head || (fx >= 0 && fx < W);
      for (std::int64_t j = 0; in && j < b.height; ++j) {
        const SubPixelRow& r = rows[static_cast<std::size_t>(j)];
        if (!r.inside) continue;
        decode(head ? PosMod(fx - DropInTile(r.repeat, w.D, W), W) : fx);
        std::memcpy(static_cast<unsigned char*>(out) + j * bytes, tile.data() + r.tileRow * bytes,
                    static_cast<std::size_t>(bytes));
      }
      prevFx = fx;
      scaled = true;
    }
    e.deliver(b, w.m, bufX, bufY0);
    bufX = (bufX + 1) % b.bufWidth;
  }
}

}  // namespace veyra::repeater
