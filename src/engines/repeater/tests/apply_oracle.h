/*
 * Predicts the result of one brush apply without calling the repeater's own apply. tilesOf copies
 * every model's tile, applyDab sends a Dab to the repeater, and expectedApply works the same Dab
 * into the copy, so the copy has to be taken before the real apply. Inside, Apply::run settles
 * mode, source and protection once, then walks the block and hands each plane pixel to pixel(),
 * which masks, paints and protects it. The tiles change in place, so a tile pixel met twice in one
 * block is painted the second time over its first result.
 */
#pragma once
// What an apply makes of every pixel of the paint design, one pixel at a time from the
// definitions of the paint modes: the plane pixel's place in the tile (the repeater
// oracle's mapping), the brush byte by the buffer's ring of rows, the screen's change of
// mode, the quick mask, the stroke's protection states and each mode's arithmetic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engines/repeater/tests/repeater_oracle.h"
#include "framework/interfaces/repeater.h"
#include "funclib/pixel_maths/tone.h"
#include "testsupport/paint_design.h"

namespace veyra::test::repeater {

// Every model's tile, value of (x, y) at x * H + y.
struct Tiles {
  std::int64_t W = 0, H = 0;
  std::vector<std::vector<unsigned>> v;
  unsigned& at(int m, std::int64_t x, std::int64_t y) { return v[std::size_t(m)][std::size_t(x * H + y)]; }
  // Compares all models, so a write that strays into a model other than the target shows as well.
  bool operator==(const Tiles&) const = default;
};

inline Tiles tilesOf(PaintDesign& d, std::int64_t W, std::int64_t H) {
  Tiles t{W, H, {}};
  // Pushed in model order, so that v[m] is model m.
  for (int m = 0; m < kModels; ++m) {
    std::vector<unsigned> tile(std::size_t(W * H));
    for (std::int64_t x = 0; x < W; ++x)
      for (std::int64_t y = 0; y < H; ++y) tile[std::size_t(x * H + y)] = d.nr(m)->at(x, y);
    t.v.push_back(std::move(tile));
  }
  return t;
}

// One apply: the brush buffer (bytes of the mode's element size), its geometry and the call.
struct Dab {
  // Column after column, bufH elements each; run() computes its index from that.
  std::vector<unsigned char> buffer;
  int bufW = 0, bufH = 0, bufX = 0, bufY = 0;
  int model = kL08;
  int fileX = 0, fileY = 0, width = 0, height = 0;
  _EBufferApplyMode mode = BufferApplyMode_BlendDensity;
  // Goes in and comes back: run() writes the alpha it used into it.
  _BufferApplyPara para;
  _EBufferApplyIteration iteration = BufferApplyIteration_Single;
};

inline HRESULT applyDab(IRepeater* r, Dab& d) {
  return r->ApplyBlockFromBuffer(d.buffer.empty() ? nullptr : d.buffer.data(), d.bufW, d.bufH, d.bufX, d.bufY, 0,
                                 static_cast<unsigned>(d.model), d.fileX, d.fileY, d.width, d.height,
                                 BufferMode_VertLines_OrgLB, d.mode, &d.para, d.iteration);
}

namespace paint {

inline int bytesOfModel(int m) { return bytesOfPixmapType(kTypeOfModel[m]); }
inline bool isScreen(int m) { return m != kTrc && m != kTrcC && m != kStates && m != kQuick; }
// The division truncates toward 0, so a partial step falls short of s from either side: 10 toward
// 20 by 128 gives 15, and 20 toward 10 gives 15 too. Weight 0 gives d and 255 gives s exactly.
inline int mix(int d, int s, int w) { return d + (s - d) * w / 255; }
inline int byteOf(unsigned c, int ch) { return int((c >> (8 * ch)) & 0xFF); }
// Blue, green and red of d toward those of s by w; alpha kept.
inline unsigned mixColour(unsigned d, unsigned s, int w) {
  unsigned out = d & 0xFF000000u;
  for (int ch = 0; ch < 3; ++ch) out |= unsigned(mix(byteOf(d, ch), byteOf(s, ch), w) & 0xFF) << (8 * ch);
  return out;
}
inline int lum(unsigned c) { return (59 * byteOf(c, 1) + 11 * byteOf(c, 0) + 30 * byteOf(c, 2)) / 100; }

// A screen's flags over a model's values, as the protection asks for them.
inline std::vector<unsigned char> widen(const std::vector<char>& flags, int bytes) {
  // Two flags stand for a whole table: the first for every value below the top one, the second for
  // the top value (255 or 4095). Longer lists go over value by value, and values past their end
  // stay unflagged.
  std::vector<unsigned char> t(bytes == 1 ? 256 : 4096, 0);
  if (flags.size() == 2) {
    std::fill(t.begin(), t.end(), flags[0] != 0);
    t.back() = flags[1] != 0;
  } else {
    for (std::size_t v = 0; v < std::min(t.size(), flags.size()); ++v) t[v] = flags[v] != 0;
  }
  // Value 0 is never flagged, whatever the screen says.
  t[0] = 0;
  return t;
}

struct Scene {
  PaintDesign& d;
  Plane plane;
};

class Apply {
 public:
  Apply(const Scene& s, Tiles& t, Dab& dab) : s_(s), t_(t), dab_(dab), p_(dab.para) {}

