/*
 * Edits one length, held in value_, and shows it in pixels, millimetres or inches. Typed text is
 * cleaned by filterInput; on Enter, Tab or focus loss applyInput works out its number and passes
 * it to setValue, which clamps and stores it, and checkValueChanged then fires the event if the
 * millimetres differ from last_. Host setters use the same setValue, which leaves last_ equal to
 * the new value, so no event follows. Changes of unit, resolution or design run the refresh
 * methods, which work from value_ and not from the shown text.
 */
#include "ravelby_ctrl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/catching.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_events.h"
#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/observer/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/widgets/number_text.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::unit_edit {

VEYRA_REGISTER_CONTROL(CRavelbyCtrl, CLSID_RavelbyCtrl, "Ravelby.RavelbyCtrl.1", "Ravelby.RavelbyCtrl")

namespace {

constexpr int kDefaultDecimals = 2;
constexpr int kEditHeight = 17, kLabelHeight = 18, kButtonWidth = 10, kButtonGap = 5;
// refreshResolution pulls a resolution outside this range to the nearer end: 0 becomes 0.1 and
// 5000 becomes 1000.
constexpr double kMinRes = 0.1, kMaxRes = 1000.0;

ComPtr<ICoordinate> newCoordinate() {
  HRESULT hr = S_OK;
  ComPtr<ICoordinate> c = createInstance<ICoordinate>(CLSID_Coordinate, &hr);
  // A null pointer that came with a success code is reported as E_FAIL.
  if (!c) ::MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return c;
}

// The products of "*" and "/" in pixels, truncated; past the range the nearest limit.
long saturatedPixels(double v) {
  // NaN has to go first, since clamp would pass it on and converting it to an integer is
  // undefined. Otherwise -2.7 gives -2 and 3e9 gives 2147483647.
  if (std::isnan(v)) return 0;
  return static_cast<long>(std::trunc(std::clamp(v, double(INT_MIN), double(INT_MAX))));
}

// Both sides of "*" and "/": a missing or zero number counts as 1.
double factor(const QString& t) {
  const int n = widgets::textToInt(t);
  // This also keeps applyInput from dividing by zero: "5/0" is worked out as "5/1".
  return n == 0 ? 1.0 : double(n);
}

}  // namespace

CRavelbyCtrl::CRavelbyCtrl(QWidget* parent)
    : QWidget(parent),
      edit_(new widgets::CVeyraEdit(this)),
      unit_(new QLabel(QStringLiteral("Ext"), this)),
      menu_(new QMenu(this)) {
  // With this attribute Qt does not clear the background, so paintEvent has to fill the whole
  // rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Focus given to the control lands in the edit, so the focus loss that commits the text is seen
  // there, by eventFilter.
  setFocusProxy(edit_);
  edit_->setObjectName(QStringLiteral("105"));
  unit_->setObjectName(QStringLiteral("106"));
  unit_->setAlignment(Qt::AlignCenter);
  edit_->setFrame(false);
  edit_->setTextMargins(1, 0, 1, 0);
  VEYRA_HANDLER_TRY
  value_ = newCoordinate();
  // Every slot is filled up front, so refreshResolution and SetRoundMode can walk the whole array
  // whether or not a preset is in use.
  for (auto& p : presets_) p = newCoordinate();
  scratch_ = newCoordinate();
  VEYRA_CHECK(value_->SetDirection(Direction_Y), value_.Get());
  VEYRA_CHECK(value_->SetFP(0), value_.Get());
  VEYRA_CHECK(scratch_->SetFP(0), scratch_.Get());
  VEYRA_CHECK(value_->GetMM(&last_), value_.Get());
  // The own resolution holds from the start, not only after the host's first SetRes.
  refreshResolution();
  VEYRA_HANDLER_CATCH
  IUnitProxy* units = nullptr;
  // Without the proxy the control shows nothing in units: RefreshText needs it.
  if (SUCCEEDED(createControl(CLSID_UnitProxy, this, iid_of<IUnitProxy>(), reinterpret_cast<void**>(&units)))) {
    units_ = units;
    // The cast relies on CLSID_UnitProxy creating a CUnitProxy. A unit change takes the same way
    // in as an observer event, with 0 as its source.
    static_cast<unitproxy::CUnitProxy*>(units)->unitChanged().connect(
        [this] { InformedAction(0, ObserverEvent_UnitChanged, nullptr, 0); });
  }
  edit_->SetEditMode(EditMode_FreeText);
  edit_->setReadOnly(readOnly_);
  edit_->UseForDouble(true, decimals());
  // Typing only: the edit's own rewrite of a finished number is no input.
  connect(edit_, &QLineEdit::textEdited, this, [this] { filterInput(); });
  // The text as typed: the edit has already rewritten "1/4" as a number.
  edit_->setEnterHandler([this](const QString& typed) {
    // The order matters: applyInput stores the value but puts the old last_ back, and
    // checkValueChanged compares the two.
    applyInput(typed);
    checkValueChanged();
  });
  edit_->setTabHandler([this](const QString& typed) {
    applyInput(typed);
    checkValueChanged();
    return false;
  });
  // Ahead of the edit's own finishing, which would rewrite "1/4" before it is read.
  edit_->installEventFilter(this);
  refreshUnit();
  refreshText();
}

