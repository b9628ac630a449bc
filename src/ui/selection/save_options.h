#pragma once
// The save dialog's option rows: the output choice, the on/off option, the ICC profile of a
// TIFF and up to five check boxes and five lists that the export filter of the chosen type
// describes. Rows sit 35 pixels apart, the profile between row 1 and row 2; the panel ends
// 10 pixels below its last shown row.
#include <QWidget>
#include <array>

#include "framework/interfaces/selection_dlg.h"
#include "ui/selection/export_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veyra::selection {

class CVeyraFileDialog;

inline constexpr int kRowStep = 35;

class SaveOptions : public QWidget {
 public:
  explicit SaveOptions(QWidget* parent = nullptr);

  // The file type of the dialog changed: the name gets the type's extension and the rows
  // the export filter's options.
  void typeChanged(CVeyraFileDialog* dialog);
  // Shows the filter's check boxes and lists (the rows were emptied before).
  void show(const ExportOptions& options);
  void fill(_structExportParameters& record) const;
  // The panel's height: 10 pixels below the last row shown for the extension.
  int bottomFor(const QString& extension) const;

  QComboBox* outputChoice() const { return output_; }
  QCheckBox* onOff() const { return onOff_; }
  QCheckBox* check(int k) const { return checks_[k]; }
  QComboBox* list(int k) const { return lists_[k]; }
  bool profileShown() const { return profileShown_; }
  QLineEdit* profilePath() const { return path_; }
  QLineEdit* profileName() const { return name_; }

 private:
  void prepareProfile();
  void browseProfile();
  void showProfile(bool shown);
  void askFilter(const QString& fileName);
  void fitOutputChoice(unsigned int screens);
  void listChosen(int k);
  void resizeFor(const QString& extension);

  QComboBox* output_;
  QCheckBox* onOff_;
  bool keptOnOff_ = true;
  std::array<QCheckBox*, kOptionRows> checks_{};
  std::array<QComboBox*, kOptionRows> lists_{};
  std::array<QLabel*, kOptionRows> listLabels_{};
  QLabel *pathLabel_, *nameLabel_;
  QLineEdit *path_, *name_;
  QPushButton* browse_;
  bool profileShown_ = true;
  bool handling_ = false;
  CVeyraFileDialog* dialog_ = nullptr;
};

}  // namespace veyra::selection