  void run() {
    target_ = dab_.model;
    if (target_ == kVirtual) return;
    mode_ = dab_.mode;
    twoShade_ = target_ == kTwoShade;
    if (isScreen(target_)) {
      // Replaces whichever mode was asked for, and comes before the two-shade rules, which then
      // see the flat mode. pixel() takes the element size from mode_, so the brush is then read as
      // one byte per pixel.
      if (p_.value == 0) mode_ = BufferApplyMode_BlendDensityFlat;
      if (twoShade_ && mode_ != BufferApplyMode_Blend) {
        if (mode_ >= 1 && mode_ <= 4) mode_ = BufferApplyMode_BlendDensityFlat, p_.alpha = 255;
        // None paints nothing, yet pixel() still runs and keeps the protection states up to date.
        if (mode_ == BufferApplyMode_Smudge || mode_ == BufferApplyMode_Sharpen || mode_ == BufferApplyMode_Sponge)
          mode_ = BufferApplyMode_None;
      }
    }
    dab_.para.alpha = p_.alpha;
    // Set before prepareProtection, which adds the source of a transfer to the models it asks.
    if (mode_ == BufferApplyMode_TransferTone) source_ = p_.param2;
    if (mode_ == BufferApplyMode_ChangeColor) source_ = p_.param1;
    prepareProtection();
    quick_ = p_.useQuickMask && s_.d.paint->quickMask >= 0 && s_.d.paint->quickMask != target_;
    const bool erases = dab_.iteration == BufferApplyIteration_Last || dab_.iteration == BufferApplyIteration_Single;
    // A moving transfer (param1 of 1) erases its source only in the last or single apply; until
    // then the source stays whole for the applies still to come.
    keep_ = !(mode_ == BufferApplyMode_TransferTone && p_.param1 == 1 && erases);
    for (int i = 0; i < dab_.width; ++i) {
      const std::int64_t x = dab_.fileX + i;
      const std::int64_t xr = oPosMod(x, t_.W);
      // Both limits are inclusive and compared with the wrapped column, so they hold in every
      // repeat.
      if (quick_ && (xr < p_.quickMaskFirstColumn || xr > p_.quickMaskLastColumn)) continue;
      for (int j = 0; j < dab_.height; ++j) {
        const TilePixel tp = planeToTile(s_.plane, x, dab_.fileY + j);
        // Rows wrap round the buffer and columns do not: with bufH 8 and bufY 6, row j = 3 is read
        // from buffer row 1.
        if (tp.inside) pixel(tp, std::size_t((dab_.bufX + i) * dab_.bufH + (dab_.bufY + j) % dab_.bufH));
      }
    }
  }

