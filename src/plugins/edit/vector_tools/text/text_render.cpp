// The text drawn, bounded, hit and previewed run by run: each run's outline through its own
// matrix, with its own pen and models.
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "plugins/edit/vectorbase/vector_pen_p.h"
#include "text_layout.h"
#include "vector_text.h"

namespace veyra::vector_tools {

namespace {

QTransform runTransform(const std::array<double, 6>& m) { return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]); }

QRectF unitedBounds(const std::vector<QRectF>& parts) {
  QRectF all;
  for (std::size_t i = 0; i < parts.size(); ++i) all = i == 0 ? parts[i] : all.united(parts[i]);
  return all;
}

HRESULT putTextRect(const QRectF& r, double* x, double* y, double* w, double* h) {
  if (!x || !y || !w || !h) return E_POINTER;
  *x = r.x(), *y = r.y(), *w = r.width(), *h = r.height();
  return S_OK;
}

Qt::FillRule fillRuleOf(_EVectorFillMode mode) {
  return mode == VectorFillMode_Winding ? Qt::WindingFill : Qt::OddEvenFill;
}

}  // namespace

// A run's outline in design millimetres; a run without text keeps the frame as it is.
QPainterPath CVectorText::placedRunPath(std::size_t i) {
  std::lock_guard g(lock());
  QPainterPath path = runPath(i);
  path.setFillRule(fillRuleOf(data().fillMode));
  if (i >= runs_.size() || runs_[i].text.isEmpty()) return path;
  return runTransform(runs_[i].matrix).map(path);
}

QRectF CVectorText::runBounds(std::size_t i) {
  std::lock_guard g(lock());
  if (i >= runs_.size()) return {};
  const QPainterPath path = placedRunPath(i);
  if (path.isEmpty()) return {};
  const vector::GraphicState& pen = runs_[i].pen;
  return vector::boundsOf(vector::strokeArea(path, pen, pen.strokeWidth, false));
}

void CVectorText::PathBounds(QRectF& withPen, QRectF& withoutPen) {
  std::lock_guard g(lock());
  runBounds_.clear();
  for (std::size_t i = 0; i < runs_.size(); ++i) runBounds_.push_back(runBounds(i));
  withPen = withoutPen = unitedBounds(runBounds_);
}

