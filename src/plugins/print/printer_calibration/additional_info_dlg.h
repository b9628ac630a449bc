#pragma once
// The additional information a printer profile carries: printer name, media, description.
#include <QDialog>
#include <QString>

class QLineEdit;

namespace veyra::print::printer_calibration {

struct ProfileInfo {
  QString printer, media, description;
};

class CAdditionalInfoDlg final : public QDialog {
 public:
  static constexpr int kTemplate = 21121;
  static constexpr int kPrinter = 21119;
  static constexpr int kMedia = 21120;
  static constexpr int kDescription = 21122;

  CAdditionalInfoDlg(const ProfileInfo& info, QWidget* parent);
  ProfileInfo info() const;

 private:
  QLineEdit* printer_;
  QLineEdit* media_;
  QLineEdit* description_;
};

}  // namespace veyra::print::printer_calibration