 private:
  void prepareProtection() {
    PaintScreens& sc = *s_.d.screens;
    // When this is false, the state model is neither read nor written.
    active_ = p_.protectionModel != -1 && bytesOfModel(target_) <= 2 && sc.anything;
    if (!active_) return;
    background_ = sc.shows[0] != 0;
    // With the overlay every model has a say; otherwise only the target and the source of a
    // transfer. The ascending order matters to classify, where a later model can replace the
    // answer of an earlier one.
    for (int m = 0; m < kModels; ++m)
      if (s_.d.overlay || m == target_ || (mode_ == BufferApplyMode_TransferTone && m == source_)) range_.push_back(m);
    // An empty table means that no screen table applies, and classify then goes by the value
    // alone.
    tables_.assign(kModels, {});
    for (int m : range_) {
      const short screen = PaintScreens::screenOf(m);
      if (screen > 0 && sc.shows[screen] && !sc.tables[screen].empty())
        tables_[std::size_t(m)] = widen(sc.tables[screen], bytesOfModel(m));
    }
  }

  unsigned char classify(const TilePixel& tp) {
    // 2 protects the pixel; 1 and 0 let it be painted. The extra bit 4 records that a model
    // without a table has a value here, which keeps the default below from applying.
    unsigned char st = 0;
    for (int m : range_) {
      if (m == kStates || m == kQuick || m == kVirtual || bytesOfModel(m) == 4) continue;
      if (std::size_t(m) >= s_.d.paint->propertyCount || std::size_t(m) >= s_.d.uiStates.size()) continue;
      const unsigned v = t_.at(m, tp.x, tp.y);
      const auto& table = tables_[std::size_t(m)];
      const bool flagged = s_.d.uiStates[std::size_t(m)] != 0;
      if (!table.empty()) {
        if (v < table.size() && table[v])
          st = 2;
        else if (v && (!background_ || flagged))
          st = 1;
      } else if (background_) {
        if (v && flagged) st = 1;
      } else if (v) {
        st |= 4;
      }
    }
    // Without background_, a lone value of 7 gives 4, hence 0, and is painted. With background_, a
    // pixel where no model spoke gives 2 and is protected.
    return st == 0 ? (background_ ? 2 : 1) : st & 3;
  }

  void pixel(const TilePixel& tp, std::size_t at) {
    unsigned& d = t_.at(target_, tp.x, tp.y);
    // d refers into the tile, so the old value is copied for the pull back and for restoring a
    // protected pixel.
    const unsigned before = d;
    unsigned char* st = nullptr;
    unsigned char state = 0;
    if (active_) {
      state = static_cast<unsigned char>(t_.at(kStates, tp.x, tp.y));
      st = &state;
      const bool classifies =
          dab_.iteration == BufferApplyIteration_First || dab_.iteration == BufferApplyIteration_Single;
      // Classified from the values before painting, and only where no state is kept yet; the
      // middle and last applies rely on what the first one left.
      if (classifies && state == 0) state = classify(tp);
    }
    const int q = quick_ ? int(t_.at(kQuick, tp.x, tp.y)) : 255;
    const int bytes = bytesOfModel(target_);
    const bool pixels = mode_ == BufferApplyMode_Blend || mode_ == BufferApplyMode_2Level;
    unsigned s = 0;
    if (pixels && bytes == 2) s = dab_.buffer[2 * at] | unsigned(dab_.buffer[2 * at + 1]) << 8;
    if (pixels && bytes == 4) std::memcpy(&s, &dab_.buffer[4 * at], 4);
    int m = dab_.buffer[at * (pixels ? std::size_t(bytes) : 1)];
    // The quick mask scales the brush byte: 200 under a mask of 128 becomes 200 - 99 = 101.
    // Without a mask q is 255 and the byte is unchanged.
    const int attenuated = m - m * (255 - q) / 255;
    if (!pixels || bytes == 1) m = attenuated;
    if (pixels && bytes == 1) s = unsigned(m);
    paint(d, m, s, tp);
    // Wider elements hold pixel values, not a mask byte to scale, so the painted result is drawn
    // back toward the old pixel instead.
    if (pixels && bytes != 1 && quick_) d = pullBack(before, d, q, bytes);
    if (st) {
      if (state == 2)
        d = before;
      else
        state = 0;
      // Only a 2 stays behind, so later applies of the stroke refuse the same pixel without
      // classifying it anew.
      t_.at(kStates, tp.x, tp.y) = state;
    }
  }

