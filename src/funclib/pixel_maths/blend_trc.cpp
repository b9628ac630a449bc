// Blends into 32-bit colour buffers.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "funclib/pixel_maths/blend_rows_p.h"
#include "funclib/pixel_maths/packed_path_p.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "funclib/pixel_maths/trc_rows_p.h"

namespace veyra::pixel_maths {

namespace {

#if defined(__x86_64__) || defined(__SSE2__) || defined(__aarch64__)
// Decided when the program is built, from the target's macros; nothing here asks the running
// processor.
constexpr bool kPacked = true;
#else
constexpr bool kPacked = false;
#endif

// Taken once during static initialisation and const from then on, so packedPathEnabled() does not
// change its answer while blends are running.
const bool g_packed = IsMMX();

// Rows painted by several coverage rows in turn, as far as the vector form goes.
using PaintLayersFn = unsigned (*)(std::uint32_t*, const std::uint8_t* const*, const std::uint32_t*,
                                   const std::uint32_t*, unsigned, unsigned, const std::uint32_t*);
#if defined(VEYRA_NUMBREL_SIMD)
// Taken from the kernel, so the arrays of AlphaBlendL08LayersToTRC never hold more layers than one
// paintLayers call accepts. Without the vector form the number only sets how layers are grouped.
constexpr unsigned kLayerBatch = trc::KernelAvx2::kLayers;
// Compiled for AVX2 whatever the rest of the build targets, so it may be called only after
// simd::haveAvx2() has returned true; on another processor its instructions would fault.
template <class Mix>
[[gnu::target("avx2")]] unsigned paintLayersAvx2(std::uint32_t* d, const std::uint8_t* const* cov,
                                                 const std::uint32_t* colours, const std::uint32_t* opacities,
                                                 unsigned layers, unsigned n, const std::uint32_t* ground) {
  return trc::KernelAvx2::paintLayers<Mix>(d, cov, colours, opacities, layers, n, ground);
}
#else
constexpr unsigned kLayerBatch = 16;
#endif
template <class Mix>
unsigned paintLayersNone(std::uint32_t*, const std::uint8_t* const*, const std::uint32_t*, const std::uint32_t*,
                         unsigned, unsigned, const std::uint32_t*) {
  // Zero pixels done. The caller then fills the ground itself and paints whole rows layer by
  // layer, so the result does not depend on having a vector form.
  return 0;
}
// AVX2 also where AVX-512 runs: the wider form of the grouped rows is not built.
template <class Mix>
PaintLayersFn bestPaintLayers() {
#if defined(VEYRA_NUMBREL_SIMD)
  // The processor is checked at run time, before the AVX2 function's address is handed out.
  if (simd::haveAvx2()) return &paintLayersAvx2<Mix>;
#endif
  return &paintLayersNone<Mix>;
}

// Colour painted into TRC through a per-pixel coverage taken from a source plane.
template <typename S, typename Cov>
void paintColour(const S* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour, TRC* dst,
                 unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                 unsigned h, bool plain, Cov coverage) {
  // The coverage callback has to return 0..255, the range alphaWide is written for; the
  // conversions of inverted, 12-bit and flat masks are all in the callbacks.
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // Leaves before the 64-pixel colour chunk is filled for nothing.
  if (c.empty()) return;
  const ColourRow row(colour);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    for (unsigned r = 0; r < c.rows; ++r) {
      const S* s = at(src, srcW, srcX, srcY, r);
      paintRowTRC<M>(row, at(dst, dstW, dstX, dstY, r), c.cols, [s, opacity, &coverage](unsigned i) {
        // Full opacity and coverage give 65025. Plain makes (65025 + 1 + 254) >> 8 = 255 of it,
        // packed 65025 >> 8 = 254, so the packed form does not quite reach the painted colour: 255
        // over 0 ends as 255 x 254 >> 8 = 253.
        return alphaWide<M>(opacity, std::uint32_t(coverage(s[i])));
      });
    }
  });
}

// TRC source blended into TRC; alphaOf(mix, sourceRow, alphaRow)(i) gives the effective
// alpha of pixel i of a row, alphaRow being that row of the source's alpha plane or null.
template <typename AlphaOf>
void blendTRC(const TRC* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
              unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool plain,
              AlphaOf alphaOf) {
  // One clip serves both planes, as the alpha plane is read with the source's width and corner.
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    for (unsigned r = 0; r < c.rows; ++r) {
      const TRC* s = at(src, srcW, srcX, srcY, r);
      const L08* a = alpha ? at(alpha, srcW, srcX, srcY, r) : nullptr;
      // alphaOf runs once per row and returns the per-pixel function. The M{} argument carries
      // just a type, by which the callback picks the matching alphaWide.
      blendRowTRC<M>(s, at(dst, dstW, dstX, dstY, r), c.cols, alphaOf(M{}, s, a));
    }
  });
}