CRavelbyCtrl::~CRavelbyCtrl() {
  // A design that refuses to let the sink go must not end the program.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The unit edit could not let its design go"),
                    [&] { letPatternGo(); });
}

int CRavelbyCtrl::decimals() const {
  short n = kDefaultDecimals;
  // The default is set again on failure, as the failed call may have written to n.
  if (units_ && FAILED(units_->GetFractalDigits(&n))) n = kDefaultDecimals;
  return n;
}

QString CRavelbyCtrl::unitName() const {
  // Both arrays are indexed by unit_kind_, so their order has to match the values of _ELengthUnit.
  // The fallback also covers a text that was found but is empty.
  static constexpr int kNames[] = {51, 52, 53};
  static const QString kFallback[] = {QStringLiteral("pixel"), QStringLiteral("mm"), QStringLiteral("inch")};
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString name;
  if (!texts || FAILED(texts->GetString(kNames[unit_kind_], &name)) || name.isEmpty()) name = kFallback[unit_kind_];
  return name;
}

QString CRavelbyCtrl::presetText(double v) const {
  // Pixels are cut to a whole number, so 12.9 is shown as "12"; the other units use the proxy's
  // number of decimals.
  return unit_kind_ == LengthUnit_Pixel ? QString::number(long(v)) : widgets::fixedText(v, decimals());
}

// Pixels are truncated and saturated on the way in. Any unit other than pixel and millimetre is
// taken as inches, here and in getIn.
void CRavelbyCtrl::setIn(ICoordinate* c, double v, _ELengthUnit unit) {
  if (unit == LengthUnit_Pixel)
    VEYRA_CHECK(c->SetFP(int(saturatedPixels(v))), c);
  else if (unit == LengthUnit_mm)
    VEYRA_CHECK(c->SetMM(v), c);
  else
    VEYRA_CHECK(c->SetIN(v), c);
}

double CRavelbyCtrl::getIn(ICoordinate* c, _ELengthUnit unit) {
  double v = 0.0;
  if (unit == LengthUnit_Pixel) {
    int fp = 0;
    VEYRA_CHECK(c->GetFP(&fp), c);
    v = fp;
  } else if (unit == LengthUnit_mm) {
    VEYRA_CHECK(c->GetMM(&v), c);
  } else {
    VEYRA_CHECK(c->GetIN(&v), c);
  }
  return v;
}

// Converts on scratch_ so that value_ stays untouched: value_ is copied there, v is set over it in
// its own unit, and the result is read in unit_kind_. Nothing may be kept in scratch_ across a
// call.
double CRavelbyCtrl::inDisplayUnit(double v, _ELengthUnit unit) {
  VEYRA_CHECK(value_->CopyTo(scratch_.Get()), value_.Get());
  setIn(scratch_.Get(), v, unit);
  return getIn(scratch_.Get(), unit_kind_);
}

double CRavelbyCtrl::bound(long fp) { return inDisplayUnit(double(fp), LengthUnit_Pixel); }

