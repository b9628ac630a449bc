/*
 * Holds one decimal value within two bounds and shows it in a child edit, converted to dots per
 * inch when it is a resolution in inch mode. The setters change the stored state and call refresh,
 * which passes range, value and label to the edit and lays the parts out again. The way back is
 * userEntered, run on Enter, Tab and loss of focus: it converts the shown number, clamps and
 * stores it, then fires the event. The unit mode is read anew at each conversion, so a switch of
 * mode shows at the next refresh.
 */
#include "float_field.h"

#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "framework/interfaces/general_settings.h"
#include "framework/out_param.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::unitproxy {

VEYRA_REGISTER_CONTROL(CFloatField, CLSID_FloatField, "UnitProxy.FloatField.1", "UnitProxy.FloatField")

namespace {

constexpr double kMMPerInch = 25.4;
constexpr int kMaxFieldDigits = 10;

// Without a settings store, or when it fails, the answer is metric.
bool inchMode() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  _EUnitMode mode = UnitMode_Metric;
  return s && SUCCEEDED(s->GetUnitMode(&mode)) && mode == UnitMode_Inch;
}

}  // namespace

CFloatField::CFloatField(QWidget* parent)
    : QWidget(parent), edit_(new widgets::CVeyraEdit(this)), label_(new QLabel(this)) {
  edit_->setObjectName(QStringLiteral("value"));
  edit_->SetEditMode(EditMode_Numeric);
  edit_->UseForDouble(true, digits_);
  edit_->setFrame(false);
  edit_->setEnterHandler([this](const QString&) { userEntered(true); });
  edit_->setTabHandler([this](const QString&) {
    userEntered(true);
    return false;
  });
  edit_->setFocusLostHandler([this] { userEntered(false); });
  label_->setObjectName(QStringLiteral("label"));
  label_->hide();
  refresh();
}

CFloatField::~CFloatField() = default;

// A stored 10 pixels per mm is shown as 254 dpi, and a typed 508 is stored as 20.
double CFloatField::displayFactor() const { return forRes_ && inchMode() ? kMMPerInch : 1.0; }

void CFloatField::refresh() {
  const double f = displayFactor();
  edit_->UseForDouble(true, digits_);
  edit_->SetMinRangeDb(std::min(min_, max_) * f);
  edit_->SetMaxRangeDb(std::max(min_, max_) * f);
  edit_->SetValueDb(value_ * f);
  label_->setText(forRes_ ? (f == 1.0 ? QStringLiteral("pixel/mm") : QStringLiteral("dpi")) : QString());
  label_->setVisible(labelLength_ >= 0 && forRes_);
  place();
}

void CFloatField::place() {
  const QRect inner = border_ ? rect().adjusted(2, 2, -2, -2) : rect();
  // isVisibleTo also holds before the window is shown, so the first layout already leaves room for
  // the label. A negative length hides the label and does not get here as a width.
  const int labelWidth = label_->isVisibleTo(this) ? std::min(labelLength_, inner.width()) : 0;
  edit_->setGeometry(inner.adjusted(0, 0, -labelWidth, 0));
  // QRect::right() is the last column inside, hence the + 1. At width 160 with a border and a 40
  // wide label, the edit ends at 117 and the label starts at 118.
  label_->setGeometry(QRect(inner.right() - labelWidth + 1, inner.top(), labelWidth, inner.height()));
}

void CFloatField::resizeEvent(QResizeEvent*) { place(); }

void CFloatField::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), qcolor(GetSysColor(COLOR_BTNFACE)));
  if (border_) drawEdge(g, {0, 0, width(), height()}, EDGE_SUNKEN);
}

// An ignored wheel event goes on to the parent, so a scrolling area around the field can still
// scroll.
void CFloatField::wheelEvent(QWheelEvent* e) { e->ignore(); }

void CFloatField::userEntered(bool always) {
  VEYRA_HANDLER_TRY
  const double shown = edit_->GetValueDb() / displayFactor();
  // The edit reads no "inf" or "nan"; a value outside the bounds cannot come back.
  if (!std::isfinite(shown)) return refresh();
  const double v = clamped(shown);
  const bool changed = v != value_;
  value_ = v;
  // Fires after the value is stored, so a handler that calls GetValue reads the new one. Enter and
  // Tab fire even without a change, loss of focus does not.
  if (changed || always) valueChanged_.fire();
  VEYRA_HANDLER_CATCH
}

HRESULT CFloatField::SetLabelLength(short length) {
  labelLength_ = length;
  refresh();
  return S_OK;
}

HRESULT CFloatField::SetBorder(long border) {
  border_ = border != 0;
  place();
  update();
  return S_OK;
}

HRESULT CFloatField::SetMin(double v) { return setBound(min_, v); }

HRESULT CFloatField::SetMax(double v) { return setBound(max_, v); }

HRESULT CFloatField::setBound(double& bound, double v) {
  if (!std::isfinite(v)) return E_INVALIDARG;
  bound = v;
  // The value follows a tighter bound without firing, and does not return when the bound is
  // widened again.
  value_ = clamped(value_);
  refresh();
  return S_OK;
}

// The bounds are sorted because they may be set in either order, and std::clamp is undefined for a
// low above the high. SetMin(200) with the maximum still at 100 gives the range 100 to 200.
double CFloatField::clamped(double v) const { return std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

HRESULT CFloatField::UseForRes(long on) {
  forRes_ = on == 1;
  refresh();
  return S_OK;
}

HRESULT CFloatField::SetValue(double v) {
  if (!std::isfinite(v)) return E_INVALIDARG;
  value_ = clamped(v);
  refresh();
  return S_OK;
}

HRESULT CFloatField::GetValue(double* v) { return putOut(*this, v, value_); }

HRESULT CFloatField::SetDisabled(long disabled) {
  edit_->setEnabled(disabled == 0);
  return S_OK;
}

HRESULT CFloatField::SetFractalDigits(short digits) {
  // A count outside the range is limited, not refused: 40 becomes 10 and -1 becomes 0.
  digits_ = std::clamp<int>(digits, 0, kMaxFieldDigits);
  refresh();
  return S_OK;
}

}  // namespace veyra::controls::unitproxy
