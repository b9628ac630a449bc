#pragma once
// What Windows and enhanced metafiles share: colour references, pens and brushes as GDI
// describes them, mapped onto Qt's, the object table that records select by index, and the
// bound of the work one shape may cause.
#include <QBrush>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <vector>

namespace veyra::import {

// A COLORREF (0x00BBGGRR).
QColor metafileColour(std::uint32_t colourRef);
// A pen of GDI style (low four bits: solid, dash, dot, dash-dot, dash-dot-dot, null, inside
// frame) and width in logical units; width 0 is one device pixel. GDI's pens end and join round.
QPen metafilePen(std::uint32_t style, double width, std::uint32_t colourRef);
// A brush of GDI style (0 solid, 1 null, 2 hatched, others solid) and hatch (0 to 5).
QBrush metafileBrush(std::uint32_t style, std::uint32_t colourRef, std::uint32_t hatch);

struct MetafileObject {
  enum Kind { None, Pen, Brush, Other } kind = None;
  QPen pen;
  QBrush brush;
};

// True when drawing a shape costs far more than the picture's own size, so that its record
// is left out: its box in the painter's pixels (its pen included) beyond 64 times the
// picture's area, or more than 2^20 elements. Qt's raster fill walks every pixel of an edge's
// width on every row, so edges far beside the picture kept it busy for minutes.
bool beyondPictureBound(const QRectF& boxInPixels, qsizetype elements, const QSizeF& picture);

class MetafileObjects {
 public:
  explicit MetafileObjects(std::size_t count) : slots_(count) {}
  // Into the first free slot (Windows metafiles), growing a table the header made too small.
  void add(MetafileObject object);
  // Into slot `index` (enhanced metafiles name it); false for one beyond the table.
  bool put(std::size_t index, MetafileObject object);
  // Null for an empty slot or one beyond the table.
  const MetafileObject* at(std::size_t index) const;
  void erase(std::size_t index);

 private:
  std::vector<MetafileObject> slots_;
};

}  // namespace veyra::import
