// The Print command of the printer calibration dialog.
#include "calibration_printout.h"
#include "framework/interfaces/printer_mgr.h"
#include "print_pages_dlg.h"
#include "printer_calibration_dialog.h"
#include "ui/widgets/view_progress.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print::printer_calibration {

namespace {

// The progress manager's display with no view; Escape and Break stop the print-out, other
// input waits.
class ManagerProgress final : public PrintoutProgress {
 public:
  explicit ManagerProgress(const QString& name) { progress_.Begin(nullptr, name); }
  bool Update(unsigned int percent) override { return progress_.Update(percent); }

 private:
  widgets::ViewProgress progress_;
};

}  // namespace

void CPrinterCalibrationDialog::OnPrintCalibration() {
  if (!canPrint()) return;
  CPrintCalibrationPagesDlg pages(printers(), this);
  if (pages.exec() != QDialog::Accepted) return;
  const ComPtr<IPrinter> printer = pages.selectedPrinter();
  if (!printer) return;
  const widgets::WaitCursor wait;
  const std::unique_ptr<PrintoutProgress> progress =
      makeProgress_ ? makeProgress_() : std::make_unique<ManagerProgress>(windowTitle());
  PrintCalibrationPages(printer.Get(), patches(), pages.pages(), CurrentHeader(info_.media), *progress);
}

}  // namespace veyra::print::printer_calibration
