// The one road on which every plug-in command starts: the module manager's checks, the
// plug-in's class, the end of the design's active command, the view's preparation, then the
// command manager while the frame's bars and windows are disabled.
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include "app/shell/frame/commands/missing_module.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/error_numbers.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "document/pattern/error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_view.h"
#include "host/commands/error_numbers.h"
#include "platform/class_table.h"

namespace veyra::shell {
namespace {
constexpr CLSID CLSID_ColorInfoModifier = GUID::parse("{607A3360-B962-11D4-82BE-00508B03223A}");
}  // namespace

// Disables the menus, bars and windows of the frame, not the frame itself: a disabled main
// window would disable every window parented to it, the plug-in's dialog among them. The
// status bar stays usable for the progress's abort button.
class CMainFrame::Disabled {
 public:
  explicit Disabled(CMainFrame& frame) : frame_(frame) {
    if (frame_.disabledDepth_++ == 0) setEnabled(false);
  }
  ~Disabled() {
    if (--frame_.disabledDepth_ == 0) setEnabled(true);
  }
  Disabled(const Disabled&) = delete;
  Disabled& operator=(const Disabled&) = delete;

 private:
  void setEnabled(bool on) {
    frame_.menuBar()->setEnabled(on);
    for (QToolBar* bar : frame_.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->setEnabled(on);
    frame_.mdi_->setEnabled(on);
  }
  CMainFrame& frame_;
};

int CMainFrame::StartCommand(int moduleNr, int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode,
                             CVeyraView* view) {
  int id = -1;
  ++startDepth_;
  try {
    id = startCommand(moduleNr, startMode, parameter, sink, cmdMode, view);
  } catch (...) {
    id = -1;
    showStartFailure();
  }
  if (--startDepth_ == 0) releaseDeferred();
  updateCommandStates();
  return id;
}

int CMainFrame::startCommand(int moduleNr, int startMode, void* parameter, IObserverSink* sink, _ECmdMode cmdMode,
                             CVeyraView* givenView) {
  const QPointer<CVeyraView> view = givenView ? givenView : GetActiveVeyraView();
  if (!modules_ || !cmdMgr_) VEYRA_THROW(CVeyraException::NullPointer);
  const int lookupNr = moduleNr == module::Cut ? module::Copy : moduleNr;
  // A caller that starts a module by number (the print dialog its print job) learns which
  // module is missing, not that an index is out of range.
  if (!moduleLoaded(lookupNr))
    VEYRA_THROW_TEXT(err::CommandNotInstalled, tr("%1 is not installed").arg(moduleText(lookupNr)));
  char noSrcFile = 0;
  VEYRA_CHECK(modules_->IsModuleSupportingNoSrcFile(moduleNr, &noSrcFile), modules_.Get());
  if (!noSrcFile && !view) VEYRA_THROW(err::ModuleNeedsDesign);

  int index = -1;
  VEYRA_CHECK(modules_->GetModuleIndex(lookupNr, &index), modules_.Get());
  GUID clsid{};
  VEYRA_CHECK(modules_->GetModuleCLSID(index, &clsid), modules_.Get());

  // Held here: the view may close while the command manager runs the plug-in's dialog.
  const ComPtr<IPattern> design(view ? view->pattern() : nullptr);
  const ComPtr<IVeyraView> viewItf(view ? view->veyraView() : nullptr);
  bool colorInfoExists = false;
  if (clsid == CLSID_ColorInfoModifier) {
    char kept = 0;
    VEYRA_CHECK(cmdMgr_->IsColorInfoKept(design.Get(), &kept), cmdMgr_.Get());
    colorInfoExists = kept != 0;
  } else {
    VEYRA_CHECK(cmdMgr_->EndActivePlugIn(design.Get()), cmdMgr_.Get());
  }

  if (view) {
    if (!view->PrepareForCommand(moduleNr, startMode)) return -1;
    // A view without preview modes (E_NOTIMPL) has none to clear: the command starts all the same.
    if (moduleNr != module::ColorInfo && moduleNr != module::EditHost && viewItf)
      if (const HRESULT cleared = viewItf->RegisterPreviewModes(QString(), 0); cleared != E_NOTIMPL)
        VEYRA_CHECK(cleared, viewItf.Get());
  }

  ComPtr<IVeyraCommand> plugIn;
  int connection = 0;
  if (!colorInfoExists) {
    VEYRA_CHECK(createInstance<IVeyraCommand>(clsid, plugIn.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(modules_->ConnectPlugIn(plugIn.Get(), &connection), modules_.Get());
  }

  int cmdId = -1;
  const Disabled disabled(*this);
  const HRESULT hr = cmdMgr_->StartCommand(plugIn.Get(), index, connection, moduleNr, design.Get(), viewItf.Get(),
                                           startMode, parameter, sink, cmdMode, &cmdId);
  if (FAILED(hr)) {
    // The command manager took no record of the plug-in: its connection goes with it.
    if (plugIn) modules_->DisconnectPlugIn(connection);
    MakeException(hr, cmdMgr_.Get(), VEYRA_SOURCE_FILE, __LINE__);
  }
  return cmdId;
}

// One message for a failed start: a design locked by a running command and a preview size
// out of range are warnings, everything else the error dialog with its record.
void CMainFrame::showStartFailure() {
  const _QVComError record = caughtExceptionRecord(VEYRA_SOURCE_FILE, __LINE__);
  if (record.inErrNumber == veyra::commands::err::PatternLocked)
    showWarning(kWarningPatternLocked);
  else if (record.inErrNumber == veyra::pattern::err::PreviewSizeOutOfRange)
    showWarning(kWarningPatternNoMemory);
  else
    showErrorRecord(record);
}

}  // namespace veyra::shell
