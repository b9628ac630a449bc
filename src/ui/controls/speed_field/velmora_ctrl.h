#pragma once
// The speed field: a label, an edit for the value and the unit text (a click switches to the
// next speed unit), inside an optional 3-D border, or the same parts as digit displays. The
// speed is kept in metres per second; a hidden unit proxy supplies the unit, its decimals and
// the conversion, and its unit changes reach the field. The user's committed speed is told by
// speedCommitted() (the host message 2174 of old); property changes by propertyChanged().
#include <QDataStream>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "framework/interfaces/unit_proxy.h"
#include "framework/interfaces/velmora_ctrl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_event.h"

namespace veyra::widgets {
class CVeyraEdit;
class CDigistring;
}  // namespace veyra::widgets

namespace veyra::controls::speed_field {

// The message number the committed speed was sent with, kept for hosts that log it.
inline constexpr int kSpeedCommittedMessage = 2174;

class CVelmoraCtrl : public QWidget, public ComEmbedded<CVelmoraCtrl, IVelmoraCtrl, CQVErrorImpl> {
 public:
  explicit CVelmoraCtrl(QWidget* parent = nullptr);
  ~CVelmoraCtrl() override;

  HRESULT get_BorderWidth(long* v) override;
  HRESULT put_BorderWidth(long v) override;
  HRESULT get_Enabled(bool* v) override;
  HRESULT put_Enabled(bool v) override;
  HRESULT get_BorderVisible(bool* v) override;
  HRESULT put_BorderVisible(bool v) override;
  HRESULT get_Valid(bool* v) override;
  HRESULT put_Valid(bool v) override;
  HRESULT get_LabelWidth(short* v) override;
  HRESULT put_LabelWidth(short v) override;
  HRESULT get_Label(QString* v) override;
  HRESULT put_Label(const QString& v) override;
  HRESULT get_Spacing(short* v) override;
  HRESULT put_Spacing(short v) override;
  HRESULT get_TextWidth(short* v) override;
  HRESULT put_TextWidth(short v) override;
  HRESULT get_Mps(double* v) override;
  HRESULT put_Mps(double v) override;
  HRESULT get_MinMps(double* v) override;
  HRESULT put_MinMps(double v) override;
  HRESULT get_MaxMps(double* v) override;
  HRESULT put_MaxMps(double v) override;
  HRESULT get_CircumferenceMm(double* v) override;
  HRESULT put_CircumferenceMm(double v) override;
  HRESULT get_Style(short* v) override;
  HRESULT put_Style(short v) override;

  HRESULT saveProperties(QDataStream& out);
  HRESULT loadProperties(QDataStream& in);

  ControlEvent<>& speedCommitted() { return speedCommitted_; }
  ControlEvent<int>& propertyChanged() { return propertyChanged_; }

  // For tests and hosts: the parts.
  widgets::CVeyraEdit* edit() const { return edit_; }
  QLabel* unitLabel() const { return unit_; }
  QLabel* label() const { return label_; }
  const QString& valueText() const { return valueText_; }
  bool readOnly() const { return readOnly_; }
  // The rings of the border the last paint drew.
  int ringsDrawn() const { return rings_; }
  // Style 1's value as its display shows it.
  QString digitValueText() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void setSpeed(double x);
  void rebuildRange();
  void commit();
  void toggleUnit();
  void changed(int dispid);
  // A property that only stores its value.
  template <class T>
  HRESULT store(T& member, const T& value, int dispid) {
    member = value;
    changed(dispid);
    return S_OK;
  }
  QString format(double x) const;
  int decimals() const;
  void layoutStandard(const QRect& inner);
  void layoutDigits(const QRect& inner);

  long borderWidth_ = 2;
  bool enabled_ = true, borderVisible_ = false, valid_ = false;
  short labelWidth_ = 0, spacing_ = 5, textWidth_ = 0, style_ = 0;
  QString label_text_;
  double mps_ = 0.0, minMps_ = 0.0, maxMps_ = 0.0, circumference_ = 0.0;
  QString valueText_, maxText_;
  bool readOnly_ = false;
  bool black_ = false;
  int rings_ = 0;
  IUnitProxy* units_ = nullptr;  // a child QObject; the widget tree owns it
  QLabel* label_;
  widgets::CVeyraEdit* edit_;
  QLabel* unit_;
  widgets::CDigistring *digitLabel_ = nullptr, *digitValue_ = nullptr, *digitUnit_ = nullptr;
  ControlEvent<> speedCommitted_;
  ControlEvent<int> propertyChanged_;
};

}  // namespace veyra::controls::speed_field
