#pragma once
// What the display stage's feedback drawing shares: the view window's painter for one call,
// the mapping of design pixels, millimetres and window pixels to window pixels, and pens of
// the Windows pen styles carried over to QPainter.
#include <QPainter>
#include <QPoint>
#include <memory>
#include <vector>

#include "framework/catching.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/view_wnd.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"

namespace veyra::rendering {

// The view window's painter for one operation: given back on every way out.
class WindowDc {
 public:
  explicit WindowDc(IViewWnd* view) : view_(view) {
    if (!view_) VEYRA_THROW(CVeyraException::NullPointer);
    VEYRA_CHECK(view_->GetHDC(&dc_), view_);
    if (!dc_) VEYRA_THROW(CVeyraException::NullPointer);
  }
  ~WindowDc() {
    if (!dc_) return;
    veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The view's drawing surface could not be released"),
                      [&] { view_->ReleaseHDC(dc_); });
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  QPainter* get() const { return dc_; }
  void release() {
    QPainter* dc = dc_;
    dc_ = nullptr;
    VEYRA_CHECK(view_->ReleaseHDC(dc), view_);
  }

 private:
  IViewWnd* view_;
  QPainter* dc_ = nullptr;
};

// The painter a primitive draws with: the one of the display call under way while the
// visualize objects draw (the window hands out one painter at a time), else its own. The
// painter's pen, brush and font come back as they were.
class FeedbackDc {
 public:
  FeedbackDc(IViewWnd* view, QPainter* active);
  ~FeedbackDc();
  FeedbackDc(const FeedbackDc&) = delete;
  FeedbackDc& operator=(const FeedbackDc&) = delete;
  QPainter& operator*() const { return *dc_; }
  QPainter* operator->() const { return dc_; }
  // Gives an own painter back (queuing the window's update); failures are thrown.
  void release();

 private:
  std::unique_ptr<WindowDc> own_;
  QPainter* dc_ = nullptr;
};

// The painter the primitives draw with for the length of a step that holds the window's.
struct ActiveDc {
  ActiveDc(QPainter*& slot, QPainter* dc) : slot(slot), previous(slot) { slot = dc; }
  ~ActiveDc() { slot = previous; }
  ActiveDc(const ActiveDc&) = delete;
  ActiveDc& operator=(const ActiveDc&) = delete;
  QPainter*& slot;
  QPainter* previous;
};

// The view geometry of a primitive and the design's repeat, with which design positions
// become window pixels: a design pixel (x, y) of repeat (t, u) lies at
// trunc(trunc(W zx) t + zx x' - startX), and rows run from the bottom of the view.
struct FeedbackMapping {
  int viewStartX = 0, viewStartY = 0, viewHeight = 0;
  double zoomX = 1, zoomY = 1;
  _ETactrelDrawMode mode = TactrelDrawMode_Normal;
  double width = 0, height = 0;  // the repeat in design pixels
  double resX = 0, resY = 0;     // pixels per millimetre of UseMM
  bool snap = false;

  // False when the mode needs a repeat (or a resolution) that is not known: nothing is drawn.
  bool usable() const;
  // (x, y) read as the mode says: design pixels, window pixels or millimetres.
  QPoint map(double x, double y) const;
  // A design position in pixels, possibly fractional.
  QPoint design(double x, double y) const;
};

enum class FeedbackShape { Line, Rect, Ellipse, Polyline, Polygon };

// The largest window coordinate handed to the painter: far design points are pulled in.
inline constexpr double kFarthestPixel = 1 << 24;

// A pen of a Windows pen style: 0 and 6 solid, 5 none, 1 to 4 patterned over white (the
// opaque background), 2 as dash 2, gap 4; a wider pen is always solid.
struct PenLook {
  unsigned int colour = 0;  // 0x00BBGGRR
  int style = 0;
  int width = 1;
  const QPen* caller = nullptr;  // used as given when set
};

QColor colourOf(unsigned int colorref);

// Draws the figure once with the pen (and the painter's brush), twice for a patterned pen:
// solid white first, then the pattern without the brush.
template <class Draw>
void stroke(QPainter& p, const PenLook& look, Draw&& draw);

// The solid pen of the first pass and the pen of the last; the first is NoPen when the look
// needs one pass only.
void pensOf(const PenLook& look, QPen* under, QPen* over);

template <class Draw>
void stroke(QPainter& p, const PenLook& look, Draw&& draw) {
  QPen under, over;
  pensOf(look, &under, &over);
  if (under.style() != Qt::NoPen) {
    p.setPen(under);
    draw();
    p.setBrush(Qt::NoBrush);
  }
  p.setPen(over);
  draw();
}

// A line as GDI draws it, without its end pixel (one major step short), and a polyline of
// such lines, each segment's start drawn by it.
void drawLineTo(QPainter& p, QPoint a, QPoint b);
void drawPolylineTo(QPainter& p, const std::vector<QPoint>& pts);

// A hook of half size s at window point q (s < 0: a diagonal cross of half size -s).
void drawHook(QPainter& p, const PenLook& look, QPoint q, int s);

}  // namespace veyra::rendering