// TRC source blended into TRC row by row with the vector rows; alphaOf(mix) gives whether
// the alpha comes from the source's alpha byte and otherwise the row's constant alpha.
template <typename AlphaOf>
void blendTRCRows(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst, unsigned dstW,
                  unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, bool plain, AlphaOf alphaOf,
                  unsigned opacity) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    // Worked out once per call, as neither value depends on the row or the pixel. With fromSource
    // true the constant goes unused in the row kernel.
    const auto [fromSource, constant] = alphaOf(mix);
    // The choice of instruction set is made once, outside the row loop. The loop below ignores any
    // result and finishes nothing itself, so the chosen function has to handle all c.cols pixels.
    const trc::RowFn row = trc::bestRow<M>();
    for (unsigned r = 0; r < c.rows; ++r)
      row(at(dst, dstW, dstX, dstY, r), at(src, srcW, srcX, srcY, r), c.cols, opacity, fromSource, constant);
  });
}

// Maps each source row through the lut into a row buffer before it is used.
template <typename F>
void throughLut(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, unsigned dstW,
                unsigned dstH, unsigned dstX, unsigned dstY, unsigned w, unsigned h, const unsigned char* lut,
                F paintRow) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // A fixed buffer on the stack instead of an allocation: wider rows go through it in pieces. A
  // row of 5000 pixels makes one call with 4096 at offset 0 and one with 904 at offset 4096.
  std::array<L08, 4096> row;
  for (unsigned r = 0; r < c.rows; ++r) {
    const L08* s = at(src, srcW, srcX, srcY, r);
    for (unsigned done = 0; done < c.cols; done += row.size()) {
      const unsigned n = std::min<unsigned>(row.size(), c.cols - done);
      const L08* piece = s + done;
      // Without a lut, paintRow gets a pointer straight into the source. With one it gets the
      // buffer, which the next piece overwrites, so the pointer must not be kept after the call.
      if (lut) {
        for (unsigned i = 0; i < n; ++i) row[i] = lut[piece[i]];
        piece = row.data();
      }
      paintRow(piece, n, r, done);
    }
  }
}

}  // namespace

// Reports the build constant, not a processor feature; true on AArch64 too.
bool IsMMX() { return kPacked; }
bool packedPathEnabled() { return g_packed; }

void AlphaBlendTRCToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                        unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity, unsigned w,
                        unsigned h, bool plain) {
  blendTRCRows(
      src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, plain,
      [](auto) {
        // The alpha comes from each source pixel's top byte scaled by the opacity, so the constant
        // is a mere filler.
        return std::pair{true, 0u};
      },
      opacity);
}

void AlphaBlendTRCToTRCNoAlpha(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                               unsigned w, unsigned h, bool plain) {
  blendTRCRows(
      src, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, plain,
      [opacity](auto m) {
        // The source's alpha byte is ignored and taken as 255. Plain gives the opacity back
        // unchanged (128 stays 128), while packed gives 255 x 255 >> 8 = 254 for full opacity.
        return std::pair{false, alphaWide<decltype(m)>(opacity, 255)};
      },
      opacity);
}

void AlphaBlendTRCNoAlphaToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC* dst,
                               unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                               unsigned w, unsigned h, bool plain) {
  // The opacity is the alpha as it stands, without the scaling by 255 used in
  // AlphaBlendTRCToTRCNoAlpha. In packed arithmetic the two differ: 255 over 0 at full opacity
  // gives 255 x 255 >> 8 = 254 here and 253 there.
  blendTRC(src, nullptr, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, plain,
           [opacity](auto, const TRC*, const L08*) { return [opacity](unsigned) { return std::uint32_t(opacity); }; });
}

void AlphaBlendTRCWithAlphaBufferToTRC(const TRC* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                       unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain) {
  blendTRC(src, alpha, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, w, h, plain,
           [opacity](auto m, const TRC*, const L08* a) {
             // Reads the alpha plane without a test, so this overload needs a non-null one,
             // although blendTRC itself accepts null.
             return [opacity, a](unsigned i) { return alphaWide<decltype(m)>(opacity, a[i]); };
           });
}

