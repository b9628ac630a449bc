// The polygon filler: runs between paired crossings of each pixel column, set one column wide
// through the repeater (which wraps them into the repeat) or into a column-major buffer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "polygon_fill_p.h"

namespace veyra::quickmask {

ColumnExtent columnExtent(ICoordPolygon* polygon, int points) {
  ColumnExtent e;
  for (int i = 0; i < points; ++i) {
    int x = 0, y = 0;
    VEYRA_CHECK(polygon->GetPointFP(i, &x, &y), polygon);
    e.minX = i == 0 ? x : std::min(e.minX, x);
    e.maxX = i == 0 ? x : std::max(e.maxX, x);
  }
  return e;
}

Crossings::~Crossings() {
  CoTaskMemFree(buffer_);
  CoTaskMemFree(rowCounts_);
}

void Crossings::columns(ICoordPolygon* polygon, int first, int last) {
  columns_ = total_ = 0;
  if (last < first) return;
  int with = 0;
  VEYRA_CHECK(polygon->CalcMultiInterSectionsX(first, last, &buffer_, &capacity_, &rowCounts_, &rowCapacity_, &columns_,
                                               &total_, &with, 1),
              polygon);
}

int Crossings::appendColumn(ICoordPolygon* polygon, int column) {
  int n = 0;
  VEYRA_CHECK(polygon->CalcIntersectionsX(column, &buffer_, &capacity_, &n, total_, 1), polygon);
  total_ += n;
  return n;
}

namespace {

std::int64_t floorDiv(std::int64_t v, std::int64_t n) { return v >= 0 ? v / n : (v + 1) / n - 1; }
std::int64_t posModOf(std::int64_t v, std::int64_t n) { return v >= 0 ? v % n : n - ((-1 - v) % n) - 1; }
std::int64_t roundHalfAway(double r) {
  return static_cast<std::int64_t>(r >= 0 ? std::trunc(r + 0.5) : std::trunc(r - 0.5));
}

class Progress {
 public:
  explicit Progress(IUpdateCB* cb) {
    char used = 0;
    if (cb) VEYRA_CHECK(cb->IsUpdateUsed(&used), cb);
    cb_ = used ? cb : nullptr;
  }
  void report(std::int64_t done, std::int64_t steps) const {
    if (cb_) cb_->UpdateProgressValue(static_cast<int>(done * 100 / std::max<std::int64_t>(steps - 1, 1)));
  }

