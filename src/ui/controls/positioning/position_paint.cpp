// The positioning control's picture, its scroll bars and the zoom. Everything is drawn into
// one image per paint and shown in one piece.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>

#include "framework/handler_catch.h"
#include "position_ctrl.h"

namespace veyra::controls::positioning {
namespace {

// Turns the area, the placed objects and the control's marks into pixels, and keeps the scroll
// offsets in step with the zoom. A paint event first runs updateBars, which settles g_.hpos and
// g_.vpos, and then LayoutPainter draws layer over layer with those offsets, converting
// millimetres by resolution and zoom. Zooming and scrolling change g_ and ask for a repaint, so
// the geometry in g_ is the state that everything here shares. Painting also writes state: the
// selected object's rectangle is stored in trackerRect_ while the objects are drawn.
const QColor kBackground(235, 235, 235);
const QColor kAreaOutline(192, 192, 192);
const QColor kUsable(237, 247, 232);
const QColor kOutsideValid(200, 200, 200);
const QColor kRightEdge(128, 128, 128);
const QColor kLetter(200, 240, 200);
const QColor kSelection(230, 125, 0);
const QColor kConflict(220, 50, 50);

// Cuts toward zero, so 7.9 gives 7 and -7.9 gives -7. Positions left of or above the view are
// negative and therefore move toward the view, not away from it.
int truncated(double v) { return int(std::trunc(v)); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundedAway(double v) { return int(v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5)); }

// A rectangle of the left, top, right, bottom form: the right and bottom lines excluded.
QRect edges(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// A one pixel pen draws a rectangle one pixel wider and higher than its size, so the outline is
// shrunk by one to stay on the last column and row of r.
void frame(QPainter& p, const QRect& r, const QColor& pen, const QBrush& fill) {
  p.fillRect(r, fill);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Two 2 x 2 blocks on the diagonal of a 4 x 4 tile repeat as a checkerboard. The texture is
// anchored at the painter's origin, so the pattern stays still while the area scrolls over it.
QBrush marginBrush() {
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(kUsable);
  for (const QPoint q :
       {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 2), QPoint(3, 2), QPoint(2, 3), QPoint(3, 3)})
    tile.setPixelColor(q, kAreaOutline);
  return QBrush(tile);
}

// The padlock of a locked object, 10 x 12 pixels.
void drawLock(QPainter& p, QPoint at) {
  p.save();
  p.setPen(QColor(60, 60, 60));
  p.setBrush(QColor(240, 200, 40));
  p.drawRect(at.x(), at.y() + 5, 9, 6);
  p.setBrush(Qt::NoBrush);
  // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. It ends five
  // pixels down, where the body begins.
  p.drawArc(at.x() + 2, at.y(), 6, 10, 0, 180 * 16);
  p.restore();
}

// The size of a text of lines at 10, each "DUMMY" high.
QSize blockSize(const QFontMetrics& fm, const QString& text) {
  // Splitting an empty text still yields one empty line, so the height is never less than one
  // line.
  const QStringList lines = text.split(QLatin1Char('\n'));
  int widest = 0;
  for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
  return {widest, int(lines.size()) * fm.boundingRect(QStringLiteral("DUMMY")).height()};
}

int barExtent(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w); }

}  // namespace

// Lives for one paint and holds references only, so the control and the painter must outlive it.
// The control is not const here because objects() stores trackerRect_ in it.
class LayoutPainter {
 public:
  LayoutPainter(CZizPositionCtrl& c, QPainter& p, QSize bounds) : c_(c), g_(c.g_), p_(p), bounds_(bounds) {}

  // The order is the stacking order: each step paints over the earlier ones. objects() must also
  // come before trackerFrame(), which reads the rectangle that objects() has just stored.
  void run() {
    p_.fillRect(QRect(QPoint(0, 0), bounds_), c_.enabled_ ? kBackground : QApplication::palette().button().color());
    area();
    usable();
    rightEdge();
    if (c_.alignmentMark_) letter();
    objects();
    // During a drag the frame at the old place is left out, and the feedback drawn last takes
    // over.
    if (!c_.trackerRect_.isEmpty() && !c_.tracker_.active) trackerFrame();
    if (c_.warning_) warning();
    // The value -1.0 stands for no progress, so 0 is a real position at the left edge of the area.
    if (c_.progress_ != -1.0) progress();
    if (!c_.text_.isEmpty()) sideText();
    if (c_.crosshair_) crosshair();
    c_.tracker_.drawFeedback(p_, QRect(QPoint(0, 0), bounds_));
  }

 private:
  double across() const { return g_.width * g_.resX * g_.zoom; }
  double down() const { return g_.height * g_.resY * g_.zoom; }

