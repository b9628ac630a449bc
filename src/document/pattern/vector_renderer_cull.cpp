// The per-tile cull of the vector renderer: a grid over the objects' bounds in design
// pixels. A block is asked where the object would test it (by the view start and by the
// file start, at the repeat's whole zoom and the plain one) and at every repeat copy, so an
// object is never missed that would draw; it only spares the visits of the others.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "document/pattern/vector_renderer_cull_p.h"
#include "document/pattern/vector_renderer_p.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_renderer.h"

namespace veyra::pattern {

namespace {

constexpr double kCullDefaultMiter = 10.0;
constexpr double kCullPadPixels = 3.0;            // the objects' own tests round to whole pixels
constexpr long long kCullMaxRepeatCopies = 4096;  // more: asking every object is cheaper
constexpr int kCullMaxCellsPerSide = 512;

// The outline's bounds grown by what a pen can add: a miter reaches limit × half the width
// beyond a corner, a square cap half the width times √2 beyond an end.
std::optional<QRectF> cullBoundsOf(IVectorObj* obj, double resX, double resY) {
  ComPtr<IVectorObjRendering> drawing;
  if (FAILED(queryInterface(obj, &drawing)) || !drawing) return std::nullopt;
  QPainterPath path;
  if (FAILED(drawing->PutGraphicsPathIntoRegion(&path)) || path.isEmpty()) return std::nullopt;
  double width = 0, miter = kCullDefaultMiter;
  if (FAILED(obj->GetVectorStrokeWidth(&width)) || !std::isfinite(width)) return std::nullopt;
  if (FAILED(obj->GetVectorMiterLimit(&miter)) || !std::isfinite(miter)) miter = kCullDefaultMiter;
  const double reach = std::abs(width) * std::max(resX, resY) * 0.5 * std::max(miter, 1.5) + kCullPadPixels;
  const QRectF b = path.boundingRect().adjusted(-reach, -reach, reach, reach);
  if (!std::isfinite(b.left()) || !std::isfinite(b.right()) || !std::isfinite(b.top()) || !std::isfinite(b.bottom()))
    return std::nullopt;
  return b;
}

int cullCell(double v, double origin, double size, int count) {
  return std::clamp(static_cast<int>(std::floor((v - origin) / size)), 0, count - 1);
}

// The design pixels between view pixels v0 and v1 at either of two zooms.
std::pair<double, double> cullSpan(double v0, double v1, double zoomA, double zoomB) {
  const double a = v0 / zoomA, b = v0 / zoomB, c = v1 / zoomA, d = v1 / zoomB;
  return {std::min({a, b, c, d}), std::max({a, b, c, d})};
}

bool cullMeets(const QRectF& a, const QRectF& b) {
  return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

}  // namespace

CullIndex::CullIndex(IVectorObjList* list, double resX, double resY, std::uint64_t generation)
    : generation_(generation) {
  unsigned int n = 0;
  if (FAILED(list->GetNrOfObjects(&n))) n = 0;
  bounds_.resize(n);
  std::vector<bool> known(n, false);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IVectorObj> obj;
    std::optional<QRectF> b;
    if (SUCCEEDED(list->GetObject(i, obj.ReleaseAndGetAddressOf())) && obj) b = cullBoundsOf(obj.Get(), resX, resY);
    if (!b) {
      always_.push_back(i);
      continue;
    }
    bounds_[i] = *b;
    known[i] = true;
    extent_ = extent_.isNull() ? *b : extent_.united(*b);
  }
  const unsigned int placed = n - static_cast<unsigned int>(always_.size());
  if (placed == 0) return;
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(placed))), 1, kCullMaxCellsPerSide);
  cols_ = rows_ = side;
  cellW_ = std::max(extent_.width() / cols_, 1.0);
  cellH_ = std::max(extent_.height() / rows_, 1.0);
  cells_.resize(static_cast<std::size_t>(cols_) * rows_);
  for (unsigned int i = 0; i < n; ++i)
    if (known[i]) place(i);
}

void CullIndex::place(unsigned int i) {
  const QRectF& b = bounds_[i];
  const int x0 = cullCell(b.left(), extent_.left(), cellW_, cols_),
            x1 = cullCell(b.right(), extent_.left(), cellW_, cols_);
  const int y0 = cullCell(b.top(), extent_.top(), cellH_, rows_),
            y1 = cullCell(b.bottom(), extent_.top(), cellH_, rows_);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) cells_[static_cast<std::size_t>(y) * cols_ + x].push_back(i);
}

void CullIndex::markRect(const QRectF& r, std::vector<char>& shown) const {
  if (cells_.empty() || !cullMeets(r, extent_)) return;
  const int x0 = cullCell(r.left(), extent_.left(), cellW_, cols_),
            x1 = cullCell(r.right(), extent_.left(), cellW_, cols_);
  const int y0 = cullCell(r.top(), extent_.top(), cellH_, rows_),
            y1 = cullCell(r.bottom(), extent_.top(), cellH_, rows_);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      for (const unsigned int i : cells_[static_cast<std::size_t>(y) * cols_ + x])
        if (!shown[i] && cullMeets(bounds_[i], r)) shown[i] = 1;
}

