#pragma once
// The combo box that tells its dialog when the mouse leaves it with the left button still
// down after a press inside (the start of dragging something out of it; also while the list
// that press opened is up), and of a right click, with the point on the screen.
#include <QComboBox>
#include <QPointer>
#include <functional>

namespace veyra::widgets {

class CVeyraComboBox : public QComboBox {
 public:
  explicit CVeyraComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

  void setLeftWhilePressedHandler(std::function<void()> h) { onLeftPressed_ = std::move(h); }
  void setRightClickHandler(std::function<void(QPoint global)> h) { onRightClick_ = std::move(h); }
  void showPopup() override;
  void hidePopup() override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  // The list a press opens takes the mouse; its moves tell when the pointer leaves the box.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void left();

  bool pressed_ = false;
  bool outside_ = false;
  QPointer<QWidget> list_;
  std::function<void()> onLeftPressed_;
  std::function<void(QPoint)> onRightClick_;
};

}  // namespace veyra::widgets