// The bounds are kept in pixels, so for another unit both are first converted through scratch_.
// With the default range, 150000 pixels become 100000 and -5 becomes 0.
double CRavelbyCtrl::clampIn(double v, _ELengthUnit unit) {
  double lo = min_, hi = max_;
  if (unit != LengthUnit_Pixel) {
    VEYRA_CHECK(value_->CopyTo(scratch_.Get()), value_.Get());
    VEYRA_CHECK(scratch_->SetFP(int(min_)), scratch_.Get());
    lo = getIn(scratch_.Get(), unit);
    VEYRA_CHECK(scratch_->SetFP(int(max_)), scratch_.Get());
    hi = getIn(scratch_.Get(), unit);
  }
  if (v < lo)
    v = lo;
  else if (v > hi)
    v = hi;
  return v;
}

HRESULT CRavelbyCtrl::setValue(double v, _ELengthUnit unit) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Millimetres only in numeric mode; pixels and inches in both.
    if (unit == LengthUnit_mm && !numeric_) return;
    // A number that is none (a host's "nan" read on focus loss) keeps the value.
    if (std::isfinite(v)) setIn(value_.Get(), clampIn(v, unit), unit);
    refreshText();
    // Read back after clamping, so last_ matches what was stored and a value set by the host does
    // not look like a user's change.
    VEYRA_CHECK(value_->GetMM(&last_), value_.Get());
  });
}

void CRavelbyCtrl::refreshUnit() {
  if (units_) {
    short mode = UnitMode_Metric, unit = LengthUnit_Pixel;
    units_->GetUnitMode(&mode);
    units_->GetLengthUnit(&unit);
    // Metric mode with a pixel length unit shows pixels, but millimetres once pixelModeOff_ is
    // set. Without a proxy, or with a mode that is neither metric nor inch, unit_kind_ stays as it
    // was.
    const bool physical = unit != LengthUnit_Pixel || pixelModeOff_;
    if (mode == UnitMode_Metric)
      unit_kind_ = physical ? LengthUnit_mm : LengthUnit_Pixel;
    else if (mode == UnitMode_Inch)
      unit_kind_ = physical ? LengthUnit_inch : LengthUnit_Pixel;
  }
  // The edit's limits are numbers in the display unit, so they have to follow each change of it.
  refreshRange();
}

void CRavelbyCtrl::refreshRange() {
  edit_->SetMinRangeDb(bound(min_));
  edit_->SetMaxRangeDb(bound(max_));
}

// Starts from ownRes_ and takes the design's resolution instead while one is linked and pixel mode
// is on, X or Y by the value's direction. value_ and the presets all get the same result.
void CRavelbyCtrl::refreshResolution() {
  double r = ownRes_;
  if (pattern_ && !pixelModeOff_) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
    _EDirection d = Direction_Y;
    VEYRA_CHECK(value_->GetDirection(&d), value_.Get());
    if (raw) VEYRA_CHECK(d == Direction_X ? raw->GetResX(&r) : raw->GetResY(&r), raw.Get());
    // A design without a usable resolution leaves the control's own.
    if (!std::isfinite(r)) r = ownRes_;
  }
  // The negated test also catches NaN, for which each comparison is false, and gives it 10. A
  // plain "less than" would let it through to SetRes.
  if (!(r >= kMinRes))
    r = std::isnan(r) ? 10.0 : kMinRes;
  else if (r > kMaxRes)
    r = kMaxRes;
  VEYRA_CHECK(value_->SetRes(r), value_.Get());
  for (auto& p : presets_) VEYRA_CHECK(p->SetRes(r), p.Get());
}

void CRavelbyCtrl::refreshText() {
  // Free text is left alone, so a string set by the host survives a change of unit or design.
  if (!numeric_ || !units_) return;
  const double v = getIn(value_.Get(), unit_kind_);
  unit_->setText(unitName());
  refreshMenuTexts();
  showGuarded(presetText(v));
}

void CRavelbyCtrl::showGuarded(const QString& text) {
  // While guard_ is set filterInput returns at once, so a text put in by the control is not
  // filtered as typing.
  guard_ = true;
  edit_->setText(text);
  edit_->setCursorPosition(int(text.size()));
  guard_ = false;
}

