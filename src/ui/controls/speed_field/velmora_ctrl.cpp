/*
 * Keeps one speed in metres per second and shows it in the current unit, through an edit between
 * two labels or through three digit displays. Typed text goes through commit() into setSpeed(),
 * which clamps the number, turns it into text and rebuilds the range. A new limit, circumference
 * or unit runs setSpeed() again on the stored speed, so the text follows. The child widgets are
 * placed and filled inside paintEvent(), so a setter that affects only the layout just stores its
 * value and asks for a repaint.
 */
#include "velmora_ctrl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "framework/out_param.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/property_stream.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/widgets/digistring.h"
#include "ui/widgets/number_text.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::speed_field {

VEYRA_REGISTER_CONTROL(CVelmoraCtrl, CLSID_VelmoraCtrl, "Velmora.VelmoraCtrl.1", "Velmora.VelmoraCtrl")

namespace {

constexpr int kDefaultDecimals = 2;
constexpr int kDigitWidth = 20;  // pixels per character of a digit display
// Every conversion here passes this same pair; the flag after the circumference picks the
// direction, true towards the shown unit and false back to metres per second.
constexpr short kFrom = 2, kTo = 0;

template <class T>
HRESULT getter(CQVErrorImpl& errors, T* out, const T& value) {
  return veyra::comGuard(errors, VEYRA_SOURCE_FILE, __LINE__, [&] { put(out, value); });
}

}  // namespace

CVelmoraCtrl::CVelmoraCtrl(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), edit_(new widgets::CVeyraEdit(this)), unit_(new QLabel(this)) {
  // Qt then leaves the background unerased, so paintEvent() must fill the whole rectangle before
  // it draws anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(edit_);
  IUnitProxy* units = nullptr;
  // Without the proxy the field works in metres per second with 2 decimals.
  if (SUCCEEDED(createControl(CLSID_UnitProxy, this, iid_of<IUnitProxy>(), reinterpret_cast<void**>(&units)))) {
    units_ = units;
    auto* proxy = static_cast<unitproxy::CUnitProxy*>(units);
    proxy->unitChanged().connect([this] {
      setSpeed(mps_);
      update();
    });
  }
  label_->setObjectName(QStringLiteral("202"));
  edit_->setObjectName(QStringLiteral("204"));
  unit_->setObjectName(QStringLiteral("203"));
  for (QLabel* l : {label_, unit_}) l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  unit_->installEventFilter(this);
  edit_->SetEditMode(EditMode_Numeric);
  // Enter, Tab and loss of focus all end in commit(), which returns early when the edit still
  // holds the shown text. Enter followed by leaving the edit therefore reports one speed, not two.
  edit_->setEnterHandler([this](const QString&) { commit(); });
  edit_->setTabHandler([this](const QString&) {
    commit();
    return false;
  });
  edit_->setFocusLostHandler([this] { commit(); });
  setSpeed(0.0);
}

CVelmoraCtrl::~CVelmoraCtrl() = default;

int CVelmoraCtrl::decimals() const {
  short n = kDefaultDecimals;
  if (units_ && FAILED(units_->GetFractalDigits(&n))) n = kDefaultDecimals;
  return n;
}

QString CVelmoraCtrl::format(double x) const { return QString::number(x, 'f', decimals()); }

// Takes metres per second. mps_ keeps the clamped value, while x goes on to become the number
// shown. Nothing is fired here: put_Mps(), commit() and the other callers announce the change
// themselves.
void CVelmoraCtrl::setSpeed(double x) {
  // Written as a negation so that NaN, for which the comparison is false, also ends up at the
  // minimum.
  if (!(x >= minMps_))
    x = minMps_;
  else if (x > maxMps_)
    x = maxMps_;
  mps_ = x;
  readOnly_ = false;
  if (units_) {
    units_->ConvertSpeedUnit(x, kFrom, kTo, circumference_, true, &x);
    short unit = SpeedUnit_MPerS;
    units_->GetSpeedUnit(&unit);
    // Revolutions can't be worked out from metres per second without a circumference. With 0 the
    // field shows zero and locks its edit, but mps_ keeps the real speed, which is shown again
    // once the unit or the circumference allows it.
    if (circumference_ == 0.0 && (unit == SpeedUnit_RPM || unit == SpeedUnit_RPS)) {
      readOnly_ = true;
      x = 0.0;
    }
  }
  valueText_ = format(x);
  // The edit shows every new value text at once; a paint rewrites it only outside typing.
  edit_->setText(valueText_);
  rebuildRange();
}

