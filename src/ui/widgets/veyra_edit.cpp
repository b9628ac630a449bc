/*
 * Filters, clamps and steps the text of a line edit that can serve as free text, an integer or a
 * decimal number. The text last accepted is kept in accepted_: each change that passes the
 * character set updates it, and a refused change is rolled back to it. Tab, Enter and loss of
 * focus run Finish, which may clamp the number, before the matching handler is told. Changes to
 * range, mode or unit end in UpdateToolTip so that the shown range stays current.
 */
#include "ui/widgets/veyra_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/handler_catch.h"
#include "ui/widgets/number_text.h"

namespace veyra::widgets {
namespace {

// The clamp of the dialogs: a reversed range (minimum above maximum) clamps the other way
// round, an empty one (minimum equal to maximum) always gives the minimum.
template <class T>
T clampToRange(T v, T lo, T hi) {
  if (lo < hi) return v < lo ? lo : (v > hi ? hi : v);
  // With lo 10 and hi 0, 15 gives 10, -3 gives 0 and 5 stays 5.
  if (lo > hi) return v > lo ? lo : (v < hi ? hi : v);
  return lo;
}

}  // namespace

CVeyraEdit::CVeyraEdit(QWidget* parent) : QLineEdit(parent) {
  // textChanged also fires for setText, so texts set by code pass the same filter as typed ones.
  connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

void CVeyraEdit::SetEditMode(_EVeyraEditMode mode) {
  mode_ = mode;
  UpdateToolTip();
}

void CVeyraEdit::UseForDouble(bool on, int decimals) {
  double_ = on;
  decimals_ = decimals;
  UpdateToolTip();
}

void CVeyraEdit::SetCharSet(const QString& characters) {
  charSet_ = characters;
  UpdateToolTip();
}

void CVeyraEdit::SetToolTipUnit(const QString& unit) {
  unit_ = unit;
  UpdateToolTip();
}

void CVeyraEdit::SetMinRange(int v) {
  min_ = v;
  // The integer range overwrites the decimal one but not the other way round, so a separate
  // decimal limit must be set after this call.
  minDb_ = v;
  UpdateToolTip();
}

void CVeyraEdit::SetMaxRange(int v) {
  max_ = v;
  maxDb_ = v;
  UpdateToolTip();
}

void CVeyraEdit::SetMinRangeDb(double v) {
  minDb_ = v;
  UpdateToolTip();
}

void CVeyraEdit::SetMaxRangeDb(double v) {
  maxDb_ = v;
  UpdateToolTip();
}

void CVeyraEdit::setNumericStyle(bool on) {
  numericStyle_ = on;
  UpdateToolTip();
}

bool CVeyraEdit::isNumeric() const {
  // The set must be exactly this string; the digits in another order, or with a minus sign added,
  // do not make the field numeric.
  return numericStyle_ || mode_ == EditMode_Numeric || charSet_ == QLatin1String("0123456789");
}

void CVeyraEdit::showText(const QString& t) {
  // Setting an equal text again would needlessly move the cursor.
  if (text() == t) return;
  setText(t);
  setCursorPosition(t.size());
}

QString CVeyraEdit::clampedText(long long v) const {
  int r;
  CheckValue(v, r);
  return QString::number(r);
}

QString CVeyraEdit::clampedTextD(double x) const {
  double r;
  CheckValueD(x, r);
  return fixedText(r, decimals_);
}

void CVeyraEdit::SetValue(int v) {
  // The numeric setters leave a free-text field untouched, and the getters give 0 for it.
  if (mode_ == EditMode_FreeText) return;
  showText(double_ ? clampedTextD(v) : clampedText(v));
}

void CVeyraEdit::SetValueD(double x) {
  if (mode_ == EditMode_FreeText) return;
  // Unlike the other setters, this one does not clamp; it shortens "1.50" to "1.5".
  QString t = fixedText(x, 2);
  if (t.contains(u'.'))
    while (t.endsWith(u'0')) t.chop(1);
  showText(t);
}

void CVeyraEdit::SetValueDb(double x) {
  if (mode_ == EditMode_FreeText) return;
  if (double_) {
    showText(clampedTextD(x));
    return;
  }
  // Truncated toward zero; a value past the int range (or no number) must not reach the cast.
  const double whole = std::isnan(x) ? 0.0 : std::trunc(std::clamp(x, double(INT_MIN), double(INT_MAX)));
  showText(clampedText(static_cast<long long>(whole)));
}

int CVeyraEdit::GetValue() const {
  if (mode_ == EditMode_FreeText) return 0;
  int r;
  CheckValue(textToInt(text()), r);
  return r;
}

double CVeyraEdit::GetValueDb() const {
  if (mode_ == EditMode_FreeText) return 0.0;
  double r;
  CheckValueD(textToDouble(text()), r);
  return r;
}

bool CVeyraEdit::CheckString(const QString& t) {
  // An empty set allows every character.
  if (charSet_.isEmpty()) return true;
  for (QChar c : t) {
    if (!charSet_.contains(c)) {
      QApplication::beep();
      return false;
    }
  }
  return true;
}

bool CVeyraEdit::CheckValue(long long value, int& result) const {
  // Compared as long long, so a value beyond int is clamped before the cast; the result lies
  // between two int limits and fits.
  result = static_cast<int>(clampToRange<long long>(value, min_, max_));
  // False tells that the value had to be changed; result is usable either way.
  return result == value;
}

bool CVeyraEdit::CheckValueD(double value, double& result) const {
  // No number at all takes the minimum, as an empty text does.
  result = std::isnan(value) ? minDb_ : clampToRange(value, minDb_, maxDb_);
  // NaN equals nothing, so it returns false even though result holds the minimum.
  return result == value;
}

void CVeyraEdit::CheckAndSetValue(long long v) {
  // Set before the text is shown: if the character set refuses the new text, onTextChanged finds
  // it equal to accepted_ and lets it stand.
  accepted_ = clampedText(v);
  showText(accepted_);
}

void CVeyraEdit::CheckAndSetValueD(double x) {
  accepted_ = clampedTextD(x);
  showText(accepted_);
}

void CVeyraEdit::Cancel() {
  showText(accepted_);
  // showText leaves the cursor alone when the text is unchanged, so it is placed here as well.
  setCursorPosition(accepted_.size());
}

void CVeyraEdit::Finish() {
  const QString t = text();
  if (!t.isEmpty())
    accepted_ = t;
  else if (!emptyAllowed_)
    showText(accepted_);
  // The accepted text is parsed, clamped and written back: with a range of 0 to 100, a typed 500
  // becomes 100.
  if (finishesNumeric()) {
    if (double_)
      CheckAndSetValueD(textToDouble(accepted_));
    else
      CheckAndSetValue(textToInt(accepted_));
  }
  setCursorPosition(accepted_.size());
}

void CVeyraEdit::Step(int direction) {
  // Starts from what the field shows now. The sum is clamped, so stepping up at a maximum of 10
  // stays at 10, and the integer sum is widened first so that it cannot overflow.
  accepted_ = text();
  if (double_)
    CheckAndSetValueD(textToDouble(accepted_) + direction);
  else
    CheckAndSetValue(static_cast<long long>(textToInt(accepted_)) + direction);
}

void CVeyraEdit::onTextChanged() {
  // The field's own rewrite below changes the text again; that change is neither filtered
  // again nor told to anyone.
  if (inChange_) return;
  inChange_ = true;
  const QString t = text();
  if (CheckString(t)) {
    accepted_ = t;
  } else {
    if (t != accepted_) {
      const QSignalBlocker quiet(this);
      setText(accepted_);
    }
    setCursorPosition(accepted_.size());
  }
  inChange_ = false;
}

bool CVeyraEdit::canStep() const { return isNumeric() && arrowKeys_ && !isReadOnly() && isEnabled(); }

bool CVeyraEdit::handleKey(QKeyEvent* e) {
  // Until a text is captured, the key first records the current one, so that Escape has something
  // to return to.
  if (!textCaptured_) {
    accepted_ = text();
    textCaptured_ = true;
  }
  // Shift is left out on purpose of this test, since Shift+Tab arrives as Backtab and must count
  // as plain.
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      if (!plain) return false;
      // Copied before Finish, which may rewrite the field: the handler gets the text as typed,
      // while the field already shows the clamped one.
      const QString typed = text();
      accepted_ = typed;
      Finish();
      bool handled = false;
      if (onTab_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { handled = onTab_(typed); });
      // False, also when no handler is set, lets the key go on to QLineEdit::event, which moves
      // the focus.
      return handled;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const QString typed = text();
      accepted_ = typed;
      Finish();
      if (onEnter_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onEnter_(typed); });
      // The key counts as used even without a handler, so it does not go on to the dialog's
      // default button.
      return true;
    }
    case Qt::Key_Escape:
      Cancel();
      if (tellsEscape() && onEscape_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onEscape_(); });
      // Used up in the same way, so Escape in this field does not close the dialog.
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // A field that cannot step leaves the arrows to the base class.
      if (!canStep()) return false;
      Step(e->key() == Qt::Key_Up ? 1 : -1);
      update();
      return true;
    default: return false;
  }
}

