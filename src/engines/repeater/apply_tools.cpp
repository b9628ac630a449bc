// The tool modes inside the apply: what a PreUndo call saves, what a painting call checks
// and reads before the column loop, and what each pixel of a segment becomes. Sharpen,
// Smudge and Clone read the block the stroke's PreUndo saved; BackToSaved the model's saved
// lines, read each call; Emboss and EffectDraw a texture read before the lock
// (apply_texture.cpp).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include <unistd.h>

#include "engines/repeater/apply_p.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "framework/error_numbers.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::repeater {

namespace nb = veyra::pixel_maths;

bool isToolMode(_EBufferApplyMode m) {
  switch (m) {
    case BufferApplyMode_Smudge:
    case BufferApplyMode_Sharpen:
    case BufferApplyMode_Clone:
    case BufferApplyMode_Emboss:
    case BufferApplyMode_Sponge:
    case BufferApplyMode_Finger:
    case BufferApplyMode_EffectDraw:
    case BufferApplyMode_BackToSaved: return true;
    default: return false;
  }
}

namespace {

// The box of Smudge: the low 16 bits of param2 as its radius, the box D = 2r + 3 wide.
std::int64_t smudgeRadius(const _BufferApplyPara& p) { return p.param2 & 0xFFFF; }
std::int64_t smudgeBox(const _BufferApplyPara& p) { return 2 * smudgeRadius(p) + 3; }

bool fingerMoves(const _BufferApplyPara& p) { return p.param1 != 0 || p.param2 != 0; }

Prepared preparedOf(const ApplyCall& c, _EBufferApplyMode mode) {
  Prepared p;
  p.mode = mode;
  p.package = c.package;
  p.model = c.model;
  p.bufWidth = c.bufWidth;
  p.bufHeight = c.bufHeight;
  p.bufX = c.bufX;
  p.bufY = c.bufY;
  p.fileX = c.fileX;
  p.fileY = c.fileY;
  p.width = c.width;
  p.height = c.height;
  if (mode == BufferApplyMode_Clone || mode == BufferApplyMode_Finger) {
    p.param1 = c.para->param1;
    p.param2 = c.para->param2;
  } else if (mode == BufferApplyMode_Smudge) {
    p.param1 = smudgeRadius(*c.para);
  }
  return p;
}

// columns x rows pixels of `bytes`. A scratch past a quarter of the machine's memory cannot
// be had: refused as memory, before the system hands out pages it does not have.
std::size_t sizeOf(std::int64_t columns, std::int64_t rows, int bytes) {
  static const std::int64_t most = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? std::int64_t{pages} / 4 * page : std::int64_t{1} << 30;
  }();
  if (columns <= 0 || rows <= 0 || columns > most / rows || columns * rows > most / bytes) throw std::bad_alloc();
  return static_cast<std::size_t>(columns * rows * bytes);
}

// Grows the scratch to `size` bytes: its contents are lost whenever it grows.
unsigned char* grow(ToolScratch& s, std::size_t size) {
  s.valid = false;
  if (s.bytes.size() < size) {
    std::vector<unsigned char>().swap(s.bytes);
    s.bytes.resize(size);
  }
  return s.bytes.data();
}

// The block grown by `before` columns and rows before it and `after` after it, at (0, 0) of
// a buffer of its own size.
Block grownBlock(const ApplyCall& c, std::int64_t before, std::int64_t after, void* buffer) {
  Block b = callBlock(c, buffer);
  b.fileX = c.fileX - before;
  b.fileY = c.fileY - before;
  b.width = b.bufWidth = c.width + before + after;
  b.height = b.bufHeight = c.height + before + after;
  b.bufX = b.bufY = 0;
  return b;
}

}  // namespace

void saveForTool(RepeaterEngine& e, const ApplyCall& c, const ApplyWork& a, ToolScratch& s) {
  const int bytes = a.target.bytes;
  const _BufferApplyPara& p = *c.para;
  switch (a.mode) {
    case BufferApplyMode_Sharpen: {
      const std::size_t size = sizeOf(c.width + 3, c.height + 3, bytes);
      e.readBlock(grownBlock(c, 1, 2, grow(s, size)));
      break;
    }
    case BufferApplyMode_Smudge: {
      const std::int64_t D = smudgeBox(p);
      const std::size_t size = sizeOf(c.width + 2 * D, c.height + 2 * D, bytes);
      e.readBlock(grownBlock(c, D, D, grow(s, size)));
      break;
    }
    case BufferApplyMode_Clone: {
      Block b = callBlock(c, grow(s, sizeOf(c.bufWidth, c.bufHeight, bytes)));
      b.fileX -= p.param1;
      b.fileY -= p.param2;
      e.readBlock(b);
      break;
    }
    case BufferApplyMode_Finger:
      if (!fingerMoves(p)) return;
      e.readBlock(callBlock(c, grow(s, 2 * sizeOf(c.bufWidth, c.bufHeight, bytes))));
      break;
    default: return;
  }
  s.prepared = preparedOf(c, a.mode);
  s.valid = true;
}

