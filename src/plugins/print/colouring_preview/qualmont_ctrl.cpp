// The colouring print-preview control: its properties, the printer's page geometry handed to
// the page window, the design, the fetch commands, the Delete key and the printing of the page
// through the print surface.
#include "qualmont_ctrl.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "layout_file.h"
#include "platform/class_table.h"
#include "print_varitint_obj.h"
#include "property_panel.h"
#include "qualmont_texts.h"
#include "render_progress_dlg.h"
#include "text_pane.h"
#include "tool_base_wnd.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::print::colouring_preview {

// The control owns the object list, the current index and the zoom. The preview and the tool panel
// work on the same list through its address, so it must stay in place as long as they live. The
// panel is refreshed last, when owner and list are known to it.
CQualmontCtrl::CQualmontCtrl(QWidget* parent) : QWidget(parent) {
  tool_ = new CToolBaseWnd(this);
  preview_ = new CPreview(this);
  preview_->setObjectName(QStringLiteral("103"));
  preview_->SetOwner(this);
  preview_->SetObjectList(&objects_);
  preview_->SetCurrentIndexPtr(&current_);
  preview_->SetZoom(zoom_);
  ToolPanel()->SetOwner(this);
  ToolPanel()->SetObjectList(&objects_);
  place();
  RefreshToolPanel();
}

CQualmontCtrl::~CQualmontCtrl() {
  // Qt deletes the child widgets only after this class's members are gone. Both are therefore cut
  // off from the control first, and the preview lets go while the object list still exists.
  ToolPanel()->SetOwner(nullptr);
  preview_->SetOwner(nullptr);
  preview_->ReleaseAll();
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The colouring page stops observing its design."),
             [&] { stopObservingDesign(true); });
}

QWidget* CQualmontCtrl::ToolWindow() const { return tool_; }
CObjectToolPanel* CQualmontCtrl::ToolPanel() const { return tool_->ToolDialog(); }

void CQualmontCtrl::resizeEvent(QResizeEvent*) { place(); }

void CQualmontCtrl::place() {
  tool_->setGeometry(0, 0, kToolWidth, height());
  // A control narrower than the tool window gives the preview width 0, not a negative one.
  preview_->setGeometry(kToolWidth, 0, std::max(0, width() - kToolWidth), height());
}

HRESULT CQualmontCtrl::set(double* field, double v) {
  *field = v;
  update();
  return S_OK;
}

