#pragma once
// The bitmap element (Pixtonne): a widget that is its own component, showing an overview
// picture or a short text above a name line. Its layout follows its height: the picture area is
// (3, 3) to (H − 3, H − 23), the name line (5, H − 20) to (W − 5, H).
//
//   auto* tile = static_cast<CBitmapCtl*>(bitmap.Get());
//   tile->focusChanged().connect([](long on, long nr) { ... });
#include <QImage>
#include <QWidget>

#include "framework/interfaces/bitmap_ctl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"

class QTimer;

namespace veyra::controls::pixtonne {

struct TileLayout {
  Rect control, picture, name;
};
TileLayout tileLayout(int w, int h);

class CBitmapCtl : public QWidget, public ComEmbedded<CBitmapCtl, IBitmapCtl, ICustomBitmapCtl, CQVErrorImpl> {
 public:
  explicit CBitmapCtl(QWidget* parent = nullptr);

  HRESULT get_BitmapName(QString* out) override;
  HRESULT put_BitmapName(const QString& name) override;
  HRESULT get_BitmapNr(unsigned short* out) override;
  HRESULT put_BitmapNr(unsigned short nr) override;
  HRESULT get_Focus(long* out) override;
  HRESULT put_Focus(long on) override;
  HRESULT put_EnableFocus(long on) override;
  HRESULT LockControl(long lock) override;
  HRESULT SetBitmapOverview(const unsigned char* bits, int size) override;
  HRESULT SetBitmapText(const QString& text, unsigned int colour, int size) override;

  ControlEvent<long, long>& focusChanged() { return focusChanged_; }
  ControlEvent<long>& rButtonClicked() { return rButtonClicked_; }
  ControlEvent<long>& lButtonDoubleClicked() { return lButtonDoubleClicked_; }
  ControlEvent<long>& mouseLeave() { return mouseLeave_; }
  ControlEvent<long>& lButtonClicked() { return lButtonClicked_; }
  ControlEvent<long>& mouseMove() { return mouseMove_; }
  ControlEvent<long>& lButtonUp() { return lButtonUp_; }

  const QImage& overview() const { return overview_; }
  // The font height of the last picture text drawn (0 before any).
  int lastTextHeight() const { return lastTextHeight_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  HRESULT redrawn(int line);
  void drawAll(QPainter& p);
  void drawPicture(QPainter& p, const Rect& area, COLORREF background);
  void drawName(QPainter& p, const Rect& line, COLORREF background);
  void pollLeave();
  long number() const { return static_cast<short>(number_); }

  QString name_, text_;
  unsigned short number_ = 0;
  long focus_ = 0, focusEnabled_ = 1, locked_ = 0;
  QImage overview_;
  COLORREF textColour_ = 0;
  bool leftDown_ = false, tracked_ = false;
  QPoint last_{-1, -1};
  int lastTextHeight_ = 0;
  DrawingState drawing_;
  QTimer* leaveTimer_ = nullptr;
  ControlEvent<long, long> focusChanged_;
  ControlEvent<long> rButtonClicked_, lButtonDoubleClicked_, mouseLeave_, lButtonClicked_, mouseMove_, lButtonUp_;
};

}  // namespace veyra::controls::pixtonne