void AlphaBlendTRCWithAlphaBufferToTRC(const TRC* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY,
                                       const L08* alpha, unsigned alphaW, unsigned alphaH, unsigned alphaX,
                                       unsigned alphaY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool) {
  // The alpha plane bounds the rectangle as well: reading past it is never meant.
  const Clip c = clipAlso(clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h), alphaW, alphaH, alphaX, alphaY);
  // This overload goes pixel by pixel in plain arithmetic; its trailing bool is ignored. The alpha
  // is addressed from its own corner with the same column and row offsets as the source.
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY, [&](const TRC& s, TRC& d, unsigned i, unsigned r) {
    const int a = alphaPlain(opacity, *at(alpha, alphaW, alphaX + i, alphaY, r));
    d = mixTRC<PlainMix>(d, s, a);
  });
}

void AlphaBlendL08ToTRC(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                        TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned w, unsigned h, bool plain, const unsigned char* lut) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  if (c.empty()) return;
  const ColourRow row(colour);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    // The lut and the opacity give each of the 256 values its spread alpha once: a pixel
    // then costs one look-up before the vector blend.
    // The vector rows take the alpha from the (mapped) coverage bytes; what they leave of a
    // row goes through the table.
    std::array<std::uint32_t, 256> spread;
    // The multiplication copies the alpha into the three colour bytes and leaves the fourth 0:
    // value 16 at opacity 255 without a lut gives alpha 16 and the entry 0x00101010.
    for (unsigned v = 0; v < spread.size(); ++v) spread[v] = alphaWide<M>(opacity, lut ? lut[v] : v) * 0x010101u;
    const trc::PaintFn paint = trc::bestPaint<M>();
    std::array<L08, 1024> mapped;
    for (unsigned r = 0; r < c.rows; ++r) {
      const L08* s = at(src, srcW, srcX, srcY, r);
      TRC* d = at(dst, dstW, dstX, dstY, r);
      for (unsigned off = 0; off < c.cols; off += mapped.size()) {
        const unsigned n = std::min<unsigned>(mapped.size(), c.cols - off);
        const L08* cov = s + off;
        // The vector function knows nothing of the lut, so its coverage bytes are mapped
        // beforehand. The opacity is not applied here, as paint receives it separately.
        if (lut) {
          for (unsigned i = 0; i < n; ++i) mapped[i] = lut[cov[i]];
          cov = mapped.data();
        }
        // Returns how many pixels from the left it has painted, possibly fewer than n; the table
        // form continues from there.
        const unsigned done = paint(d + off, cov, n, opacity, colour);
        // Points into the unmapped source on purpose: the spread table already includes the lut,
        // and going through `mapped` would apply it twice.
        const L08* rest = s + off + done;
        blendChunksSpread<M>(
            d + off + done, n - done, [&row](unsigned) { return row.px; },
            [rest, &spread](unsigned i) { return spread[rest[i]]; });
      }
    }
  });
}

void AlphaBlendL08ToTRCByChannel(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                                 const std::uint32_t* coverage, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                 unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool plain) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // Without a coverage table nothing is painted and the destination stays as it was.
  if (c.empty() || !coverage) return;
  const ColourRow row(colour);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    // Each value's three alphas once; the fourth byte 0 leaves the destination's alpha.
    std::array<std::uint32_t, 256> spread;
    for (unsigned v = 0; v < spread.size(); ++v) {
      // The table must hold 256 entries, each with a coverage in its three low bytes; the top byte
      // is ignored. At opacity 255 in plain arithmetic 0x00FF8000 gives alphas 0, 128 and 255 from
      // the lowest byte up, so the three channels of one pixel move by different amounts.
      const std::uint32_t k = coverage[v];
      spread[v] = alphaWide<M>(opacity, k & 0xFFu) | alphaWide<M>(opacity, (k >> 8) & 0xFFu) << 8 |
                  alphaWide<M>(opacity, (k >> 16) & 0xFFu) << 16;
    }
    for (unsigned r = 0; r < c.rows; ++r) {
      const L08* s = at(src, srcW, srcX, srcY, r);
      blendChunksSpread<M>(
          at(dst, dstW, dstX, dstY, r), c.cols, [&row](unsigned) { return row.px; },
          [s, &spread](unsigned i) { return spread[s[i]]; });
    }
  });
}

