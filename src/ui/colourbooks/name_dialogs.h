#pragma once
// The two small dialogs of the colour-book windows: the name-entry dialog (one name: a new
// book, a copy, a new name), run modal, and the rows-and-columns dialog of one browser window,
// shown modeless and kept for the window's life.
#include <QString>

#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QLabel;

namespace veyra::widgets {
class CVeyraEdit;
class CountSpin;
}  // namespace veyra::widgets

namespace veyra::swatchery {

class CColorViewDialog;

class CNameEntryDialog : public dialogs::CVeyraCenteredDialog {
 public:
  // With a title the name may hold 25 characters (else 20); with a label the dialog shows it
  // above the name.
  CNameEntryDialog(const QString& initial, QWidget* parent, const QString& title = {}, const QString& label = {});

  // 0 after OK, -1 after Cancel or Close.
  int resultCode() const { return code_; }
  QString resultText() const { return text_; }
  widgets::CVeyraEdit* edit() const { return edit_; }
  QLabel* label() const { return label_; }
  int maxLength() const;

  // Runs modal; the result code.
  int run();

 protected:
  void reject() override;

 private:
  void ok();

  bool titled_;
  widgets::CVeyraEdit* edit_ = nullptr;
  QLabel* label_ = nullptr;
  int code_ = -1;
  QString text_;
};

class CRowsColsDialog : public dialogs::CVeyraCenteredDialog {
 public:
  CRowsColsDialog(CColorViewDialog* browser, QWidget* parent);

  // Shows the browser's rows and columns and the dialog.
  void showFor();
  // Takes the browser's stored rows and columns into the fields.
  void takeBrowserValues();
  void apply();
  void restore();

  widgets::CVeyraEdit* rowsEdit() const { return rows_; }
  widgets::CVeyraEdit* columnsEdit() const { return columns_; }
  // Spins 257 and 258, the edits' buddies.
  widgets::CountSpin* rowsSpin() const { return rowsSpin_; }
  widgets::CountSpin* columnsSpin() const { return columnsSpin_; }
  QCheckBox* toolTipCheck() const { return toolTips_; }
  bool toolTipsOn() const { return toolTipsOn_; }

 protected:
  // F1: help topic 1788.
  bool event(QEvent* e) override;

 private:
  CColorViewDialog* browser_;
  widgets::CountSpin* rowsSpin_ = nullptr;
  widgets::CountSpin* columnsSpin_ = nullptr;
  widgets::CVeyraEdit* rows_ = nullptr;
  widgets::CVeyraEdit* columns_ = nullptr;
  QCheckBox* toolTips_ = nullptr;
  bool toolTipsOn_ = true;
};

}  // namespace veyra::swatchery