// Zero, negative, infinite and NaN values are ignored: the call reports success and the old zoom
// stays.
HRESULT CQualmontCtrl::put_Zoom(double v) {
  VEYRA_COM_TRY
  if (!(v > 0) || !std::isfinite(v)) return S_OK;  // a zoom of 0 would divide by zero
  zoom_ = v;
  preview_->SetZoom(v);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CQualmontCtrl::SetPrinterMgr(IPrinterMgr* manager) {
  printers_ = manager;
  return S_OK;
}

// A new design is observed in place of the old one, which is let go first (tolerantly: it may
// have ended); the same design again changes nothing.
HRESULT CQualmontCtrl::SetPattern(IPattern* design) {
  VEYRA_COM_TRY
  if (design == design_.Get()) return S_OK;
  // Must come before design_ is replaced, while the member still holds the design being observed.
  stopObservingDesign(true);
  design_ = design;
  if (design_) observeDesign();
  preview_->SetPattern(design);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CQualmontCtrl::SetPrinterDevice(IPrinter* printer) {
  VEYRA_COM_TRY
  printer_ = printer;
  ToolPanel()->PropertyPanel()->TextPane()->SetPrinter(printer);
  // A null printer is accepted. The page then keeps the geometry of the printer before it, since
  // there is nothing to read from.
  if (printer_) readPrinterGeometry();
  preview_->SetPrinter(printer);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Reads everything from the printer before the first setter is called, so a failed read leaves the
// page's old geometry whole.
void CQualmontCtrl::readPrinterGeometry() {
  IPrinter* p = printer_.Get();
  unsigned int resX = 0, resY = 0;
  double offsetX = 0, offsetY = 0, width = 0, height = 0;
  unsigned int paper = 0;
  char file = 0;
  VEYRA_CHECK(p->GetResolutionDPI(&resX, &resY), p);
  VEYRA_CHECK(p->GetPrintableAreaInfo(&offsetX, &offsetY, &width, &height), p);
  VEYRA_CHECK(p->GetCurrentPaperNr(&paper), p);
  VEYRA_CHECK(p->IsFilePrinter(&file), p);
  double w = 0, h = 0;
  // A file printer is measured by its file size, the others by their current paper.
  if (file) {
    VEYRA_CHECK(p->GetFileSize(&w, &h), p);
  } else {
    QPoint size;
    VEYRA_CHECK(p->GetPaperSize(paper, &size), p);
    w = size.x(), h = size.y();
  }
  // Sizes arrive in tenths of a millimetre: 2100 becomes 210 mm. The printable area below is in
  // inches and is multiplied by 25.4.
  preview_->SetPaperHeightMM(h * 0.1);
  preview_->SetPaperWidthMM(w * 0.1);
  // The factor is 1 / 25.4, so the panel's fields get dots per millimetre: 300 dpi become about
  // 11.81.
  ToolPanel()->SetFieldResolution(resX * 0.03937007874015748, resY * 0.03937007874015748);
  preview_->SetResX(resX);
  preview_->SetResY(resY);
  preview_->SetOffsetXMM(offsetX * 25.4);
  preview_->SetOffsetYMM(offsetY * 25.4);
  preview_->SetPrintHeightMM(height * 25.4);
  preview_->SetPrintWidthMM(width * 25.4);
  // Only after all values are in, so that the page is not laid out from a mixture of two printers.
  preview_->InvalidatePage();
}

HRESULT CQualmontCtrl::FetchVaritint() {
  VEYRA_COM_TRY
  preview_->OnFetchVaritint();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CQualmontCtrl::FetchText() {
  VEYRA_COM_TRY
  preview_->OnFetchText();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CQualmontCtrl::FetchTexMap() {
  VEYRA_COM_TRY
  preview_->OnFetchTexMap();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CQualmontCtrl::IsTexMapAvailable(char* out) {
  if (!out) return E_POINTER;
  *out = preview_->IsTexMapAvailable() ? 1 : 0;
  return S_OK;
}

HRESULT CQualmontCtrl::NewPatternOpened(IPattern* design) {
  VEYRA_COM_TRY
  preview_->NewPatternOpened(design);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CQualmontCtrl::AboutBox() {
  QMessageBox::about(this, QStringLiteral("About colorway preview control"), QStringLiteral("Qualmont Control"));
  return S_OK;
}

namespace {

// The object combo, a position field or the pane's text: Delete edits the text there.
bool isTextEntry(const QWidget* w) {
  if (!w) return false;
  // Tested by class name, which includes derived classes. A combo box counts only if it is
  // editable, as a plain one has no text for Delete to change.
  if (w->inherits("QLineEdit") || w->inherits("QPlainTextEdit") || w->inherits("QTextEdit") ||
      w->inherits("QAbstractSpinBox"))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(w);
  return combo && combo->isEditable();
}

}  // namespace

// Key events that a child widget ignores come up to this control, so the focus has to be checked
// here. A Delete that removes an object is not passed on.
void CQualmontCtrl::keyReleaseEvent(QKeyEvent* e) {
  // Delete acts on the page only while no text entry of the panel has the focus.
  const QWidget* focus = QApplication::focusWidget();
  const bool editing = focus && focus != preview_ && isTextEntry(focus);
  if (e->key() == Qt::Key_Delete && CurrentIndex() >= 0 && !editing) {
    preview_->DeletePrintObject(CurrentIndex());
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void CQualmontCtrl::ObjectPlaced(int) {}

void CQualmontCtrl::BlocksSwitchedOff() {
  // The user is told first; then the panel is refreshed, because the draw has changed the object's
  // block setting.
  ShowPendingNotices();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { RefreshToolPanel(); });
}

void CQualmontCtrl::ShowPendingNotices() {
  for (const auto& o : objects_) {
    if (o->GetKind() != PrintObjectKind_Varitint) continue;
    // The flag is taken before the box opens. A repaint while the box is up therefore does not
    // bring the same message again.
    if (static_cast<CPrintVaritintObj&>(*o).TakeBlocksOffMessage())
      QMessageBox::information(this, QualmontText(kTextBlocksOffCaption), QualmontText(kTextBlocksOffMessage));
  }
}

namespace {

// The chosen path of the file dialog, empty when the user cancelled.
QString chooseLayout(QWidget* parent, bool open) {
  const ComPtr<ISelectionDlg> selection = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  if (!selection) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No file selection dialog."));
  QString name, extension = QLatin1String(kLayoutExtension), filter = QLatin1String(kLayoutFilter), title;
  long confirmed = 0;
  VEYRA_CHECK(selection->ShowSimpleFileSB(open ? 1 : 0, &name, &extension, &filter, &title, 6, parent, &confirmed),
              selection.Get());
  return confirmed ? name : QString();
}

}  // namespace

// The raw pointers are only lent for the call, in the page's order; objects_ keeps ownership.
void CQualmontCtrl::SaveLayoutTo(const QString& path) {
  std::vector<CPrintObject*> list;
  for (const auto& o : objects_) list.push_back(o.get());
  WriteLayoutFile(layoutArchiver_, path, list);
}

// Returns the number of colourings read, which LoadLayout uses to decide on its message. Without a
// printer the objects are read for 300 dpi.
int CQualmontCtrl::LoadLayoutFrom(const QString& path) {
  unsigned int resX = 300, resY = 300;
  if (printer_) VEYRA_CHECK(printer_->GetResolutionDPI(&resX, &resY), printer_.Get());
  LayoutReadContext context;
  context.design = design_.Get();
  context.owner = this;
  context.resX = resX;
  context.resY = resY;
  // Both are declared before the scope exit below, so they still exist when it runs.
  PrintObjectList read;
  bool replaces = false;
  // Once its header is read the file replaces the page: the objects read before a failure
  // stay, and the page shows what it holds.
  const ScopeExit show([&] {
    // Runs on success and on an exception alike. If the header was never accepted, the page stays
    // as it was.
    if (!replaces) return;
    while (!objects_.empty()) preview_->DeletePrintObject(0);
    for (auto& o : read) {
      // The objects read get the control's current printer before they join the page.
      o->SetPrinter(printer_.Get());
      objects_.push_back(std::move(o));
    }
    // The panel's list follows the objects read (1808 refreshes it).
    preview_->DeselectAll();
    preview_->InvalidatePage();
  });
  ReadLayoutFile(layoutArchiver_, path, context, &read, &replaces);
  // Counted before the scope exit runs: the return value is worked out first, and only then are
  // the objects moved out of read.
  return int(std::count_if(read.begin(), read.end(),
                           [](const auto& o) { return o && o->GetKind() == PrintObjectKind_Varitint; }));
}

void CQualmontCtrl::SaveLayout() {
  // An empty page opens no dialog and writes no file.
  if (objects_.empty()) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QString path = chooseLayout(this, false);
    if (!path.isEmpty()) SaveLayoutTo(path);
  });
}

void CQualmontCtrl::LoadLayout() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QString path = chooseLayout(this, true);
    if (path.isEmpty()) return;
    // A layout keeps no designs: its colourings show the current one, which the user is told
    // (they were silently the main design's).
    if (LoadLayoutFrom(path) > 0) {
      QString title;
      if (design_) VEYRA_CHECK(design_->GetTitle(&title), design_.Get());
      QMessageBox::information(this, QualmontText(kTextColouringCaption).trimmed(),
                               QualmontText(kTextLayoutKeepsNoDesigns).arg(title));
    }
  });
}

HRESULT CQualmontCtrl::StartPrint() {
  VEYRA_COM_TRY
  preview_->DeselectAll();
  tool_->setEnabled(false);
  // Painted at once, because the printing below runs inside this call and a queued paint event
  // would have to wait for it.
  tool_->repaint();
  printing_ = true;
  // The panel comes back also after a failure: the user must be able to go on.
  const ScopeExit done([this] {
    printing_ = false;
    tool_->setEnabled(true);
    enablePanelAfterPrint();
  });
  printPage();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Sends the page as one document: mode and colour settings first, then StartDoc, StartPage, the
// visible objects, EndPage and EndDoc.
void CQualmontCtrl::printPage() {
  VEYRA_REQUIRE_IN(printer_.Get());
  IPrinter* p = printer_.Get();
  char file = 0, lab = 0, useICC = 0;
  VEYRA_CHECK(p->IsFilePrinter(&file), p);
  VEYRA_CHECK(p->IsLab(&lab), p);
  VEYRA_CHECK(p->GetUseICC(&useICC), p);
  ComPtr<IPrintingOutOfProcess> surface;
  // File output runs inside this process, while real printers are driven from a separate server
  // process.
  const DWORD where = file ? CLSCTX_INPROC_SERVER : CLSCTX_LOCAL_SERVER;
  const HRESULT hr = CoCreateInstance(CLSID_PrintingOutOfProcess, nullptr, where, iid_of<IPrintingOutOfProcess>(),
                                      reinterpret_cast<void**>(surface.ReleaseAndGetAddressOf()));
  if (FAILED(hr) || !surface) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  IPrintingOutOfProcess* s = surface.Get();
  VEYRA_CHECK(s->SetFilePrinterMode(file), s);
  VEYRA_CHECK(s->UseICC(useICC), s);
  QString title = QStringLiteral("Qualmont");
  if (design_) VEYRA_CHECK(design_->GetTitle(&title), design_.Get());
  VEYRA_CHECK(s->StartDoc(p, title, 1), s);
  bool ended = false;
  const ScopeExit abort([&] {
    // Covers a failed call, an exception from an object and a stop by the user. The result is
    // dropped because nothing more can be done while leaving.
    if (!ended) (void)s->AbortPrinting();
  });
  VEYRA_CHECK(s->StartPage(0, QString()), s);
  CRenderProgressWindow progress(true);
  progress.SetCount(int(objects_.size()));
  progress.Show(true);
  const ScopeExit hide([&] { progress.Show(false); });
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    CPrintObject* o = objects_[i].get();
    // Hidden objects still count in the progress total: with the middle one of three hidden, the
    // indexes go from 0 to 2.
    if (!o->GetVisible()) continue;
    progress.SetIndex(int(i));
    progress.SetText(o->GetName());
    const CPageRect& r = o->GetPageRect();
    // A QRect made from two points includes both of them: left 0 and right 99 give a width of 100
    // dots.
    const QRect dots(QPoint(r.GetLeftPx(), r.GetTopPx()), QPoint(r.GetRightPx(), r.GetBottomPx()));
    if (!o->Print(s, dots, lab != 0, &progress)) return;  // stopped: the surface sends nothing
  }
  VEYRA_CHECK(s->EndPage(), s);
  VEYRA_CHECK(s->EndDoc(), s);
  // Set only after EndDoc has succeeded, so a failure in EndPage or EndDoc still aborts the job.
  ended = true;
}

}  // namespace veyra::print::colouring_preview

using veyra::print::colouring_preview::CQualmontCtrl;
VEYRA_REGISTER_CONTROL(CQualmontCtrl, CLSID_Qualmont, "QUALMONT.QualmontCtrl.1", "QUALMONT.QualmontCtrl")
