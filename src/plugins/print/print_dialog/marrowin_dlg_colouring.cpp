// The print dialog's colouring mode: the colouring print-preview control, made through the
// controls' class table, takes the dialog's place of the settings and the preview; it gets
// the printer, the design and the zoom, and prints its page itself.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

#include "framework/veyra_exception.h"
#include "marrowin_dlg.h"
#include "preview_ctrl.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/user_messages.h"
#include "ui/printer_panel/printer_settings_ui.h"
#include "zoom_tool_bar.h"

namespace veyra::print {

namespace {
constexpr int kColoringControlId = 200;
constexpr int kColoringTitle = 273, kStandardTitle = 274;
}  // namespace

// Without the control (its library not loaded) the dialog has no colouring mode: a colouring
// opening shows the standard one.
void CMarrowinDlg::createColoringControl() {
  IQualmontCtrl* made = nullptr;
  if (FAILED(controls::createControl(CLSID_Qualmont, this, iid_of<IQualmontCtrl>(), reinterpret_cast<void**>(&made))) ||
      !made) {
    coloringMode_ = false;
    return;
  }
  coloring_ = made;
  // The cast goes across from the interface to the widget base of the same object, so it needs a
  // control that is both. When it fails, both pointers stay null, and code that tests only
  // coloring_ may then use coloringWidget_ too.
  coloringWidget_ = dynamic_cast<QWidget*>(static_cast<IUnknown*>(made));
  if (!coloringWidget_) {
    coloring_ = nullptr;
    coloringMode_ = false;
    return;
  }
  coloringWidget_->setObjectName(QString::number(kColoringControlId));
  coloringWidget_->resize(600, 300);
  // Stays hidden in the layout until SwitchToColoringMode shows it, so a standard opening shows no
  // trace of it.
  coloringWidget_->hide();
  body_->addWidget(coloringWidget_, 1);
  if (printers_) VEYRA_CHECK(coloring_->SetPrinterMgr(printers_.Get()), coloring_);
  if (ComPtr<IPrinter> printer = selectedPrinter()) VEYRA_CHECK(coloring_->SetPrinterDevice(printer.Get()), coloring_);
  VEYRA_CHECK(coloring_->SetPattern(design_.Get()), coloring_);
}

void CMarrowinDlg::showStandardControls(bool show) {
  // The column needs both flags: settings that were folded away stay away when standard mode comes
  // back.
  settingsColumn_->setVisible(show && settingsShown_);
  preview_->setVisible(show);
}

void CMarrowinDlg::SwitchToColoringMode() {
  if (!coloring_) return;
  coloringMode_ = true;
  showStandardControls(false);
  coloringWidget_->show();
  coloringWidget_->setFocus();
  // The tool bar holds the one zoom for both previews; it is handed over at each switch, here and
  // in SwitchToStandardMode, so the picture keeps its size.
  VEYRA_CHECK(coloring_->put_Zoom(toolBar_->GetZoom()), coloring_);
  if (ComPtr<IPrinter> printer = selectedPrinter()) VEYRA_CHECK(coloring_->SetPrinterDevice(printer.Get()), coloring_);
  setWindowTitle(dialogs::textOf(kColoringTitle));
  ShowAs(2);
}

void CMarrowinDlg::SwitchToStandardMode() {
  showStandardControls(true);
  if (coloringWidget_) coloringWidget_->hide();
  preview_->SetZoom(toolBar_->GetZoom());
  setWindowTitle(dialogs::textOf(kStandardTitle));
  // The old mode is kept because the flag must be false before OnChangePrinterDevice below: that
  // method picks the control to inform by it, and OnSelchangeDim returns at once while it is set.
  // Coming from OnSpecialpreview the flag is already false and the printer already told, so
  // SetSpecialPreview is not called a second time here.
  const bool was = coloringMode_;
  coloringMode_ = false;
  if (was)
    if (ComPtr<IPrinter> printer = selectedPrinter()) VEYRA_CHECK(printer->SetSpecialPreview(0), printer.Get());
  OnChangePrinterDevice();
  helpMode_ = true;
  // OnChangePrinterDevice leaves early without a printer or before the dialog is initialised; this
  // call makes the layout in those cases too.
  OnSelchangeDim();
  refreshCommands();
}

void CMarrowinDlg::OnColoringPreview() {
  if (!coloring_) return;
  // Set before OnChangePrinterDevice, so that the printer goes to the colouring control and not to
  // the standard preview.
  coloringMode_ = true;
  if (ComPtr<IPrinter> printer = selectedPrinter()) VEYRA_CHECK(printer->SetSpecialPreview(1), printer.Get());
  OnChangePrinterDevice();
  SwitchToColoringMode();
  refreshCommands();
}

void CMarrowinDlg::OnStandard() { SwitchToStandardMode(); }

void CMarrowinDlg::OnSpecialpreview() {
  if (!coloring_) return;
  // The flag flips first and everything after it follows the new value: from standard mode the
  // printer gets 1 and the window is maximised, from colouring mode it gets 0 and a maximised
  // window is restored.
  coloringMode_ = !coloringMode_;
  if (ComPtr<IPrinter> printer = selectedPrinter())
    VEYRA_CHECK(printer->SetSpecialPreview(coloringMode_ ? 1 : 0), printer.Get());
  OnChangePrinterDevice();
  if (coloringMode_) {
    SwitchToColoringMode();
  } else if (maximised_) {
    SwitchToStandardMode();
    ShowAs(3);
  } else {
    SwitchToStandardMode();
  }
  refreshCommands();
}

void CMarrowinDlg::OnColoringFetch() {
  if (coloringMode_ && coloring_) VEYRA_CHECK(coloring_->FetchVaritint(), coloring_);
}

void CMarrowinDlg::OnTextFetch() {
  if (coloringMode_ && coloring_) VEYRA_CHECK(coloring_->FetchText(), coloring_);
}

void CMarrowinDlg::OnTexMapFetch() {
  if (coloringMode_ && coloring_) VEYRA_CHECK(coloring_->FetchTexMap(), coloring_);
}

void CMarrowinDlg::NewPatternOpened(IPattern* design) {
  // Passed on in standard mode as well, so the chooser already knows the design when colouring
  // mode is entered later.
  if (coloring_) VEYRA_CHECK(coloring_->NewPatternOpened(design), coloring_);
}

QString CMarrowinDlg::GetDialogProfileEntry() const {
  if (maximised_ || isMaximized()) return {};
  return QStringLiteral("WindowPlacement\\Print dialog");
}

// F1: the help of the maximised preview (1125) or of the dialog (1120).
void CMarrowinDlg::keyPressEvent(QKeyEvent* e) {
  if (dialogs::handleHelpKey(e, helpTopic())) return;
  CVeyraCenteredResizingDialog::keyPressEvent(e);
}

}  // namespace veyra::print