bool prepareTool(RepeaterEngine& e, const ApplyCall& c, ApplyWork& a, ToolScratch& s) {
  const _BufferApplyPara& p = *c.para;
  switch (a.mode) {
    case BufferApplyMode_Sponge: return true;
    case BufferApplyMode_Emboss:
    case BufferApplyMode_EffectDraw: return a.texture && a.target.bytes != 2;
    case BufferApplyMode_BackToSaved: {
      unsigned char* saved = grow(s, sizeOf(c.bufWidth, c.bufHeight, a.target.bytes));
      e.readSavedBlock(callBlock(c, saved));
      a.saved = saved;
      a.savedHeight = c.bufHeight;
      return true;
    }
    case BufferApplyMode_Finger:
      if (!fingerMoves(p)) return false;
      if (!p.param5) VEYRA_THROW(CVeyraException::NullPointer);
      break;
    default: break;
  }
  // The saved block must be this call's: the same mode, block, layout and offsets.
  if (!s.valid || !(s.prepared == preparedOf(c, a.mode))) VEYRA_THROW(CVeyraException::NullPointer);
  a.saved = s.bytes.data();
  a.savedHeight = a.mode == BufferApplyMode_Sharpen  ? c.height + 3
                  : a.mode == BufferApplyMode_Smudge ? c.height + 2 * smudgeBox(p)
                                                     : c.bufHeight;
  a.smudgeR = smudgeRadius(p);
  return true;
}

