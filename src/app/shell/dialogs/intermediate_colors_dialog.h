#pragma once
// The intermediate colours windows of the frame. The first shows a grid of intermediate
// colours whose columns and rows the user sets, 3 to 20 each, optionally kept equal; the
// second a single row of the colour books' intermediate colours, 3 to 10 columns. The control
// keeps its own numbers until the user changes one; the windows keep theirs while the
// program runs.
#include "app/shell/dialogs/tool_window.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QLabel;

namespace veyra::fields {
class CIntermediateColor;
}
namespace veyra::shell {
class CMainFrame;
}
namespace veyra::widgets {
class CountSpin;
}

namespace veyra::app::shelldialogs {

using widgets::CountSpin;

class CIntermediateColorsDialog : public ToolWindow<dialogs::CVeyraCenteredResizingDialog> {
 public:
  static constexpr int kTemplate = 249, kHelp = 1743, kLower = 3, kUpper = 20;

  explicit CIntermediateColorsDialog(QWidget* parent);
  QString GetDialogProfileEntry() const override { return QStringLiteral("WindowPlacement\\IntermediateColors"); }

  void OnInitDialog();
  // Enter in one of the two edits, leaving one, a step of one of the spins.
  void OnEditEnter(const QWidget* edit);
  void OnKillFocusColumns();
  void OnKillFocusRows();
  void OnDeltaPosColumns(int pos, int delta) { spinStep(true, pos, delta); }
  void OnDeltaPosRows(int pos, int delta) { spinStep(false, pos, delta); }
  void OnLinkClicked() { readControls(); }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool linked() const { return linked_ != 0; }
  fields::CIntermediateColor* control() const { return control_; }
  CountSpin* columnsSpin() const { return columnsSpin_; }
  CountSpin* rowsSpin() const { return rowsSpin_; }
  QCheckBox* linkBox() const { return link_; }

 private:
  void readControls();
  void writeControls();
  // The number into the control; the linked copy with or without showing it.
  void apply(bool columns, bool showLinked);
  void spinStep(bool columns, int pos, int delta);

  CountSpin* rowsSpin_ = nullptr;
  CountSpin* columnsSpin_ = nullptr;
  int columns_ = 10;
  int rows_ = 10;
  fields::CIntermediateColor* control_ = nullptr;
  int linked_ = 1;
  QCheckBox* link_ = nullptr;
};

class CIntermediateColorbookColorsDialog : public ToolWindow<dialogs::CVeyraCenteredResizingDialog> {
 public:
  static constexpr int kTemplate = 253, kHelp = 1757, kLower = 3, kUpper = 10;

  explicit CIntermediateColorbookColorsDialog(QWidget* parent);
  QString GetDialogProfileEntry() const override {
    return QStringLiteral("WindowPlacement\\IntermediateColorbookColors");
  }

  void OnInitDialog();
  void OnEditEnter(const QWidget* edit);
  void OnKillFocusColumns();
  void OnDeltaPosColumns(int pos, int delta);

  int columns() const { return columns_; }
  fields::CIntermediateColor* control() const { return control_; }
  CountSpin* columnsSpin() const { return columnsSpin_; }
  QLabel* booksNote() const { return note_; }

 private:
  CountSpin* columnsSpin_ = nullptr;
  int columns_ = 10;
  fields::CIntermediateColor* control_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace veyra::app::shelldialogs
