// The vector object drawn into a tile: every copy the repeat places in the block is filled
// and stroked into a coverage image (blue byte = coverage, no anti-aliasing), whose dirty part
// is blended model by model into the blend buffers. Several tiles render at once: the copy
// list and the dirty rectangles belong to the call, the coverage image with its painter and
// the clipping region to the calling thread.
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/error_numbers.h"
#include "funclib/design_utils/model_queries_design.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "vector_object.h"
#include "vector_pen_p.h"
#include "vector_render_p.h"

namespace veyra::vector {

namespace {

constexpr unsigned short kNoModel = 0xFFFF;
constexpr unsigned short kNoModel2 = 0xFFFE;
constexpr unsigned short kBufferIndexBit = 0x8000;
constexpr double kEmpty = 1.1920929e-7;
constexpr QRgb kCovered = 0xff0000ff;
constexpr QRgb kFillCovered = 0xff00ff00;  // green, where one drawing holds both passes
constexpr QRgb kKnockOut = 0xff000000;     // opaque black: no blue

}  // namespace

std::array<std::int32_t, 4> pixelRectOf(const QRectF& b, double rx, double ry) {
  if (b.width() <= kEmpty || b.height() <= kEmpty) return {0, 0, 0, 0};
  return {static_cast<std::int32_t>(std::trunc(b.x() * rx - 1)), static_cast<std::int32_t>(std::trunc(b.y() * ry - 1)),
          static_cast<std::int32_t>(std::trunc(rx * (b.x() + b.width()) + 1)),
          static_cast<std::int32_t>(std::trunc(ry * (b.y() + b.height()) + 1))};
}

unsigned char opacityByte(unsigned int percent) {
  return static_cast<unsigned char>(std::min(255.0, std::trunc(percent * 2.55 + 0.5)));
}

void CVectorObject::UpdateBounds() {
  std::lock_guard g(lock_);
  PathBounds(boundsWithPen_, boundsWithoutPen_);
  data_.rect = pixelRectOf(boundsWithPen_, geometry_.resX, geometry_.resY);
  data_.pathValid = 1;
}

HRESULT CVectorObject::PutGraphicsPathIntoRegion(QPainterPath* region) {
  if (!region) return E_POINTER;
  VEYRA_COM_TRY
  const DesignGeometry geo = designGeometry();
  region->addPath(QTransform::fromScale(geo.resX, geo.resY).map(outline()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::SetClippingRegion(const QPainterPath* region) {
  std::lock_guard g(lock_);
  if (region)
    clips_[QThread::currentThreadId()] = *region;
  else
    clips_.erase(QThread::currentThreadId());
  return S_OK;
}

namespace {

using Block = RenderTarget;

// The fill and stroke of every copy into the coverage image, and the blend of its dirty part.
class CopyRenderer {
 public:
  CopyRenderer(const Block& block, const RenderState& state) : b_(block), s_(state) {}
  CopyRenderer(const CopyRenderer&) = delete;
  CopyRenderer& operator=(const CopyRenderer&) = delete;
  // The next object on this thread starts without this one's clip.
  ~CopyRenderer() {
    if (painting_ && s_.clip) canvas_->painter->setClipping(false);
  }

  void run() {
    const bool fills = anyUsed(s_.fillModels), strokes = anyUsed(s_.strokeModels);
    if (fills && strokes && copiesApart()) return runBoth();
    if (fills) pass(false);
    if (strokes) pass(true);
  }

 private:
  // Buffer i takes model m when it holds m's model of the object's package, or when m names it.
  bool uses(const PassModel& m, int i) const {
    if (m.number & kBufferIndexBit) return (m.number & ~kBufferIndexBit) == i;
    const _VectorRenderData* d = b_.data;
    if (!d || !d->pusModelNrs || !d->pusPackageNrs) return false;
    const unsigned short nr = d->pusModelNrs[i];
    return nr != kNoModel && nr != kNoModel2 && nr == m.number && d->pusPackageNrs[i] == s_.package;
  }

  bool anyUsed(const std::vector<PassModel>& models) const {
    for (const PassModel& m : models)
      for (int i = 0; i < b_.nrOfBuffers; ++i)
        if (uses(m, i)) return true;
    return false;
  }

  // The coverage byte a pass blends through.
  enum class Channel { Blue, Green };

  // One model's blend into one buffer, or the error it raises in its turn (an L12 buffer, an
  // algorithm that does not draw).
  struct Blend {
    pixel_maths::CoverageBlend kernel{};
    bool unsupported = false;
  };

  // A pass on its own: its copies drawn, and the dirty part blended.
  void pass(bool stroke) {
    const QRect dirty = draw(stroke);
    if (!dirty.isEmpty()) blendAll(blends(stroke), dirty, Channel::Blue);
  }

  // Both passes from one drawing. One blend each (a model in one buffer each, the usual case)
  // goes through the drawing once for both.
  void runBoth() {
    const auto [fill, stroke] = drawBoth();
    const std::vector<Blend> fills = fill.isEmpty() ? std::vector<Blend>{} : blends(false);
    const std::vector<Blend> strokes = stroke.isEmpty() ? std::vector<Blend>{} : blends(true);
    if (fills.size() == 1 && strokes.size() == 1 && !fills[0].unsupported && !strokes[0].unsupported) {
      const QRect r = fill | stroke;
      pixel_maths::AlphaBlendThroughGreenThenBlueOfTrc(
          source(), unsigned(b_.w), unsigned(b_.h), unsigned(r.left()), unsigned(r.top()), unsigned(r.width()),
          unsigned(r.height()), fills[0].kernel, strokes[0].kernel, unsigned(b_.tileWidth), unsigned(b_.tileHeight));
      return;
    }
    blendAll(fills, fill, Channel::Green);
    blendAll(strokes, stroke, Channel::Blue);
  }

  // The blends of a pass in order: every buffer that takes one of its models.
  std::vector<Blend> blends(bool stroke) {
    const std::vector<PassModel>& models = stroke ? s_.strokeModels : s_.fillModels;
    std::vector<Blend> out;
    for (std::size_t k = 0; k < models.size(); ++k)
      for (int i = 0; i < b_.nrOfBuffers; ++i)
        if (uses(models[k], i))
          if (std::optional<Blend> b = blendOf(models[k], colourOf(models[k], k, stroke), i)) out.push_back(*b);
    return out;
  }

  void blendAll(const std::vector<Blend>& blends, const QRect& r, Channel channel) {
    if (r.isEmpty()) return;
    using namespace pixel_maths;
    const auto w = static_cast<unsigned>(b_.w), h = static_cast<unsigned>(b_.h);
    const auto tw = static_cast<unsigned>(b_.tileWidth), th = static_cast<unsigned>(b_.tileHeight);
    const auto x0 = static_cast<unsigned>(r.left()), y0 = static_cast<unsigned>(r.top());
    const auto rw = static_cast<unsigned>(r.width()), rh = static_cast<unsigned>(r.height());
    const bool green = channel == Channel::Green;
    for (const Blend& b : blends) {
      if (b.unsupported) VEYRA_THROW(err::NotSupported);
      const CoverageBlend& k = b.kernel;
      if (k.grey)
        (green ? AlphaBlendDensityWithAlphaGreenOfTrcToL08 : AlphaBlendDensityWithAlphaBlueOfTrcToL08)(
            source(), w, h, x0, y0, static_cast<unsigned char>(k.value), static_cast<L08*>(k.dst), k.opacity, tw, th,
            x0, y0, rw, rh, k.flat);
      else
        (green ? AlphaBlendColorWithAlphaGreenOfTrcToTrc : AlphaBlendColorWithAlphaBlueOfTrcToTrc)(
            source(), w, h, x0, y0, k.value, static_cast<TRC*>(k.dst), k.opacity, tw, th, x0, y0, rw, rh, k.flat);
    }
  }

  const TRC* source() const { return reinterpret_cast<const TRC*>(image_->constBits()); }

  unsigned int colourOf(const PassModel& m, std::size_t k, bool stroke) const {
    if (!s_.edgeToEdge) return m.colour;
    const short screen = stroke ? s_.touchFitStroke : s_.touchFitFill;
    const std::vector<unsigned short>& add = stroke ? s_.addStrokeModels : s_.addFillModels;
    const bool fits = s_.addPattern ? k < add.size() && IsModelNrTouchFitForScreen(s_.addPattern, 0, add[k], screen)
                                    : IsModelNrTouchFitForScreen(s_.pattern, s_.package, m.number, screen);
    return fits ? m.colour : 0;
  }

  // One coverage image per rendering thread with its painter, kept for its next blocks: a
  // block's objects would otherwise allocate a whole tile and start a painter each.
  // Premultiplied, so that zero (memset) is uncovered; drawn opaque, its blue byte is the
  // coverage. The painter is ended before its image goes.
  struct Canvas {
    QImage image;
    std::optional<QPainter> painter;
  };

  QImage& coverage() {
    thread_local Canvas canvas;
    QImage& image = canvas.image;
    if (image.width() != b_.w || image.height() != b_.h) {
      canvas.painter.reset();
      image = QImage(b_.w, b_.h, QImage::Format_ARGB32_Premultiplied);
      if (image.isNull()) VEYRA_THROW(framework::err::OutOfMemory);
    }
    canvas_ = &canvas;
    image_ = &image;
    return image;
  }

  // Every copy into the coverage image, cleared where they draw; the union of their dirty
  // rectangles.
  QRect draw(bool stroke) {
    std::vector<const PreparedCopy*> drawn;
    QRect dirty;
    for (const PreparedCopy& c : preparedCopies()) {
      const QRect d = stroke ? c.strokeDirty : c.fillDirty;
      if (d.isEmpty()) continue;
      dirty = dirty.united(d);
      drawn.push_back(&c);
    }
    if (dirty.isEmpty()) return {};
    QPainter& painter = clearedPainter(dirty);
    for (const PreparedCopy* c : drawn) {
      clipTo(painter, *c);
      if (!stroke) paint(painter, c->path, kCovered);
      paint(painter, c->pen, stroke ? kCovered : kKnockOut);
    }
    return dirty;
  }

  // Both passes in one drawing, where the copies lie apart: the fill in green, then the pen in
  // blue, which takes the green out beneath it as the knock-out does. The fill's and the
  // stroke's dirty unions.
  std::pair<QRect, QRect> drawBoth() {
    QRect fill, stroke;
    for (const PreparedCopy& c : preparedCopies()) fill |= c.fillDirty, stroke |= c.strokeDirty;
    if (fill.isEmpty() && stroke.isEmpty()) return {};
    QPainter& painter = clearedPainter(fill | stroke);
    for (const PreparedCopy& c : preparedCopies()) {
      if (c.fillDirty.isEmpty() && c.strokeDirty.isEmpty()) continue;
      clipTo(painter, c);
      if (!c.fillDirty.isEmpty()) paint(painter, c.path, kFillCovered);
      paint(painter, c.pen, kCovered);
    }
    return {fill, stroke};
  }

  // Whether no two copies draw into the same pixels: then the order of their fills and
  // knock-outs cannot matter.
  bool copiesApart() {
    const std::vector<PreparedCopy>& copies = preparedCopies();
    for (std::size_t a = 0; a < copies.size(); ++a)
      for (std::size_t b = a + 1; b < copies.size(); ++b)
        if ((copies[a].fillDirty | copies[a].strokeDirty).intersects(copies[b].fillDirty | copies[b].strokeDirty))
          return false;
    return true;
  }

  // The painter on the coverage image, the rectangle cleared.
  QPainter& clearedPainter(const QRect& r) {
    QImage& image = coverage();
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memset(bits + y * stride + r.left() * qsizetype(sizeof(QRgb)), 0, r.width() * sizeof(QRgb));
    std::optional<QPainter>& painter = canvas_->painter;
    if (!painter) {
      painter.emplace(&image);
      painter->setPen(Qt::NoPen);
    }
    if (!painting_) {
      painter->setRenderHint(QPainter::Antialiasing, s_.antiAlias);
      painting_ = true;
    }
    return *painter;
  }

  static void paint(QPainter& painter, const QPainterPath& path, QRgb colour) {
    painter.setBrush(QColor::fromRgb(colour));
    painter.drawPath(path);
  }
  static void paint(QPainter& painter, const StrokeArea& pen, QRgb colour) {
    painter.setBrush(QColor::fromRgb(colour));
    for (const QPainterPath& part : pen) painter.drawPath(part);
  }

  // Millimetres of the design to the coverage image: memory row r is view row
  // viewStartY + posy + r, column c view column viewStartX + posx + c.
  QTransform toImage(QPointF translation) const {
    const auto& m = s_.matrix;
    return QTransform(m[0], m[1], m[2], m[3], translation.x(), translation.y()) * QTransform::fromScale(b_.sx, b_.sy) *
           QTransform::fromTranslate(-(b_.posx + b_.viewStartX), -(b_.posy + b_.viewStartY));
  }

  QRect dirtyOf(const QRectF& r) const {
    const int x = static_cast<int>(std::trunc(r.x())) - 2, y = static_cast<int>(std::trunc(r.y())) - 2;
    const QRect d(x, y, static_cast<int>(std::trunc(r.width() + 1)) + 4,
                  static_cast<int>(std::trunc(r.height() + 1)) + 4);
    return d.intersected(QRect(0, 0, b_.w, b_.h));
  }

  struct PreparedCopy {
    QPointF copy;
    QPainterPath path;
    StrokeArea pen;  // with stroke models: the stroke, and the knock-out of the fill
    QRect fillDirty, strokeDirty;
  };

  // Each copy's outline and pen in the coverage image, made once for both passes.
  const std::vector<PreparedCopy>& preparedCopies() {
    if (!prepared_) {
      prepared_.emplace();
      const double width = std::max(s_.graphics.strokeWidth * b_.sx, 1.0);
      for (const QPointF& copy : s_.copies) {
        PreparedCopy c{copy, toImage(copy).map(s_.shape), {}, {}, {}};
        // The pen knocks the fill out where the object strokes, and draws a stroke pass.
        if (s_.stroked || !s_.strokeModels.empty()) c.pen = strokeArea(c.path, s_.graphics, width, true);
        c.fillDirty = dirtyOf(c.path.boundingRect());
        c.strokeDirty = dirtyOf(boundsOf(c.pen));
        prepared_->push_back(std::move(c));
      }
    }
    return *prepared_;
  }

  // The lent region, carried along with the copy, as the painter's clip.
  void clipTo(QPainter& painter, const PreparedCopy& c) const {
    if (!s_.clip) return;
    // The region is in design pixels.
    const QPointF shift = c.copy - QPointF(s_.matrix[4], s_.matrix[5]);
    const QTransform t = QTransform::fromTranslate(shift.x() * s_.resX, shift.y() * s_.resY) *
                         QTransform::fromScale(b_.sx / s_.resX, b_.sy / s_.resY) *
                         QTransform::fromTranslate(-(b_.posx + b_.viewStartX), -(b_.posy + b_.viewStartY));
    painter.setClipPath(t.map(*s_.clip));
  }

  // The blend of model m into buffer i: a colour buffer takes the colour (the background's
  // when rubbing) at the object's opacity, an 8-bit one the density (full strength: 255 at
  // full opacity); other pixel types take none.
  std::optional<Blend> blendOf(const PassModel& m, unsigned int colour, int i) {
    const bool rubber = s_.algorithm == EditAlgorithm_Rubber;
    if (!rubber && s_.algorithm != EditAlgorithm_DrawNormal && s_.algorithm != EditAlgorithm_DrawFlat)
      return Blend{{}, true};
    const bool flat = s_.algorithm == EditAlgorithm_DrawFlat && !rubber;
    const bool full = b_.data && b_.data->pbo2LevelFlags && b_.data->pbo2LevelFlags[i];
    switch (bytesPerPixelOf(m.type)) {
      case 4:
        if (rubber && !background_) background_ = GetTrcBackgroundColor(s_.pattern);
        return Blend{{b_.buffers[i], false, rubber ? *background_ : colour, s_.opacity, flat}};
      case 1: {
        unsigned char value = rubber ? 0 : static_cast<unsigned char>(colour & 0xFF);
        if (full && value) value = 255;
        return Blend{{b_.buffers[i], true, value, full ? static_cast<unsigned char>(255) : s_.opacity, flat}};
      }
      case 2: return Blend{{}, true};
      default: return std::nullopt;
    }
  }

  const Block& b_;
  const RenderState& s_;
  QImage* image_ = nullptr;
  std::optional<std::vector<PreparedCopy>> prepared_;
  std::optional<unsigned int> background_;  // the design's, fetched at the first rubbed colour buffer
  Canvas* canvas_ = nullptr;
  bool painting_ = false;  // the canvas's painter set up for this object
};

}  // namespace

std::vector<PassModel> passModels(const ModelList& list) {
  std::vector<PassModel> out;
  const std::size_t n = std::min<std::size_t>(list.selected, list.numbers.size());
  for (std::size_t k = 0; k < n; ++k)
    out.push_back({list.numbers[k],
                   k < list.pixmapTypes.size() ? static_cast<_EPixmapType>(list.pixmapTypes[k]) : PixmapType_None,
                   k < list.colours.size() ? list.colours[k] : 0u});
  return out;
}

void renderCopies(const RenderTarget& t, const RenderState& s) { CopyRenderer(t, s).run(); }

void CVectorObject::PathBounds(QRectF& withPen, QRectF& withoutPen) {
  const QPainterPath path = outline();
  withoutPen = path.boundingRect();
  const bool stroked = data_.strokeModels.selected > 0;
  withPen = stroked && !path.isEmpty() ? boundsOf(strokeArea(path, data_.graphics, data_.graphics.strokeWidth, false))
                                       : withoutPen;
}

// The copies that meet the block are given in s.copies.
void CVectorObject::RenderCopies(const RenderTarget& t, const RepeatBlock&, RenderState& s) {
  if (s.fillModels.empty() && s.strokeModels.empty()) return;
  renderCopies(t, s);
}

RenderState CVectorObject::renderState(bool withShape) {
  std::lock_guard g(lock_);
  if (!data_.pathValid) UpdateBounds();
  RenderState s;
  s.pattern = pattern_.Get();
  s.addPattern = addPattern_.Get();
  s.addStrokeModels = addStrokeModels_;
  s.addFillModels = addFillModels_;
  s.package = data_.packageNr;
  s.algorithm = data_.algorithm;
  s.opacity = opacityByte(data_.opacity);
  s.edgeToEdge = data_.edgeToEdge != 0;
  s.touchFitFill = data_.touchFitFill;
  s.touchFitStroke = data_.touchFitStroke;
  s.graphics = data_.graphics;
  s.matrix = data_.matrix;
  s.resX = geometry_.resX;
  s.resY = geometry_.resY;
  s.drop = geometry_.dropMM;
  s.dropKind = geometry_.dropKind;
  s.bounds = boundsWithPen_;
  if (withShape) AddShapeToPath(s.shape);
  s.shape.setFillRule(data_.fillMode == VectorFillMode_Winding ? Qt::WindingFill : Qt::OddEvenFill);
  s.fillModels = passModels(data_.fillModels);
  s.strokeModels = passModels(data_.strokeModels);
  s.stroked = !s.strokeModels.empty();
  if (auto at = clips_.find(QThread::currentThreadId()); at != clips_.end()) s.clip = at->second;
  s.display = data_.displayObject != 0;
  return s;
}

HRESULT CVectorObject::Render(void** BlendBuffers, int NrOfBuffers, void*, int posx, int posy, int w, int h,
                              int TileWidth, int TileHeight, int ViewStartX, int ViewStartY, int, int, int FileStartX,
                              int FileStartY, int FileWidth, int FileHeight, unsigned int, _EDropKind, double ZoomX,
                              double ZoomY, int, void* pvData) {
  HRESULT hr = S_OK;
  // Only the calling thread lends itself a region, before its Render.
  bool lentClip = false;
  try {
    // Where the object lies is read first: most objects of a design miss most blocks, and the
    // whole state is taken only for one that meets the block.
    Placement place;
    bool display = false;
    {
      std::lock_guard g(lock_);
      lentClip = clips_.contains(QThread::currentThreadId());
      if (!data_.pathValid) UpdateBounds();
      display = data_.displayObject != 0;
      place.matrix = data_.matrix;
      place.resX = geometry_.resX;
      place.resY = geometry_.resY;
      place.drop = geometry_.dropMM;
      place.dropKind = geometry_.dropKind;
      place.bounds = boundsWithPen_;
    }
    if (display && w > 0 && h > 0 && FileWidth > 0 && FileHeight > 0 && place.resX > 0 && place.resY > 0) {
      const double zx = std::trunc(FileWidth * ZoomX) / FileWidth, zy = std::trunc(FileHeight * ZoomY) / FileHeight;
      const auto* data = static_cast<const _VectorRenderData*>(pvData);
      const RepeatBlock rb{posx,       posy,       w,         h,          ViewStartX, ViewStartY,
                           FileStartX, FileStartY, FileWidth, FileHeight, zx,         zy};
      std::vector<QPointF> copies;
      if (zx > 0 && zy > 0) {
        if (data && data->boMultiply)
          copies = repeatCopies(place, rb);
        else if (blockVisible(place, rb))
          copies = {QPointF(place.matrix[4], place.matrix[5])};
      }
      if (!copies.empty()) {
        RenderState s = renderState(WantsShapeForRender());
        s.copies = std::move(copies);
        const RenderTarget target{BlendBuffers, NrOfBuffers, posx,       posy,        w,           h,   TileWidth,
                                  TileHeight,   ViewStartX,  ViewStartY, zx * s.resX, zy * s.resY, data};
        RenderCopies(target, rb, s);
      }
    }
  } catch (...) {
    hr = recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
  if (lentClip) {
    std::lock_guard g(lock_);
    clips_.erase(QThread::currentThreadId());
  }
  return hr;
}

}  // namespace veyra::vector