// Converts both limits with the same unit and circumference as the value, so it has to run after
// either changes; setSpeed() ends with it. put_Enabled() calls it because the tool tip depends on
// enabled_. maxText_ also sets the padding in digitValueText().
void CVelmoraCtrl::rebuildRange() {
  double lo = minMps_, hi = maxMps_;
  QString unit;
  if (units_) {
    units_->ConvertSpeedUnit(minMps_, kFrom, kTo, circumference_, true, &lo);
    units_->ConvertSpeedUnit(maxMps_, kFrom, kTo, circumference_, true, &hi);
    units_->GetSpeedUnitText(&unit);
  }
  maxText_ = format(hi);
  edit_->UseForDouble(true, decimals());
  edit_->SetMinRangeDb(lo);
  edit_->SetMaxRangeDb(hi);
  edit_->SetToolTipUnit(unit);
  // The range is shown while the speed can be edited.
  setToolTip(enabled_ && !readOnly_ ? format(lo) + QStringLiteral(" ... ") + maxText_ + QStringLiteral(" ") + unit
                                    : QString());
}

void CVelmoraCtrl::commit() {
  VEYRA_HANDLER_TRY
  if (edit_->text() == valueText_) return;
  double v = widgets::textToDouble(edit_->text());
  if (!std::isfinite(v)) v = 0.0;
  if (units_) units_->ConvertSpeedUnit(v, kFrom, kTo, circumference_, false, &v);
  setSpeed(v);
  update();
  speedCommitted_.fire();
  VEYRA_HANDLER_CATCH
}

void CVelmoraCtrl::toggleUnit() {
  VEYRA_HANDLER_TRY
  if (units_) units_->ToggleSpeedUnit();
  setSpeed(mps_);
  update();
  VEYRA_HANDLER_CATCH
}

bool CVelmoraCtrl::eventFilter(QObject* watched, QEvent* e) {
  // Only a left release on an enabled unit label switches the unit. layoutStandard() passes
  // enabled_ on to that label, so a disabled field keeps its unit.
  if (watched == unit_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && unit_->isEnabled()) {
    toggleUnit();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void CVelmoraCtrl::changed(int dispid) {
  propertyChanged_.fire(dispid);
  update();
}

void CVelmoraCtrl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) {
    enabled_ = isEnabled();
    update();
  }
}

void CVelmoraCtrl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  edit_->setFocus();
  edit_->selectAll();
}

void CVelmoraCtrl::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CVelmoraCtrl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const COLORREF background = black_ || style_ == 1 ? 0u : GetSysColor(COLOR_BTNFACE);
  g.fillRect(rect(), qcolor(background));
  QRect r = rect();
  rings_ = 0;
  if (borderVisible_) {
    // Stops early when the rectangle is used up, whatever the width property says: a field 5
    // pixels high shrinks to 3 and then to 1, so it gets two rings at most. A width of 0 or less
    // draws none.
    for (long i = 0; i < borderWidth_ && r.width() > 1 && r.height() > 1; ++i, ++rings_) {
      const Rect ring{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
      g.setPen(controlPen(GetSysColor(COLOR_3DDKSHADOW)));
      gdiLine(g, ring.left, ring.top, ring.right - 1, ring.top);
      gdiLine(g, ring.left, ring.top, ring.left, ring.bottom - 1);
      g.setPen(controlPen(0x00FFFFFFu));
      gdiLine(g, ring.left, ring.bottom - 1, ring.right, ring.bottom - 1);
      gdiLine(g, ring.right - 1, ring.top, ring.right - 1, ring.bottom);
      r.adjust(1, 1, -1, -1);
    }
  }
  if (style_ == 1)
    layoutDigits(r);
  else
    layoutStandard(r);
}

