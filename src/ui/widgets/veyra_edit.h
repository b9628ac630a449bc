#pragma once
// The edit that dialogs type numbers and short texts into: typed characters pass a character
// set, a numeric field keeps its value inside an integer or decimal range (shown as the
// tooltip with its unit) and steps it with Up and Down, and Enter, Tab, Escape and leaving
// the field are told to the dialog. Enter and Escape stay in the field (the dialog neither
// applies nor closes); a Tab handler that answers true keeps the focus.
//
//   auto* count = new veyra::widgets::CVeyraEdit(this);
//   count->SetEditMode(EditMode_Numeric);
//   count->SetMinRange(2);
//   count->SetValue(10);
//   count->setEnterHandler([this](const QString&) { applyCount(); });
#include <QLineEdit>
#include <QString>
#include <functional>

enum _EVeyraEditMode : int { EditMode_Numeric = 0, EditMode_FreeText = 1 };

namespace veyra::widgets {

class CVeyraEdit : public QLineEdit {
 public:
  explicit CVeyraEdit(QWidget* parent = nullptr);

  void SetEditMode(_EVeyraEditMode mode);
  _EVeyraEditMode editMode() const { return mode_; }
  void UseForDouble(bool on, int decimals);
  void SetCharSet(const QString& characters);  // empty: every character
  void SetToolTipUnit(const QString& unit);
  void EnableEmpty(bool allowed) { emptyAllowed_ = allowed; }
  void UseArrowKeys(bool on) { arrowKeys_ = on; }
  // Both the integer and the decimal bound of that side.
  void SetMinRange(int v);
  void SetMaxRange(int v);
  void SetMinRangeDb(double v);
  void SetMaxRangeDb(double v);
  // The Windows edit style that made a field numeric whatever its edit mode.
  void setNumericStyle(bool on);
  bool numericStyle() const { return numericStyle_; }

  void SetValue(int v);       // clamped; nothing in free-text mode
  void SetValueD(double x);   // two decimals, trailing zeros dropped, not clamped
  void SetValueDb(double x);  // clamped, in the field's own format
  int GetValue() const;       // 0 in free-text mode
  double GetValueDb() const;  // 0 in free-text mode

  // The text as typed, before finishing.
  void setEnterHandler(std::function<void(const QString&)> h) { onEnter_ = std::move(h); }
  // Answers whether the Tab was handled; false or no handler lets the focus move on.
  void setTabHandler(std::function<bool(const QString&)> h) { onTab_ = std::move(h); }
  void setEscapeHandler(std::function<void()> h) { onEscape_ = std::move(h); }
  // After finishing.
  void setFocusLostHandler(std::function<void()> h) { onFocusLost_ = std::move(h); }

  // The range tooltip ("min ... max unit"); empty for a field that shows none.
  QString rangeToolTip() const;
  QString acceptedText() const { return accepted_; }

 protected:
  // A field counts as numeric for stepping and the tooltip; finishing clamps only the first two.
  bool isNumeric() const;
  bool finishesNumeric() const { return mode_ == EditMode_Numeric || numericStyle_; }
  bool doubleMode() const { return double_; }
  int decimals() const { return decimals_; }
  bool emptyAllowed() const { return emptyAllowed_; }
  void setAcceptedText(const QString& text) { accepted_ = text; }
  // Shows text unless the field shows it already, the caret behind it.
  void showText(const QString& text);

  bool CheckString(const QString& text);
  bool CheckValue(long long value, int& result) const;
  bool CheckValueD(double value, double& result) const;
  // The clamp of v in the field's integer or decimal format.
  QString clampedText(long long v) const;
  QString clampedTextD(double x) const;
  void CheckAndSetValue(long long v);
  void CheckAndSetValueD(double x);
  void Cancel();
  // Enter, Tab and leaving the field.
  virtual void Finish();
  // Up (+1) and Down (-1).
  virtual void Step(int direction);
  virtual bool tellsEscape() const { return true; }

  bool event(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void onTextChanged();
  bool handleKey(QKeyEvent* e);
  bool canStep() const;
  void UpdateToolTip();

  _EVeyraEditMode mode_ = EditMode_FreeText;
  QString accepted_;
  QString charSet_;
  QString unit_;
  bool inChange_ = false;
  bool textCaptured_ = false;
  bool emptyAllowed_ = false;
  int min_ = 0, max_ = 100;
  double minDb_ = 0.0, maxDb_ = 100.0;
  bool arrowKeys_ = true;
  bool double_ = false;
  int decimals_ = 2;
  bool numericStyle_ = false;
  bool ownToolTip_ = false;
  std::function<void(const QString&)> onEnter_;
  std::function<bool(const QString&)> onTab_;
  std::function<void()> onEscape_;
  std::function<void()> onFocusLost_;
};

}  // namespace veyra::widgets