  void area() {
    const QRect r = edges(-g_.hpos, -g_.vpos, roundedAway(across()) - g_.hpos, roundedAway(down()) - g_.vpos);
    frame(p_, r, kAreaOutline, marginBrush());
  }

  void usable() {
    const double z = g_.zoom;
    // Margins are taken off in millimetres and the scroll offset before the cut to whole pixels.
    // With left 10, resX 4, zoom 1 and hpos 15 the left edge falls on column 25.
    const QRect u = edges(truncated(g_.left * g_.resX * z - g_.hpos), truncated(g_.top * g_.resY * z - g_.vpos),
                          truncated((g_.width - g_.right) * g_.resX * z - g_.hpos),
                          truncated((g_.height - g_.bottom) * g_.resY * z - g_.vpos));
    if (c_.validAreas_.empty()) {
      p_.fillRect(u, kUsable);
      return;
    }
    p_.fillRect(u, kOutsideValid);
    for (const MmRect& a : c_.validAreas_) {
      // Valid areas measure y upward from the lower edge, while pixels count downward, so y is
      // flipped. With a height of 100, y 10, an area height of 20, resY 2, zoom 1 and no
      // scrolling, the rows run from 140 up to but not including 180.
      const QRect r = edges(
          truncated(a.x * g_.resX * z - g_.hpos), truncated((g_.height - a.y - a.height) * g_.resY * z - g_.vpos),
          truncated((a.x + a.width) * g_.resX * z - g_.hpos), truncated((g_.height - a.y) * g_.resY * z - g_.vpos));
      p_.setPen(Qt::black);
      p_.setBrush(Qt::NoBrush);
      p_.drawRect(r.adjusted(0, 0, -1, -1));
      // Filling one pixel further in keeps the black outline just drawn.
      p_.fillRect(r.adjusted(1, 1, -1, -1), kUsable);
    }
  }

  void rightEdge() {
    // The area's right edge is an excluded column, so its last visible column is one less. The
    // line replaces the lighter outline that area() drew there.
    const int x = roundedAway(across()) - g_.hpos - 1;
    p_.setPen(kRightEdge);
    p_.drawLine(x, -g_.vpos, x, roundedAway(down()) - g_.vpos - 1);
  }

  void letter() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(30);
    p_.setFont(font);
    const QString text = c_.rightAlignment_ ? QStringLiteral("R") : QStringLiteral("L");
    const QSize s = blockSize(p_.fontMetrics(), text);
    const QRect r(truncated((across() + 5) * 0.5 - g_.hpos - s.width() / 2.0),
                  truncated((down() + 5) * 0.5 - g_.vpos - s.height() / 2.0), s.width(), s.height());
    p_.setPen(kLetter);
    p_.drawText(r, Qt::TextWordWrap, text);
    // crosshair() measures and draws with whatever font the painter holds, so the large font must
    // not stay set.
    p_.setFont(QApplication::font());
  }

  void objects() {
    // Cleared on every paint, so that no tracker frame remains when nothing is selected or the
    // selected object has no visible size.
    c_.trackerRect_ = QRect();
    for (int i = 0; i < int(c_.objects_.size()); ++i) {
      const CPlacedDesign& o = *c_.objects_[std::size_t(i)];
      const QRect r = c_.objectRect(i);
      if (r.width() <= 0 || r.height() <= 0) continue;
      p_.drawImage(r, o.thumbnail());
      if (o.locked) drawLock(p_, r.topLeft() + QPoint(3, 3));
      // An object without width gets no cross even when it is in conflict.
      if (o.conflict && o.xStart() != o.xEnd()) cross(r.topLeft(), o.thumbnail().size());
      // The outline is drawn in the object's own turn, so objects later in the list can cover it.
      if (i == c_.curSel_) {
        c_.trackerRect_ = r;
        p_.setPen(kSelection);
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(r.adjusted(0, 0, -1, -1));
      }
    }
  }

  // The ends are kept three pixels inside the thumbnail, which leaves room for the three pixel
  // pen.
  void cross(QPoint tl, QSize t) {
    p_.setPen(QPen(kConflict, 3));
    p_.drawLine(tl + QPoint(3, 3), tl + QPoint(t.width() - 3, t.height() - 3));
    p_.drawLine(tl + QPoint(t.width() - 3, 3), tl + QPoint(3, t.height() - 3));
  }

  void trackerFrame() {
    const QRect r = c_.trackerRect_;
    p_.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(r.adjusted(0, 0, -1, -1));
    for (int h = 0; h < 8; ++h) {
      const QRect hr = handleRect(r, h);
      // Asking hitTest about the handle's own centre draws a handle only if a press there would
      // grab it. In a rectangle 24 pixels wide the top and bottom handles are refused and so stay
      // undrawn.
      if (hitTest(r, hr.center()) == h) p_.fillRect(hr, Qt::black);
    }
  }