HRESULT CVectorText::GetBoundingRect(double* x, double* y, double* w, double* h) {
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  QRectF withPen, withoutPen;
  PathBounds(withPen, withoutPen);
  return putTextRect(withPen, x, y, w, h);
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorText::GetBoundingRectWithoutPen(double* x, double* y, double* w, double* h) {
  return GetBoundingRect(x, y, w, h);
}

HRESULT CVectorText::GetGraphicsPath(QPainterPath* out) {
  if (!out) return E_POINTER;
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  *out = QPainterPath();
  if (data().points.empty()) return S_OK;
  out->setFillRule(fillRuleOf(data().fillMode));
  for (std::size_t i = 0; i < runs_.size(); ++i) out->addPath(placedRunPath(i));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// In view pixels: the pen's reach is a pixel at least, whatever the zoom.
HRESULT CVectorText::HitObject(double xMM, double yMM, double zoomX, double zoomY, char* hit) {
  if (!hit) return E_POINTER;
  VEYRA_COM_TRY
  *hit = 0;
  std::lock_guard g(lock());
  const vector::DesignGeometry geo = designGeometry();
  const QTransform toPixels = QTransform::fromScale(zoomX * geo.resX, zoomY * geo.resY);
  const QPointF p = toPixels.map(QPointF(xMM, yMM));
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const CTextRun& r = runs_[i];
    if (r.text.isEmpty()) continue;
    // The run's own models count as the object's: an imported text has only those.
    const bool stroked = data().strokeModels.selected > 0 || r.stroke.count() > 0;
    const bool filled = data().fillModels.selected > 0 || r.fill.count() > 0;
    const QPainterPath path = toPixels.map(placedRunPath(i));
    if (filled && path.contains(p)) return *hit = 1, S_OK;
    if (!stroked) continue;
    const double width = std::max(r.pen.strokeWidth * geo.resX * zoomX, 1.0);
    for (const QPainterPath& part : vector::strokeArea(path, r.pen, width, false))
      if (part.contains(p)) return *hit = 1, S_OK;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorText::RenderForPreview(QPainter* painter, unsigned int colour, int style, int viewStartX, int viewStartY,
                                      int, int viewHeight, double zoomX, double zoomY) {
  if (!painter) return E_POINTER;
  VEYRA_COM_TRY
  std::lock_guard g(lock());
  const vector::DesignGeometry geo = designGeometry();
  const QTransform toView(zoomX * geo.resX, 0, 0, -zoomY * geo.resY, -viewStartX, (viewHeight - 1) + viewStartY);
  const QColor rubber(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, antiAlias_);
  painter->setBrush(Qt::NoBrush);
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const CTextRun& r = runs_[i];
    if (r.text.isEmpty()) continue;
    const QPainterPath path = toView.map(placedRunPath(i));
    // One pixel wide: joins and caps do not show.
    QPen pen(Qt::white, 1.0);
    pen.setCosmetic(true);
    if (style == 2) {
      painter->setPen(pen);
      painter->drawPath(path);
      pen.setDashPattern({2.0, 4.0});
    }
    pen.setColor(rubber);
    painter->setPen(pen);
    painter->drawPath(path);
  }
  painter->restore();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

namespace {

// The outlines the texts were last drawn with: a view draws each text in every tile it
// meets and again on every scroll, and laying a text out costs far more than filling it.
// Keyed by everything the outline depends on, least recently used first out past a budget.
struct OutlineKey {
  QString text;
  FontRecord font;
  float size;
  QRectF rect;
  int alignment;
  bool operator==(const OutlineKey& o) const {
    return text == o.text && std::memcmp(&font, &o.font, sizeof font) == 0 && size == o.size && rect == o.rect &&
           alignment == o.alignment;
  }
};

struct OutlineKeyHash {
  std::size_t operator()(const OutlineKey& k) const {
    std::size_t h = qHash(k.text);
    h = qHashMulti(h, QByteArrayView(reinterpret_cast<const char*>(&k.font), sizeof k.font), k.size, k.rect.x(),
                   k.rect.y(), k.rect.width(), k.rect.height(), k.alignment);
    return h;
  }
};

class OutlineCache {
 public:
  QPainterPath outline(const OutlineKey& key) {
    {
      std::lock_guard g(mutex_);
      if (auto found = index_.find(key); found != index_.end()) {
        order_.splice(order_.begin(), order_, found->second);
        return found->second->second;
      }
    }
    // Laid out outside the lock: other tiles' threads go on meanwhile.
    QPainterPath path = TextOutline(key.text, key.font, key.size, key.rect, key.alignment);
    std::lock_guard g(mutex_);
    if (index_.count(key)) return path;
    order_.emplace_front(key, path);
    index_.emplace(key, order_.begin());
    bytes_ += bytesOf(order_.front());
    while (bytes_ > kBudget && order_.size() > 1) {
      bytes_ -= bytesOf(order_.back());
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    return path;
  }

 private:
  using Entry = std::pair<OutlineKey, QPainterPath>;
  static constexpr std::uint64_t kBudget = std::uint64_t(32) << 20;
  static std::uint64_t bytesOf(const Entry& e) {
    return std::uint64_t(e.second.elementCount()) * sizeof(QPainterPath::Element) +
           std::uint64_t(e.first.text.size()) * 2 * 2 + sizeof(Entry);
  }
  std::mutex mutex_;
  std::list<Entry> order_;
  std::unordered_map<OutlineKey, std::list<Entry>::iterator, OutlineKeyHash> index_;
  std::uint64_t bytes_ = 0;
};

QPainterPath cachedOutline(const QString& text, const FontRecord& font, float size, const QRectF& rect, int alignment) {
  static OutlineCache cache;
  return cache.outline({text, font, size, rect, alignment});
}

// A run as one Render call draws it, taken under the object's lock.
struct RunDrawing {
  QPainterPath shape;
  std::array<double, 6> matrix;
  vector::GraphicState pen;
  std::vector<vector::PassModel> fill, stroke;
  std::vector<unsigned short> addFill, addStroke;
  ComPtr<IPattern> addDesign;
  QRectF bounds;
  std::vector<QPointF> copies;
};

}  // namespace

void CVectorText::RenderCopies(const vector::RenderTarget& target, const vector::RepeatBlock& block,
                               vector::RenderState& s) {
  // What the runs draw, taken under the lock; the outlines are laid out outside it.
  std::vector<RunDrawing> runs;
  std::vector<std::pair<QString, FontRecord>> texts;
  std::vector<float> sizes;
  QRectF rect;
  int alignment = 0;
  Qt::FillRule rule = Qt::OddEvenFill;
  {
    std::lock_guard g(lock());
    s.antiAlias = antiAlias_;
    rect = layoutRect();
    alignment = alignment_;
    rule = fillRuleOf(data().fillMode);
    if (runBounds_.size() != runs_.size()) {
      QRectF withPen, withoutPen;
      PathBounds(withPen, withoutPen);
    }
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      const CTextRun& r = runs_[i];
      if (r.text.isEmpty() || (r.fill.count() == 0 && r.stroke.count() == 0)) continue;
      runs.push_back({{},
                      r.matrix,
                      r.pen,
                      vector::passModels(r.fill),
                      vector::passModels(r.stroke),
                      r.addFillModels,
                      r.addStrokeModels,
                      r.addDesign,
                      runBounds_[i],
                      {}});
      texts.emplace_back(r.text, r.fontRecord());
      sizes.push_back(r.size);
    }
  }
  for (std::size_t k = 0; k < runs.size(); ++k) {
    runs[k].shape = cachedOutline(texts[k].first, texts[k].second, sizes[k], rect, alignment);
    runs[k].shape.setFillRule(rule);
  }
  const bool multiply = target.data && target.data->boMultiply;
  if (runs.empty() || (!multiply && !vector::blockVisible(s, block))) return;
  // The copy positions, computed again only when a run's translation differs from the last.
  std::optional<QPointF> last;
  std::vector<QPointF> copies;
  for (RunDrawing& r : runs) {
    const QPointF translation(r.matrix[4], r.matrix[5]);
    if (!last || *last != translation) {
      last = translation;
      vector::RenderState at = s;
      at.bounds = r.bounds;
      at.matrix = r.matrix;
      copies = multiply ? vector::repeatCopies(at, block) : std::vector<QPointF>{translation};
    }
    r.copies = copies;
  }
  // The fill pass knocks the object's pen out where the object strokes; the stroke pass
  // draws each run's own pen.
  for (const bool stroke : {false, true})
    for (const RunDrawing& r : runs) {
      if (r.copies.empty() || (stroke ? r.stroke : r.fill).empty()) continue;
      vector::RenderState pass = s;
      pass.shape = r.shape;
      pass.matrix = r.matrix;
      pass.copies = r.copies;
      pass.addPattern = r.addDesign.Get();
      pass.addFillModels = r.addFill;
      pass.addStrokeModels = r.addStroke;
      pass.fillModels = stroke ? std::vector<vector::PassModel>{} : r.fill;
      pass.strokeModels = stroke ? r.stroke : std::vector<vector::PassModel>{};
      if (stroke) pass.graphics = r.pen;
      vector::renderCopies(target, pass);
    }
}

}  // namespace veyra::vector_tools
