// The filler's planes: model columns in a small cache, the match rules, the rendered design
// and the mask file.
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <utility>

#include "framework/veyra_exception.h"
#include "geometry/areas/large_allocator.h"
#include "planes_p.h"

namespace veyra::filler {

namespace {
constexpr std::size_t kHeldColumns = 6;
constexpr std::int64_t kStripBytes = 4194304;  // a strip of rows the renderer draws, to be turned

// Eight rows of eight bytes (from, a row every `stride`) into eight columns (to, a column
// every `height`).
void turnEight(const unsigned char* from, std::int64_t stride, unsigned char* to, std::int64_t height) {
#if defined(__SSE2__)
  __m128i r[8];
  for (int k = 0; k < 8; ++k) r[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + k * stride));
  const __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpacklo_epi8(r[2], r[3]),
                a2 = _mm_unpacklo_epi8(r[4], r[5]), a3 = _mm_unpacklo_epi8(r[6], r[7]);
  const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1), b2 = _mm_unpacklo_epi16(a2, a3),
                b3 = _mm_unpackhi_epi16(a2, a3);
  const __m128i c[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2), _mm_unpacklo_epi32(b1, b3),
                        _mm_unpackhi_epi32(b1, b3)};
  for (int k = 0; k < 4; ++k) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + (2 * k) * height), c[k]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + (2 * k + 1) * height), _mm_srli_si128(c[k], 8));
  }
#else
  for (int c = 0; c < 8; ++c)
    for (int k = 0; k < 8; ++k) to[c * height + k] = from[k * stride + c];
#endif
}

// The rule's answers to a row of colours, four at a time where they repeat the colour before.
void answerRow(MatchRule& rule, const unsigned int* from, std::int64_t width, unsigned char* to) {
  std::int64_t x = 0;
  while (x < width) {
    const unsigned int v = from[x];
    const unsigned char answer = rule.matches(v) ? 1 : 0;
    to[x++] = answer;
#if defined(__SSE2__)
    const __m128i same = _mm_set1_epi32(static_cast<int>(v));
    const std::uint32_t four = 0x01010101u * answer;
    while (x + 4 <= width && _mm_movemask_epi8(_mm_cmpeq_epi32(
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), same)) == 0xFFFF) {
      std::memcpy(to + x, &four, 4);
      x += 4;
    }
#endif
    while (x < width && from[x] == v) to[x++] = answer;
  }
}

// Rows of bytes (a row every `stride`, `width` used) into columns of `height` bytes.
void turnRows(const unsigned char* from, std::int64_t stride, std::int64_t rows, std::int64_t width, unsigned char* to,
              std::int64_t height) {
  std::int64_t j = 0;
  for (; j + 8 <= rows; j += 8) {
    std::int64_t x = 0;
    for (; x + 8 <= width; x += 8) turnEight(from + j * stride + x, stride, to + x * height + j, height);
    for (; x < width; ++x)
      for (std::int64_t k = j; k < j + 8; ++k) to[x * height + k] = from[k * stride + x];
  }
  for (; j < rows; ++j)
    for (std::int64_t x = 0; x < width; ++x) to[x * height + j] = from[j * stride + x];
}

}  // namespace

unsigned char* ModelColumns::column(std::int64_t x, bool modify) {
  for (Held& h : held_)
    if (h.x == x) {
      h.used = ++clock_;
      h.modified = h.modified || modify;
      return h.pixels;
    }
  if (held_.size() >= kHeldColumns) {
    auto oldest = std::min_element(held_.begin(), held_.end(), [](auto& a, auto& b) { return a.used < b.used; });
    release(*oldest, true);
    held_.erase(oldest);
  }
  ILineData* line = nullptr;
  const int c = static_cast<int>(x);
  VEYRA_CHECK(secondary_ ? model_->ReadLinesFromSecondaryPackages(c, 1, &line) : model_->ReadLines(c, 1, &line),
              model_);
  Held h{x, nullptr, modify, ++clock_};
  held_.push_back(h);  // given back from here on, also when the checks below fail
  VEYRA_REQUIRE_IN(line);
  VEYRA_CHECK(line->Uncompress(), line);
  void* pixels = nullptr;
  unsigned int length = 0;
  VEYRA_CHECK(line->GetLine(&pixels), line);
  VEYRA_CHECK(line->GetUncompressedSize(&length), line);
  if (!pixels || std::int64_t{length} < height_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("A model column is shorter than the repeat."));
  held_.back().pixels = static_cast<unsigned char*>(pixels);
  (void)bytes_;
  return held_.back().pixels;
}