void CRavelbyCtrl::filterInput() {
  if (!numeric_ || guard_) return;
  VEYRA_HANDLER_TRY
  guard_ = true;
  const QString t = edit_->text();
  const int s = edit_->cursorPosition();
  QString u;
  bool separator = false, star = false, percent = false, accept = true;
  // The highest index allowed in pixels: nine characters, or ten with a sign. The rest of a longer
  // text is cut off with a beep.
  int limit = t.startsWith(u'+') || t.startsWith(u'-') ? 9 : 8;
  const bool pixels = unit_kind_ == LengthUnit_Pixel;
  for (int i = 0; i < t.size(); ++i) {
    const QChar ch = t[i];
    if (i > limit && pixels) {
      QApplication::beep();
      break;
    }
    // A "c" throws the typing away and shows the stored value again. accept then keeps the
    // filtered text from overwriting it.
    if (ch == u'c') {
      guard_ = false;
      refreshText();
      accept = false;
      break;
    }
    const bool sign = i == 0 && (ch == u'+' || ch == u'-');
    const bool sep = ch == u'.' || ch == u',';
    if (ch.isDigit() || sign || sep) {
      // No digit or separator may follow "%" or a later "*", so "50%" is complete. A "*" in first
      // place does not set star, which lets "*3" take its number.
      if (star || percent || (sep && separator)) {
        QApplication::beep();
      } else if (sep) {
        separator = true;
        // The separator still counts in i, though pixels drop it, so the limit moves along by one.
        // In the other units a comma becomes a point.
        ++limit;
        if (pixels)
          QApplication::beep();
        else
          u += u'.';
      } else if (ch != u'+') {
        u += ch;
      }
    } else if (reference_ == 0) {
      // Without a reference there is nothing for "*", "/" and "%" to work on, so they are refused
      // with a beep. With one, characters that no branch takes vanish silently.
      QApplication::beep();
    } else if (ch == u'*' && i == 0) {
      u += ch;
    } else if (ch == u'/') {
      u += ch;
    } else if ((ch == u'*' || ch == u'%') && !star && !percent) {
      (ch == u'*' ? star : percent) = true;
      u += ch;
    }
  }
  if (accept) {
    edit_->setText(u);
    // When characters were dropped the cursor steps back by one: "1x2" with the cursor behind the
    // x becomes "12" with the cursor behind the 1.
    edit_->setCursorPosition(std::min(int(u.size()), u.size() < t.size() ? s - 1 : s));
  }
  guard_ = false;
  VEYRA_HANDLER_CATCH
}

void CRavelbyCtrl::applyInput(const QString& t) {
  if (!numeric_ || !units_) return;
  VEYRA_HANDLER_TRY
  const double remembered = last_;
  const bool pixels = unit_kind_ == LengthUnit_Pixel;
  auto number = [&](const QString& s) { return pixels ? double(widgets::textToInt(s)) : widgets::textToDouble(s); };
  const double r = bound(reference_);
  double v = number(t);
  if (r != 0.0) {
    // With a reference of 400 pixels, "*2" and "2*" give 800, "1/4" and "/4" give 400 * 1 / 4 =
    // 100, and "25%" gives 400 * 25 * 0.01 = 100. The clamp to the range comes later, in setValue.
    // With a reference of zero v stays the plain number.
    if (const int p = int(t.indexOf(u'*')); p >= 0)
      v = r * factor(t.mid(p + 1)) * factor(t.left(p));
    else if (const int q = int(t.indexOf(u'/')); q >= 0)
      v = r * factor(t.left(q)) / factor(t.mid(q + 1));
    else if (const int c = int(t.indexOf(u'%')); c >= 0)
      v = r * number(t.left(c)) * 0.01;
  }
  if (pixels)
    SetFP(saturatedPixels(v));
  else if (unit_kind_ == LengthUnit_mm)
    SetMM(v);
  else
    SetIN(v);
  last_ = remembered;
  VEYRA_HANDLER_CATCH
}

void CRavelbyCtrl::checkValueChanged() {
  double mm = last_;
  // Compared in millimetres, so switching the display unit does not count as a change.
  if (FAILED(value_->GetMM(&mm)) || mm == last_) return;
  // Updated before the event, so a handler that leads back here does not fire it again for the
  // same value.
  last_ = mm;
  valueChanged_.fire();
}

