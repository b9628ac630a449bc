#pragma once
// The label that tells its dialog when the mouse moves to a new position over it and when
// it leaves.
#include <QLabel>
#include <functional>

namespace veyra::widgets {

class CVeyraStatic : public QLabel {
 public:
  explicit CVeyraStatic(QWidget* parent = nullptr);

  void setHoveredHandler(std::function<void()> h) { onHovered_ = std::move(h); }
  void setLeftHandler(std::function<void()> h) { onLeft_ = std::move(h); }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  QPoint last_{-1, -1};
  std::function<void()> onHovered_;
  std::function<void()> onLeft_;
};

}  // namespace veyra::widgets
