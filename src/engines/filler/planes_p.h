#pragma once
// The planes the area filler floods: a source model's columns with a match rule and an 8-bit
// destination model's columns, or the rendered design with a mask file. Columns are read
// from the models a few at a time and given back when they leave the cache.
#include <cstdint>
#include <memory>
#include <vector>

#include "error_numbers.h"
#include "flood_p.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/mem_mapped_file.h"
#include "framework/veyra_exception.h"

namespace veyra::filler {

// A few columns of a model, read by tile column and given back (written when marked) on
// leaving; package 0 reads its own lines, another package the secondary-package ones.
class ModelColumns {
 public:
  ModelColumns(IImageModel* model, bool secondary, std::int64_t height, int bytes, bool writes)
      : model_(model), secondary_(secondary), height_(height), bytes_(bytes), writes_(writes) {}
  ModelColumns(const ModelColumns&) = delete;
  ModelColumns& operator=(const ModelColumns&) = delete;
  ~ModelColumns() {
    for (Held& h : held_) release(h, false);
  }
  // The pixels of tile column x; `modify` keeps it to be written back.
  unsigned char* column(std::int64_t x, bool modify = false);
  // Gives every column back, the modified ones written.
  void flush();

 private:
  struct Held {
    std::int64_t x = -1;
    unsigned char* pixels = nullptr;
    bool modified = false;
    std::uint64_t used = 0;
  };
  void release(Held& h, bool store);

  IImageModel* model_;
  bool secondary_;
  std::int64_t height_;
  int bytes_;
  bool writes_;
  std::vector<Held> held_;
  std::uint64_t clock_ = 0;
};

// Which source values belong to the area: a table over the 8- or 12-bit values, or the colour
// rule of the squared RGB distance to the seed, each colour's answer kept for the fill.
class MatchRule {
 public:
  void indexTable(std::vector<unsigned char> table) { table_ = std::move(table); }
  void colour(unsigned int seed, long tolerance);
  bool matches(unsigned int v) {
    if (!colourTable_) return v < table_.size() && table_[v] != 0;
    // Neighbouring pixels mostly share their colour: the last answer is at hand.
    if (v == lastColour_) return lastAnswer_;
    lastColour_ = v;
    if (v == 0xFFFFFFFFu) return lastAnswer_ = false;
    unsigned char& known = colourTable_.get()[v & 0xFFFFFF];
    if (known == 2) known = distance(v) <= threshold_ ? 1 : 0;
    return lastAnswer_ = known != 0;
  }

 private:
  struct FreeTable {
    void operator()(unsigned char* p) const noexcept;
  };
  long distance(unsigned int v) const {
    long d = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const long a = (v >> (8 * ch)) & 0xFF, b = (seed_ >> (8 * ch)) & 0xFF;
      d += (a - b) * (a - b);
    }
    return d;
  }
  std::vector<unsigned char> table_;
  std::unique_ptr<unsigned char, FreeTable> colourTable_;
  unsigned int seed_ = 0;
  long threshold_ = 0;
  unsigned int lastColour_ = 0xFFFFFFFFu;
  bool lastAnswer_ = false;
};