// The block and every copy of it the repeat lays over the objects' extent: columns of the
// file width shifted down by the drop (a side drop), or rows of the file height shifted across
// (a head drop), each a run of repeats.
bool CullIndex::markRepeats(const QRectF& block, const RenderArgs& a, _EDropKind dropKind,
                            std::vector<char>& shown) const {
  const bool head = dropKind == DropKind_Head;
  const double drop = dropKind == DropKind_None ? 0.0 : static_cast<double>(a.fileDrop);
  // Along "u" the runs go, along "v" the shifted lines; a head drop swaps the axes.
  const double RU = head ? a.fileWidth : a.fileHeight, RV = head ? a.fileHeight : a.fileWidth;
  const double bv0 = head ? block.top() : block.left(), bv1 = head ? block.bottom() : block.right();
  const double bu0 = head ? block.left() : block.top(), bu1 = head ? block.right() : block.bottom();
  const double ev0 = head ? extent_.top() : extent_.left(), ev1 = head ? extent_.bottom() : extent_.right();
  const double eu0 = head ? extent_.left() : extent_.top(), eu1 = head ? extent_.right() : extent_.bottom();
  const double i0 = std::floor((bv0 - ev1) / RV), i1 = std::ceil((bv1 - ev0) / RV);
  if (i1 - i0 + 1 > kCullMaxRepeatCopies) return false;
  long long copies = 0;
  for (double i = i0; i <= i1; ++i) {
    const double shift = i * drop;
    const double j0 = std::floor((bu0 - eu1 - shift) / RU), j1 = std::ceil((bu1 - eu0 - shift) / RU);
    copies += static_cast<long long>(j1 - j0 + 1);
    if (copies > kCullMaxRepeatCopies) return false;
    for (double j = j0; j <= j1; ++j) {
      const double dv = i * RV, du = shift + j * RU;
      markRect(block.translated(head ? -du : -dv, head ? -dv : -du), shown);
    }
  }
  return true;
}

bool CullIndex::mark(const RenderArgs& a, _EDropKind dropKind, std::vector<char>& shown) const {
  if (a.fileWidth <= 0 || a.fileHeight <= 0 || !(a.zoomX > 0) || !(a.zoomY > 0) || a.w <= 0 || a.h <= 0) return false;
  // The zoom an object takes is whole per repeat; both it and the plain zoom are asked.
  const double zx = std::trunc(a.fileWidth * a.zoomX) / a.fileWidth;
  const double zy = std::trunc(a.fileHeight * a.zoomY) / a.fileHeight;
  const double lowX = zx > 0 ? std::min(zx, a.zoomX) : a.zoomX, lowY = zy > 0 ? std::min(zy, a.zoomY) : a.zoomY;
  const double highX = std::max(zx, a.zoomX), highY = std::max(zy, a.zoomY);
  const double viewX = static_cast<double>(a.posx) + a.viewStartX, viewY = static_cast<double>(a.posy) + a.viewStartY;
  const double padX = kCullPadPixels + 2 / lowX, padY = kCullPadPixels + 2 / lowY;
  const auto [left, right] = cullSpan(viewX, viewX + a.w, lowX, highX);
  const auto [top, bottom] = cullSpan(viewY, viewY + a.h, lowY, highY);
  const QRectF byView = QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-padX, -padY, padX, padY);
  const QRectF byFile = QRectF(a.fileStartX, a.fileStartY, a.w / lowX, a.h / lowY).adjusted(-padX, -padY, padX, padY);
  shown.assign(bounds_.size(), 0);
  for (const unsigned int i : always_) shown[i] = 1;
  if (cells_.empty()) return true;
  return markRepeats(byView, a, dropKind, shown) && markRepeats(byFile, a, dropKind, shown);
}

HRESULT CullSink::InformedAction(unsigned long, _EObserverEvent u_eReason, unsigned char*, int) {
  switch (u_eReason) {
    // Announcements that leave every object where it is.
    case ObserverEvent_ProgressInitialized:
    case ObserverEvent_ProgressUpdated:
    case ObserverEvent_ProgressTerminated:
    case ObserverEvent_ProgressPreTerminated:
    case ObserverEvent_ProgressNrOfThreadsChanged:
    case ObserverEvent_AutoProgressing:
    case ObserverEvent_CursorTypeChanged:
    case ObserverEvent_CursorColorChanged:
    case ObserverEvent_CursorChanged:
    case ObserverEvent_LineStyleChanged:
    case ObserverEvent_MarkColorChanged:
    case ObserverEvent_EyeDropperChanged:
    case ObserverEvent_EyeDropperColorChanged:
    case ObserverEvent_EyeDropperSelectionChanged:
    case ObserverEvent_UpdatePreviewSlider:
    case ObserverEvent_ResizePreview:
    case ObserverEvent_HidePreview:
    case ObserverEvent_UpdatePreview:
    case ObserverEvent_PreviewDisplayModeChanged:
    case ObserverEvent_PreviewZoomChanged:
    case ObserverEvent_PreviewPartSelected:
    case ObserverEvent_StartPreviewPartSelect:
    case ObserverEvent_StartPreviewPartSet:
    case ObserverEvent_PreviewPartAborted:
    case ObserverEvent_HotKeyPressed:
    case ObserverEvent_VectorObjSelectionChanged:
    case ObserverEvent_VectorInfoFocusChanged: break;
    default: generation_.fetch_add(1, std::memory_order_acq_rel); break;
  }
  return S_OK;
}

HRESULT CullSink::GetObserverID(unsigned long* u_pulObserverID) {
  if (!u_pulObserverID) return E_POINTER;
  *u_pulObserverID = reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this));
  return S_OK;
}

}  // namespace veyra::pattern