void ModelColumns::release(Held& h, bool store) {
  if (h.x < 0) return;
  const int c = static_cast<int>(h.x);
  const bool write = store && writes_ && h.modified;
  HRESULT hr = S_OK;
  if (write)
    hr = secondary_ ? model_->WriteLinesIntoSecondaryPackages(c, 1) : model_->WriteLines(c, 1);
  else
    hr = secondary_ ? model_->DiscardLinesFromSecondaryPackages(c, 1) : model_->DiscardLines(c, 1);
  h.x = -1;
  if (store) VEYRA_CHECK(hr, model_);
}

void ModelColumns::flush() {
  while (!held_.empty()) {
    Held h = held_.back();
    held_.pop_back();
    release(h, true);
  }
}

void MatchRule::FreeTable::operator()(unsigned char* p) const noexcept { areas::largeAllocator().Free(p); }

void MatchRule::colour(unsigned int seed, long tolerance) {
  constexpr std::size_t kColours = 16777216;
  colourTable_.reset(static_cast<unsigned char*>(areas::largeAllocator().Allocate(kColours)));
  std::memset(colourTable_.get(), 2, kColours);
  seed_ = seed;
  lastColour_ = 0xFFFFFFFFu;
  lastAnswer_ = false;
  const double t = tolerance * 0.01;
  threshold_ = static_cast<long>(t * t * 48387.0);
}

RenderedPlane::RenderedPlane(const Repeat& r, IBlockRenderer* renderer, IMemMappedFile* mask, MatchRule& rule,
                             std::int64_t renderWidth, std::int64_t maskWidth)
    : r_(r), renderer_(renderer), mask_(mask), rule_(rule), renderWidth_(renderWidth), maskWidth_(maskWidth) {
  render_ =
      static_cast<unsigned char*>(areas::largeAllocator().Allocate(static_cast<std::size_t>(renderWidth_ * r_.H)));
  stripRows_ = std::clamp<std::int64_t>(kStripBytes / (4 * renderWidth_), 1, std::max<std::int64_t>(r_.H, 1));
  strip_.resize(static_cast<std::size_t>(stripRows_ * renderWidth_));
  answers_.resize(strip_.size());
}

RenderedPlane::~RenderedPlane() {
  areas::largeAllocator().Free(render_);
  areas::largeAllocator().Free(spare_);
  if (view_) mask_->UnmapViewOfFile();
}

void RenderedPlane::enter(std::int64_t window) {
  const std::int64_t start = window * renderWidth_;
  if (start == renderFirst_ && renderLast_ >= renderFirst_) return;
  ++renderings_;
  // The window left is kept beside the one entered: the flood often goes back to it.
  if (!spare_ && !noSpare_) {
    try {
      spare_ =
          static_cast<unsigned char*>(areas::largeAllocator().Allocate(static_cast<std::size_t>(renderWidth_ * r_.H)));
    } catch (...) {
      if (veyra::caughtHresult() != E_OUTOFMEMORY) throw;
      noSpare_ = true;  // one window at a time, as it must be
    }
  }
  if (spare_) {
    std::swap(render_, spare_);
    std::swap(renderFirst_, spareFirst_);
    std::swap(renderLast_, spareLast_);
    if (start == renderFirst_ && renderLast_ >= renderFirst_) return;
  }
  renderFirst_ = 1, renderLast_ = 0;
  // The last window ends with the repeat.
  const std::int64_t width = std::min(renderWidth_, r_.W - start);
  // The seed's strip, rendered for its colour, is taken first as it stands in the strip.
  const std::int64_t strips = (r_.H + stripRows_ - 1) / stripRows_;
  const bool seedStrip = start == seedStripStart_;
  const std::int64_t from = seedStrip ? seedStripY0_ / stripRows_ : 0;
  seedStripStart_ = -1;
  for (std::int64_t k = 0; k < strips; ++k) {
    const std::int64_t y0 = (from + k) % strips * stripRows_, rows = std::min(stripRows_, r_.H - y0);
    if (k > 0 || !seedStrip) renderStrip(start, width, y0, rows);
    // Each pixel answered once, along the rows (neighbours mostly share their colour, whose
    // answer the rule keeps at hand), then the answers turned into the window's columns.
    for (std::int64_t j = 0; j < rows; ++j)
      answerRow(rule_, strip_.data() + j * renderWidth_, width, answers_.data() + j * renderWidth_);
    turnRows(answers_.data(), renderWidth_, rows, width, render_ + y0, r_.H);
  }
  renderFirst_ = start;
  renderLast_ = start + width - 1;
}