void AlphaBlendL08LayersToTRC(const L08Layer* layers, unsigned count, unsigned srcW, unsigned srcH, unsigned srcX,
                              unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                              unsigned w, unsigned h, bool plain, const TRC* ground) {
  // A single clip is enough because all layers are read with the same width, height and corner.
  // Only their data, colour and opacity differ.
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  if (c.empty()) return;
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    const PaintLayersFn paint = bestPaintLayers<M>();
    std::array<const L08*, kLayerBatch> rows{};
    std::array<std::uint32_t, kLayerBatch> colours{}, opacities{};
    // With no layers the batch loop does not run, so the ground is laid here. It replaces whole
    // pixels, alpha byte included.
    if (count == 0 && ground)
      for (unsigned r = 0; r < c.rows; ++r) std::fill_n(at(dst, dstW, dstX, dstY, r), c.cols, *ground);
    // Layers are painted in array order, and a batch is finished over the whole rectangle before
    // the next one starts. With batches of 16, 40 layers go as 16, 16 and 8.
    for (unsigned first = 0; first < count; first += kLayerBatch) {
      const unsigned n = std::min(kLayerBatch, count - first);
      const L08Layer* batch = layers + first;
      for (unsigned k = 0; k < n; ++k) colours[k] = batch[k].colour, opacities[k] = batch[k].opacity;
      // The ground, if any, goes under the first batch only.
      const TRC* under = first == 0 ? ground : nullptr;
      unsigned done = 0;
      for (unsigned r = 0; r < c.rows; ++r) {
        for (unsigned k = 0; k < n; ++k) rows[k] = at(batch[k].src, srcW, srcX, srcY, r);
        TRC* d = at(dst, dstW, dstX, dstY, r);
        done = paint(d, rows.data(), colours.data(), opacities.data(), n, c.cols, under);
        // The vector function deals with the ground for the pixels it reports as done; the rest of
        // the row gets it here, before the remaining layers are painted over it below.
        if (under) std::fill(d + done, d + c.cols, *under);
      }
      // What the vectors leave of the rows (the same count in every row): layer after layer.
      if (done < c.cols)
        for (unsigned k = 0; k < n; ++k)
          AlphaBlendL08ToTRC(batch[k].src, srcW, srcH, srcX + done, srcY, batch[k].colour, dst, dstW, dstH, dstX + done,
                             dstY, batch[k].opacity, c.cols - done, c.rows, plain, nullptr);
    }
  });
}

void AlphaBlendL08ToTRCAndEraseA(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                                 TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                 unsigned char opacity, unsigned w, unsigned h, const unsigned char* lut) {
  // A pixel's result depends on its coverage and its old value alone: a zero coverage leaves
  // the pixel as it is (eight at a time where the row is empty), and the last answer is kept,
  // as a design's areas repeat both (a render of the design for the magic selection spent a
  // fifth of its click here, dividing by 255 six times a pixel).
  L08 lastCoverage = 0;
  // The zero start values cannot be mistaken for a kept answer: zero coverage is skipped before
  // the comparison, so the first covered pixel differs from lastCoverage and is computed.
  TRC lastOld = 0, lastNew = 0;
  throughLut(src, srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h, lut,
             [&](const L08* row, unsigned n, unsigned r, unsigned off) {
               TRC* d = at(dst, dstW, dstX + off, dstY, r);
               for (unsigned i = 0; i < n; ++i) {
                 // Keeps the eight-byte read inside the piece; the last few pixels are tested one
                 // at a time. The row is already mapped, so it is the coverage after the lut that
                 // counts as empty.
                 if (i + 8 <= n) {
                   std::uint64_t eight;
                   std::memcpy(&eight, row + i, sizeof eight);
                   if (eight == 0) {
                     // Seven, as the loop's own increment adds the eighth.
                     i += 7;
                     continue;
                   }
                 }
                 const L08 c = row[i];
                 if (c == 0) continue;
                 // Both the coverage and the old pixel must match, as the result depends on the
                 // two together; the colour and opacity are fixed for the call.
                 if (c != lastCoverage || d[i] != lastOld) {
                   lastCoverage = c, lastOld = d[i];
                   // The mask clears the alpha byte of a covered pixel whatever the opacity, even
                   // 0. Pixels without coverage keep theirs, having been skipped above.
                   lastNew = mixTRC<PlainMix>(d[i], colour, alphaPlain(opacity, c)) & 0x00FFFFFFu;
                 }
                 d[i] = lastNew;
               }
             });
}

void AlphaBlendL08ToTRCInverted(const L08* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                                TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                unsigned char opacity, unsigned w, unsigned h, bool plain) {
  // The inverse keeps the coverage within 0..255: a source of 0 paints at the full opacity and 255
  // leaves the pixel alone.
  paintColour(src, srcW, srcH, srcX, srcY, colour, dst, dstW, dstH, dstX, dstY, opacity, w, h, plain,
              [](L08 v) { return 255 - int(v); });
}