  static unsigned pullBack(unsigned d0, unsigned d1, int q, int bytes) {
    if (bytes == 2) return unsigned(mix(int(d0), int(d1), q));
    unsigned out = d0 & 0xFF000000u;
    for (int ch = 0; ch < 3; ++ch) out |= unsigned(mix(byteOf(d0, ch), byteOf(d1, ch), q) & 0xFF) << (8 * ch);
    return out;
  }

  void paint(unsigned& d, int m, unsigned s, const TilePixel& tp) {
    const int bytes = bytesOfModel(target_);
    const int full = bytes == 2 ? 4095 : 255;
    // Brush and alpha combined, again truncated: 128 and 128 give 64.
    const int w = m * p_.alpha / 255;
    const unsigned v = bytes == 1 ? p_.value & 0xFF : bytes == 2 ? p_.value & 0xFFFF : p_.value;
    switch (mode_) {
      case BufferApplyMode_Blend:
        if (bytes == 4)
          d = mixColour(d, s, byteOf(s, 3) * p_.alpha / 255);
        else
          d = unsigned(mix(int(d), int(s), p_.alpha));
        return;
      case BufferApplyMode_BlendDensity: d = bytes == 4 ? mixColour(d, v, w) : unsigned(mix(int(d), int(v), w)); return;
      case BufferApplyMode_BlendDensityFlat:
        // Any nonzero brush byte counts in full; alpha matters only to 4-byte pixels.
        if (m) d = bytes == 4 ? mixColour(d, v, p_.alpha) : v;
        return;
      case BufferApplyMode_Darker:
      case BufferApplyMode_Lighter: return tone(d, m);
      case BufferApplyMode_2Level:
        if (bytes != 4) d = s ? unsigned(full) : 0;
        return;
      case BufferApplyMode_Rubber:
        if (bytes == 4)
          d = mixColour(d, s_.d.colours->background, w);
        else if (twoShade_)
          d = m ? 0 : d;
        else
          d = unsigned(mix(int(d), 0, w));
        return;
      case BufferApplyMode_AlphaRubber:
        if (bytes == 4)
          d = (d & 0x00FFFFFFu) | unsigned(mix(byteOf(d, 3), 0, w) & 0xFF) << 24;
        else
          d = unsigned(mix(int(d), 0, w));
        return;
      case BufferApplyMode_RubberInverted: {
        // The brush turned round: byte 0 erases by the whole alpha, byte 255 not at all.
        const int wi = (255 - m) * p_.alpha / 255;
        if (bytes == 4)
          d = mixColour(d, s_.d.colours->background, wi);
        else if (twoShade_)
          d = m == 0 ? 0 : d;
        else
          d = unsigned(mix(int(d), 0, wi));
        return;
      }
      // The source goes by reference because a moving transfer erases it.
      case BufferApplyMode_TransferTone: return transfer(d, m, t_.at(source_, tp.x, tp.y));
      case BufferApplyMode_ChangeColor:
        if (bytes == 4) d = changeColour(d, m, t_.at(source_, tp.x, tp.y));
        return;
      default: return;
    }
  }

  void tone(unsigned& d, int m) {
    // The arithmetic comes from the pixel_maths functions, called on an image of one pixel. They
    // take alpha separately, so m is passed without it.
    const bool tones[3] = {p_.param1 != 0, p_.param2 != 0, p_.param3 != 0};
    const unsigned char mask = static_cast<unsigned char>(m);
    const bool darker = mode_ == BufferApplyMode_Darker;
    namespace nb = veyra::pixel_maths;
    switch (bytesOfModel(target_)) {
      case 1: {
        auto px = static_cast<L08>(d);
        (darker ? nb::DarkerL08WithAlpha : nb::LighterL08WithAlpha)(&mask, 1, 1, 0, 0, &px, 1, 1, 0, 0, p_.alpha, 1, 1,
                                                                    tones);
        d = px;
        return;
      }
      case 2: {
        auto px = static_cast<L12>(d);
        (darker ? nb::DarkerL12WithAlpha : nb::LighterL12WithAlpha)(&mask, 1, 1, 0, 0, &px, 1, 1, 0, 0, p_.alpha, 1, 1,
                                                                    tones);
        d = px;
        return;
      }
      default: {
        TRC px = d;
        (darker ? nb::DarkerTRCWithAlpha : nb::LighterTRCWithAlpha)(&mask, 1, 1, 0, 0, &px, 1, 1, 0, 0, p_.alpha, 1, 1,
                                                                    tones);
        d = px;
      }
    }
  }

