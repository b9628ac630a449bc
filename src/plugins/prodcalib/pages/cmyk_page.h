#pragma once
// The CMYK bundle page: one tree of customers and calibrations per ink, the chosen
// calibration's name beside each, and the bundle's CMYK profile. The bundle check refuses
// inks of different output device types.
#include <QString>

#include "../calibration_record.h"
#include "page_fields.h"

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace veyra::widgets {
class C2DTreeCtrl;
}

namespace veyra::prodcalib {

inline constexpr int kInks = 4;

class CPCPCMYKDlg final : public CCalibrationPage {
 public:
  static constexpr int kTemplate = 254;

  explicit CPCPCMYKDlg(QWidget* parent = nullptr);

  void LoadCMYKValues(const CalibrationRecord& r);
  // Customer and calibration per ink; a selection that is no stored calibration gives two
  // empty names.
  void GetCMYKSelection(QString (&names)[2 * kInks]) const;
  // False, after info 62, when the chosen calibrations have different device types.
  bool CheckCMYKBundle() const;
  void RefillCMYKTrees();
  void ClearCMYKPage();
  QString profilePath() const { return profilePath_; }
  QString profileName() const;
  // A chosen profile file: its description becomes the name when it is a usable CMYK
  // profile (warning 72 for a file without one, error 4602 for one that does not convert).
  void TakeProfile(const QString& path);

  widgets::C2DTreeCtrl* tree(int ink) const { return trees_[ink]; }
  QString inkLabel(int ink) const;
  QLineEdit* profileFileEdit() const { return profileFile_; }

 private:
  void inkSelected(int ink);
  void inkCleared(int ink);
  void browseProfile();

  widgets::C2DTreeCtrl* trees_[kInks];
  QLabel* labels_[kInks];
  QLineEdit* profileName_;
  QLineEdit* profileFile_;
  QPushButton* browse_;
  QString profilePath_;
};

}  // namespace veyra::prodcalib
