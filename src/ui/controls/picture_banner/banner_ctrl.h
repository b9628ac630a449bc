/*
 * Declares a Qt widget that is also the component its callers set properties on, with one Sheet as
 * the state behind properties, mouse and painting. Pixel positions are not stored: geometry()
 * derives them on request, so hit tests and drawing use the same formulas. The drag fields matter
 * only between a press on the picture and the release.
 */
#pragma once
// The picture banner (Pennonry): a widget that is its own component. The margins the mouse
// changed are told at the button's release: horizontalMarginsChanged(left, right), then
// verticalMarginsChanged(upper, lower); the margin putters tell theirs at once.
#include <QImage>
#include <QWidget>

#include "banner_geometry.h"
#include "framework/interfaces/pennonry_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::controls::pennonry {

class CPennonryCtrl : public QWidget, public ComEmbedded<CPennonryCtrl, IPennonryCtrl, CQVErrorImpl> {
 public:
  explicit CPennonryCtrl(QWidget* parent = nullptr);

  HRESULT get_Width(unsigned long* out) override;
  HRESULT put_Width(unsigned long v) override;
  HRESULT get_Height(unsigned long* out) override;
  HRESULT put_Height(unsigned long v) override;
  HRESULT get_PictureWidth(unsigned long* out) override;
  HRESULT put_PictureWidth(unsigned long v) override;
  HRESULT get_PictureHeight(unsigned long* out) override;
  HRESULT put_PictureHeight(unsigned long v) override;
  HRESULT get_LeftWidth(unsigned long* out) override;
  HRESULT put_LeftWidth(unsigned long v) override;
  HRESULT get_UpperHeight(unsigned long* out) override;
  HRESULT put_UpperHeight(unsigned long v) override;
  HRESULT get_RigthWidth(unsigned long* out) override;
  HRESULT put_RigthWidth(unsigned long v) override;
  HRESULT get_LowerHeight(unsigned long* out) override;
  HRESULT put_LowerHeight(unsigned long v) override;
  HRESULT get_BGColor(COLORREF* out) override;
  HRESULT put_BGColor(COLORREF v) override;
  HRESULT get_Transperency(long* out) override;
  HRESULT put_Transperency(long v) override;

  ControlEvent<long, long>& horizontalMarginsChanged() { return horizontal_; }
  ControlEvent<long, long>& verticalMarginsChanged() { return vertical_; }

  const Sheet& sheet() const { return s_; }
  // Computed anew at each call, so a resize or a changed margin needs no invalidation.
  BannerGeometry geometry() const { return bannerGeometry(width(), height(), s_); }
  COLORREF gridColour() const { return grid_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  // Takes the caller's line so that a reported failure points at the putter and not at this
  // helper.
  HRESULT redrawn(int line);
  void drawAll(QPainter& p);
  void drag(QPoint p);

  Sheet s_;
  COLORREF background_ = 0xFFFFFF;
  // Has no initial value here because the constructor reads it from the system colours.
  COLORREF grid_;
  // Nonzero paints the texture in place of background_; a disabled control is grey in either case.
  long textured_ = 0;
  // The change flags are set by a press or drag and stay set until the left button's release.
  bool dragging_ = false, hChanged_ = false, vChanged_ = false;
  // The last pointer position the drag accepted. A coordinate equal to it leaves that direction's
  // margins alone, so a purely vertical move cannot shift the picture sideways through rounding.
  QPoint last_;
  int grabLeft_ = 0, grabRight_ = 0, grabTop_ = 0, grabBottom_ = 0;
  DrawingState drawing_;
  ControlEvent<long, long> horizontal_, vertical_;
};

// The sample picture (a flower, 59 × 59) and the sheet's texture.
const QImage& samplePicture();
// Built at the first call and shared from then on by all banners, like the sample picture. Its
// 4-pixel squares tile without a seam.
const QImage& sheetTexture();

}  // namespace veyra::controls::pennonry
