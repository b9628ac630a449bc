#pragma once
// The rectangle tracker of the page window: 4-pixel handles at the corners and edge middles of
// the tracked rectangle, moves and resizes that snap an edge closer than 5 pixels to the same
// edge of the printable area and may keep a width-to-height ratio, and a rubber band for
// placing a new object. Its loop is a state of the page's mouse events: Begin on the press,
// Move on each motion, End on the release; Cancel (Escape, a lost grab) ends it unchanged.
#include <QPoint>
#include <QRect>

class QPainter;

namespace veyra::print::colouring_preview {

class CVeyraRectTracker {
 public:
  // Hit codes: the handles, the middle (moving) and nothing.
  enum Hit : int {
    HitTopLeft = 0,
    HitTopRight = 1,
    HitBottomRight = 2,
    HitBottomLeft = 3,
    HitTop = 4,
    HitRight = 5,
    HitBottom = 6,
    HitLeft = 7,
    HitMiddle = 8,
    HitNothing = -1,
  };
  static constexpr int kHandleSize = 4;
  static constexpr int kSnapDistance = 5;

  CVeyraRectTracker() = default;

  QRect m_rect;  // window pixels; empty when nothing is tracked

  void SetSnapRect(const QRect& r) { snap_ = r; }
  const QRect& SnapRect() const { return snap_; }
  void SetKeepAspect(bool keep, double ratio);
  int HitTest(const QPoint& p) const;
  // Snaps and keeps the ratio for a handle (HitMiddle: a move).
  void AdjustRect(int handle, QRect* r) const;
  void Draw(QPainter* painter) const;

  // An object's move or resize from the handle hit at p.
  void Begin(int handle, const QPoint& p);
  // A rubber band from p, which snaps and keeps the ratio as the bottom-right handle does.
  void BeginRubberBand(const QPoint& p);
  void Move(const QPoint& p);
  // True when the rectangle changed (a rubber band: when it spans more than one pixel).
  bool End();
  void Cancel();
  bool Tracking() const { return tracking_; }
  bool RubberBand() const { return rubberBand_; }
  // The handle of the last tracking.
  int Handle() const { return handle_; }
  // The rectangle while tracking, normalised.
  QRect Tracked() const { return current_.normalized(); }

 private:
  QRect handleRect(int handle) const;

  QRect snap_;
  bool keepAspect_ = false;
  double ratio_ = 0;
  bool rubberBand_ = false;
  bool tracking_ = false;
  int handle_ = HitNothing;
  QPoint start_;
  QRect original_, current_;
};

}  // namespace veyra::print::colouring_preview
