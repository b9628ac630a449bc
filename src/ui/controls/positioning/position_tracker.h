#pragma once
// The rectangle tracker of the positioning control: eight handles inside the selected
// object's rectangle and its middle, a drag that moves the handle's edges, and the feedback
// drawn over the picture while it runs (the thumbnail with its coordinates for a move, the
// outline with its sizes for a resize, the insertion mark in a row). The drag is a grab of
// mouse and keyboard on the control: release commits, Escape or the right button cancels.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <limits>
#include <vector>

#include "area_model.h"

class QPainter;

namespace veyra::controls::positioning {

// Handle numbers: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right,
// 6 bottom, 7 left, 8 middle (move), -1 nothing.
inline constexpr int kHandleSize = 8;
inline constexpr int kHitMiddle = 8;
inline constexpr int kHitNothing = -1;
inline constexpr double kNoInsertion = double(std::numeric_limits<float>::max());

QRect handleRect(const QRect& r, int handle);
int hitTest(const QRect& r, QPoint pt);

struct PositionTracker {
  bool active = false;
  int handle = kHitNothing;
  QRect start, rect;
  QPoint pressPoint;
  AreaGeometry g;  // copied from the control at the drag's start
  bool rowMode = false;
  QImage thumbnail;
  double xStart = 0, yEnd = 0, xEnd = 0, yStart = 0;  // the object's edges, mm
  std::vector<MmRect> neighbours;                     // row mode: the other objects by X start
  double insertion = kNoInsertion;
  char beside = 0;

  void begin(int h, const QRect& r, QPoint pt);
  // Moves the handle's edges with the pointer; true when the rectangle changed.
  bool follow(QPoint pt);
  void cancel() { rect = start; }
  bool moved() const { return rect != start; }
  // The object's edges a move's feedback shows (mm): X and the lower edge Y.
  double feedbackX() const;
  double feedbackY() const;
  // The row insertion of a move (sets insertion and beside); clientRect bounds the drag.
  void computeInsertion(const QRect& clientRect);
  // Draws the feedback over the picture of the control.
  void drawFeedback(QPainter& p, const QRect& clientRect);

 private:
  void drawMove(QPainter& p, const QRect& clientRect);
  void drawResize(QPainter& p, const QRect& clientRect);
};

}  // namespace veyra::controls::positioning