void CRavelbyCtrl::switchUnit() {
  VEYRA_HANDLER_TRY
  if (!units_) return;
  short mode = UnitMode_Metric;
  units_->GetUnitMode(&mode);
  // With pixel mode off the click swaps metric and inch. Otherwise the measuring system stays and
  // its own length unit is asked for.
  if (pixelModeOff_) {
    if (mode == UnitMode_Metric || mode == UnitMode_Inch)
      units_->SetUnitMode(mode == UnitMode_Metric ? UnitMode_Inch : UnitMode_Metric);
  } else if (mode == UnitMode_Metric || mode == UnitMode_Inch) {
    units_->SetLengthUnit(mode == UnitMode_Metric ? LengthUnit_mm : LengthUnit_inch);
  }
  // The unit is read back from the proxy, so the display follows what the proxy holds even if the
  // call above failed.
  refreshUnit();
  refreshText();
  VEYRA_HANDLER_CATCH
}

QRect CRavelbyCtrl::buttonRect() const {
  // Counted from the right edge: with a width of 100 and a label of 30 the button covers x 55 to
  // 64, a gap of 5 follows and the label starts at 70. The edit ends at 54, just before the
  // button.
  const int right = width();
  return QRect(QPoint(right - labelWidth_ - kButtonWidth - kButtonGap, 0),
               QPoint(right - labelWidth_ - kButtonGap - 1, height() - 1));
}

QRect CRavelbyCtrl::labelRect() const { return QRect(width() - labelWidth_, 0, labelWidth_, kLabelHeight); }

void CRavelbyCtrl::layoutChildren() {
  edit_->setGeometry(
      QRect(QPoint(2, 2), QPoint(width() - labelWidth_ - kButtonWidth - kButtonGap - 1, 1 + kEditHeight)));
  unit_->setGeometry(labelRect());
  unit_->setVisible(numeric_);
}

void CRavelbyCtrl::resizeEvent(QResizeEvent*) { layoutChildren(); }

void CRavelbyCtrl::paintEvent(QPaintEvent*) {
  QPainter g(this);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  g.fillRect(rect(), qcolor(face));
  // Repeated here because put_ExtensionLength only asks for a repaint; the new label width reaches
  // the children at this point.
  layoutChildren();
  // The arrow: a right-pointing triangle, grey while disabled.
  const QRect b = buttonRect();
  g.setPen(Qt::NoPen);
  g.setBrush(enabled_ ? QColor(0, 0, 0) : QColor(128, 128, 128));
  const QPoint o = b.topLeft() + QPoint(3, 5);
  g.drawPolygon(QPolygon({o, o + QPoint(0, 8), o + QPoint(4, 4)}));
  const QRect e = edit_->geometry();
  // QRect's right and bottom are the last pixels inside, hence the + 1. The 2 pixels of inflation
  // use the margin layoutChildren leaves at the edit's left and top.
  drawEdge(g, Rect{e.left(), e.top(), e.right() + 1, e.bottom() + 1}.inflated(2), EDGE_SUNKEN);
}

void CRavelbyCtrl::mousePressEvent(QMouseEvent* e) {
  // readOnly_ starts out true, so neither the menu nor the unit label reacts until the host turns
  // it off.
  if (e->button() != Qt::LeftButton || readOnly_) return;
  const QPoint p = e->position().toPoint();
  if (buttonRect().contains(p))
    openMenu();
  else if (labelRect().contains(p) && numeric_)
    switchUnit();
}

bool CRavelbyCtrl::eventFilter(QObject* watched, QEvent* e) {
  // Focus lost to a popup, such as a menu, does not commit a half-typed text.
  if (watched == edit_ && e->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    menuOpen_ = false;
    applyInput(edit_->text());
    checkValueChanged();
  }
  return QWidget::eventFilter(watched, e);
}

void CRavelbyCtrl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  edit_->setFocus();
  edit_->selectAll();
}

void CRavelbyCtrl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  menuOpen_ = false;
}

// An ignored wheel event goes on to the parent, so the wheel scrolls the surroundings and leaves
// the value alone.
void CRavelbyCtrl::wheelEvent(QWheelEvent* e) { e->ignore(); }

// Properties and values.

HRESULT CRavelbyCtrl::get_Numeric(long* v) { return putOut(*this, v, long(numeric_)); }
HRESULT CRavelbyCtrl::put_Numeric(long v) {
  // Only the low byte counts, as in the other flag setters: -1 and 1 mean on, 0 and 256 mean off.
  numeric_ = (v & 0xFF) != 0;
  edit_->SetEditMode(numeric_ ? EditMode_Numeric : EditMode_FreeText);
  edit_->UseForDouble(true, decimals());
  refreshRange();
  return S_OK;
}

