#pragma once
// What the two shape handlers share of their feedback: the zoom they draw at, the box of the
// rotation centre's mark, and the view's redraw of a design area grown by the margins of the
// handles and the mark.
#include <QPointF>
#include <QRectF>
#include <array>

#include "framework/interfaces/drop_kind.h"

class QPainter;
struct IVeyraView;

namespace veyra::input {

// The design as SetEndRenderer tells it: size (file pixels) for the effective zoom, drop kept
// only, resolutions in file pixels per millimetre.
struct DesignGeometry {
  unsigned int width = 0, height = 0, drop = 0;
  _EDropKind dropKind{};
  double resX = 1.0, resY = 1.0;
};

// Width or height not above the float epsilon: nothing to redraw.
bool emptyArea(const QRectF& r);
// The design's zoom rounded down to whole screen pixels; a design of no size keeps previous,
// since every tolerance divides by it.
double effectiveZoom(unsigned int designPixels, double zoom, double previous);
// The mark of a rotation centre at (x, y) design pixels: 3 screen pixels, at least 1.5 design
// pixels, each way.
QRectF centreBox(double x, double y, double zoomX, double zoomY);
// Redraws the design-pixel area r, grown by 7 view pixels before and 8 after on each axis (7
// and 8 times the zoom when zoomed in). Without a view nothing happens. Throws the view's
// record when a call fails.
void invalidateDesignArea(IVeyraView* view, const QRectF& r, double zoomX, double zoomY);

// The handles as filled 7 x 7 squares in the colour (COLORREF), only the edge handles 1, 3, 5
// and 7 with edgeOnly, and the rotation centre as a ring of 6 pixels with a cross reaching 5
// each way, in red when the colour is dark and in blue when it is light; device pixels.
void drawFrameMarks(QPainter& p, const std::array<QPointF, 8>& handles, bool edgeOnly, QPointF centre,
                    unsigned int colorref);

}  // namespace veyra::input