  void warning() {
    p_.setPen(QPen(Qt::red, 2, Qt::DotLine));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRect(QPoint(g_.column(c_.warnLeft_), g_.row(c_.warnTop_)),
                      QPoint(g_.column(c_.warnRight_) - 1, g_.row(c_.warnBottom_) - 1)));
  }

  void progress() {
    const int x = truncated(g_.zoom * c_.progress_ * g_.resX) - g_.hpos;
    const int bottom = truncated(g_.resY * g_.height * g_.zoom) - g_.vpos;
    p_.setPen(Qt::red);
    p_.drawLine(x, 0, x, bottom);
    // A head width of zero means a single line, without a second edge or a band.
    if (c_.headWidth_ == 0) return;
    const int x2 = truncated((c_.progress_ - c_.headWidth_) * g_.zoom * g_.resX) - g_.hpos;
    p_.drawLine(x2, 0, x2, bottom);
    p_.setOpacity(64.0 / 255.0);
    // The band fills only the columns between the two lines: with x 100 and x2 80 it starts at 81
    // and is 19 wide, ending at 99.
    p_.fillRect(QRect(x2 + 1, 0, x - x2 - 1, bottom), Qt::red);
    // The opacity belongs to the painter, so the text and labels that follow would turn
    // translucent without this reset.
    p_.setOpacity(1.0);
  }

  void sideText() {
    p_.setFont(QApplication::font());
    const QSize s = blockSize(p_.fontMetrics(), c_.text_);
    p_.setPen(Qt::black);
    // The text starts five pixels right of the area and follows horizontal scrolling, but stays at
    // the top of the view when the area scrolls vertically.
    p_.drawText(QRect(truncated(g_.zoom * g_.resX * g_.width + 5 - g_.hpos), 0, s.width(), s.height()),
                Qt::TextWordWrap, c_.text_);
  }

  void crosshair() {
    const QPoint cur = c_.mapFromGlobal(QCursor::pos());
    // Reverses the pixel conversion: with hpos 40, the cursor at 60, resX 2 and zoom 1, X is
    // 50.00. Y is measured up from the lower edge. The cursor is read at paint time, so the label
    // moves only with a repaint.
    const QString text = QString::asprintf("X: %.2lf mm, Y: %.2lf mm", (cur.x() + g_.hpos) / g_.resX / g_.zoom,
                                           g_.height - (cur.y() + g_.vpos) / g_.zoom / g_.resY);
    const QFontMetrics fm = p_.fontMetrics();
    QRect box(cur + QPoint(10, 10), QSize(fm.horizontalAdvance(text), fm.height()));
    box.adjust(-1, -1, 1, 1);
    const QRect client(QPoint(0, 0), bounds_);
    if (box.right() > client.right() - 20) box.moveRight(client.right() - 20);
    if (box.bottom() > client.bottom() - 20) box.moveBottom(client.bottom() - 20);
    // Left and top are checked last, so they win when the view is too small to keep the distance
    // on both sides.
    if (box.left() < 20) box.moveLeft(20);
    if (box.top() < 20) box.moveTop(20);
    p_.setPen(Qt::black);
    p_.setBrush(Qt::white);
    p_.drawRect(box.adjusted(0, 0, -1, -1));
    p_.drawText(box, Qt::AlignVCenter | Qt::AlignHCenter, text);
  }

  CZizPositionCtrl& c_;
  const AreaGeometry& g_;
  QPainter& p_;
  QSize bounds_;
};

void CZizPositionCtrl::paintInto(QPainter& p, QSize bounds) { LayoutPainter(*this, p, bounds).run(); }

QImage CZizPositionCtrl::picture() {
  // The image starts with undefined pixels; the background fill over the full bounds is what gives
  // every pixel a value.
  QImage image(size(), QImage::Format_RGB32);
  QPainter p(&image);
  paintInto(p, size());
  return image;
}

void CZizPositionCtrl::paintEvent(QPaintEvent*) {
  // Must run before picture(), because it may reset or clamp the offsets that the drawing
  // subtracts.
  updateBars();
  const QImage image = picture();
  QPainter p(this);
  p.drawImage(0, 0, image);
  // With both bars shown each stops short of the other, which leaves a square in the corner that
  // neither covers.
  if (hbar_->isVisible() && vbar_->isVisible()) {
    const int w = barExtent(this);
    p.fillRect(QRect(width() - w, height() - w, w, w), QApplication::palette().button());
  }
}

void CZizPositionCtrl::resizeEvent(QResizeEvent*) {
  layoutBars();
  repaintNow();
}

void CZizPositionCtrl::layoutBars() {
  const int w = barExtent(this);
  // isHidden() reports the bar's own state, so the lengths come out right even while the control
  // itself is not on screen yet.
  const bool v = !vbar_->isHidden(), h = !hbar_->isHidden();
  hbar_->setGeometry(0, height() - w, width() - (v ? w : 0), w);
  vbar_->setGeometry(width() - w, 0, w, height() - (h ? w : 0));
}

