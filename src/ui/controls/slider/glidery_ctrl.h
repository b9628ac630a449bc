/*
 * Holds the slider's whole state in one property record and ties three things to it: property
 * setters, painting and mouse input. A setter changes the record and, where the change shows,
 * queues a paint through redraw(), which also hands back a failure left by earlier painting.
 * Layouts are computed from the record, and the latest is kept for later use. The Qt event
 * overrides stand beside private functions that take plain points, with the drag state carried
 * from one event to the next.
 */
#pragma once
// The slider control: a widget that is its own component (IGlideryCtrl, ICustomGlideryCtrl,
// IQVError), owned by its Qt parent. Hosts create it by class id and hear it through its
// events, whose handlers run in connection order:
//
//   ComPtr<IGlideryCtrl> s;  // from createControl(CLSID_GlideryCtrl, dialog, ...)
//   static_cast<CGlideryCtrl*>(s.Get())->valueChanged().connect([](int v) { ... });
#include <QDataStream>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include "framework/qv_error.h"
#include "glidery_layout.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"
#include "ui/controls/frame/leave_tracking.h"

namespace veyra::widgets {
// A forward declaration is enough for the QPointer members, so users of this header do not pull in
// the edit's own header.
class CVeyraEdit;
}

namespace veyra::controls::slider {

class CGlideryCtrl : public QWidget, public ComEmbedded<CGlideryCtrl, IGlideryCtrl, ICustomGlideryCtrl, CQVErrorImpl> {
 public:
  explicit CGlideryCtrl(QWidget* parent = nullptr);
  ~CGlideryCtrl() override;

  // IGlideryCtrl
  HRESULT SetDescriptionColor(COLORREF l, COLORREF r) override;
  HRESULT GetDescriptionLColor(COLORREF* out) override;
  HRESULT SetDescriptionText(const QString& l, const QString& r, short lw, short rw) override;
  HRESULT GetDescriptionLText(QString* out) override;
  HRESULT GetDescriptionRColor(COLORREF* out) override;
  HRESULT GetDescriptionRText(QString* out) override;
  HRESULT SetEnableControl(bool enable) override;
  HRESULT get_EnableFocus(bool* out) override;
  HRESULT put_EnableFocus(bool v) override;
  HRESULT get_MinRange(int* out) override;
  HRESULT put_MinRange(int v) override;
  HRESULT get_MaxRange(int* out) override;
  HRESULT put_MaxRange(int v) override;
  HRESULT get_Value(int* out) override;
  HRESULT put_Value(int v) override;
  HRESULT get_TypeOfValueText(_EGlideryShowValueStyle* out) override;
  HRESULT put_TypeOfValueText(_EGlideryShowValueStyle v) override;
  HRESULT get_SliderType(_EGlideryType* out) override;
  HRESULT put_SliderType(_EGlideryType v) override;
  HRESULT get_SliderStyle(_EGlideryStyle* out) override;
  HRESULT put_SliderStyle(_EGlideryStyle v) override;
  HRESULT get_SliderColor(COLORREF* out) override;
  HRESULT put_SliderColor(COLORREF v) override;
  HRESULT get_SliderBGColor(COLORREF* out) override;
  HRESULT put_SliderBGColor(COLORREF v) override;
  HRESULT get_NoDesription(bool* out) override;
  HRESULT put_NoDesription(bool v) override;
  HRESULT get_CtrlFocus(bool* out) override;
  HRESULT put_CtrlFocus(bool v) override;
  HRESULT get_SendAlwaysValueChangedEvent(bool* out) override;
  HRESULT put_SendAlwaysValueChangedEvent(bool v) override;
  HRESULT get_SubValue(int* out) override;
  HRESULT put_SubValue(int v) override;
  HRESULT get_DoubleSlider(bool* out) override;
  HRESULT put_DoubleSlider(bool v) override;
  HRESULT get_SubMinRange(int* out) override;
  HRESULT put_SubMinRange(int v) override;
  HRESULT get_SubMaxRange(int* out) override;
  HRESULT put_SubMaxRange(int v) override;
  HRESULT get_VSlider(bool* out) override;
  HRESULT put_VSlider(bool v) override;

  // ICustomGlideryCtrl
  HRESULT SetDescriptionBitmap(const QPixmap* l, const QPixmap* r) override;
  HRESULT SetColorArray(unsigned short count, const COLORREF* colours, unsigned short lineHeight) override;
  HRESULT GetColorArray(unsigned short* count, COLORREF** colours) override;

  // The saved set-up (extent, then the persistent properties in their fixed order).
  HRESULT saveProperties(QDataStream& out);
  HRESULT loadProperties(QDataStream& in);

  // Handed out by reference so that callers can connect to them. The property setters do not fire
  // these themselves: a host that calls put_Value gets no valueChanged from that call.
  ControlEvent<int>& valueChanged() { return valueChanged_; }
  ControlEvent<int>& focusChanged() { return focusChanged_; }
  ControlEvent<>& mouseLeave() { return mouseLeave_; }
  ControlEvent<int>& subValueChanged() { return subValueChanged_; }
  ControlEvent<int>& lButtonUp() { return lButtonUp_; }

  // For tests: the state, and the layout of the last paint.
  const SliderProps& props() const { return p_; }
  const SliderLayout& lastLayout() const { return layout_; }
  bool valueTextStale() const { return stale_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // What the held button is moving: the main thumb, the sub thumb or the band, each with its own
  // drag function below.
  enum class Drag { None, Main, Sub, Band };

  HRESULT redraw(int line);
  void paintAll(QPainter& painter);
  void placeEdits();
  widgets::CVeyraEdit* makeEdit(const char* name, int minimum, int maximum);
  int textHeight() const;
  QFont hostFont() const;

  void press(QPoint pt);
  void click(QPoint pt);
  void moveValue(int c);
  void moveSubValue(int c, bool clamp);
  void move(QPoint pt);
  void dragMain(QPoint pt);
  void dragSub(QPoint pt);
  void dragBand(QPoint pt);
  void release();
  void left();
  void rightEditLeft();
  void leftEditLeft();
  void editEnter(bool right);

  // Written directly by the setters. Only part of it is saved; the enabled flag, for one, is not.
  SliderProps p_;
  SliderLayout layout_;
  // Keeps a paint failure until redraw() asks for it, since a paint event has no caller to return
  // it to.
  DrawingState drawing_;
  LeaveTracking tracking_;
  // The right edit follows the main value's range and the left one the sub value's. Either can be
  // null, and becomes null by itself if Qt deletes the edit, so test before use.
  QPointer<widgets::CVeyraEdit> rightEdit_, leftEdit_;
  QFont displayFont_;
  bool hasDisplayFont_ = false;
  bool created_ = false;
  bool buttonDown_ = false;
  Drag drag_ = Drag::None;
  // Starts outside the widget, so no real position inside it equals the first one compared.
  QPoint lastPos_{-1, -1};
  // True when the value text needs writing again; it starts true because nothing has been written
  // yet.
  bool stale_ = true;
  int subBeforeBand_ = 0;
  ControlEvent<int> valueChanged_, focusChanged_, subValueChanged_, lButtonUp_;
  ControlEvent<> mouseLeave_;
};

}  // namespace veyra::controls::slider