// Rows y0 on of the window's columns from start, into the strip.
void RenderedPlane::renderStrip(std::int64_t start, std::int64_t width, std::int64_t y0, std::int64_t rows) {
  const HRESULT hr = renderer_->RenderBlockToBuffer(
      static_cast<int>(start), static_cast<int>(y0), strip_.data(), RenderBufferType_RGB,
      static_cast<unsigned int>(renderWidth_), static_cast<unsigned int>(rows), static_cast<unsigned int>(width),
      static_cast<unsigned int>(rows), 1.0, 1.0, RenderUse_MagicSelections);
  // Anything but a whole render leaves the allocator's bytes, which are no colours.
  if (hr != S_OK) VEYRA_THROW_TEXT(err::NoSource, QStringLiteral("The design could not be rendered for the fill."));
}

// The seed's colour is taken from the same render of its strip that its window will make.
unsigned int RenderedPlane::colour(Pixel p) {
  Slot& s = slotOf(p);
  const std::int64_t start = s.window * renderWidth_, y = row(p.y, s.shift);
  const std::int64_t y0 = y / stripRows_ * stripRows_;
  renderStrip(start, std::min(renderWidth_, r_.W - start), y0, std::min(stripRows_, r_.H - y0));
  seedStripStart_ = start, seedStripY0_ = y0;
  return strip_[std::size_t((y - y0) * renderWidth_ + (s.tileX - start))];
}

// The fold of design column p.x around row p.y into the tile, where the renderer draws the
// design and the mask keeps it: the renderer draws no repeat beside the first.
void RenderedPlane::fold(Slot& s, Pixel p) {
  s.x = p.x;
  if (r_.kind == DropKind_Head) {
    // Within one repeat row the column keeps its tile column.
    const std::int64_t k = floorDiv(p.y, r_.H);
    s.lo = k * r_.H, s.hi = s.lo + r_.H - 1;
    s.tileX = r_.tile({p.x, s.lo}).x, s.shift = s.lo;
  } else {
    const Pixel t = r_.tile({p.x, 0});
    s.lo = INT64_MIN, s.hi = INT64_MAX;
    s.tileX = t.x, s.shift = -t.y;  // tile row of design row y: y - shift, folded
  }
  s.window = s.tileX / renderWidth_;
  s.pixelsOf = s.maskOf = 0;
}

void RenderedPlane::bindPixels(Slot& s) {
  if (s.tileX < renderFirst_ || s.tileX > renderLast_) enter(s.window);
  s.pixels = render_ + std::size_t((s.tileX - renderFirst_) * r_.H);
  s.pixelsOf = renderings_;
}

void RenderedPlane::bindMask(Slot& s) {
  if (s.tileX < maskFirst_ || s.tileX > maskLast_) mapMask(s.tileX);
  s.mask = view_ + std::size_t((s.tileX - maskFirst_) * r_.H);
  s.maskOf = maskViews_;
}

// Whole columns of the tile, mapped around the column asked for (never across the repeat's
// last column: a window is moved rather than wrapped).
void RenderedPlane::mapMask(std::int64_t tileX) {
  static const auto granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  const std::int64_t d = std::min(r_.W, maskWidth_);
  const std::int64_t first = std::clamp<std::int64_t>(tileX - d / 2, 0, r_.W - d);
  const std::uint64_t offset = std::uint64_t(first) * std::uint64_t(r_.H);
  const std::uint64_t start = offset / granularity * granularity;
  ++maskViews_;
  maskFirst_ = 1, maskLast_ = 0;
  if (!mask_->MapViewOfFile(FILE_MAP_WRITE, start,
                            static_cast<unsigned long>(std::uint64_t(d) * std::uint64_t(r_.H) + offset - start))) {
    mask_->UnmapViewOfFile();
    view_ = nullptr;
    VEYRA_THROW(err::MappingFailed);
  }
  view_ = static_cast<unsigned char*>(mask_->GetBuffer()) + (offset - start);
  maskFirst_ = first;
  maskLast_ = first + d - 1;
}

}  // namespace veyra::filler