  void transfer(unsigned& d, int a, unsigned& s) {
    // Handles 8-bit to 8-bit, colour to 8-bit and 8-bit to colour; other pairs leave both pixels
    // as they were.
    const int tb = bytesOfModel(target_), sb = bytesOfModel(source_);
    const int w = a * p_.alpha / 255;
    const bool useBackground = p_.param3 != 0;
    if (tb == 1 && sb == 1) {
      // tables_ is filled only when protection is active, so active_ is asked before indexing it.
      // A guarded source value is still transferred but not erased.
      const auto& table = active_ ? tables_[std::size_t(source_)] : std::vector<unsigned char>{};
      const bool guarded = !table.empty() && table[s];
      if (twoShade_) {
        if (w == 0) return;
        if (useBackground)
          d = s ? 255 : 0;
        else if (s)
          d = 255;
        if (!keep_ && s && !guarded) s = 0;
        return;
      }
      if (s == 0) {
        if (useBackground && a) d = 0;
        return;
      }
      d = unsigned(mix(int(d), int(s), w));
      if (!keep_ && !guarded) {
        // Erasing goes by the brush byte alone, without alpha: 200 under a brush of 128 falls to
        // 100. A two-shade source drops to 0 under any nonzero brush.
        const int c = source_ == kTwoShade && a ? 255 : a;
        s = unsigned(int(s) - c * int(s) / 255);
      }
      return;
    }
    if (tb == 1 && sb == 4) {
      const int y = lum(s);
      if (twoShade_) {
        if (w && y < 128) d = 255;
        return;
      }
      // Dark colour becomes high value: black gives 255 and white 0.
      d = unsigned(mix(int(d), 255 - y, w));
      return;
    }
    if (tb == 4 && sb == 1) {
      if (keep_) {
        d = mixColour(d, p_.value, w * int(s) / 255);
        return;
      }
      // The multiplication repeats one byte in blue, green and red: a source of 55 gives 200, or
      // 0xC8C8C8.
      const unsigned grey = unsigned(255 - int(s)) * 0x010101u;
      d = mixColour(d, grey, w);
      s = unsigned(int(s) - int(s) * a / 255);
    }
  }

  unsigned changeColour(unsigned d, int m, unsigned cc) {
    const double raw = p_.param2 * 1.275 + p_.param3 * 0.01 * (lum(cc) - 127.5);
    // A is how far the colour moves toward white. With param2 100 and param3 0 it is 127, and a
    // channel of 100 becomes 100 + 77 = 177.
    const int A = std::clamp(static_cast<int>(std::trunc(raw)), 0, 255);
    unsigned target = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const int k = byteOf(p_.value, ch);
      target |= unsigned(k + A * (255 - k) / 255) << (8 * ch);
    }
    return mixColour(d, target, m * p_.alpha / 255);
  }

  const Scene& s_;
  Tiles& t_;
  Dab& dab_;
  // A working copy: of its changes only alpha goes back to the Dab.
  _BufferApplyPara p_;
  int target_ = 0, source_ = -1;
  _EBufferApplyMode mode_ = BufferApplyMode_None;
  bool twoShade_ = false, quick_ = false, keep_ = true, active_ = false, background_ = false;
  std::vector<int> range_;
  std::vector<std::vector<unsigned char>> tables_;
};

}  // namespace paint

// The tiles after the apply, and the record as the apply leaves it.
inline void expectedApply(const paint::Scene& s, Tiles& t, Dab& dab) { paint::Apply(s, t, dab).run(); }

}  // namespace veyra::test::repeater
