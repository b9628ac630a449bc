#pragma once
// The mask element (Veilstone): a widget that is its own component, showing a mask's 59 × 59
// overview, its name, a focus frame and, for a summary mask, the button that shows or hides
// the sub-mask pop-up. The layout follows the size (W × H): overview (3, 3)–(62, H − 4), name
// (67, 0)–(W − 20, H), button (W − 30, H/2 − 9)–(W − 12, H/2 + 9).
//
//   auto* tile = static_cast<CMaskCtl*>(mask.Get());
//   tile->focusChanged().connect([](long on, long nr) { ... });
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>

#include "framework/interfaces/mask_ctl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"

class QTimer;

namespace veyra::controls::veilstone {

class CSubMaskPopup;

struct MaskLayout {
  Rect frame, overview, name, button;
  int nameTop = 0;
};
MaskLayout maskLayout(int w, int h);

class CMaskCtl : public QWidget, public ComEmbedded<CMaskCtl, IMaskCtl, ICustomMaskCtl, CQVErrorImpl> {
 public:
  explicit CMaskCtl(QWidget* parent = nullptr);
  ~CMaskCtl() override;

  HRESULT get_MaskName(QString* out) override;
  HRESULT put_MaskName(const QString& name) override;
  HRESULT get_MaskNr(unsigned short* out) override;
  HRESULT put_MaskNr(unsigned short nr) override;
  HRESULT get_Focus(long* out) override;
  HRESULT put_Focus(long on) override;
  HRESULT get_Summary(long* out) override;
  HRESULT put_Summary(long on) override;
  HRESULT put_EnableControl(long on) override;
  HRESULT put_EnableFocus(long on) override;
  HRESULT LockControl(long lock) override;
  HRESULT GetMaskOverview(unsigned char* out) override;
  HRESULT SetMaskOverview(const unsigned char* bytes) override;

  ControlEvent<long, long>& focusChanged() { return focusChanged_; }
  ControlEvent<long>& rButtonClicked() { return rButtonClicked_; }
  ControlEvent<long>& lButtonDoubleClicked() { return lButtonDoubleClicked_; }
  ControlEvent<long>& mouseLeave() { return mouseLeave_; }
  ControlEvent<long>& lButtonClicked() { return lButtonClicked_; }
  ControlEvent<long>& mouseMove() { return mouseMove_; }
  ControlEvent<long>& lButtonUp() { return lButtonUp_; }

  // The pop-up, made at the first show (null before).
  CSubMaskPopup* popup() const { return popup_; }
  bool popupOpen() const { return open_; }
  const QImage& overviewImage() const { return image_; }

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  HRESULT redrawn(int line);
  void rebuildImage();
  void drawAll(QPainter& p);
  void drawName(QPainter& p, const MaskLayout& l, COLORREF ground);
  void drawButton(QPainter& p, const MaskLayout& l, COLORREF ground);
  void followButton();
  bool silent() const { return !enabled_ || locked_; }
  void pollLeave();

  QString name_;
  unsigned short number_ = 0;
  long focus_ = 0, summary_ = 0, enabled_ = 1, focusEnabled_ = 1, locked_ = 0;
  bool open_ = false, held_ = false, tracked_ = false;
  QPoint last_{-1, -1};
  std::array<unsigned char, kMaskOverviewBytes> overview_{};
  QImage image_;
  QPointer<CSubMaskPopup> popup_;
  DrawingState drawing_;
  QTimer* leaveTimer_ = nullptr;
  ControlEvent<long, long> focusChanged_;
  ControlEvent<long> rButtonClicked_, lButtonDoubleClicked_, mouseLeave_, lButtonClicked_, mouseMove_, lButtonUp_;
};

}  // namespace veyra::controls::veilstone