void AlphaBlendL12ToTRC(const L12* src, unsigned srcW, unsigned srcH, unsigned srcX, unsigned srcY, TRC colour,
                        TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                        unsigned w, unsigned h, bool plain) {
  // Brings 12 bits down to 8: 2048 gives 128 and 4095 gives 255. The limit catches values above
  // 4095, such as 5000, which would give 312 and leave the range alphaWide expects.
  paintColour(src, srcW, srcH, srcX, srcY, colour, dst, dstW, dstH, dstX, dstY, opacity, w, h, plain,
              [](L12 v) { return std::min(int(v) >> 4, 255); });
}

void AlphaBlendL08WithAlphaBufferToTRC(const L08* src, const L08* alpha, unsigned srcW, unsigned srcH, unsigned srcX,
                                       unsigned srcY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                       unsigned dstY, unsigned char opacity, unsigned w, unsigned h, bool) {
  const Clip c = clip(srcW, srcH, srcX, srcY, dstW, dstH, dstX, dstY, w, h);
  // The grey value becomes a colour pixel through greyTRC and is mixed in plain arithmetic; the
  // trailing bool is ignored. The alpha plane is required and shares the source's width and
  // corner.
  forEachPixel(c, src, srcW, srcX, srcY, dst, dstW, dstX, dstY, [&](const L08& s, TRC& d, unsigned i, unsigned r) {
    const int a = alphaPlain(opacity, *at(alpha, srcW, srcX + i, srcY, r));
    d = mixTRC<PlainMix>(d, greyTRC(s), a);
  });
}

void AlphaBlendColorWithConstAlphaToTRC(TRC colour, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX,
                                        unsigned dstY, unsigned w, unsigned h, bool plain) {
  const Clip c = clipOne(dstW, dstH, dstX, dstY, w, h);
  if (c.empty()) return;
  // The colour's top byte is the alpha, used unscaled since there is no opacity: 0x80FF0000 paints
  // at 128. It is not written to the destination, whose own alpha byte is kept.
  const std::uint32_t a = colour >> 24;
  const ColourRow row(colour);
  withMix(plain, [&](auto mix) {
    using M = decltype(mix);
    for (unsigned r = 0; r < c.rows; ++r)
      paintRowTRC<M>(row, at(dst, dstW, dstX, dstY, r), c.cols, [a](unsigned) { return a; });
  });
}

void AlphaBlendColorToTRC(TRC colour, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX, unsigned maskY,
                          TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY, unsigned char opacity,
                          unsigned w, unsigned h, bool plain) {
  // The mask takes the source's place in paintColour, its bytes used directly as coverage.
  paintColour(mask, maskW, maskH, maskX, maskY, colour, dst, dstW, dstH, dstX, dstY, opacity, w, h, plain,
              [](L08 v) { return int(v); });
}

void AlphaBlendColorToTRCInverted(TRC colour, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                                  unsigned maskY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                                  unsigned char opacity, unsigned w, unsigned h, bool plain) {
  // Same path with the mask inverted: the colour goes where the mask is low.
  paintColour(mask, maskW, maskH, maskX, maskY, colour, dst, dstW, dstH, dstX, dstY, opacity, w, h, plain,
              [](L08 v) { return 255 - int(v); });
}

void AlphaBlendColorToTRCFlat(TRC colour, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                              unsigned maskY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                              unsigned char opacity, unsigned w, unsigned h, bool) {
  // Any nonzero mask byte counts as 255, which in plain arithmetic makes the alpha equal to the
  // opacity. `true` is passed for plain, so the caller's last argument has no effect.
  paintColour(mask, maskW, maskH, maskX, maskY, colour, dst, dstW, dstH, dstX, dstY, opacity, w, h, true,
              [](L08 v) { return v ? 255 : 0; });
}

void AlphaBlendAlphaToTRC(unsigned char value, const L08* mask, unsigned maskW, unsigned maskH, unsigned maskX,
                          unsigned maskY, TRC* dst, unsigned dstW, unsigned dstH, unsigned dstX, unsigned dstY,
                          unsigned char opacity, unsigned w, unsigned h, bool) {
  const Clip c = clip(maskW, maskH, maskX, maskY, dstW, dstH, dstX, dstY, w, h);
  forEachPixel(c, mask, maskW, maskX, maskY, dst, dstW, dstX, dstY, [&](const L08& m, TRC& d, unsigned, unsigned) {
    // Works on the alpha byte and leaves the colour bytes as they are. From an old alpha of 0
    // towards 200 with mask 128 at full opacity, the step is 200 x 128 / 255, cut to 100.
    const int a = mixPlain(int(d >> 24), value, alphaPlain(opacity, m));
    d = (d & 0x00FFFFFFu) | (TRC(a & 0xFF) << 24);
  });
}

}  // namespace veyra::pixel_maths
