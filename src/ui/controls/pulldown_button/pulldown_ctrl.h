#pragma once
// The pull-down button (Knapwell): a widget that is its own component. Columns 1 to W − 27 are
// the main zone, W − 25 to W − 1 the drop-down zone (the left column and W − 26 belong to
// neither); the main part is drawn over (0, 0)–(W − 19, H), the drop-down part over
// (W − 20, 0)–(W, H).
#include <QDataStream>
#include <QPixmap>
#include <QWidget>

#include "framework/interfaces/pulldown_btn_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::controls::knapwell {

enum class Zone { None, Main, DropDown };
Zone zoneAt(int x, int width);

// The picture as the button shows it while cold: each pixel (r, r, r) of its red, and a
// result of (198, 198, 198) the button face.
QImage greyCopy(const QImage& picture);

class CPulldownBtnCtrl : public QWidget,
                         public ComEmbedded<CPulldownBtnCtrl, IPulldownBtnCtrl, ICustomPulldownBtnCtrl, CQVErrorImpl> {
 public:
  explicit CPulldownBtnCtrl(QWidget* parent = nullptr);

  HRESULT put_FlyBy(long v) override;
  HRESULT get_FlyBy(long* out) override;
  HRESULT put_Caption(const QString& text) override;
  HRESULT get_Caption(QString* out) override;
  HRESULT put_ColorByFocus(long v) override;
  HRESULT get_ColorByFocus(long* out) override;
  HRESULT SetCaption(const QString& text) override;
  HRESULT InsertBitmap(const QPixmap& picture) override;

  // The saved set-up: the extent, then FlyBy, Caption and ColorByFocus.
  HRESULT saveProperties(QDataStream& out);
  HRESULT loadProperties(QDataStream& in);

  ControlEvent<>& pressed() { return pressed_; }
  ControlEvent<>& unpressed() { return unpressed_; }
  ControlEvent<>& mouseLeave() { return mouseLeave_; }
  ControlEvent<>& pulldown() { return pulldown_; }
  ControlEvent<>& clicked() { return clicked_; }
  ControlEvent<>& mouseEnter() { return mouseEnter_; }

  bool hot() const { return hot_; }
  bool mainPressed() const { return mainPressed_; }
  bool dropDownPressed() const { return dropPressed_; }

 protected:
  void showEvent(QShowEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void left();
  void paintPicture(QPainter& p, int T);

  QString caption_;
  bool hasCaption_ = false;
  QPixmap picture_;
  long flyBy_ = 1, colorByFocus_ = 1;
  bool created_ = false, hot_ = false, inside_ = false, mainPressed_ = false, dropPressed_ = false;
  ControlEvent<> pressed_, unpressed_, mouseLeave_, pulldown_, clicked_, mouseEnter_;
};

}  // namespace veyra::controls::knapwell