// The bars from the area at the zoom: each shown when the area is at least its page.
void CZizPositionCtrl::updateBars() {
  const int w = barExtent(this);
  const int hmax = truncated(g_.zoom * g_.resX * g_.width), vmax = truncated(g_.zoom * g_.resY * g_.height);
  int hpage = width() + 1, vpage = height() + 1;
  // Both decisions use the full size, before either page is shortened, so the appearance of one
  // bar does not make the other appear.
  const bool hShown = hmax >= hpage, vShown = vmax >= vpage;
  if (hShown) vpage -= w;
  if (vShown) hpage -= w;
  const auto apply = [](QScrollBar* bar, bool shown, int max, int page, int& pos) {
    if (!shown) pos = 0;
    // The page is one more than the visible pixels, hence the + 1. For a control 400 wide, an area
    // of 800 and a vertical bar of 17, the page is 384 and the largest offset 417, which puts the
    // area's last column right beside the bar.
    pos = std::clamp(pos, 0, std::max(0, max - page + 1));
    // Setting range and value would otherwise emit the bar's change signals in the middle of a
    // paint.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, std::max(0, max - page + 1));
    bar->setPageStep(std::max(1, page));
    bar->setValue(pos);
    bar->setVisible(shown);
  };
  apply(hbar_, hShown, hmax, hpage, g_.hpos);
  apply(vbar_, vShown, vmax, vpage, g_.vpos);
  // Placed after the visibility is settled, because each bar's length depends on whether the other
  // is shown.
  layoutBars();
}

void CZizPositionCtrl::changeZoom(double z) {
  const double old = g_.zoom;
  // The lower limit depends on the control's current size, so it is worked out again before the
  // new zoom is clamped.
  minZoom_ = minimumZoom(width(), height(), g_.width, g_.height);
  g_.zoom = clampZoom(z, minZoom_);
  for (int i = 0; i < int(objects_.size()); ++i) rebuildThumbnail(i);
  const double m = minZoom_;
  // Shifts the offset by the difference of two view widths, scaled by the smallest zoom. With
  // width 400, m 1 and a change from 1 to 2, an offset of 0 becomes 200; the way back from 0 gives
  // -200, which updateBars then clamps to 0.
  g_.hpos = truncated(g_.hpos + width() * m / old - width() * m / g_.zoom);
  g_.vpos = truncated(g_.vpos + height() * m / old - height() * m / g_.zoom);
  updateBars();
  repaintNow();
}

void CZizPositionCtrl::wheelEvent(QWheelEvent* e) {
  if (!enabled_ || busy_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { changeZoom(e->angleDelta().y() < 0 ? g_.zoom / 2 : g_.zoom * 2); });
}

// Works from the stored offset and the bar's page and maximum, which updateBars set. Steps and
// pages are held between 0 and that maximum, and an unlisted action keeps the offset.
void CZizPositionCtrl::scrollHorizontally(int action) {
  const int page = hbar_->pageStep(), most = hbar_->maximum();
  int pos = g_.hpos;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: pos = std::max(0, truncated(pos - page / g_.resY)); break;
    case QAbstractSlider::SliderSingleStepAdd: pos = std::min(most, truncated(page / g_.resY + pos)); break;
    case QAbstractSlider::SliderPageStepSub: pos = std::max(0, pos - page); break;
    case QAbstractSlider::SliderPageStepAdd: pos = std::min(most, pos + page); break;
    case QAbstractSlider::SliderMove: pos = hbar_->sliderPosition(); break;
    default: break;
  }
  g_.hpos = pos;
  // Puts the slider where the clamped offset is, so that bar and picture agree.
  hbar_->setSliderPosition(pos);
  repaintNow();
}

void CZizPositionCtrl::scrollVertically(int action) {
  const int page = hbar_->pageStep(), most = vbar_->maximum();
  int pos = g_.vpos;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: pos = std::max(0, truncated(pos - page / g_.resX)); break;
    case QAbstractSlider::SliderSingleStepAdd: pos = std::min(most, truncated(page / g_.resX + pos)); break;
    case QAbstractSlider::SliderPageStepSub: pos = std::max(0, pos - page); break;
    case QAbstractSlider::SliderPageStepAdd: pos = std::min(most, pos + page); break;
    case QAbstractSlider::SliderMove: pos = vbar_->sliderPosition(); break;
    default: break;
  }
  // The offset in g_ is what the painter subtracts; updateBars checks it against the range again
  // in the next paint and writes it back to the bar.
  g_.vpos = pos;
  vbar_->setSliderPosition(pos);
  repaintNow();
}

}  // namespace veyra::controls::positioning
