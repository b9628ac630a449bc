#pragma once
// The speed fields' property dialog: the display and content properties of one or more speed
// fields, loaded from each in turn (the fields show the last one's values) and written into
// every one by Apply or OK. Apply is enabled while a field was changed.
//
//   CVelmoraPropertyDlg dialog({first, second}, this);
//   dialog.exec();
#include <QDialog>
#include <functional>
#include <vector>

class QLineEdit;
class QRadioButton;
class QPushButton;
struct IVelmoraCtrl;

namespace veyra::controls::speed_field {

class CVelmoraPropertyDlg : public QDialog {
 public:
  CVelmoraPropertyDlg(std::vector<IVelmoraCtrl*> fields, QWidget* parent = nullptr);

  // Writes the dialog's values into every field; false (after the error box) when a value
  // could not be written.
  bool Apply();
  bool dirty() const { return dirty_; }
  // The error box; a warning message box unless a test replaces it.
  void setErrorBox(std::function<void(const QString&)> box) { errorBox_ = std::move(box); }

  // The edits by their old control numbers ("205" … "214"), the style buttons "209", "210".
  QLineEdit* field(int id) const;
  QRadioButton* styleButton(int style) const;
  QPushButton* applyButton() const { return apply_; }

 private:
  bool Load();
  void setDirty(bool dirty);
  void showError();
  QLineEdit* addEdit(int id, bool digitsOnly);

  std::vector<IVelmoraCtrl*> fields_;
  bool dirty_ = false;
  QPushButton* apply_ = nullptr;
  std::function<void(const QString&)> errorBox_;
};

}  // namespace veyra::controls::speed_field
