#pragma once
// The small print dialog of a printer calibration: the printer panel and the pages, all or
// a typed list. OK with a list that cannot be read keeps the dialog open on the list.
#include <QDialog>

#include "page_list.h"
#include "platform/com_ptr.h"

class QLineEdit;
class QRadioButton;
struct IPrinter;
struct IPrinterMgr;

namespace veyra::print {
class CPrinterSettingsUI;
}

namespace veyra::print::printer_calibration {

class CPrintCalibrationPagesDlg final : public QDialog {
 public:
  static constexpr int kPanelId = 9001;
  static constexpr int kAllPages = 21185;
  static constexpr int kListedPages = 21186;
  static constexpr int kPageList = 21187;

  // printers: the application's printer manager (held while the dialog lives).
  CPrintCalibrationPagesDlg(IPrinterMgr* printers, QWidget* parent);
  ~CPrintCalibrationPagesDlg() override;

  const PageFlags& pages() const { return pages_; }
  // The panel's chosen printer (null with none).
  ComPtr<IPrinter> selectedPrinter() const;
  CPrinterSettingsUI* panel() const { return panel_; }

  void accept() override;

 private:
  void onPageMode(bool listed);

  ComPtr<IPrinterMgr> printers_;
  CPrinterSettingsUI* panel_ = nullptr;
  QRadioButton* all_ = nullptr;
  QRadioButton* listed_ = nullptr;
  QLineEdit* list_ = nullptr;
  PageFlags pages_{};
};

}  // namespace veyra::print::printer_calibration
