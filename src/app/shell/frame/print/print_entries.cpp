#include "print_entries.h"

#include <QMdiArea>
#include <QMetaObject>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/error_numbers.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/print_preparation.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "plugins/print/printer_calibration/printer_calibration_dialog.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::shell {
namespace {

PrintDialogClass& registeredClass() {
  static PrintDialogClass dialogClass;
  return dialogClass;
}

IPrinterMgr* applicationPrinters() {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  return app ? app->GetPrinterMgr() : nullptr;
}

// The print dialog's colouring mode needs the colouring print-preview control, a control
// class that its library enters in the controls' table when it loads.
bool colouringControlInstalled() {
  return controls::controlClsidFromProgId(QStringLiteral("QUALMONT.QualmontCtrl.1")).has_value();
}

bool opensDialog(int id) { return id == cmd::PrintStandard || id == cmd::PrintPreview || id == cmd::PrintDirect; }

[[noreturn]] void notInstalled(const char* what) {
  VEYRA_THROW_TEXT(err::CommandNotInstalled, QString::fromLatin1(what));
}

}  // namespace

namespace {
bool& registeredColouring() {
  static bool colouring = false;
  return colouring;
}
}  // namespace

void registerPrintDialogClass(PrintDialogClass dialogClass, bool colouring) {
  registeredColouring() = colouring && static_cast<bool>(dialogClass);
  registeredClass() = std::move(dialogClass);
}
bool printDialogHasColouring() { return registeredColouring(); }
const PrintDialogClass& printDialogClass() { return registeredClass(); }

PrintEntries::PrintEntries(CMainFrame* frame, Printers printers)
    : QObject(nullptr), frame_(frame), printers_(printers ? std::move(printers) : Printers(applicationPrinters)) {}

PrintEntries::~PrintEntries() {
  if (dialog_ && dialog_->hasWindow()) dialog_->destroyWindow();
}

bool PrintEntries::handles(int id) { return opensDialog(id) || id == cmd::FilePrint || id == cmd::PrinterCalibration; }

bool PrintEntries::hasPrinters() const {
  IPrinterMgr* printers = printers_();
  unsigned int count = 0;
  return printers && SUCCEEDED(printers->GetNrOfPrinters(&count)) && count > 0;
}

bool PrintEntries::childFrameOpen() const { return frame_->mdiArea() && !frame_->mdiArea()->subWindowList().isEmpty(); }

void PrintEntries::onCommand(int id) {
  if (opensDialog(id)) return openDialog(id);
  if (id == cmd::FilePrint) {
    // A design window prints at once; elsewhere File > Print opens the dialog.
    if (frame_->GetActiveVeyraView()) return PrintActiveDesign();
    return openDialog(cmd::PrintDirect);
  }
  if (id == cmd::PrinterCalibration) {
    // Modal, on its own (no parent window), as the calibration of a printer concerns no design.
    print::printer_calibration::CPrinterCalibrationDialog dialog(frame_->windowIcon(), nullptr);
    dialog.exec();
  }
}

// Without printers, design windows or the print library nothing can print: greyed. 32912
// makes an existing dialog follow the active design window: shown over its own, else hidden.
void PrintEntries::update(int id, CommandState& state) {
  const bool registered = static_cast<bool>(printDialogClass());
  const bool printable = hasPrinters() && childFrameOpen();
  switch (id) {
    case cmd::PrintStandard: state.enabled = registered && printable && !dialog_; return;
    case cmd::PrintPreview:
      state.enabled = registered && printable && !dialog_ && printDialogHasColouring() && colouringControlInstalled();
      return;
    case cmd::FilePrint: state.enabled = registered && printable; return;
    case cmd::PrintDirect:
      if (printable && dialog_) {
        followActiveView();
        state.enabled = false;
        return;
      }
      state.enabled = registered && printable;
      return;
    case cmd::PrinterCalibration: state.enabled = true; return;
    default: state.enabled = false; return;
  }
}

void PrintEntries::followActiveView() {
  CVeyraView* view = frame_->GetActiveVeyraView();
  open_ = dialog_->checkViewForOwn(view ? view->veyraView() : nullptr);
  dialog_->show(open_ ? PrintDialog::Show::Show : PrintDialog::Show::Hide);
}

std::unique_ptr<PrintDialog> PrintEntries::makeDialog(IVeyraView* view, int id) {
  const PrintDialogClass& dialogClass = printDialogClass();
  if (!dialogClass) notInstalled("Print");
  const unsigned int generation = ++generation_;
  PrintDialog::Setup setup;
  setup.mainWindow = frame_;
  setup.view = view;
  setup.printers = printers_();
  setup.pattern = frame_->GetActiveVeyraView()->pattern();
  setup.standardMode = id == cmd::PrintStandard || id == cmd::PrintPreview;
  setup.specialPreview = id == cmd::PrintPreview;
  setup.closed = [this, generation] {
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
          // The close of a dialog that is gone already says nothing about the one held now.
          if (generation == generation_ || !dialog_) OnPrintDialogClosed();
        },
        Qt::QueuedConnection);
  };
  std::unique_ptr<PrintDialog> dialog = dialogClass(setup);
  if (!dialog) notInstalled("Print");
  return dialog;
}