HRESULT CRavelbyCtrl::get_Direction(short* v) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    _EDirection d = Direction_Y;
    VEYRA_CHECK(value_->GetDirection(&d), value_.Get());
    put(v, short(d));
  });
}
HRESULT CRavelbyCtrl::put_Direction(short v) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_CHECK(value_->SetDirection(_EDirection(v)), value_.Get());
    // The direction decides between the design's X and Y resolution, so this has to come before
    // the text is written.
    refreshResolution();
    refreshText();
  });
}

HRESULT CRavelbyCtrl::get_ReadOnly(long* v) { return putOut(*this, v, long(readOnly_)); }
HRESULT CRavelbyCtrl::put_ReadOnly(long v) {
  readOnly_ = (v & 0xFF) != 0;
  edit_->setReadOnly(readOnly_);
  update();
  return S_OK;
}

HRESULT CRavelbyCtrl::get_ShowUnitsInMenu(long* v) { return putOut(*this, v, long(showUnits_)); }
HRESULT CRavelbyCtrl::put_ShowUnitsInMenu(long v) {
  showUnits_ = (v & 0xFF) != 0;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { refreshText(); });
}

HRESULT CRavelbyCtrl::SetLabel(const QString&, unsigned short) {
  update();
  return S_OK;
}

HRESULT CRavelbyCtrl::SetReference(long v) {
  // Held in pixels, whatever unit is shown; 0 turns the "*", "/" and "%" input off.
  reference_ = v;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { refreshText(); });
}

HRESULT CRavelbyCtrl::SetString(const QString& text) {
  // Only the shown text changes. In numeric mode value_ follows when Enter, Tab or a focus loss
  // has the text read.
  showGuarded(text);
  return S_OK;
}
HRESULT CRavelbyCtrl::GetString(QString* text) { return putOut(*this, text, edit_->text()); }

HRESULT CRavelbyCtrl::SetMM(double v) { return setValue(v, LengthUnit_mm); }
HRESULT CRavelbyCtrl::SetFP(long v) { return setValue(double(v), LengthUnit_Pixel); }
HRESULT CRavelbyCtrl::SetIN(double v) { return setValue(v, LengthUnit_inch); }
HRESULT CRavelbyCtrl::GetMM(double* v) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { put(v, getIn(value_.Get(), LengthUnit_mm)); });
}
HRESULT CRavelbyCtrl::GetFP(long* v) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { put(v, long(getIn(value_.Get(), LengthUnit_Pixel))); });
}
HRESULT CRavelbyCtrl::GetIN(double* v) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { put(v, getIn(value_.Get(), LengthUnit_inch)); });
}

HRESULT CRavelbyCtrl::SetMinFP(long v) {
  // The stored value is not clamped here; the new bound applies to it from the next setValue on.
  // SetMaxFP works the same way.
  min_ = v;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    refreshRange();
    refreshMenuTexts();
  });
}
HRESULT CRavelbyCtrl::GetMinFP(long* v) { return putOut(*this, v, min_); }
HRESULT CRavelbyCtrl::SetMaxFP(long v) {
  max_ = v;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    refreshRange();
    refreshMenuTexts();
  });
}
HRESULT CRavelbyCtrl::GetMaxFP(long* v) { return putOut(*this, v, max_); }

HRESULT CRavelbyCtrl::SetEnableControl(long v) {
  enabled_ = (v & 0xFF) != 0;
  edit_->setEnabled(enabled_);
  unit_->setEnabled(enabled_);
  update();
  return S_OK;
}
HRESULT CRavelbyCtrl::GetEnableControl(long* v) { return putOut(*this, v, long(enabled_)); }

HRESULT CRavelbyCtrl::SetRoundMode(_ERoundMode mode) {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_CHECK(value_->SetRoundMode(mode), value_.Get());
    // scratch_ and the presets have to round like value_, or converted bounds and presets could
    // differ from an equal value.
    VEYRA_CHECK(scratch_->SetRoundMode(mode), scratch_.Get());
    for (auto& p : presets_) VEYRA_CHECK(p->SetRoundMode(mode), p.Get());
  });
}

