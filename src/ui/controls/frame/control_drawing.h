#pragma once
// What every control's painting shares: rectangles in the Windows sense (right and bottom
// outside), lines that leave out their last pixel as GDI's do, 3-D edges in the system
// colours, pens that may fail, and the drawing-succeeded flag with its report to the next
// method that changes the look.
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <functional>

#include "framework/qv_error.h"
#include "platform/sys_colors.h"

namespace veyra::controls {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  // As PtInRect: left and top inside, right and bottom outside.
  bool contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
  Rect inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  QRect toQRect() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A one-pixel cosmetic pen (or wider) in colour. Throws error 5050 when it cannot be made
// (in tests: while failPensForTests is armed).
QPen controlPen(COLORREF colour, int width = 1);
// The next count pens fail; 0 disarms.
void failPensForTests(int count);

QColor qcolor(COLORREF c);
// From (x1, y1) towards (x2, y2), without the end pixel, in the painter's pen.
void gdiLine(QPainter& p, int x1, int y1, int x2, int y2);
void fillRect(QPainter& p, const Rect& r, COLORREF colour);

// DrawEdge's edges and sides.
enum EdgeKind : int { EDGE_RAISED = 0x0005, EDGE_SUNKEN = 0x000A };
inline constexpr unsigned BF_RECT = 0x000F;
// The two rings of the edge inside r (all four sides).
void drawEdge(QPainter& p, const Rect& r, EdgeKind edge, unsigned sides = BF_RECT);

// Conventions 3 and 4 of every control: a paint that throws is logged once ("Error:
// Exception during CGlideryCtrl::DrawAll") and clears the flag; the next method that changes
// the look finds it clear, sets it again and fails with 5051.
class DrawingState {
 public:
  // False when body threw.
  bool paint(const char* routine, const char* sourceFile, int line, const std::function<void()>& body);
  // S_OK, or E_FAIL with 5051 recorded in errors when the last paint failed.
  HRESULT checkPending(CQVErrorImpl& errors, const char* sourceFile, int line);
  bool succeeded() const { return succeeded_; }

 private:
  bool succeeded_ = true;
};

}  // namespace veyra::controls