void PrintEntries::handPolygonHandler(IVeyraView* view) {
  ComPtr<IPolygonHandler> handler;
  VEYRA_CHECK(view->GetPolygonHandler(handler.ReleaseAndGetAddressOf()), view);
  dialog_->setPolygonHandler(handler.Get());
}

namespace {

// The print preparation a command offers; null without one.
ComPtr<IPrintPreparation> preparationOf(IUnknown* command) {
  ComPtr<IPrintPreparation> preparation;
  if (!command || FAILED(queryInterface(command, preparation.ReleaseAndGetAddressOf()))) return {};
  return preparation;
}

}  // namespace

// The command running on the active design puts its state into the design first; then the
// colour information kept for the design hides its windows, whatever command runs beside it
// (vector editing, a dialog command). A command without the interface is left as it is, and a
// command manager that keeps no colour information (E_NOTIMPL) has none to hide.
void PrintEntries::prepareRunningCommand(CVeyraView* active) {
  const ComPtr<IPattern> design(active ? active->pattern() : nullptr);
  if (!design) return;
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) return;
  ComPtr<IAdminCmdMgr> commands;
  VEYRA_CHECK(modules->GetCommandMgr(commands.ReleaseAndGetAddressOf()), modules.Get());
  if (!commands) return;
  ComPtr<IUnknown> running;
  VEYRA_CHECK(commands->GetRunningCommand(design.Get(), running.ReleaseAndGetAddressOf()), commands.Get());
  const ComPtr<IPrintPreparation> first = preparationOf(running.Get());
  if (first) VEYRA_CHECK(first->PrepareForPrint(), first.Get());
  ComPtr<IVeyraCommand> colourInfo;
  const HRESULT kept = commands->GetKeptColorInfo(design.Get(), colourInfo.ReleaseAndGetAddressOf());
  if (kept == E_NOTIMPL) return;
  VEYRA_CHECK(kept, commands.Get());
  const ComPtr<IPrintPreparation> second = preparationOf(colourInfo.Get());
  if (second && second != first) VEYRA_CHECK(second->PrepareForPrint(), second.Get());
}

// An existing dialog keeps the mode it was opened in; without one and without a design window
// nothing shows.
void PrintEntries::openDialog(int id) {
  CVeyraView* active = frame_->GetActiveVeyraView();
  IVeyraView* view = active ? active->veyraView() : nullptr;
  prepareRunningCommand(active);
  if (dialog_ && view) handPolygonHandler(view);
  if (!dialog_) {
    if (!view) return;
    dialog_ = makeDialog(view, id);
    dialog_->create();
    handPolygonHandler(view);
  }
  const bool maximized = id == cmd::PrintStandard || id == cmd::PrintPreview;
  dialog_->show(maximized ? PrintDialog::Show::Maximized : PrintDialog::Show::Restored);
  open_ = true;
}

// The dialog lives for this one call, whatever fails on the way, unless it would not print:
// then it stays open, showing why (a design's mode that only lays out, a paper the queue lost).
void PrintEntries::PrintActiveDesign() {
  if (dialog_) return;
  CVeyraView* active = frame_->GetActiveVeyraView();
  IVeyraView* view = active ? active->veyraView() : nullptr;
  if (!view) return;
  prepareRunningCommand(active);
  struct Release {
    std::unique_ptr<PrintDialog>& dialog;
    bool keep = false;
    ~Release() {
      if (!keep) dialog.reset();
    }
  } release{dialog_};
  dialog_ = makeDialog(view, 0);
  dialog_->create();
  if (dialog_->start()) {
    dialog_->close();
    return;
  }
  handPolygonHandler(view);
  dialog_->show(PrintDialog::Show::Restored);
  open_ = true;
  release.keep = true;
}

void PrintEntries::NewPatternOpened(IPattern* design) {
  if (design && dialog_ && dialog_->hasWindow()) dialog_->newPatternOpened(design);
}

void PrintEntries::OnPrintDialogClosed() {
  if (dialog_) {
    if (dialog_->hasWindow()) dialog_->destroyWindow();
    dialog_.reset();
  }
  open_ = false;
  // The entries that the dialog greyed come back now: the frame updates them only on its own
  // events, and a closed dialog left the tool bar's print buttons greyed until the next command.
  frame_->updateCommandStates();
}

}  // namespace veyra::shell
