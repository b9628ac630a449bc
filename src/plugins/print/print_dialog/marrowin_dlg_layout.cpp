// The print dialog's layout handlers: the dimension mode, fit to page, the scale, the printout
// and area fields, printer changes, and the header and colour-block pages' changes.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>

#include <cmath>

#include "framework/veyra_exception.h"
#include "marrowin_dlg.h"
#include "marrowin_texts.h"
#include "preview_ctrl.h"
#include "print_pages.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"
#include "ui/printer_panel/printer_settings_ui.h"
#include "zoom_tool_bar.h"

namespace veyra::print {

void CMarrowinDlg::readLayoutInputs() {
  // Without a selected printer the paper of the last reading stays in the layout.
  if (ComPtr<IPrinter> printer = selectedPrinter())
    VEYRA_CHECK(printer->GetPrintableAreaInfo(&layout_.paper.offsetXIn, &layout_.paper.offsetYIn,
                                              &layout_.paper.widthIn, &layout_.paper.heightIn),
                printer.Get());
  layout_.headerMm = headerPage_->HeaderHeightMm();
  layout_.blocks = blockPage_->blocksOn();
  layout_.blockCount = int(preview_->blockList().entries.size());
  // The block size grows with the page's factor: a factor of 1.5 gives 37.5 mm.
  layout_.blockMm = 25.0 * blockPage_->factor();
  // Cleared before each calculation, so that blocksDidNotFit afterwards speaks only of the newest
  // one.
  layout_.bandDoesNotFit = false;
}

// The band does not fit beside the printout: warning 89, the blocks off on their page.
void CMarrowinDlg::blocksDidNotFit() {
  if (!layout_.bandDoesNotFit) return;
  layout_.bandDoesNotFit = false;
  dialogs::showWarning(89);
  // SwitchOff may report a change of the blocks; with the flag set, onBlocksChanged ignores it and
  // no new layout starts inside this one. The former value is put back instead of false because
  // OnSelchangeDim calls this with the flag already set, while OnFittopage calls it with the flag
  // clear.
  const bool was = recomputing_;
  recomputing_ = true;
  blockPage_->SwitchOff();
  preview_->SetColorBlockOptions(blockPage_->options());
  recomputing_ = was;
}

void CMarrowinDlg::givePrintAreaToPreview() {
  // The layout keeps the scale in percent, the preview takes a factor: 50 becomes 0.5.
  preview_->SetPrintOutScale(layout_.scale / 100);
  preview_->SetPrintOutStart(int(layout_.areaX), int(layout_.areaY));
  preview_->SetPrintOutPixels(std::round(layout_.poW), std::round(layout_.poH));
  preview_->SetPrintOut(layout_.areaX / layout_.resX, layout_.areaY / layout_.resY, layout_.PrintoutWidthMm(),
                        layout_.PrintoutHeightMm());
}

// The layout's values into the fields (no field tells a value set here) and to the preview.
void CMarrowinDlg::showLayout() {
  // Only the shown number is rounded; layout_ keeps its fraction, so 1000.4 shows as 1000 and
  // later calculations still start from 1000.4.
  poWidth_->SetFp(std::round(layout_.poW));
  poHeight_->SetFp(std::round(layout_.poH));
  areaPage_->x()->SetFp(layout_.areaX);
  areaPage_->y()->SetFp(layout_.areaY);
  areaPage_->width()->SetFp(std::round(layout_.areaW));
  areaPage_->height()->SetFp(std::round(layout_.areaH));
  {
    // Without the blocker, setValue would signal a change of the scale as if the user had typed
    // it.
    const QSignalBlocker b(scale_);
    scale_->setValue(layout_.scale);
  }
  // Read back from the box, which rounds to its decimals and clamps to its range. With two
  // decimals 33.333 reads 33.33; comparing with the layout's own value would make OnChangePOZoom
  // see a change nobody made.
  lastScale_ = scale_->value();
  givePrintAreaToPreview();
  panel_->UpdateUI();
}

void CMarrowinDlg::handlePageControl() {
  const bool mode1 = layout_.mode == DimensionMode::FitToPage;
  all_->setEnabled(!mode1);
  somePages_->setEnabled(!mode1);
  // The page text needs both: a mode other than fit to page, and the choice of single pages.
  pageText_->setEnabled(!mode1 && pageChoice_ == 1);
}

void CMarrowinDlg::OnSelchangeDim() {
  if (!printers_ || coloringMode_ || recomputing_) return;
  recomputing_ = true;
  // Clears the flag on each way out, also when a failed check in readLayoutInputs throws; a flag
  // left set would block every later layout.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{recomputing_};
  // An empty selection has index -1 and becomes mode 0.
  layout_.mode = DimensionMode(std::clamp(mode_->currentIndex(), 0, 3));
  readLayoutInputs();
  // The inputs must be read first: the calculation uses the paper, header and block sizes stored
  // in layout_.
  layout_.ApplyMode();
  blocksDidNotFit();
  const bool mode1 = layout_.mode == DimensionMode::FitToPage;
  const bool area = layout_.mode == DimensionMode::Area;
  poWidth_->SetDisabled(mode1 || simulation_);
  poHeight_->SetDisabled(mode1 || simulation_);
  fit_->setEnabled(!mode1 && !simulation_);
  areaPage_->width()->SetDisabled(!area);
  areaPage_->height()->SetDisabled(!area);
  selector_->setVisible(area);
  showLayout();
  handlePageControl();
  refreshCommands();
}

void CMarrowinDlg::OnFittopage() {
  if (!printers_) return;
  readLayoutInputs();
  layout_.FitToPage();
  blocksDidNotFit();
  showLayout();
}

void CMarrowinDlg::OnChangePOZoom() {
  // lastScale_ is the value showLayout last put into the box, so an edit that ends on the same
  // number changes nothing.
  if (!printers_ || scale_->value() == lastScale_) return;
  readLayoutInputs();
  layout_.ChangeScale(scale_->value());
  OnChangeZoom(int(toolBar_->GetZoom()));
  showLayout();
}

void CMarrowinDlg::OnValueChangedPrintoutWidth() {
  const double mm = poWidth_->GetMm();
  // A field left without a change must not run the calculation again.
  if (mm == layout_.PrintoutWidthMm()) return;
  layout_.ChangePrintoutWidthMm(mm);
  showLayout();
}

void CMarrowinDlg::OnValueChangedPrintoutHeight() {
  const double mm = poHeight_->GetMm();
  if (mm == layout_.PrintoutHeightMm()) return;
  layout_.ChangePrintoutHeightMm(mm);
  showLayout();
}

void CMarrowinDlg::OnAreaStart() {
  layout_.ChangeAreaStart(areaPage_->x()->GetFp(), areaPage_->y()->GetFp());
  showLayout();
}

void CMarrowinDlg::OnAreaWidth() {
  layout_.ChangeAreaWidth(areaPage_->width()->GetFp());
  showLayout();
}

void CMarrowinDlg::OnAreaHeight() {
  layout_.ChangeAreaHeight(areaPage_->height()->GetFp());
  showLayout();
}

void CMarrowinDlg::OnChangePrinterDevice() {
  if (!initialised_) return;
  ComPtr<IPrinter> printer = selectedPrinter();
  if (!printer) return;
  // The paper counts as present unless a file printer says otherwise; a print queue is not asked
  // and keeps fit to page.
  char file = 0, paper = 1;
  VEYRA_CHECK(printer->IsFilePrinter(&file), printer.Get());
  if (file) {
    VEYRA_CHECK(printer->IsUsedPaperSize(&paper), printer.Get());
    VEYRA_CHECK(printer->SetSpecialPreview(coloringMode_ ? 1 : 0), printer.Get());
  }
  // Fit to page needs a paper: a file printer without one offers mode 1 no more.
  const bool fitAvailable = !file || paper;
  if (auto* model = qobject_cast<QStandardItemModel*>(mode_->model())) {
    model->item(1)->setEnabled(fitAvailable);
    // Greyed, the entry says what it lacks and where that is set (it said nothing).
    model->item(1)->setToolTip(fitAvailable ? QString() : DialogText(kDlgFitNeedsPaperSize).arg(dialogs::textOf(206)));
  }
  mode_->setItemData(1, fitAvailable ? 1 : 0);
  // Moves the selection off the entry just disabled, before OnSelchangeDim below reads the index;
  // otherwise the layout would be made for a mode this printer cannot offer.
  if (!fitAvailable && mode_->currentIndex() == 1) mode_->setCurrentIndex(0);
  if (coloringMode_ && coloring_)
    VEYRA_CHECK(coloring_->SetPrinterDevice(printer.Get()), coloring_);
  else
    preview_->ChangePrinter(printer.Get(), helpMode_);
  // Comes after the preview has the new printer, and reads that printer's printable area. In
  // colouring mode it returns at once.
  OnSelchangeDim();
  setCalibrationName();
  unsigned int dx = 0, dy = 0;
  VEYRA_CHECK(printer->GetResolutionDPI(&dx, &dy), printer.Get());
  headerPage_->SetPrinterDpi(dx, dy);
  // Only a new resolution resets the zoom: going from 300 to 600 dpi does, while another printer
  // with the same dpi keeps the user's zoom. The stored values start at 0, so the first printer
  // with a real resolution counts as new.
  if (dx != dpiX_ || dy != dpiY_) {
    dpiX_ = dx;
    dpiY_ = dy;
    openingZoom(coloringMode_ && helpMode_ ? 0.75 : 1.0);
    if (simulation_)
      toolBar_->UseFixedList();
    else
      toolBar_->UseFreeList();
  }
  panel_->UpdateUI();
  fitSettingsColumn();
  refreshCommands();
}

void CMarrowinDlg::giveHeaderToPreview() {
  PreviewHeader header = headerPage_->header();
  preview_->ShowHeader(headerPage_->showHeader());
  preview_->SetHeader(header);
  preview_->SetHeaderTitle(headerPage_->title());
  preview_->SetHeaderComment(headerPage_->comment());
}

void CMarrowinDlg::onHeaderChanged() {
  giveHeaderToPreview();
  // In this mode the printout is fitted again with the new header height, which OnSelchangeDim
  // reads from the page; in other modes the printout keeps its size.
  if (layout_.mode == DimensionMode::FitToPage) OnSelchangeDim();
  panel_->UpdateUI();
}

void CMarrowinDlg::onBlocksChanged() {
  // True while blocksDidNotFit switches the blocks off; that method gives the options to the
  // preview itself.
  if (recomputing_) return;
  preview_->SetColorBlockOptions(blockPage_->options());
  if (layout_.mode == DimensionMode::FitToPage) OnSelchangeDim();
  panel_->UpdateUI();
}

}  // namespace veyra::print