namespace {

int largest(int bytes) { return bytes == 2 ? 4095 : 255; }

// Channel ch of pixel k of a plane of `bytes` pixels: the value, a 12-bit value, or blue,
// green and red of a colour.
int channel(const unsigned char* p, int bytes, std::int64_t k, int ch) {
  if (bytes == 1) return p[k];
  if (bytes == 2) return reinterpret_cast<const L12*>(p)[k];
  return p[k * 4 + ch];
}
void setChannel(unsigned char* p, int bytes, std::int64_t k, int ch, int v) {
  if (bytes == 1)
    p[k] = static_cast<unsigned char>(v);
  else if (bytes == 2)
    reinterpret_cast<L12*>(p)[k] = static_cast<L12>(v);
  else
    p[k * 4 + ch] = static_cast<unsigned char>(v);
}
int channels(int bytes) { return bytes == 4 ? 3 : 1; }

int truncClamped(double v, int high) {
  if (!(v > 0)) return 0;  // NaN too
  return v >= high ? high : static_cast<int>(v);
}

// Pixels of one size: the value, a 12-bit value, or the channels blue, green and red.
template <int Bytes>
struct Px {
  static constexpr int kChannels = Bytes == 4 ? 3 : 1;
  static constexpr int kHigh = Bytes == 2 ? 4095 : 255;
  static int get(const unsigned char* p, std::int64_t k, int ch) {
    if constexpr (Bytes == 1) return p[k];
    if constexpr (Bytes == 2) return reinterpret_cast<const L12*>(p)[k];
    return p[k * 4 + ch];
  }
  static void set(unsigned char* p, std::int64_t k, int ch, int v) {
    if constexpr (Bytes == 1) p[k] = static_cast<unsigned char>(v);
    if constexpr (Bytes == 2) reinterpret_cast<L12*>(p)[k] = static_cast<L12>(v);
    if constexpr (Bytes == 4) p[k * 4 + ch] = static_cast<unsigned char>(v);
  }
};

// A box filter over the saved layout for the n rows of a segment: S is the sum of the w x w
// saved values of the channel from (col0, row0 + j); pixel(a, v, S) the new value.
template <int Bytes, class F>
void boxFilter(const ApplyWork& a, const unsigned char* brush, unsigned char* d, std::int64_t n, std::int64_t col0,
               std::int64_t row0, std::int64_t w, F&& pixel) {
  using P = Px<Bytes>;
  const unsigned char* saved = a.saved;
  const std::int64_t H = a.savedHeight;
  for (std::int64_t j = 0; j < n; ++j) {
    if (!brush[j]) continue;
    for (int ch = 0; ch < P::kChannels; ++ch) {
      std::int64_t S = 0;
      for (std::int64_t u = 0; u < w; ++u) {
        const std::int64_t at = (col0 + u) * H + row0 + j;
        for (std::int64_t v = 0; v < w; ++v) S += P::get(saved, at + v, ch);
      }
      P::set(d, j, ch, pixel(brush[j], P::get(d, j, ch), S, P::kHigh));
    }
  }
}

template <class F>
void boxFilterOf(int bytes, const ApplyWork& a, const unsigned char* brush, unsigned char* d, std::int64_t n,
                 std::int64_t col0, std::int64_t row0, std::int64_t w, F&& pixel) {
  switch (bytes) {
    case 1: return boxFilter<1>(a, brush, d, n, col0, row0, w, pixel);
    case 2: return boxFilter<2>(a, brush, d, n, col0, row0, w, pixel);
    default: return boxFilter<4>(a, brush, d, n, col0, row0, w, pixel);
  }
}

void sharpen(const ApplyWork& a, const _BufferApplyPara& p, const unsigned char* brush, unsigned char* d,
             std::int64_t n, const SegmentAt& at) {
  const double s = std::clamp(p.param1, 0, 100);
  boxFilterOf(a.target.bytes, a, brush, d, n, at.i, at.done, 3, [s](int w, int v, std::int64_t S, int high) {
    const double k = 20 - w * s / 2550;
    return truncClamped((k * v - static_cast<double>(S)) / (k - 9), high);
  });
}

void smudge(const ApplyWork& a, const _BufferApplyPara& p, const unsigned char* brush, unsigned char* d, std::int64_t n,
            const SegmentAt& at) {
  const double s = std::clamp(p.param1, 0, 100);
  const std::int64_t D = 2 * a.smudgeR + 3, from = a.smudgeR + 2;
  const auto N = static_cast<double>(D) * static_cast<double>(D);
  boxFilterOf(a.target.bytes, a, brush, d, n, at.i + from, at.done + from, D,
              [s, N](int w, int v, std::int64_t S, int high) {
                const double k = N + 1 - w * s * N / 25500;
                return truncClamped((k * v + static_cast<double>(S)) / (k + N), high);
              });
}

// Toward mid-grey by the brush: 128 for 8 bits and colour, 2048 for 12 bits.
void sponge(const ApplyWork& a, const _BufferApplyPara& p, const unsigned char* brush, unsigned char* d,
            std::int64_t n) {
  const int bytes = a.target.bytes, high = largest(bytes);
  const int o = std::max<int>(p.alpha, 100);
  for (std::int64_t j = 0; j < n; ++j) {
    const int w = brush[j];
    if (!w) continue;
    for (int ch = 0; ch < channels(bytes); ++ch) {
      const int v = channel(d, bytes, j, ch);
      const double t = bytes == 2 ? 2048 - (2048 - v) * o / 100 : 128 - (128 - v) * o / 100.0;
      const double mixed = ((255 - w) * v + w * t) / 255 + 0.5;
      setChannel(d, bytes, j, ch, std::clamp(static_cast<int>(std::trunc(mixed)), 0, high));
    }
  }
}

// The saved pixels of the segment through the brush: Clone (from its offset) and BackToSaved.
void blendSaved(const ApplyCall& c, const ApplyWork& a, const unsigned char* brush, void* d, std::int64_t n,
                const SegmentAt& at) {
  const _BufferApplyPara& p = *c.para;
  const int bytes = a.target.bytes;
  const unsigned w = static_cast<unsigned>(n);
  const unsigned char* s = a.saved + ((c.bufX + at.i) * a.savedHeight + at.b) * bytes;
  const bool flat = a.twoShade && a.mode == BufferApplyMode_BackToSaved;
  if (bytes == 1) {
    const auto kernel = flat
                            ? nb::AlphaBlendL08ToL08FlatAlpha
                            : static_cast<void (*)(const L08*, const L08*, unsigned, unsigned, unsigned, unsigned, L08*,
                                                   unsigned, unsigned, unsigned, unsigned, unsigned char, unsigned char,
                                                   bool, unsigned, unsigned, bool)>(nb::AlphaBlendL08ToL08);
    return kernel(s, brush, w, 1, 0, 0, static_cast<L08*>(d), w, 1, 0, 0, p.alpha, 1, a.twoShade, w, 1, true);
  }
  if (bytes == 2) {
    const auto* src = reinterpret_cast<const L12*>(s);
    const auto kernel = flat
                            ? nb::AlphaBlendL12ToL12FlatAlpha
                            : static_cast<void (*)(const L12*, const L08*, unsigned, unsigned, unsigned, unsigned, L12*,
                                                   unsigned, unsigned, unsigned, unsigned, unsigned char, unsigned char,
                                                   bool, unsigned, unsigned, bool)>(nb::AlphaBlendL12ToL12);
    return kernel(src, brush, w, 1, 0, 0, static_cast<L12*>(d), w, 1, 0, 0, p.alpha, 1, a.twoShade, w, 1, true);
  }
  nb::AlphaBlendTRCWithAlphaBufferToTRC(reinterpret_cast<const TRC*>(s), brush, w, 1, 0, 0, static_cast<TRC*>(d), w, 1,
                                        0, 0, p.alpha, w, 1, true);
}

// Clone's brush under the alpha mask at the clone source: a' = a - a x (255 - g) / 255, in
// the caller's buffer. The target's own column comes from its open line.
void restrictByAlphaMask(const ApplyCall& c, const ApplyWork& a, unsigned char* brush, std::int64_t n,
                         const SegmentAt& at) {
  const _BufferApplyPara& p = *c.para;
  const std::int64_t xa = PosMod(at.x - p.param1, a.block.r.W);
  std::vector<unsigned char> g(static_cast<std::size_t>(n));
  const auto gather = [&](const unsigned char* line, std::int64_t La) {
    if (La <= 0) VEYRA_THROW(err::LineDoesNotFit);
    std::int64_t ya = PosMod(at.r - p.param2, La);
    for (std::int64_t j = 0; j < n; ++j, ya = ya + 1 == La ? 0 : ya + 1) g[static_cast<std::size_t>(j)] = line[ya];
  };
  if (a.alphaMask.index == a.target.index && xa == at.x) {
    gather(at.line, at.length);
  } else {
    ModelColumn column(a.alphaMask.model.Get(), a.block.background);
    ILineData* line = column.read(xa);
    VEYRA_CHECK(line->Uncompress(), line);
    unsigned length = 0;
    short width = 0;
    void* pixels = nullptr;
    VEYRA_CHECK(line->GetUncompressedSize(&length), line);
    VEYRA_CHECK(line->GetBytesPerPixel(&width), line);
    VEYRA_CHECK(line->GetLine(&pixels), line);
    if (width != 1 || (length && !pixels)) VEYRA_THROW(err::LineDoesNotFit);
    gather(static_cast<const unsigned char*>(pixels), length);
    column.finish();
  }
  const auto w = static_cast<unsigned>(n);
  nb::AlphaBlendDensityToL08Inverted(0, g.data(), w, 1, 0, 0, brush, w, 1, 0, 0, 255, w, 1, true);
}

}  // namespace

void paintToolSegment(const ApplyCall& c, const ApplyWork& a, unsigned char* brush, void* target, std::int64_t n,
                      const SegmentAt& at) {
  const _BufferApplyPara& p = *c.para;
  auto* d = static_cast<unsigned char*>(target);
  unsigned char* T = a.texture ? a.texture + (c.bufX + at.i) * c.bufHeight + at.b : nullptr;
  switch (a.mode) {
    case BufferApplyMode_Sharpen: return sharpen(a, p, brush, d, n, at);
    case BufferApplyMode_Smudge: return smudge(a, p, brush, d, n, at);
    case BufferApplyMode_Sponge: return sponge(a, p, brush, d, n);
    case BufferApplyMode_Clone:
      if (a.alphaMask.model) restrictByAlphaMask(c, a, brush, n, at);
      return blendSaved(c, a, brush, target, n, at);
    case BufferApplyMode_BackToSaved: return blendSaved(c, a, brush, target, n, at);
    case BufferApplyMode_Emboss:
    case BufferApplyMode_EffectDraw: return T ? paintTextureSegment(p, a, brush, T, d, n) : void();
    default: return;
  }
}

}  // namespace veyra::repeater
