/*
 * Translates GDI's colours, pens and brushes into Qt's and keeps the numbered table from which
 * records select them. A player creates an object with the pen and brush functions, stores it with
 * add or put, and later looks it up by its slot. The bound test stands apart from the table and is
 * asked before a shape is drawn.
 */
#include "metafile_objects.h"

#include <algorithm>
#include <cmath>

namespace veyra::import {

// Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
QColor metafileColour(std::uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

QPen metafilePen(std::uint32_t style, double width, std::uint32_t colourRef) {
  const std::uint32_t dash = style & 0x0F;
  if (dash == 5) return QPen(Qt::NoPen);
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                             Qt::DashDotDotLine};
  QPen pen(metafileColour(colourRef));
  // Styles from 6 up have no entry in the table and are drawn solid.
  pen.setStyle(dash < 5 ? kStyles[dash] : Qt::SolidLine);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // A negative width also takes the one-pixel branch.
  if (width > 0) {
    pen.setWidthF(width);
  } else {
    pen.setWidth(1);
    pen.setCosmetic(true);  // one device pixel whatever the mapping
  }
  return pen;
}

QBrush metafileBrush(std::uint32_t style, std::uint32_t colourRef, std::uint32_t hatch) {
  if (style == 1) return QBrush(Qt::NoBrush);
  const QColor colour = metafileColour(colourRef);
  if (style != 2) return QBrush(colour);
  static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(colour, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
}

bool beyondPictureBound(const QRectF& boxInPixels, qsizetype elements, const QSizeF& picture) {
  constexpr double kMostAreas = 64;  // of the picture's own area
  constexpr qsizetype kMostElements = qsizetype(1) << 20;
  const double area = std::max(boxInPixels.width(), 1.0) * std::max(boxInPixels.height(), 1.0);
  const double most = kMostAreas * std::max(picture.width(), 1.0) * std::max(picture.height(), 1.0);
  return elements > kMostElements || !std::isfinite(area) || area > most;
}

void MetafileObjects::add(MetafileObject object) {
  // Records refer to objects by slot number, so the lowest free slot must be taken: after slot 1
  // of 0 to 2 is erased, the next object becomes 1.
  for (MetafileObject& slot : slots_)
    if (slot.kind == MetafileObject::None) {
      slot = std::move(object);
      return;
    }
  slots_.push_back(std::move(object));
}

bool MetafileObjects::put(std::size_t index, MetafileObject object) {
  if (index >= slots_.size()) return false;
  slots_[index] = std::move(object);
  return true;
}

// The pointer goes into the table's vector, so an add that grows the table invalidates it.
const MetafileObject* MetafileObjects::at(std::size_t index) const {
  if (index >= slots_.size() || slots_[index].kind == MetafileObject::None) return nullptr;
  return &slots_[index];
}

void MetafileObjects::erase(std::size_t index) {
  if (index < slots_.size()) slots_[index] = MetafileObject{};
}

}  // namespace veyra::import
