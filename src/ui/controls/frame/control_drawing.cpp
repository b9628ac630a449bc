/*
 * Draws the controls' lines, rectangles and 3-D edges with QPainter by GDI's pixel rules, and
 * carries a failed paint over to a later call. drawEdge takes its pens from controlPen, which may
 * throw, and its lines from gdiLine. DrawingState::paint turns an exception into a log entry and a
 * cleared flag; checkPending reports that flag once and sets it again.
 */
#include "control_drawing.h"

#include <atomic>
#include <cstdlib>

#include "error_numbers.h"
#include "funclib/pixel_maths/colorref.h"
#include "services/service_registry/log_entry.h"

namespace veyra::controls {

namespace {

std::atomic<int> failingPens{0};

constexpr int kLogLevelNormal = 4096;

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

QColor qcolor(COLORREF c) { return QColor::fromRgb(RgbFromColorRef(c)); }

QPen controlPen(COLORREF colour, int width) {
  // Takes one off the armed count without going below 0, even with several threads. A lost
  // exchange reloads left, so a positive value after the loop means this call took one: with 2
  // armed, two calls throw and the third gets its pen.
  int left = failingPens.load();
  while (left > 0 && !failingPens.compare_exchange_weak(left, left - 1)) {
  }
  if (left > 0) VEYRA_THROW(err::DrawingFailed);
  QPen pen(qcolor(colour), width);
  // Cosmetic keeps the width in pixels whatever the painter's scale.
  pen.setCosmetic(true);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

void failPensForTests(int count) { failingPens = count; }

void gdiLine(QPainter& p, int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  // Qt draws the end pixel as well, so the end moves back by one: from (0, 0) to (5, 0) covers x 0
  // to 4. A line of length one becomes a point.
  if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) {
    // Straight and diagonal lines: every pixel up to the one before the end.
    const int ex = x2 - sign(dx), ey = y2 - sign(dy);
    if (ex == x1 && ey == y1)
      p.drawPoint(x1, y1);
    else
      p.drawLine(x1, y1, ex, ey);
    return;
  }
  p.drawLine(x1, y1, x2, y2);
}

void fillRect(QPainter& p, const Rect& r, COLORREF colour) {
  if (r.width() > 0 && r.height() > 0) p.fillRect(r.toQRect(), qcolor(colour));
}

void drawEdge(QPainter& p, const Rect& r, EdgeKind edge, unsigned sides) {
  // Outer ring, then inner: top-left colour and bottom-right colour of each.
  const bool raised = edge == EDGE_RAISED;
  const COLORREF rings[2][2] = {{GetSysColor(raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW),
                                 GetSysColor(raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT)},
                                {GetSysColor(raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW),
                                 GetSysColor(raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT)}};
  Rect ring = r;
  for (const auto& colours : rings) {
    // A rectangle 2 pixels wide has room for the outer ring alone.
    if (ring.width() <= 0 || ring.height() <= 0) return;
    p.setPen(controlPen(colours[1]));
    if (sides & 0x8) gdiLine(p, ring.left, ring.bottom - 1, ring.right, ring.bottom - 1);
    if (sides & 0x4) gdiLine(p, ring.right - 1, ring.top, ring.right - 1, ring.bottom);
    p.setPen(controlPen(colours[0]));
    // Top and left stop one pixel early, so the top-right and bottom-left corners keep the
    // bottom-right colour.
    if (sides & 0x2) gdiLine(p, ring.left, ring.top, ring.right - 1, ring.top);
    if (sides & 0x1) gdiLine(p, ring.left, ring.top, ring.left, ring.bottom - 1);
    ring = ring.inflated(-1);
  }
}

bool DrawingState::paint(const char* routine, const char* sourceFile, int line, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    succeeded_ = false;
    const QByteArray text = QByteArray("Error: Exception during ") + routine;
    DllLogMsg(kLogLevelNormal, sourceFile, line, text.constData());
    return false;
  }
}

HRESULT DrawingState::checkPending(CQVErrorImpl& errors, const char* sourceFile, int line) {
  if (succeeded_) return S_OK;
  // Set before returning, so one failed paint fails one call.
  succeeded_ = true;
  errors.AddError(err::EarlierDrawingFailed, line, sourceFile);
  return E_FAIL;
}

}  // namespace veyra::controls
