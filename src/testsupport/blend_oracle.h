/*
 * composeOracle runs a fixed series of passes over one output buffer, each blending over what the
 * previous ones left, so their order decides the result. Background comes first, then pictures or
 * screens depending on blendActive, then masks, marks with flash bits, and the quick mask. Record
 * numbers tie everything together: records, colours, tables and planes share one index, and
 * shAlphaMask points back into it. Merging groups overwrites the leaders' planes, and the later
 * mark and flash passes read those merged densities. alphaOf and mixOf hold the arithmetic, with a
 * flag that selects the rounding.
 */
#pragma once
// A brute-force composition of one tile written from the blend formulas alone, pixel by
// pixel: coverage = density x opacity / 255, result + (colour - result) x coverage / 255,
// the last screen first, groups merged into their first record, alpha masks, pictures
// under or over, checkerboard, masks, marks, flash bits and quick mask. Both rounding rules
// of the kernels: the plain division by 255 and the packed shift.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/overlay_calc.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/render_pipeline.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/pixel_blend.h"

namespace veyra::test::blend {

// The two rules differ even at the top: 255 x 255 gives 255 by division but 65025 >> 8 = 254 when
// packed, so full coverage does not quite reach full strength in the packed form.
inline int alphaOf(bool packed, int op, int cov) { return packed ? (op * cov) >> 8 : op * cov / 255; }
// The rules also part when the source is darker. With d = 10, s = 0 and a = 1, the shift rounds
// down to -1 and gives 9, while the division truncates to 0 and leaves 10.
inline int mixOf(bool packed, int d, int s, int a) { return packed ? d + (((s - d) * a) >> 8) : d + (s - d) * a / 255; }
inline std::uint32_t mixTrc(bool packed, std::uint32_t d, std::uint32_t s, int a) {
  // The top byte is kept from the destination and takes no part in the mix, so whatever an earlier
  // pass stored there survives later blends.
  std::uint32_t out = d & 0xFF000000u;
  for (int sh = 0; sh < 24; sh += 8)
    out |= std::uint32_t(mixOf(packed, int((d >> sh) & 0xFF), int((s >> sh) & 0xFF), a) & 0xFF) << sh;
  return out;
}

// Everything the oracle knows of a tile: the records as handed out, the lengths, the
// prepared inputs it derives itself, and copies of the tile buffers.
struct OracleScene {
  // The counts divide the list as follows: record 0 is the background, pictures start at 1,
  // screens follow up to screen + picture, then the masks, and the remaining records are alpha
  // masks.
  std::vector<_structOverlayCalc> records;
  int screen = 0, picture = 0, mask = 0;
  std::vector<std::uint32_t> colours;             // display colour per record, as the design gives it
  std::vector<std::vector<std::uint8_t>> tables;  // per record, for 8-bit draws, empty for none
  std::vector<std::vector<std::uint16_t>> tables12;
  // Indexed by record number, one value per pixel with tileWidth as the row stride. The quick
  // mask's plane is the exception, with rows wider by quickExtendX. Which of the three sets is
  // read depends on the record's type.
  std::vector<std::vector<std::uint8_t>> planes8;
  std::vector<std::vector<std::uint16_t>> planes12;
  std::vector<std::vector<std::uint32_t>> planes32;
  // w and h are the part of the tile that is drawn, while tileWidth is the stride. Output pixels
  // outside w x h stay 0.
  int tileWidth = 0, tileHeight = 0, w = 0, h = 0, viewX = 0, viewY = 0;
  bool lab = false, groundShown = true, blendActive = false, flash = false, marksPresent = false;
  unsigned blendOpacity = 255, pictureFactor = 255;
  _EDisplayMode mode = DisplayMode_Normal;
  _ERenderUse use = RenderUse_Normal;
  _EQuickMaskDisplayMode quickMode = QuickMaskDisplayMode_Contour;
  std::uint32_t markColour = 0, checker = 0xC8C8C8, plain = 0xFFFFFF;
  unsigned markOpacity = 0;
  unsigned cmykSets = 0;
  std::vector<std::array<std::uint32_t, 2>> flashLimits;  // per screen leader
  int quickOffsetX = 0, quickOffsetY = 0, quickExtendX = 0, quickExtendY = 0;
  // CMYK groups: cyan, magenta, yellow, black, first separation (-1 absent), and the
  // transform of w planar CMYK pixels into w result pixels.
  std::vector<std::array<int, 5>> cmyk;
  int lastCmyk = -1;
  // The line is both input and output: it holds the pixels already composed when the call is made
  // and the result afterwards. The planes lie one after another, w bytes each, in the order cyan,
  // magenta, yellow, black.
  std::function<void(const std::uint8_t* planes, std::uint32_t* line, int w)> cmykTransform;
};

inline bool is8(int type) { return type == PixmapType_L08Compressed || type == PixmapType_L08Expanded; }
inline bool is12(int type) { return type == PixmapType_L12Compressed || type == PixmapType_L12Expanded; }

// The scene is taken by value because the group merge writes into its planes; the caller's copy
// stays usable for another run.
inline std::vector<std::uint32_t> composeOracle(OracleScene s) {
  const bool mmx = veyra::pixel_maths::IsMMX();
  const int W = s.tileWidth, H = s.tileHeight;
  const auto& r = s.records;
  const int n = static_cast<int>(r.size());
  const int maskStart = s.screen + s.picture, spm = maskStart + s.mask;
  int quick = 0;
  // The last mask is the quick mask if its halftone mode is 256. Index 0 can stand for none
  // because record 0 is the background. With screen 3, picture 1 and mask 1, spm is 5, quick is 4
  // and lastDrawnMask is 3, so the ordinary mask loop from 4 draws nothing.
  if (s.mask > 0 && spm - 1 > 0 && r[static_cast<std::size_t>(spm - 1)].eHalftoneMode == HalftoneMode_256)
    quick = spm - 1;
  const int lastDrawnMask = spm - 1 - (quick ? 1 : 0);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(W) * H, 0);
  const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * W + x; };
  const auto alphaPlane = [&](int i) -> const std::vector<std::uint8_t>* {
    return r[i].shAlphaMask >= 0 ? &s.planes8[r[i].shAlphaMask] : nullptr;
  };
  const bool magic = s.use == RenderUse_MagicSelections;
  // A colour painted through an 8-bit plane at opacity 255 with the packed rule where the
  // kernel may take it.
  const auto paint = [&](const std::vector<std::uint8_t>& m, std::uint32_t colour) {
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const int v = m[at(x, y)];
        std::uint32_t& d = out[at(x, y)];
        // For magic selections the background starts with 0xFF in the top byte. Clearing it
        // wherever the plane is non-zero records which pixels were touched, even if the colour did
        // not change.
        if (magic) {
          d = mixTrc(false, d, colour, alphaOf(false, 255, v));
          if (v) d &= 0xFFFFFFu;
        } else {
          d = mixTrc(mmx, d, colour, alphaOf(mmx, 255, v));
        }
      }
  };

  // Background.
  if (r[0].shAlphaMask < 0 && s.groundShown) {
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) out[at(x, y)] = s.colours[0];
  } else {
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        std::uint32_t v;
        if (s.use == RenderUse_Printing || s.use == RenderUse_TexMapOverview || s.use == RenderUse_Pipette)
          v = s.plain;
        else if (magic)
          v = 0xFFFFFFFFu;
        else {
          // Rounds towards minus infinity: -1 gives -1 and -11 gives -2. Plain division would send
          // -9 to 9 all to cell 0 and make the squares at the origin twice as wide.
          const auto cell = [](int p) { return p >= 0 ? p / 10 : -((-p + 9) / 10); };
          // The view offset is added before the cell is taken, so the checkerboard continues
          // without a break from one tile to the next.
          v = ((cell(x + s.viewX) + cell(y + s.viewY)) & 1) == 0 ? s.colours[0] : s.checker;
        }
        out[at(x, y)] = v;
      }
    // Each alpha mask lays the ground colour over the background. With the ground hidden, its own
    // mask is left out and the others are still painted.
    for (int i = spm; i < n; ++i) {
      if (!s.groundShown && i == r[0].shAlphaMask) continue;
      paint(s.planes8[i], s.colours[0]);
    }
  }

  const auto pictures = [&](unsigned factor) {
    for (int i = 1; i <= s.picture; ++i) {
      auto& pic = s.planes32[i];
      // The model opacity is clamped first, so 0xFFFF counts as 255, then scaled: opacity 128 with
      // factor 128 gives 16384 / 255 = 64.
      const int op = std::min<int>(r[i].usModelOpacity, 255) * int(factor) / 255;
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          std::uint32_t src = pic[at(x, y)];
          // Converts a local copy, so the picture plane keeps its original values.
          if (s.lab) BGRATobaLX(&src, reinterpret_cast<unsigned char*>(&src), 1);
          std::uint32_t& d = out[at(x, y)];
          if (const auto* a = alphaPlane(i))
            d = mixTrc(mmx, d, src, alphaOf(mmx, op, (*a)[at(x, y)]));
          else if (op == 255)
            d = src;
          else
            d = mixTrc(mmx, d, src, op);
        }
    }
  };
  // Without blending the pictures lie beneath the screens; with blending they are drawn after
  // them, further down, scaled by pictureFactor.
  if (!s.blendActive) pictures(255);

  const bool density = s.mode == DisplayMode_Density || s.mode == DisplayMode_Dotsize;
  // Groups: runs of records of one screen; each with a model leads its marks.
  std::vector<std::pair<int, int>> groups;
  std::vector<int> leaders;
  // A new group starts whenever the screen number changes, so only neighbouring records are
  // joined. Screen numbers 1, 1, 2 at records 1 to 3 give the groups (1, 2) and (3, 1), as first
  // record and count.
  for (int i = s.picture + 1; i < maskStart; ++i) {
    if (i == s.picture + 1 || r[i].usScreenNr != r[i - 1].usScreenNr) {
      groups.push_back({i, 0});
      if (r[i].usModelPos != 0xFFFE) leaders.push_back(i);
    }
    ++groups.back().second;
  }
  if (s.blendOpacity != 0) {
    for (const auto& g : s.cmyk) {
      if (g[4] < 0) continue;
      const _structOverlayCalc& first = r[g[4]];
      const auto* a = alphaPlane(g[4]);
      const int op = std::min<int>(first.usModelOpacity, 255);
      std::vector<std::uint8_t> planes(4 * std::size_t(s.w));
      std::vector<std::uint32_t> line(std::size_t(s.w));
      for (int y = 0; y < s.h; ++y) {
        for (int c = 0; c < 4; ++c)
          for (int x = 0; x < s.w; ++x) {
            const int i = g[c];
            int v = 0;
            // A missing separation counts as no ink. 12-bit values drop to 8 bits by a shift, so
            // 4095 becomes 255, and the clamp catches anything larger.
            if (i >= 0)
              v = is8(r[i].ePixmapType) ? s.planes8[i][at(x, y)] : std::min(s.planes12[i][at(x, y)] >> 4, 255);
            planes[std::size_t(c) * s.w + x] = std::uint8_t(v);
          }
        for (int x = 0; x < s.w; ++x) line[x] = out[at(x, y)];
        s.cmykTransform(planes.data(), line.data(), s.w);
        // Over pictures drawn beneath the screens the inks multiply what lies there.
        if (!s.blendActive && s.picture > 0 && !s.lab)
          for (int x = 0; x < s.w; ++x) {
            const std::uint32_t u = out[at(x, y)], k = line[x];
            std::uint32_t v = u & 0xFF000000u;
            // Adding 127 rounds to the nearest value: 100 x 129 = 12900 gives 51, where truncation
            // would give 50.
            for (int sh = 0; sh < 24; sh += 8) v |= ((u >> sh & 0xFFu) * (k >> sh & 0xFFu) + 127) / 255 << sh;
            line[x] = v;
          }
        for (int x = 0; x < s.w; ++x) {
          std::uint32_t& d = out[at(x, y)];
          if (!a && op == 255)
            d = line[x];
          else if (a)
            d = mixTrc(mmx, d, line[x], alphaOf(mmx, op, (*a)[at(x, y)]));
          else
            d = mixTrc(mmx, d, line[x], op);
        }
      }
    }
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
      const int f = it->first, count = it->second;
      // Groups are walked from the last to the first, so the first group ends up on top. The walk
      // stops at the first group that ends at or before lastCmyk, since the CMYK pass has dealt
      // with those; the default of -1 stops nothing.
      if (f + count - 1 <= s.lastCmyk) break;
      const _structOverlayCalc& e = r[f];
      if (e.usModelPos == 0xFFFE) {
        // A group without a model has no plane to read. It becomes an even wash of its colour at
        // its own opacity, except in the density modes or, in normal mode, when CMYK sets exist.
        if (density || (s.cmykSets != 0 && s.mode == DisplayMode_Normal)) continue;
        const int a = std::min<int>(e.usModelOpacity, 255);
        for (int y = 0; y < s.h; ++y)
          for (int x = 0; x < s.w; ++x) out[at(x, y)] = mixTrc(mmx, out[at(x, y)], s.colours[f], a);
        continue;
      }
      // This ends the whole walk, not just this group, so the groups before it in the list are not
      // drawn either.
      if (e.usRepeat == 0xFFFF) break;
      const bool eight = is8(e.ePixmapType);
      // The first record's alpha mask, at opacity 255.
      if (const auto* a = alphaPlane(f)) {
        const bool twoLevel = e.eHalftoneMode == HalftoneMode_2;
        for (std::size_t p = 0; p < a->size(); ++p) {
          // Only the 8-bit form knows the two-level flag.
          const int c = twoLevel && eight ? ((*a)[p] ? 255 : 0) : (*a)[p];
          if (eight) {
            // The rounding matters for marks, which are looked up by density later: 200 under a
            // full mask becomes 199 when packed but stays 200 by division. The packed form is
            // therefore ruled out when marks are present.
            const bool packed = mmx && !twoLevel && !s.marksPresent;
            const int d = s.planes8[f][p];
            s.planes8[f][p] = std::uint8_t(packed ? (d * c) >> 8 : d * c / 255);
          } else if (is12(e.ePixmapType)) {
            s.planes12[f][p] = std::uint16_t(s.planes12[f][p] * c / 255);
          }
        }
      }
      // The members merge into the first record's buffer, each at its own type first.
      for (int k = f + 1; k < f + count; ++k) {
        const _structOverlayCalc& m = r[k];
        const auto* a = alphaPlane(k);
        const int op = std::min<int>(m.usModelOpacity, 255);
        const bool twoLevel = m.eHalftoneMode == HalftoneMode_2 && a;
        for (int y = 0; y < s.h; ++y)
          for (int x = 0; x < s.w; ++x) {
            const std::size_t p = at(x, y);
            const int full = eight ? 255 : 4095;
            int src = is8(m.ePixmapType) ? s.planes8[k][p] : s.planes12[k][p];
            // Each member is brought to the leader's scale before mixing: 4095 >> 4 is 255 going
            // down, and 128 x 4095 / 255 is 2055 going up.
            if (eight && is12(m.ePixmapType)) src >>= 4;
            if (!eight && is8(m.ePixmapType)) src = src * 4095 / 255;
            const int A = a ? op * (*a)[p] / 255 : op;
            int d = eight ? s.planes8[f][p] : s.planes12[f][p];
            int v = d + (src - d) * A / 255;
            // For a two-level member with an alpha mask, any non-zero mix becomes full density, so
            // no grey steps appear at the mask's edge.
            if (twoLevel && v != 0) v = full;
            // Zero in a member without the background flag means transparent. Otherwise a density
            // of 100 beneath it would be pulled to 0 at full opacity.
            if (!m.boBkgFlag && src == 0) v = d;
            if (eight)
              s.planes8[f][p] = std::uint8_t(v);
            else
              s.planes12[f][p] = std::uint16_t(v);
          }
      }
      const int op = std::min<int>(e.usModelOpacity, 255);
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          const std::size_t p = at(x, y);
          std::uint32_t& d = out[p];
          if (eight) {
            int v = s.planes8[f][p];
            int o = op;
            const auto& t = s.tables[f];
            if (s.mode == DisplayMode_Dotsize && !t.empty()) v = t[v];
            // Flat mode replaces the model opacity with 127 here, and only if a table exists. The
            // 12-bit branch needs no table: it turns non-zero densities into 4095 and keeps the
            // model opacity.
            if (s.mode == DisplayMode_Flat && !t.empty()) v = t[v], o = 127;
            if (magic) {
              d = mixTrc(false, d, s.colours[f], alphaOf(false, o, v));
              if (v) d &= 0xFFFFFFu;
            } else {
              const bool packed = mmx && !s.lab;
              d = mixTrc(packed, d, s.colours[f], alphaOf(packed, o, v));
            }
          } else if (is12(e.ePixmapType)) {
            int v = s.planes12[f][p];
            if (s.mode == DisplayMode_Dotsize && !s.tables12[f].empty()) v = s.tables12[f][v];
            if (s.mode == DisplayMode_Flat) v = v ? 4095 : 0;
            d = mixTrc(mmx, d, s.colours[f], alphaOf(mmx, op, std::min(v >> 4, 255)));
          }
        }
    }
  }
  if (s.blendActive && s.pictureFactor != 0) pictures(s.pictureFactor);
  // The pipette result ends here, so it contains no masks, marks, flash bits or quick mask.
  if (s.use == RenderUse_Pipette) return out;

  for (int i = maskStart; i <= lastDrawnMask; ++i)
    if (is8(r[i].ePixmapType)) paint(s.planes8[i], s.colours[i]);
  for (std::size_t k = 0; k < leaders.size(); ++k) {
    const int i = leaders[k];
    if (!is8(r[i].ePixmapType)) continue;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const std::size_t p = at(x, y);
        const int v = s.planes8[i][p];
        std::uint32_t& d = out[p];
        // The 8-bit density is the index, so the mark array needs 256 entries. The density is the
        // merged one, after alpha masks and members were applied.
        if (r[i].pboMarked && r[i].pboMarked[v]) d = mixTrc(false, d, s.markColour, int(s.markOpacity));
        if (s.flash && k < s.flashLimits.size() && v != 0) {
          const auto lo = std::min<std::uint32_t>(s.flashLimits[k][0], 255);
          const auto hi = std::min<std::uint32_t>(s.flashLimits[k][1], 255);
          // With limits 10 and 240, a density of 5 sets the 0x80 byte and 250 the 0x40 byte, while
          // 10 and 240 themselves set neither. Zero is excluded above, so unprinted pixels are not
          // flagged as too low.
          if (std::uint32_t(v) < lo)
            d = (d & 0xFFFFFFu) | 0x80000000u;
          else if (std::uint32_t(v) > hi)
            d = (d & 0xFFFFFFu) | 0x40000000u;
        }
      }
  }
  // For record 0 just the presence of the array counts; its entries are not read. The mark colour
  // goes where all 8-bit leaders have density 0, which is where the ground shows.
  if (r[0].pboMarked)
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        bool none = true;
        for (int i : leaders)
          if (is8(r[i].ePixmapType) && s.planes8[i][at(x, y)] != 0) none = false;
        if (none) out[at(x, y)] = mixTrc(false, out[at(x, y)], s.markColour, int(s.markOpacity));
      }
  if (quick) {
    // The quick mask's plane is larger than the tile so that neighbours outside it can be read,
    // and it needs its own stride.
    const int QW = W + s.quickExtendX;
    const auto& q = s.planes8[quick];
    const auto qv = [&](int x, int y) { return q[static_cast<std::size_t>(y) * QW + x]; };
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const int qx = s.quickOffsetX + x, qy = s.quickOffsetY + y;
        std::uint32_t& d = out[at(x, y)];
        if (s.quickMode == QuickMaskDisplayMode_Contour) {
          // The contour test reads the pixel to the left and the one above, so it needs an offset
          // of at least 1 both ways. It also reads right and below, so the plane must reach one
          // pixel past the drawn area.
          if (s.quickOffsetX < 1 || s.quickOffsetY < 1) continue;
          if (qv(qx, qy) != 0 &&
              (qv(qx - 1, qy) == 0 || qv(qx + 1, qy) == 0 || qv(qx, qy - 1) == 0 || qv(qx, qy + 1) == 0))
            d = s.colours[quick];
        } else {
          // Unselected pixels are tinted at up to 85 of 255, one third. The mask is inverted, so
          // 255 leaves the pixel as it was and 0 gives the full tint.
          d = mixTrc(mmx, d, s.colours[quick], alphaOf(mmx, 85, 255 - qv(qx, qy)));
        }
      }
  }
  return out;
}

}  // namespace veyra::test::blend
