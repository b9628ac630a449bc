#pragma once
// The two dialogs that choose a production calibration, a customer and one of its
// calibrations, from a tree of the calibration database: the selection dialog (OK or Cancel,
// Cancel keeps the pair it was given) and the import dialog asked while a file that needs a
// calibration is read (with "use for all" for the further files of that open).
#include <QString>

#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace veyra::widgets {
class C2DTreeCtrl;
}

namespace veyra::selection {

// End codes of the calibration selection dialog.
inline constexpr int kCalibrationOk = 1, kCalibrationCancel = 2;

// Every customer with production calibrations, each with its calibrations below it, in
// alphabetical order whatever order the database answers in. Throws when the calibration
// database fails or none is published.
void fillCalibrationTree(widgets::C2DTreeCtrl& tree);

class CCalibrationSelectDlg : public dialogs::CVeyraCenteredDialog {
 public:
  CCalibrationSelectDlg(QWidget* parent, const QString& customer, const QString& calibration);

  QString customer() const { return customer_; }
  QString calibration() const { return calibration_; }
  widgets::C2DTreeCtrl* tree() const { return tree_; }

  // Esc and the close box are Cancel.
  void reject() override;

 private:
  void selectionChanged();

  widgets::C2DTreeCtrl* tree_;
  QLineEdit *customerEdit_, *calibrationEdit_;
  QString customer_, calibration_;
  const QString customerIn_, calibrationIn_;
};

class CImportCalibGRTDlg : public dialogs::CVeyraCenteredDialog {
 public:
  explicit CImportCalibGRTDlg(QWidget* parent);

  QString customer() const { return customer_; }
  QString calibration() const { return calibration_; }
  bool useForAll() const { return useForAll_; }
  widgets::C2DTreeCtrl* tree() const { return tree_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* withoutButton() const { return without_; }
  QCheckBox* useForAllBox() const { return useForAllBox_; }

 private:
  void selectionChanged();
  void okClicked();
  void withoutClicked();

  widgets::C2DTreeCtrl* tree_;
  QLineEdit *customerEdit_, *calibrationEdit_;
  QCheckBox* useForAllBox_;
  QPushButton *ok_, *without_;
  QString customer_, calibration_;
  bool useForAll_ = false;
};

}  // namespace veyra::selection