// Source model and destination model. The columns of the last design column asked for are
// kept at hand (the cache never gives back the column used last), with its drop, so a span
// reads its pixels without a cache look-up.
template <class T>
class ModelPlane {
 public:
  // The columns come from the model's cache one at a time: one window.
  static constexpr bool kWindowed = false;
  ModelPlane(const Repeat& r, ModelColumns& src, ModelColumns& dst, MatchRule& rule)
      : r_(r), src_(src), dst_(dst), rule_(rule), headDrop_(r.kind == DropKind_Head) {}
  std::int64_t window(Pixel) const { return 0; }
  void enter(std::int64_t) {}
  Probe probe(Pixel p, std::int64_t) { return marked(p) || !matches(p) ? Probe::Taken : Probe::Free; }
  bool matches(Pixel p) {
    std::int64_t row = 0;
    if (!at(p, &row)) return rule_.matches(reinterpret_cast<const T*>(src_.column(tile_.x))[tile_.y]);
    return rule_.matches(reinterpret_cast<const T*>(srcColumn_)[row]);
  }
  bool marked(Pixel p) {
    std::int64_t row = 0;
    if (!at(p, &row)) return dst_.column(tile_.x)[tile_.y] != 0;
    return dstColumn_[row] != 0;
  }
  // Design column x from row y on: on a head drop one repeat row, else all rows.
  Segment<T, MatchRule> segment(std::int64_t x, std::int64_t y, std::int64_t, bool marking) {
    if (headDrop_) {
      const std::int64_t lo = floorDiv(y, r_.H) * r_.H;
      const std::int64_t column = r_.tile({x, lo}).x;
      return {
          true,         dst_.column(column, marking), reinterpret_cast<const T*>(src_.column(column)), &rule_, lo, lo,
          lo + r_.H - 1};
    }
    std::int64_t row = 0;
    at({x, y}, &row);
    if (marking && !modified_) dst_.column(column_, true), modified_ = true;
    return {true, dstColumn_, reinterpret_cast<const T*>(srcColumn_), &rule_, shift_};
  }
  std::int64_t height() const { return r_.H; }
  void mark(Pixel p) {
    std::int64_t row = 0;
    if (!at(p, &row)) {
      dst_.column(tile_.x, true)[tile_.y] = 255;
      return;
    }
    if (!modified_) dst_.column(column_, true), modified_ = true;
    dstColumn_[row] = 255;
  }

 private:
  // The row in the kept columns when p lies in the kept design column (side or no drop);
  // otherwise the tile pixel in tile_ and false.
  bool at(Pixel p, std::int64_t* row) {
    if (headDrop_) {
      tile_ = r_.tile(p);
      return false;
    }
    if (p.x != x_) {
      tile_ = r_.tile(p);
      x_ = p.x;
      column_ = tile_.x;
      shift_ = posMod(p.y, r_.H) - tile_.y;
      srcColumn_ = src_.column(column_);
      dstColumn_ = dst_.column(column_);
      modified_ = false;
    }
    std::int64_t y = p.y - shift_;
    if (y < 0 || y >= r_.H) y = posMod(y, r_.H);
    *row = y;
    return true;
  }

  const Repeat& r_;
  ModelColumns& src_;
  ModelColumns& dst_;
  MatchRule& rule_;
  bool headDrop_;
  Pixel tile_;
  std::int64_t x_ = INT64_MIN, column_ = 0, shift_ = 0;
  const unsigned char* srcColumn_ = nullptr;
  unsigned char* dstColumn_ = nullptr;
  bool modified_ = false;
};

// A rendered pixel's answer to the match rule, taken as it is rendered: 1 joins the area.
struct Verdict {
  bool matches(unsigned char v) const { return v != 0; }
};