HRESULT CRavelbyCtrl::EnableFPMode(long v) {
  pixelModeOff_ = (v & 0xFF) == 0;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!pixelModeOff_ || unit_kind_ != LengthUnit_Pixel) return;
    short mode = UnitMode_Metric;
    if (units_) units_->GetUnitMode(&mode);
    // Set directly first, because refreshUnit keeps unit_kind_ when there is no proxy or the mode
    // is unknown, and pixels must not remain.
    unit_kind_ = mode == UnitMode_Metric ? LengthUnit_mm : LengthUnit_inch;
    refreshUnit();
    refreshText();
  });
}

HRESULT CRavelbyCtrl::SetRes(double v) {
  // Kept even while a design supplies the resolution, as it is the fallback when the design has no
  // finite one.
  ownRes_ = v;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    refreshResolution();
    refreshText();
  });
}

HRESULT CRavelbyCtrl::get_ExtensionLength(short* v) { return putOut(*this, v, labelWidth_); }
HRESULT CRavelbyCtrl::put_ExtensionLength(short v) {
  labelWidth_ = v;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    refreshText();
    update();
  });
}

// The design link.

HRESULT CRavelbyCtrl::SetPattern(IPattern* pattern) {
  // The same design again is no change; going on would drop the observer registration only to make
  // it anew.
  if (pattern == pattern_.Get()) return S_OK;
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    letPatternGo();
    if (!pattern) return;
    pattern_ = pattern;
    ComPtr<IObserving> observing;
    if (SUCCEEDED(pattern->QueryInterface(iid_of<IObserving>(),
                                          reinterpret_cast<void**>(observing.ReleaseAndGetAddressOf())))) {
      // Being registered already is as good as a new registration, so observed_ is set in that
      // case too. Another failure skips that line, and letPatternGo will then not try to
      // unregister.
      veyra::tolerating(observer::err::AlreadyRegistered,
                        [&] { VEYRA_CHECK(observing->AddObserver(this), observing.Get()); });
      observed_ = true;
    }
    refreshResolution();
    refreshText();
  });
}

HRESULT CRavelbyCtrl::ReleasePattern() {
  return comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] { letPatternGo(); });
}

void CRavelbyCtrl::letPatternGo() {
  if (!pattern_) return;
  // pattern_ is emptied before the design is called, so a call that comes back here finds nothing
  // left to release. held keeps the design alive until RemoveObserver has returned.
  ComPtr<IPattern> held = std::move(pattern_);
  if (!observed_) return;
  observed_ = false;
  ComPtr<IObserving> observing;
  if (SUCCEEDED(
          held->QueryInterface(iid_of<IObserving>(), reinterpret_cast<void**>(observing.ReleaseAndGetAddressOf())))) {
    const HRESULT hr = observing->RemoveObserver(this);
    if (FAILED(hr)) {
      // A design that no longer knows this observer is no error; other failures are passed on to
      // the caller.
      veyra::tolerating(observer::err::NotRegistered, [&] { VEYRA_CHECK(hr, observing.Get()); });
    }
  }
}

HRESULT CRavelbyCtrl::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  // An event that arrives while another is being handled is dropped with S_OK, which stops
  // notifications from nesting.
  if (sinkBusy_) return S_OK;
  sinkBusy_ = true;
  const HRESULT hr = comGuard(*this, VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (event == ObserverEvent_Destroy && pattern_) {
      ComPtr<IObserverSink> sink;
      unsigned long id = 0;
      // The end of some other object must not cut the link, so the design's own observer ID has to
      // match the source.
      if (SUCCEEDED(pattern_->QueryInterface(iid_of<IObserverSink>(),
                                             reinterpret_cast<void**>(sink.ReleaseAndGetAddressOf()))) &&
          SUCCEEDED(sink->GetObserverID(&id)) && id == source)
        letPatternGo();
    } else if (event == ObserverEvent_UnitChanged) {
      refreshUnit();
      refreshText();
      update();
    }
  });
  // Reached after a failure as well, since comGuard turns it into hr; otherwise all later events
  // would be ignored.
  sinkBusy_ = false;
  return hr;
}

HRESULT CRavelbyCtrl::GetObserverID(unsigned long* id) {
  return putOut(*this, id, static_cast<unsigned long>(reinterpret_cast<quintptr>(this)));
}

}  // namespace veyra::controls::unit_edit