bool CVeyraEdit::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride: {
      // Enter, Escape and the stepping keys belong to the field, not to a shortcut.
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
          ((key == Qt::Key_Up || key == Qt::Key_Down) && canStep())) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which then
        // reaches handleKey.
        e->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
      // Before QWidget::event, which moves the focus on Tab.
      if (handleKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
      }
      break;
    case QEvent::ReadOnlyChange: UpdateToolTip(); break;
    default: break;
  }
  return QLineEdit::event(e);
}

void CVeyraEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // The field's own context menu does not leave it.
  if (e->reason() == Qt::PopupFocusReason) return;
  // Runs before the handler, so a handler that reads the value sees the finished text.
  Finish();
  if (onFocusLost_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onFocusLost_(); });
}

QString CVeyraEdit::rangeToolTip() const {
  if (!isNumeric()) return {};
  // Limits 0 and 100 with the unit "ms" give "0 ... 100 ms".
  QString t = double_ ? fixedText(minDb_, decimals_) + QLatin1String(" ... ") + fixedText(maxDb_, decimals_)
                      : QString::number(min_) + QLatin1String(" ... ") + QString::number(max_);
  if (!unit_.isEmpty()) t += u' ' + unit_;
  return t;
}

void CVeyraEdit::UpdateToolTip() {
  // The range is told only where it applies; a tooltip the dialog set on a text field stays.
  if (isNumeric() && !isReadOnly()) {
    setToolTip(rangeToolTip());
    // Remembers that the tooltip is the field's own, so that it is cleared once the range no
    // longer applies.
    ownToolTip_ = true;
  } else if (ownToolTip_) {
    setToolTip({});
    ownToolTip_ = false;
  }
}

}  // namespace veyra::widgets