// Lays the parts out from left to right. A positive width property is taken as it is, otherwise
// the text is measured. With the left edge at 0, 260 pixels of room, a label measuring 30, a
// spacing of 5 and a text width of 80, the value starts at 35 and the unit at 120 with the
// remaining 140. A part without width takes no gap.
void CVelmoraCtrl::layoutStandard(const QRect& inner) {
  if (digitLabel_)
    for (QWidget* d :
         {static_cast<QWidget*>(digitLabel_), static_cast<QWidget*>(digitValue_), static_cast<QWidget*>(digitUnit_)})
      d->hide();
  const QFontMetrics fm(font());
  QString unitText = QStringLiteral("Extension");
  if (units_) units_->GetSpeedUnitText(&unitText);
  const int wl = labelWidth_ > 0 ? labelWidth_ : fm.horizontalAdvance(label_text_);
  const int wv = textWidth_ > 0 ? textWidth_ : fm.horizontalAdvance(valueText_);
  const int valueLeft = inner.left() + wl + (wl ? spacing_ : 0);
  const int unitLeft = valueLeft + wv + (wv || wl ? spacing_ : 0);
  label_->setGeometry(inner.left(), inner.top(), wl, inner.height());
  edit_->setGeometry(valueLeft, inner.top(), wv, inner.height());
  unit_->setGeometry(unitLeft, inner.top(), std::max(0, inner.right() + 1 - unitLeft), inner.height());
  label_->setText(label_text_);
  if (edit_->text() != valueText_ && !edit_->hasFocus()) edit_->setText(valueText_);
  unit_->setText(unitText);
  label_->setEnabled(enabled_);
  edit_->setEnabled(enabled_ && !readOnly_);
  unit_->setEnabled(enabled_);
  for (QWidget* w : {static_cast<QWidget*>(label_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(unit_)})
    w->show();
}

// Pads the value to the length of the maximum's text, so the display keeps its width as the speed
// changes. The sign stays in front of the padding: with a maximum of 120.00, 2.50 gets two leading
// spaces and -2.50 becomes "- 2.50".
QString CVelmoraCtrl::digitValueText() const {
  QString v = valueText_;
  const int fill = int(maxText_.size()) - int(v.size());
  if (fill <= 0) return v;
  if (v.startsWith('-')) return QStringLiteral("-") + QString(fill, ' ') + v.mid(1);
  return QString(fill, ' ') + v;
}

void CVelmoraCtrl::layoutDigits(const QRect& inner) {
  black_ = true;
  for (QWidget* w : {static_cast<QWidget*>(label_), static_cast<QWidget*>(edit_), static_cast<QWidget*>(unit_)})
    w->hide();
  if (!digitLabel_) {
    digitLabel_ = new widgets::CDigistring(this);
    digitValue_ = new widgets::CDigistring(this);
    digitUnit_ = new widgets::CDigistring(this);
  }
  QString unitText = QStringLiteral("Extension");
  if (units_) units_->GetSpeedUnitText(&unitText);
  const QString value = digitValueText();
  // A negative width property counts as a huge one; no part is wider than the field.
  const long long w = inner.width();
  auto width = [w](long long chars, short property) {
    return std::min<long long>(std::max<long long>(chars * kDigitWidth, static_cast<unsigned short>(property)), w);
  };
  const long long wl = width(label_text_.size(), labelWidth_), wv = width(value.size(), textWidth_),
                  wu = std::min<long long>(unitText.size() * kDigitWidth, w);
  const long long gl = wl ? spacing_ : 0, gv = wv ? spacing_ : 0;
  const long long total = wl + gl + wv + gv + wu;
  // Centres the three parts if they fit, otherwise starts at the left edge. In 400 pixels, parts
  // of 100, 100 and 60 with two gaps of 5 make 270, so the row starts 65 pixels in.
  const int start = int(total < w ? inner.left() + (w - total) / 2 : inner.left());
  const int h = inner.height();
  // The label takes the upper half and the unit the lower, beside a value of full height. For a
  // height of 50 from 0 the label ends at 24 and the unit begins at 25.
  const int upperBottom = int(std::trunc(inner.bottom() + 1 - (h * 0.5 + 0.5)));
  const int lowerTop = int(std::trunc(inner.top() + h * 0.5 + 0.5));
  const int labelArea = int(std::min(wl + gl, w)), valueArea = int(std::min(wv + gv, w));
  digitLabel_->setGeometry(start, inner.top(), labelArea, upperBottom - inner.top());
  digitValue_->setGeometry(start + labelArea, inner.top(), valueArea, h);
  digitUnit_->setGeometry(start + labelArea + valueArea, lowerTop, int(wu), inner.bottom() + 1 - lowerTop);
  const QString texts[] = {label_text_, value, unitText};
  widgets::CDigistring* displays[] = {digitLabel_, digitValue_, digitUnit_};
  for (int i = 0; i < 3; ++i) {
    displays[i]->SetBackColor(0);
    displays[i]->SetText(texts[i]);
    displays[i]->setEnabled(i != 1 && enabled_);
    displays[i]->show();
  }
}

// The properties.

HRESULT CVelmoraCtrl::get_BorderWidth(long* v) { return getter(*this, v, borderWidth_); }
HRESULT CVelmoraCtrl::put_BorderWidth(long v) { return store(borderWidth_, v, VelmoraDispId_BorderWidth); }
HRESULT CVelmoraCtrl::get_Enabled(bool* v) { return getter(*this, v, enabled_); }
HRESULT CVelmoraCtrl::put_Enabled(bool v) {
  enabled_ = v;
  rebuildRange();
  changed(VelmoraDispId_Enabled);
  return S_OK;
}
HRESULT CVelmoraCtrl::get_BorderVisible(bool* v) { return getter(*this, v, borderVisible_); }
HRESULT CVelmoraCtrl::put_BorderVisible(bool v) { return store(borderVisible_, v, VelmoraDispId_BorderVisible); }
HRESULT CVelmoraCtrl::get_Valid(bool* v) { return getter(*this, v, valid_); }
HRESULT CVelmoraCtrl::put_Valid(bool v) { return store(valid_, v, VelmoraDispId_Valid); }
HRESULT CVelmoraCtrl::get_LabelWidth(short* v) { return getter(*this, v, labelWidth_); }
HRESULT CVelmoraCtrl::put_LabelWidth(short v) { return store(labelWidth_, v, VelmoraDispId_LabelWidth); }
HRESULT CVelmoraCtrl::get_Label(QString* v) { return getter(*this, v, label_text_); }
HRESULT CVelmoraCtrl::put_Label(const QString& v) { return store(label_text_, v, VelmoraDispId_Label); }
HRESULT CVelmoraCtrl::get_Spacing(short* v) { return getter(*this, v, spacing_); }
HRESULT CVelmoraCtrl::put_Spacing(short v) { return store(spacing_, v, VelmoraDispId_Spacing); }
HRESULT CVelmoraCtrl::get_TextWidth(short* v) { return getter(*this, v, textWidth_); }
HRESULT CVelmoraCtrl::put_TextWidth(short v) { return store(textWidth_, v, VelmoraDispId_TextWidth); }
HRESULT CVelmoraCtrl::get_Mps(double* v) { return getter(*this, v, mps_); }
// Until a limit is set both are 0 and every speed is clamped to 0, so a host sets the range first.
HRESULT CVelmoraCtrl::put_Mps(double v) {
  setSpeed(v);
  changed(VelmoraDispId_Mps);
  return S_OK;
}
HRESULT CVelmoraCtrl::get_MinMps(double* v) { return getter(*this, v, minMps_); }
// Clamps the stored speed again: raising the minimum to 3 lifts a speed of 2.5 to 3, and lowering
// it later doesn't bring 2.5 back. Listeners hear of the limit only, not of the moved speed.
HRESULT CVelmoraCtrl::put_MinMps(double v) {
  minMps_ = v;
  setSpeed(mps_);
  changed(VelmoraDispId_MinMps);
  return S_OK;
}
HRESULT CVelmoraCtrl::get_MaxMps(double* v) { return getter(*this, v, maxMps_); }
HRESULT CVelmoraCtrl::put_MaxMps(double v) {
  maxMps_ = v;
  setSpeed(mps_);
  changed(VelmoraDispId_MaxMps);
  return S_OK;
}
HRESULT CVelmoraCtrl::get_CircumferenceMm(double* v) { return getter(*this, v, circumference_); }
HRESULT CVelmoraCtrl::put_CircumferenceMm(double v) {
  circumference_ = v;
  setSpeed(mps_);
  changed(VelmoraDispId_CircumferenceMm);
  return S_OK;
}
HRESULT CVelmoraCtrl::get_Style(short* v) { return getter(*this, v, style_); }
HRESULT CVelmoraCtrl::put_Style(short v) { return store(style_, v, VelmoraDispId_Style); }

// The order and number of values are the format: loadProperties() reads them back by position, so
// a new property has to be added at the same place in both.
HRESULT CVelmoraCtrl::saveProperties(QDataStream& out) {
  VEYRA_COM_TRY
  PropertyWriter w(out, size());
  w << borderVisible_ << int(borderWidth_) << enabled_ << valid_ << labelWidth_ << label_text_ << spacing_ << textWidth_
    << mps_ << minMps_ << maxMps_ << circumference_ << style_;
  return w.ok() ? S_OK : E_FAIL;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVelmoraCtrl::loadProperties(QDataStream& in) {
  VEYRA_COM_TRY
  // Read whole before any is set: a stream that ends early changes nothing.
  PropertyReader r(in);
  const bool borderVisible = r.next() != 0;
  const long borderWidth = r.next();
  // Declarators in one declaration are initialised from left to right, so these reads follow the
  // stream. As arguments of a single call their order would not be fixed.
  const bool enabled = r.next() != 0, valid = r.next() != 0;
  const short labelWidth = short(r.next());
  const QString label = r.nextString();
  const short spacing = short(r.next()), textWidth = short(r.next());
  const double mps = r.nextDouble(), minMps = r.nextDouble(), maxMps = r.nextDouble(), circumference = r.nextDouble();
  const short style = short(r.next());
  resize(r.extent());
  // In the order of the map: the speed is clamped against the range in force when it loads.
  put_BorderVisible(borderVisible);
  put_BorderWidth(borderWidth);
  put_Enabled(enabled);
  put_Valid(valid);
  put_LabelWidth(labelWidth);
  put_Label(label);
  put_Spacing(spacing);
  put_TextWidth(textWidth);
  put_Mps(mps);
  put_MinMps(minMps);
  put_MaxMps(maxMps);
  put_CircumferenceMm(circumference);
  put_Style(style);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::speed_field