 private:
  IUpdateCB* cb_ = nullptr;
};

// One-pixel-wide runs of one colour into a model.
struct ModelFill {
  IRepeater* repeater;
  unsigned short package;
  unsigned int model;
  unsigned int color;
  char optimize;
  void run(std::int64_t x, std::int64_t y, std::int64_t h) const {
    if (h <= 0) return;
    VEYRA_CHECK(repeater->SetBlock(package, model, static_cast<int>(x), static_cast<int>(y), 1, static_cast<int>(h),
                                   color, optimize),
                repeater);
  }
};

struct Repeat {
  unsigned int width = 0, height = 0;
  double drop = 0;     // pixels per repeat column; a head drop shifts no column
  bool tiled = false;  // without a drop kind the repeater clips to the repeat instead of wrapping
};

Repeat repeatOf(IPattern* pattern) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern->GetRawData(raw.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(raw.Get());
  Repeat r;
  double mm = 0, resY = 0;
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetWidthPixel(&r.width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&r.height), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&mm), raw.Get());
  VEYRA_CHECK(raw->GetResY(&resY), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  if (kind == DropKind_Side) r.drop = mm * resY;
  r.tiled = kind != DropKind_None;
  return r;
}

void plainFill(const ModelFill& f, ICoordPolygon* polygon, ColumnExtent e, int dx, int dy, const Progress& progress) {
  Crossings c;
  c.columns(polygon, e.minX, e.maxX);
  const int* v = c.values();
  int at = 0;
  for (int i = 0; i < c.columnCount(); ++i) {
    const int n = c.count(i);
    for (int k = 0; k + 1 < n; k += 2)
      f.run(std::int64_t{e.minX} + i + dx, std::int64_t{v[at + k]} + dy, std::int64_t{v[at + k + 1]} - v[at + k] + 1);
    at += n;
    progress.report(i, c.columnCount());
  }
}

// The rows the runs of c cover, lowest first; none (first > last) without runs.
struct RowSpan {
  std::int64_t first = std::numeric_limits<std::int64_t>::max(), last = std::numeric_limits<std::int64_t>::min();
};
RowSpan rowSpanOf(const Crossings& c) {
  RowSpan s;
  for (int k = 0; k < c.total(); ++k) {
    s.first = std::min<std::int64_t>(s.first, c.values()[k]);
    s.last = std::max<std::int64_t>(s.last, c.values()[k]);
  }
  return s;
}

// The same runs through column-major bands of a block, each band read from the model, its
// runs set and written back in one call: setting each run alone reads and writes its whole
// column once a run. The block is the polygon's box, or with an outer colour the whole repeat
// from the box's corner (its bands start as that colour, nothing is read). Only for 8-bit
// models and a box within one repeat, where no two pixels of the block fold onto one pixel of
// the repeat; without a drop kind the repeater clips, so the block is the tile itself.
bool bandedFill(const ModelFill& f, ICoordPolygon* polygon, ColumnExtent e, int dx, int dy, const Repeat& r,
                const unsigned int* outer, const Progress& progress) {
  constexpr std::int64_t kBandBytes = std::int64_t{16} << 20;
  Crossings c;
  c.columns(polygon, e.minX, e.maxX);
  const RowSpan span = rowSpanOf(c);
  const std::int64_t cols = c.columnCount(), rows = span.first > span.last ? 0 : span.last - span.first + 1;
  if (cols > r.width || rows > r.height) return false;
  if (rows == 0 && !outer) return true;
  const std::int64_t boxX = std::int64_t{e.minX} + dx, boxY = (rows ? span.first : 0) + dy;
  const std::int64_t x0 = !outer ? boxX : r.tiled ? boxX : 0, y0 = !outer ? boxY : r.tiled ? boxY : 0;
  const std::int64_t BW = outer ? r.width : cols, BH = outer ? r.height : rows;
  if (BW == 0 || BH == 0) return true;
  const std::int64_t perBand = std::max<std::int64_t>(1, kBandBytes / BH);
  std::vector<unsigned char> band;
  const int* v = c.values();
  int at = 0;  // the crossings of polygon column i start at v[at]
  std::int64_t next = 0;
  for (std::int64_t j0 = 0; j0 < BW; j0 += perBand) {
    const std::int64_t n = std::min(perBand, BW - j0);
    band.resize(static_cast<std::size_t>(n * BH));
    const auto bx = static_cast<int>(x0 + j0), by = static_cast<int>(y0), w = static_cast<int>(n),
               h = static_cast<int>(BH);
    if (outer)
      std::memset(band.data(), static_cast<int>(*outer & 0xFF), band.size());
    else
      VEYRA_CHECK(f.repeater->CopyBlockToBuffer(f.package, f.model, bx, by, band.data(), w, h, 0, 0, w, h, 1.0, 1.0,
                                                BufferMode_VertLines_OrgLB),
                  f.repeater);
    for (std::int64_t j = j0; j < j0 + n; ++j) {
      const std::int64_t i = x0 + j - boxX;  // the polygon column the band column shows
      if (i < 0 || i >= cols) continue;
      for (; next < i; ++next) at += c.count(static_cast<int>(next));
      unsigned char* column = band.data() + (j - j0) * BH;
      const int count = c.count(static_cast<int>(i));
      for (int k = 0; k + 1 < count; k += 2) {
        const std::int64_t r0 = std::max<std::int64_t>(0, v[at + k] + dy - y0);
        const std::int64_t r1 = std::min<std::int64_t>(BH - 1, v[at + k + 1] + dy - y0);
        if (r0 <= r1) std::memset(column + r0, static_cast<int>(f.color & 0xFF), static_cast<std::size_t>(r1 - r0 + 1));
      }
      progress.report(i, cols);
    }
    VEYRA_CHECK(f.repeater->CopyBlockFromBuffer(band.data(), w, h, 0, 0, f.package, f.model, bx, by, w, h,
                                                BufferMode_VertLines_OrgLB, f.optimize),
                f.repeater);
  }
  return true;
}

bool isEightBit(IPattern* pattern, unsigned short package, unsigned int model) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(pattern->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), pattern);
  ComPtr<IImageModel> m;
  if (!container || FAILED(container->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model))) ||
      !m)
    return false;
  _EPixmapType type = PixmapType_L08Expanded;
  return SUCCEEDED(m->GetPixmapType(&type)) && (type == PixmapType_L08Expanded || type == PixmapType_L08Compressed);
}