// The rendered design, a window of columns rendered at a time and kept column-major as the
// match rule's answers, a byte a pixel (the flood walks columns, the renderer gives rows, so it
// renders strips of rows, answers them and turns them), and the mask file, column-major, one
// byte a tile pixel, mapped a window of columns at a time. The rule is set from the seed's
// colour before the first window is entered.
// Window k holds the tile columns from k times the width on (the last one ends with the tile).
// The flood asks about the same few design columns over and over (a span's column and its two
// neighbours): each keeps its fold into the file and the tile, and its pixel and mask columns,
// in a slot of its own, so that a pixel costs a subtraction and a load, not a fold.
class RenderedPlane {
 public:
  static constexpr bool kWindowed = true;
  RenderedPlane(const Repeat& r, IBlockRenderer* renderer, IMemMappedFile* mask, MatchRule& rule,
                std::int64_t renderWidth, std::int64_t maskWidth);
  ~RenderedPlane();
  std::int64_t window(Pixel p) { return slotOf(p).window; }
  void enter(std::int64_t window);
  // The rendered colour of design pixel p, from the render of its strip as a window draws it.
  unsigned int colour(Pixel p);
  // The one look-up of the column for the window, the mark and the match.
  Probe probe(Pixel p, std::int64_t current) {
    Slot& s = slotOf(p);
    if (s.window != current) return Probe::Elsewhere;
    const std::int64_t i = row(p.y, s.shift);
    if (s.maskOf != maskViews_) bindMask(s);
    if (s.mask[i]) return Probe::Taken;
    if (s.pixelsOf != renderings_) bindPixels(s);
    return s.pixels[i] ? Probe::Free : Probe::Taken;
  }
  bool marked(Pixel p) { return maskAt(p) != 0; }
  void mark(Pixel p) { maskAt(p) = 255; }
  // Design column x around row y: its pixels and marks when it lies in the current window.
  Segment<unsigned char, Verdict> segment(std::int64_t x, std::int64_t y, std::int64_t current, bool) {
    Slot& s = slotOf({x, y});
    if (s.window != current) return {false, nullptr, nullptr, &verdict_, s.shift, s.lo, s.hi};
    if (s.maskOf != maskViews_) bindMask(s);
    if (s.pixelsOf != renderings_) bindPixels(s);
    return {true, s.mask, s.pixels, &verdict_, s.shift, s.lo, s.hi};
  }
  std::int64_t height() const { return r_.H; }

 private:
  // One design column's fold into the tile, for rows lo to hi (all rows but on a head drop,
  // where each repeat row moves the column), and its columns in the render and the mask view.
  struct Slot {
    std::int64_t x = INT64_MIN, lo = 0, hi = -1;
    std::int64_t tileX = 0, shift = 0, window = 0;
    const unsigned char* pixels = nullptr;
    unsigned char* mask = nullptr;
    std::uint64_t pixelsOf = 0, maskOf = 0;  // the render and the mask view they point into
  };
  Slot& slotOf(Pixel p) {
    Slot& s = slots_[std::size_t(p.x) & (kSlots - 1)];
    if (s.x != p.x || p.y < s.lo || p.y > s.hi) fold(s, p);
    return s;
  }
  std::int64_t row(std::int64_t y, std::int64_t shift) const {
    const std::int64_t r = y - shift;
    return std::uint64_t(r) < std::uint64_t(r_.H) ? r : posMod(r, r_.H);
  }
  unsigned char& maskAt(Pixel p) {
    Slot& s = slotOf(p);
    if (s.maskOf != maskViews_) bindMask(s);
    return s.mask[row(p.y, s.shift)];
  }
  void fold(Slot& s, Pixel p);
  void renderStrip(std::int64_t start, std::int64_t width, std::int64_t y0, std::int64_t rows);
  void bindPixels(Slot& s);
  void bindMask(Slot& s);
  void mapMask(std::int64_t tileX);

  static constexpr std::size_t kSlots = 4;
  const Repeat& r_;
  IBlockRenderer* renderer_;
  IMemMappedFile* mask_;
  MatchRule& rule_;
  Verdict verdict_;
  std::int64_t renderWidth_, maskWidth_;
  unsigned char* render_ = nullptr;
  unsigned char* spare_ = nullptr;  // the window rendered before, when there is room for it
  std::int64_t spareFirst_ = 1, spareLast_ = 0;
  bool noSpare_ = false;
  std::vector<unsigned int> strip_;
  std::vector<unsigned char> answers_;  // the strip's answers, row by row
  std::int64_t stripRows_ = 1;
  std::int64_t seedStripStart_ = -1, seedStripY0_ = 0;  // the strip's render, made for the seed's colour
  std::int64_t renderFirst_ = 1, renderLast_ = 0;
  unsigned char* view_ = nullptr;
  std::int64_t maskFirst_ = 1, maskLast_ = 0;
  std::uint64_t renderings_ = 1, maskViews_ = 1;  // counted up as the render or the view moves
  Slot slots_[kSlots];
};

}  // namespace veyra::filler
