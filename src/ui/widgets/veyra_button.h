#pragma once
// The button that tells its dialog when the mouse hovers over it or leaves it, and that can
// be dragged onto another such button ("application/x-veyra-button", the source's control
// id): the target tells both ids. Control held during the drag copies, otherwise it moves.
// Only drags of this process with exactly the 4-byte id are taken.
//
//   button->SetControlId(1201);
//   button->SetDragDrop(true, true);
//   button->setDroppedHandler([](int source, int own) { swapColours(source, own); });
#include <QPushButton>
#include <functional>

class QMimeData;

namespace veyra::widgets {

inline constexpr const char* kButtonMime = "application/x-veyra-button";

class CVeyraButton : public QPushButton {
 public:
  explicit CVeyraButton(QWidget* parent = nullptr);

  void SetControlId(int id) { id_ = id; }
  int controlId() const { return id_; }
  void SetDragDrop(bool source, bool target);
  void GetDragDrop(bool* source, bool* target) const;
  // Whether the button ever took drops (it stays a drop target once it was one).
  bool registeredForDrops() const { return registered_; }
  // How the button's last drag ended (copied, moved or nothing).
  Qt::DropAction lastDragAction() const { return lastDrag_; }

  void setHoveredHandler(std::function<void(int id)> h) { onHovered_ = std::move(h); }
  void setLeftHandler(std::function<void()> h) { onLeft_ = std::move(h); }
  void setDroppedHandler(std::function<void(int source, int own)> h) { onDropped_ = std::move(h); }
  void setDragStartedHandler(std::function<void(int id)> h) { onDragStarted_ = std::move(h); }
  void setDragEndedHandler(std::function<void(int id)> h) { onDragEnded_ = std::move(h); }
  // The point in the button's coordinates.
  void setRightClickHandler(std::function<void(QPoint)> h) { onRightClick_ = std::move(h); }

 protected:
  // Fills the data of a drag; derived buttons add their own formats.
  virtual void OnSetDataObject(QMimeData* data);

  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool takesDrop(const QDropEvent* e) const;
  void startDrag();
  template <class... A, class F>
  void tell(const F& handler, A... args);

  int id_ = 0;
  QPoint last_{-1, -1};
  bool pressed_ = false;
  bool accepted_ = false;
  bool source_ = false, target_ = false;
  bool registered_ = false;
  Qt::DropAction lastDrag_ = Qt::IgnoreAction;
  std::function<void(int)> onHovered_;
  std::function<void()> onLeft_;
  std::function<void(int, int)> onDropped_;
  std::function<void(int)> onDragStarted_, onDragEnded_;
  std::function<void(QPoint)> onRightClick_;
};

}  // namespace veyra::widgets