// A run of the outside, cut where it leaves the repeat that starts at row `base`, each
// piece set inside that repeat (the repeater wraps no rows where there is no drop kind).
void outsideRun(const ModelFill& f, std::int64_t x, std::int64_t from, std::int64_t to, std::int64_t base,
                std::int64_t H) {
  while (from < to) {
    const std::int64_t start = base + posModOf(from - base, H);
    const std::int64_t n = std::min(to - from, base + H - start);
    f.run(x, start, n);
    from += n;
  }
}

// The outside, folded into one repeat width of columns: the crossings of every column that
// shows repeat column l, shifted by the drop between their repeats, and the runs between
// consecutive runs of the inside (the last wrapping to the next repeat's first). Without a
// drop kind there is one repeat, nothing is folded.
void invertedFill(const ModelFill& f, ICoordPolygon* polygon, ColumnExtent e, int dx, int dy, const Repeat& r,
                  const Progress& progress) {
  if (r.width == 0 || r.height == 0) return;
  const std::int64_t W = r.width, H = r.height;
  const auto drop = [&](std::int64_t c) { return roundHalfAway(static_cast<double>(floorDiv(c, W)) * r.drop); };
  const std::int64_t c0 = r.tiled ? floorDiv(std::int64_t{dx} + e.minX, W) * W : 0, s0 = drop(c0);
  const std::int64_t step = r.tiled ? W : std::numeric_limits<std::int64_t>::max() / 2;
  Crossings c;
  std::vector<std::int64_t> rows;
  for (std::int64_t l = c0; l < c0 + W; ++l) {
    rows.clear();
    for (std::int64_t j = l; j <= std::int64_t{dx} + e.maxX; j += step) {
      if (j < std::int64_t{dx} + e.minX) continue;
      c.clear();
      const int n = c.appendColumn(polygon, static_cast<int>(j - dx));
      const std::int64_t shift = dy - drop(j) + s0;
      for (int k = 0; k < n; ++k) rows.push_back(c.values()[k] + shift);
    }
    if (rows.empty()) {
      f.run(l, s0, H);
    } else {
      std::sort(rows.begin(), rows.end());
      const std::size_t n = rows.size();
      for (std::size_t k = 1; k < n; k += 2)
        outsideRun(f, l, rows[k] + 1, k + 1 < n ? rows[k + 1] : rows[0] + H, s0, H);
    }
    progress.report(l - c0, W);
  }
}

}  // namespace

