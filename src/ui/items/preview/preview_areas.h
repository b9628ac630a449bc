#pragma once
// The two halves of the preview window's divider: the view area, into which the host renders
// and in which the user drags the divider, and the slider area beside it, which draws the
// divider as a thumb between two labels. Each keeps its own position in its own pixels (-1
// while unset) and reports a user move to the dialog as a percentage of its width.
#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

namespace veyra::preview {

// A rectangle as four edges, the right and bottom ones outside it.
struct Edges {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The right edge rounded up to a multiple of 4.
inline int roundUpTo4(int right) { return (right + 3) & ~3; }

// What the areas share: the position, the movable flag and the mouse.
class CDividerArea : public QWidget {
 public:
  explicit CDividerArea(QWidget* parent);

  int position() const { return position_; }
  void setPosition(int p) { position_ = p; }
  void setMovable(bool on) { movable_ = on; }
  bool movable() const { return movable_; }
  virtual int percentage() const = 0;
  virtual void setFromPercentage(int percent) = 0;

  // After the user moved the divider: the new percentage and the sender.
  std::function<void(int, CDividerArea*)> onMoved;

 protected:
  // The right edge the pointer is clamped to.
  virtual int rightEdge() const = 0;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void moveTo(int x);

  int position_ = -1;
  bool movable_ = true;
};

class CViewArea : public CDividerArea {
 public:
  explicit CViewArea(QWidget* parent);

  // The view rectangle the dialog keeps (client rectangle, right edge rounded up to 4).
  void setViewRect(const Edges& r) { view_ = r; }
  const Edges& viewRect() const { return view_; }
  void setPaintGuard(bool on) { guard_ = on; }
  bool paintGuard() const { return guard_; }
  // p x 100 / (width - 1), truncated; 0 for a width of 1 or less.
  int percentage() const override;
  void setFromPercentage(int percent) override;

  // The host's drawing surface: a painter on the area's picture, shown when it is given back.
  QPainter* beginDrawing();
  bool endDrawing(QPainter* painter);
  bool drawing() const { return painter_ != nullptr; }
  const QImage& picture() const { return picture_; }

  // Painting while the guard is clear asks for the host's rendering (the percentage).
  std::function<void(int)> onPaintRequest;

 protected:
  int rightEdge() const override { return view_.right; }
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  Edges view_;
  bool guard_ = false;
  QImage picture_;
  QPainter* painter_ = nullptr;
};

class CSliderArea : public CDividerArea {
 public:
  explicit CSliderArea(QWidget* parent);

  // p x 100 / width in integers; 0 for a width of 0.
  int percentage() const override;
  void setFromPercentage(int percent) override;
  static QString leftLabel();
  static QString rightLabel();

 protected:
  int rightEdge() const override { return width(); }
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace veyra::preview
