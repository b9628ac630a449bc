#pragma once
// The toggle button (Flipmore): a widget that is its own component. A press flips the state
// and tells MouseButtonDown(1), the release tells StateChanged(state); a move with the button
// held while hovering tells MouseButtonDown(2) (the hosts start their drags on it).
//
//   auto* t = static_cast<CFlipmoreCtrl*>(toggle.Get());
//   t->stateChanged().connect([](long on) { ... });
#include <QPixmap>
#include <QWidget>

#include "framework/interfaces/flipmore_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

class QTimer;

namespace veyra::controls::flipmore {

class CFlipmoreCtrl : public QWidget,
                      public ComEmbedded<CFlipmoreCtrl, IFlipmoreCtrl, ICustomFlipmoreCtrl, CQVErrorImpl> {
 public:
  explicit CFlipmoreCtrl(QWidget* parent = nullptr);

  HRESULT get_Enable(long* out) override;
  HRESULT put_Enable(long v) override;
  HRESULT get_State(long* out) override;
  HRESULT put_State(long v) override;
  HRESULT LockControl(long lock) override;
  HRESULT SetCMYKStatus(int status) override;
  HRESULT SetOnBitmap(const QPixmap& on) override;
  HRESULT SetDisabledBitmap(const QPixmap& disabled) override;
  HRESULT SetFaceColor(COLORREF c) override;
  HRESULT SetStateBitmaps(const QPixmap& on, const QPixmap& off) override;

  ControlEvent<long>& stateChanged() { return stateChanged_; }
  ControlEvent<short>& mouseButtonDown() { return mouseButtonDown_; }

  bool hovering() const { return hover_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void pollLeave();

  long state_ = 0, enabled_ = 1, locked_ = 0;
  int cmyk_ = 0;
  COLORREF face_ = 0xFFFFFF;
  QPixmap on_, off_, disabled_;
  QPoint last_{-1, -1};
  bool hover_ = false;
  QTimer* leaveTimer_ = nullptr;
  ControlEvent<long> stateChanged_;
  ControlEvent<short> mouseButtonDown_;
};

}  // namespace veyra::controls::flipmore
