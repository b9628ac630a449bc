// The line annotation drawn into a tile of the view: a pen of five view pixels per zoom step,
// in red, on a black section whose pen pixels alone reach the tile.
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "framework/interfaces/general_settings.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "funclib/pixel_maths/position.h"
#include "platform/memory.h"
#include "plugins/base/plugin_services.h"
#include "plugins/edit/annotations/ann_line.h"
#include "plugins/edit/annotations/annotation_view.h"
#include "plugins/edit/vectorbase/error_numbers.h"

namespace veyra::annotations {

bool CVeyraAnnLine::viewPoints(const AnnotationTile& t) {
  if (!points_) return false;
  unsigned int count = 0, countY = 0;
  int *xs = nullptr, *ys = nullptr;
  VEYRA_CHECK(points_->GetPointBufferFPX(&count, &xs), points_.Get());
  const std::unique_ptr<int, decltype(&CoTaskMemFree)> ownX(xs, &CoTaskMemFree);
  VEYRA_CHECK(points_->GetPointBufferFPY(&countY, &ys), points_.Get());
  const std::unique_ptr<int, decltype(&CoTaskMemFree)> ownY(ys, &CoTaskMemFree);
  if (countY != count || count < 2) return false;
  if (viewX_.size() != count) {
    viewX_.assign(count, 0);
    viewY_.assign(count, 0);
  }
  const _EDropKind dropKind = designGeometry().dropKind;
  for (unsigned int i = 0; i < count; ++i) {
    const QPoint p = toView(t, dropKind, xs[i], ys[i]);
    viewX_[i] = p.x();
    viewY_[i] = p.y();
  }
  return true;
}

// The part of the tile the pen can reach: the vertices' extent widened by half the pen and a
// pixel, cut to the tile (tile coordinates); empty when the pen misses the tile.
QRect CVeyraAnnLine::penArea(const AnnotationTile& t, int penWidth) const {
  const auto [minX, maxX] = std::minmax_element(viewX_.begin(), viewX_.end());
  const auto [minY, maxY] = std::minmax_element(viewY_.begin(), viewY_.end());
  const int margin = penWidth / 2 + 2;
  const QRect reach(QPoint(*minX - margin - t.posx, *minY - margin - t.posy),
                    QPoint(*maxX + margin - t.posx, *maxY + margin - t.posy));
  return reach.intersected(QRect(0, 0, t.w, t.h));
}

void CVeyraAnnLine::RenderImpl(const AnnotationTile& t) {
  if (data().renderMode != ObjRenderMode_Annotation || t.w <= 0 || t.h <= 0 || !t.result) return;
  // A line beside the tile is passed over before its vertices are read.
  const _EDropKind dropKind = designGeometry().dropKind;
  const QPoint a = toView(t, dropKind, bounds_[0], bounds_[1]), b = toView(t, dropKind, bounds_[2], bounds_[3]);
  if ((a.x() < t.posx && b.x() < t.posx) || (a.x() > t.posx + t.w && b.x() > t.posx + t.w)) return;
  if ((a.y() < t.posy && b.y() < t.posy) || (a.y() > t.posy + t.h && b.y() > t.posy + t.h)) return;
  if (!viewPoints(t)) return;
  const int penWidth = static_cast<int>(t.zoomX * kPenWidth);
  // Only the part the pen can reach is drawn and copied: the rest of the tile stays as it is.
  const QRect area = penArea(t, penWidth);
  if (area.isEmpty()) return;

  // Tile rows count upward: view row y is memory row y - posy, the section's row too.
  QImage section(area.width(), area.height(), QImage::Format_RGB32);
  if (section.isNull()) throw std::bad_alloc();
  section.fill(Qt::black);
  QPolygon line(static_cast<int>(viewX_.size()));
  for (std::size_t i = 0; i < viewX_.size(); ++i)
    line.setPoint(static_cast<int>(i), viewX_[i] - t.posx - area.x(), viewY_[i] - t.posy - area.y());
  {
    QPainter painter(&section);
    if (!painter.isActive()) VEYRA_THROW(vector::err::DrawingFailed);
    // No antialiasing: a blended edge differs from the black key and would reach the tile dark.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 0), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
  }
  // Opaque pixels, as the composed tile holds them; the key is opaque black.
  auto* pixels = reinterpret_cast<TRC*>(section.bits());
  const auto w = static_cast<unsigned>(area.width()), h = static_cast<unsigned>(area.height());
  TRC key = 0xFF000000u;
  if (renderingColorSpace() == RenderingColorSpace_LAB) {
    Convert2DBufferFrom_BGRA_To_baLX(pixels, w, h, 0, 0, w, h);
    BGRATobaLX(&key, reinterpret_cast<unsigned char*>(&key), 1);
  }
  pixel_maths::CopyTRCToTRCIfNotKeyColor(pixels, w, h, 0, 0, static_cast<TRC*>(t.result),
                                         static_cast<unsigned>(t.tileWidth), static_cast<unsigned>(t.tileHeight),
                                         static_cast<unsigned>(area.x()), static_cast<unsigned>(area.y()), w, h, key);
}

}  // namespace veyra::annotations
