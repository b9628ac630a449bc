// Finger: the block the stroke's PreUndo saved (A, the first half of the scratch) dragged
// along the displacement one unit a step by motion copies inside a copy of it (B), kept
// where protection says, let through the quick mask, and written into the model as a block.
// Every read and write is the engine's own, under the write side the apply holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engines/repeater/apply_p.h"
#include "engines/repeater/repeat_math.h"
#include "funclib/pixel_maths/motion_copy.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::repeater {

namespace nb = veyra::pixel_maths;

namespace {

// The layout as planes for the kernels: a plane row is a block column of bufHeight pixels.
struct Layout {
  unsigned W, H;  // pixels along a plane row (buffer rows), plane rows (buffer columns)
  std::size_t pixels;
};

// One step of the drag from (px, py) to (sx, sy): the finger mask's rectangle inside B, both
// places clipped to the layout and the rectangle to the mask.
void motionStep(const ApplyCall& c, const ApplyWork& a, const Layout& l, unsigned char* B, std::int64_t px,
                std::int64_t py, std::int64_t sx, std::int64_t sy) {
  const _BufferApplyPara& p = *c.para;
  const std::int64_t ex = p.param1 < 0 ? -std::int64_t{p.param1} : 0, ey = p.param2 < 0 ? -std::int64_t{p.param2} : 0;
  const std::int64_t srcAlong = c.bufY + py + 1 + ey, srcRow = c.bufX + px + 1 + ex;
  const std::int64_t dstAlong = c.bufY + sy + 1 + ey, dstRow = c.bufX + sx + 1 + ex;
  const std::int64_t lowAlong = std::min(srcAlong, dstAlong), lowRow = std::min(srcRow, dstRow);
  if (lowAlong < 0 || lowRow < 0) return;
  const std::int64_t w = std::min<std::int64_t>({p.param3, l.W - std::max(srcAlong, dstAlong)});
  const std::int64_t h = std::min<std::int64_t>({p.param4, l.H - std::max(srcRow, dstRow)});
  if (w <= 0 || h <= 0) return;
  const int mode = (p.param1 < 0 ? 1 : 0) + (p.param2 < 0 ? 2 : 0);
  const auto u = [](std::int64_t v) { return static_cast<unsigned>(v); };
  const unsigned mw = u(p.param3), mh = u(p.param4);
  switch (a.target.bytes) {
    case 1:
      return nb::MotionCopyL08ToL08(B, l.W, l.H, u(srcAlong), u(srcRow), p.param5, mw, mh, 0, 0, B, l.W, l.H,
                                    u(dstAlong), u(dstRow), p.alpha, a.twoShade, u(w), u(h), mode, true);
    case 2: {
      auto* b = reinterpret_cast<L12*>(B);
      return nb::MotionCopyL12ToL12(b, l.W, l.H, u(srcAlong), u(srcRow), p.param5, mw, mh, 0, 0, b, l.W, l.H,
                                    u(dstAlong), u(dstRow), p.alpha, a.twoShade, u(w), u(h), mode, true);
    }
    default: {
      auto* b = reinterpret_cast<TRC*>(B);
      return nb::MotionCopyTRCWithAlphaBufferToTRC(b, l.W, l.H, u(srcAlong), u(srcRow), p.param5, mw, mh, 0, 0, b, l.W,
                                                   l.H, u(dstAlong), u(dstRow), p.alpha, u(w), u(h), mode, true);
    }
  }
}

// A = B through the quick mask Q at alpha 255.
void throughQuickMask(const ApplyWork& a, const Layout& l, const unsigned char* B, const L08* Q, unsigned char* A) {
  switch (a.target.bytes) {
    case 1:
      return nb::AlphaBlendL08ToL08(B, l.W, l.H, 0, 0, Q, l.W, l.H, 0, 0, A, l.W, l.H, 0, 0, 255, 1, a.twoShade, l.W,
                                    l.H, true);
    case 2:
      return nb::AlphaBlendL12ToL12(reinterpret_cast<const L12*>(B), l.W, l.H, 0, 0, Q, l.W, l.H, 0, 0,
                                    reinterpret_cast<L12*>(A), l.W, l.H, 0, 0, 255, 1, a.twoShade, l.W, l.H, true);
    default:
      return nb::AlphaBlendTRCWithAlphaBufferToTRC(reinterpret_cast<const TRC*>(B), l.W, l.H, 0, 0, Q, l.W, l.H, 0, 0,
                                                   reinterpret_cast<TRC*>(A), l.W, l.H, 0, 0, 255, l.W, l.H, true);
  }
}

}  // namespace

void paintFinger(RepeaterEngine& e, const ApplyCall& c, const ApplyWork& a, ToolScratch& s) {
  const _BufferApplyPara& p = *c.para;
  const int bytes = a.target.bytes;
  const Layout l{static_cast<unsigned>(c.bufHeight), static_cast<unsigned>(c.bufWidth),
                 static_cast<std::size_t>(c.bufWidth) * static_cast<std::size_t>(c.bufHeight)};
  unsigned char* A = s.bytes.data();
  unsigned char* B = A + l.pixels * static_cast<std::size_t>(bytes);
  // The stroke's states first, through the column loop (its rows and drop, no painting).
  const Protection& pr = a.protection;
  const bool classifies = c.iteration == BufferApplyIteration_First || c.iteration == BufferApplyIteration_Single;
  if (pr.active && classifies) {
    ApplyWork pass = a;
    pass.classifyOnly = true;
    pass.quickOn = false;
    paintColumns(c, pass);
  }
  std::vector<unsigned char> Q, P;
  if (a.quickOn) {
    Q.assign(l.pixels, 0);
    e.readBlock(callBlock(c, Q.data(), 0, static_cast<unsigned>(a.quick.index)));
  }
  if (pr.active) {
    P.assign(l.pixels, 0);
    e.readBlock(callBlock(c, P.data(), c.package, static_cast<unsigned>(pr.states.index)));
  }
  std::memcpy(B, A, l.pixels * static_cast<std::size_t>(bytes));
  // Steps of one unit along the longer side of the displacement, no more than the layout holds.
  const std::int64_t dx = p.param1, dy = p.param2;
  const std::int64_t m = std::min<std::int64_t>(std::max(std::abs(dx), std::abs(dy)), std::max(l.W, l.H));
  const double stepX = double(dx) / double(std::max(std::abs(dx), std::abs(dy)));
  const double stepY = double(dy) / double(std::max(std::abs(dx), std::abs(dy)));
  std::int64_t px = 0, py = 0;
  for (std::int64_t k = 1; k <= m; ++k) {
    const auto sx = static_cast<std::int64_t>(RoundHalfAway(stepX * double(k)));
    const auto sy = static_cast<std::int64_t>(RoundHalfAway(stepY * double(k)));
    motionStep(c, a, l, B, px, py, sx, sy);
    px = sx;
    py = sy;
  }
  if (pr.active) {
    for (std::size_t k = 0; k < l.pixels; ++k) {
      if (P[k] == 2)
        std::memcpy(B + k * std::size_t(bytes), A + k * std::size_t(bytes), std::size_t(bytes));
      else
        P[k] = 0;
    }
    e.writeBlock(callBlock(c, P.data(), c.package, static_cast<unsigned>(pr.states.index)));
  }
  unsigned char* result = B;
  if (a.quickOn) {
    throughQuickMask(a, l, B, Q.data(), A);
    result = A;
  }
  e.writeBlock(callBlock(c, result));
}

}  // namespace veyra::repeater