HRESULT CPolygonFiller::Do(unsigned short u_usPackageNr, unsigned int u_uiModelIndex, ICoordPolygon* u_pIPolygon,
                           int u_inX, int u_inY, IPattern* u_pPattern, unsigned int u_uiInnerColor,
                           char u_boUseOuterColor, unsigned int u_uiOuterColor, char u_boInvertPolygon,
                           char u_boOptimize, IUpdateCB* u_pUpdateCB) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIPolygon);
  VEYRA_REQUIRE_IN(u_pPattern);
  const Progress progress(u_pUpdateCB);
  int points = 0;
  VEYRA_CHECK(u_pIPolygon->GetNrOfPoints(&points), u_pIPolygon);
  if (points < 2) return S_OK;
  const ColumnExtent e = columnExtent(u_pIPolygon, points);
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(u_pPattern->GetRepeater(repeater.ReleaseAndGetAddressOf()), u_pPattern);
  VEYRA_REQUIRE_IN(repeater.Get());
  const ModelFill fill{repeater.Get(), u_usPackageNr, u_uiModelIndex, u_uiInnerColor, u_boOptimize};
  const Repeat r = repeatOf(u_pPattern);
  // A plain fill of an 8-bit model over an outer colour sets the whole repeat in one pass.
  const bool banded = !u_boInvertPolygon && isEightBit(u_pPattern, u_usPackageNr, u_uiModelIndex);
  if (banded &&
      bandedFill(fill, u_pIPolygon, e, u_inX, u_inY, r, u_boUseOuterColor ? &u_uiOuterColor : nullptr, progress))
    return S_OK;
  if (u_boUseOuterColor)
    VEYRA_CHECK(repeater->SetBlock(u_usPackageNr, u_uiModelIndex, 0, 0, static_cast<int>(r.width),
                                   static_cast<int>(r.height), u_uiOuterColor, u_boOptimize),
                repeater.Get());
  if (u_boInvertPolygon) {
    invertedFill(fill, u_pIPolygon, e, u_inX, u_inY, r, progress);
    return S_OK;
  }
  plainFill(fill, u_pIPolygon, e, u_inX, u_inY, progress);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPolygonFiller::DoForBuffer(ICoordPolygon* u_pIPolygon, int u_inStartIntersectionX, int u_inX, int u_inY,
                                    void* u_pMemMappedFile, unsigned int u_uiMMWidth, unsigned int u_uiMMHeight,
                                    unsigned short u_usBytesPerPixel, unsigned int u_uiInnerColor,
                                    char u_boUseOuterColor, unsigned int, IUpdateCB*) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIPolygon);
  VEYRA_REQUIRE_IN(u_pMemMappedFile);
  int points = 0;
  VEYRA_CHECK(u_pIPolygon->GetNrOfPoints(&points), u_pIPolygon);
  if (points < 1) return S_OK;
  const ColumnExtent e = columnExtent(u_pIPolygon, points);
  if (e.maxX < u_inStartIntersectionX)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The polygon lies left of the buffer."));
  if (u_boUseOuterColor) return E_NOTIMPL;  // outer colours are not offered for buffers
  if (u_uiMMWidth == 0 || u_uiMMHeight == 0) return S_OK;
  const int first = std::max(u_inStartIntersectionX, e.minX);
  const int last =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{u_inStartIntersectionX} + u_uiMMWidth - 1, e.maxX));
  Crossings c;
  c.columns(u_pIPolygon, first, last);
  const std::int64_t H = u_uiMMHeight, bpp = u_usBytesPerPixel;
  const auto byte = static_cast<int>(u_uiInnerColor & 0xFF);
  auto* base = static_cast<unsigned char*>(u_pMemMappedFile);
  const int* v = c.values();
  int at = 0;
  for (int k = 0; k < c.columnCount() && k < std::int64_t{u_uiMMWidth}; ++k) {
    const int n = c.count(k);
    const std::int64_t column = std::int64_t{k} + u_inX + (first - u_inStartIntersectionX);
    for (int i = 0; column >= 0 && column < u_uiMMWidth && i + 1 < n; i += 2) {
      const std::int64_t r0 = std::max<std::int64_t>(0, std::int64_t{v[at + i]} + u_inY);
      const std::int64_t r1 = std::min<std::int64_t>(H - 1, std::int64_t{v[at + i + 1]} + u_inY);
      if (r0 <= r1) std::memset(base + (column * H + r0) * bpp, byte, static_cast<std::size_t>((r1 - r0 + 1) * bpp));
    }
    at += n;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::quickmask

using veyra::quickmask::CPolygonFiller;
VEYRA_REGISTER_CLASS(CPolygonFiller, "{3E61B0A5-9C27-4D58-8F13-6A2C5D9E0B71}", "Fencemark.PolygonFiller.1",
                     "Fencemark.PolygonFiller", "")
