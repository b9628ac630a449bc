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
    if (v == 0xFFFFFFFFu) return false;
    unsigned char& known = colourTable_.get()[v & 0xFFFFFF];
    if (known == 2) known = distance(v) <= threshold_ ? 1 : 0;
    return known != 0;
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
};

// Source model and destination model.
template <class T>
class ModelPlane {
 public:
  ModelPlane(const Repeat& r, ModelColumns& src, ModelColumns& dst, MatchRule& rule)
      : r_(r), src_(src), dst_(dst), rule_(rule) {}
  bool matches(Pixel p) {
    const Pixel t = r_.tile(p);
    return rule_.matches(reinterpret_cast<const T*>(src_.column(t.x))[t.y]);
  }
  bool marked(Pixel p) {
    const Pixel t = r_.tile(p);
    return dst_.column(t.x)[t.y] != 0;
  }
  void mark(Pixel p) {
    const Pixel t = r_.tile(p);
    dst_.column(t.x, true)[t.y] = 255;
  }

 private:
  const Repeat& r_;
  ModelColumns& src_;
  ModelColumns& dst_;
  MatchRule& rule_;
};

// The rendered design, a window of columns rendered at a time (row-major 32-bit pixels), and
// the mask file, column-major, one byte a tile pixel, mapped a window of columns at a time.
class RenderedPlane {
 public:
  RenderedPlane(const Repeat& r, IBlockRenderer* renderer, IMemMappedFile* mask, MatchRule& rule,
                std::int64_t renderWidth, std::int64_t maskWidth);
  ~RenderedPlane();
  unsigned int pixel(Pixel p);
  bool matches(Pixel p) { return rule_.matches(pixel(p)); }
  bool marked(Pixel p) { return maskAt(p) != 0; }
  void mark(Pixel p) { maskAt(p) = 255; }

 private:
  unsigned char& maskAt(Pixel p);

  const Repeat& r_;
  IBlockRenderer* renderer_;
  IMemMappedFile* mask_;
  MatchRule& rule_;
  std::int64_t renderWidth_, maskWidth_;
  unsigned int* render_ = nullptr;
  std::int64_t renderFirst_ = 1, renderLast_ = 0;
  unsigned char* view_ = nullptr;
  std::int64_t maskFirst_ = 1, maskLast_ = 0;
};

}  // namespace veyra::filler
