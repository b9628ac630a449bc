#pragma once
// A drop-down list whose items carry two on/off flags (bits 0 and 1 of the item's data),
// drawn as two 16 x 16 pictures in front of the text. A click on a picture, on the closed
// box (the current item) or in the open list, toggles that flag and tells the dialog; a
// toggle in the open list leaves it open.
//
//   combo->SetIcons(on1, on2, off1, off2);
//   combo->addItem(name, flags);
//   combo->setFlagToggledHandler([](int index, int newData) { ... });
#include <QComboBox>
#include <QPixmap>
#include <QPointer>
#include <functional>

namespace veyra::widgets {

class CMultiCombo : public QComboBox {
 public:
  static constexpr int kTextLeft = 34;  // the pictures' column; the text starts here

  explicit CMultiCombo(QWidget* parent = nullptr);

  void SetIcons(const QPixmap& flag1On, const QPixmap& flag2On, const QPixmap& flag1Off, const QPixmap& flag2Off);
  void setFlagToggledHandler(std::function<void(int index, int newData)> h) { onToggled_ = std::move(h); }
  int flagsOf(int index) const;

  void showPopup() override;
  // Draws item index (its pictures and text) into rect; exposed for the list's delegate.
  void paintItem(QPainter* p, const QRect& rect, int index, bool focused) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void toggle(int index, int value);
  bool listPress(QMouseEvent* e);

  QPixmap pictures_[4];  // flag 1 on, flag 2 on, flag 1 off, flag 2 off
  QPointer<QWidget> filteredList_;
  bool passRelease_ = true;
  std::function<void(int, int)> onToggled_;
};

}  // namespace veyra::widgets
