// The frame's stop on the road of commands: plug-in entries, the fixed menu entries, the
// edit commands and their update rules.
#include <QMdiArea>
#include <QPointer>

#include "app/shell/frame/commands/command_table.h"
#include "app/shell/frame/commands/missing_module.h"
#include "app/shell/frame/help/about_dialog.h"
#include "app/shell/frame/print/print_entries.h"
#include "app/shell/frame/workspace/window_arrange.h"
#include "design_view.h"
#include "error_numbers.h"
#include "frame_ids.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/spectro_photometer.h"
#include "main_frame.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {
namespace {

// Ties a menu command to the module it starts. Here the two numbers differ (JobSize is command
// 35064, module 4174), whereas a plug-in entry uses its module number as command id.
struct FixedEntry {
  int command;
  int module;
};
constexpr FixedEntry kFixedEntries[] = {{cmd::JobSize, module::JobSize},
                                        {cmd::ColorInfo, module::ColorInfo},
                                        {cmd::FileProperty, module::FileProperty},
                                        {cmd::ProductionCalibration, module::ProductionCalibration},
                                        {cmd::VectorEditing, module::EditHost}};

int fixedModule(int id) {
  for (const FixedEntry& e : kFixedEntries)
    if (e.command == id) return e.module;
  // 0 means "not a fixed entry". Callers use the result directly as a condition, so no module in
  // the table may have the number 0.
  return 0;
}

bool isEditCommand(int id) {
  switch (id) {
    case cmd::EditCut:
    case cmd::EditCopy:
    case cmd::CopyPaste2:
    case cmd::CopyPaste3:
    case cmd::EditPaste:
    case cmd::PasteIntoDesign: return true;
    default: return false;
  }
}

bool copyBufferEmpty() {
  void* buffer = nullptr;
  DllGetCopyPasteBuffer(&buffer);
  // The call's own result is not looked at: the buffer counts as empty whenever the pointer is
  // still null afterwards.
  return buffer == nullptr;
}

bool isWindowCommand(int id) {
  return id == cmd::WindowCascade || id == cmd::WindowTileHorz || id == cmd::WindowTileVert || id == cmd::WindowList;
}

}  // namespace

// Names the ids that onCommand can run, so a new case there needs its id here too. CopySelection
// is left out on purpose of this list's meaning: updateCommand sets its state, but onCommand has
// no case for it.
bool CMainFrame::handlesCommand(int id) const {
  return isPlugInCommand(id) || fixedModule(id) || isEditCommand(id) || isWindowCommand(id) || isBarCommand(id) ||
         isToolCommand(id) || PrintEntries::handles(id) || id == cmd::AppAbout || id == cmd::About ||
         id == cmd::CheckForUpdate;
}

// The first group that claims the id runs it, and the switch sees only what the groups leave over.
// The handlers below throw through VEYRA_CHECK and VEYRA_THROW_TEXT and rely on the catch at the
// end of this method.
void CMainFrame::onCommand(int id) {
  VEYRA_HANDLER_TRY
  if (isPlugInCommand(id)) return OnPlugInCommand(id);
  if (fixedModule(id)) return startFixedEntry(id);
  if (isBarCommand(id)) return OnToggleBar(id);
  if (isToolCommand(id)) return onToolCommand(id);
  if (PrintEntries::handles(id)) return print_->onCommand(id);
  switch (id) {
    case cmd::EditCut: return startCopy(module::Cut, copykind::Cut, CmdMode_Background_NoAbort);
    case cmd::EditCopy: return startCopy(module::Copy, copykind::Copy, CmdMode_Background_NoAbort);
    case cmd::CopyPaste2: return OnCopyPaste(copykind::CopyPaste2);
    case cmd::CopyPaste3: return OnCopyPaste(copykind::CopyPaste3);
    case cmd::EditPaste: return OnEditPaste();
    case cmd::PasteIntoDesign:
      if (CVeyraView* view = GetActiveVeyraView()) view->PasteIntoDesign();
      return;
    case cmd::WindowCascade: return cascade(mdi_);
    case cmd::WindowTileHorz: return tileInRows(mdi_);
    case cmd::WindowTileVert: return tileInColumns(mdi_);
    case cmd::WindowList: return OnWindowsDialog();
    case cmd::AppAbout:
    case cmd::About: return OnAppAbout();
    case cmd::CheckForUpdate: return OnCheckForUpdate();
    default: return;
  }
  VEYRA_HANDLER_CATCH
}

bool CMainFrame::moduleLoaded(int moduleNr) const {
  char flags = 0;
  // Only the lowest bit counts: flags of 3 mean loaded, flags of 2 do not. Without a module
  // manager, or when the query fails, the module counts as not loaded, which greys its entries
  // instead of raising an error.
  return modules_ && SUCCEEDED(modules_->GetModuleFlags(moduleNr, &flags)) && (flags & 1) != 0;
}

// No design counts as unlocked, so callers that need one test for null themselves. A failed query
// goes to VEYRA_CHECK and is not reported as either state.
bool CMainFrame::designLocked(IPattern* design) const {
  if (!design) return false;
  ComPtr<IPatternCmds> cmds;
  VEYRA_CHECK(queryInterface(design, cmds.ReleaseAndGetAddressOf()), design);
  char locked = 0;
  VEYRA_CHECK(cmds->IsLockedByCmd(&locked), cmds.Get());
  return locked != 0;
}

// A second choice of the same entry within a second of its start is a double click.
void CMainFrame::OnPlugInCommand(int id) {
  if (repeat_.dropRepeat(id)) return;
  StartCommand(id, startmode::Dialog, nullptr, nullptr, CmdMode_Foreground, nullptr);
  // Noted only once StartCommand has returned. A start that throws is therefore not recorded, and
  // choosing the entry again is not dropped because of it.
  repeat_.started(id);
}

// A click that reaches an entry whose module is missing says which command it is.
void CMainFrame::startFixedEntry(int id) {
  // The throw leaves before anything is started. For JobSize the text is the menu entry's wording
  // without its "&", followed by "(module 4174)".
  if (const int m = fixedModule(id); !moduleLoaded(m))
    VEYRA_THROW_TEXT(err::CommandNotInstalled,
                     QStringLiteral("%1 (module %2)").arg(commandLook(id).text.remove(u'&')).arg(m));
  StartCommand(fixedModule(id), startmode::Dialog, nullptr, nullptr, CmdMode_Foreground, nullptr);
  // Fetched after the start, so the flags and the refresh go to the view that is active once
  // StartCommand has returned.
  CVeyraView* view = GetActiveVeyraView();
  if (!view) return;
  if (id == cmd::ColorInfo) view->colorInfoEnabled = view->colorInfoShown = true;
  if (id == cmd::VectorEditing) view->RefreshVectorInfo();
}

// The About window, modal over the whole program but without holding up the caller.
void CMainFrame::OnAppAbout() {
  auto* about = new CAboutDialog(this);
  // No pointer to the window is kept: it deletes itself when closed, or goes with the frame, its
  // parent.
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->setWindowModality(Qt::ApplicationModal);
  about->show();
}

// Copy and cut run without a dialog; a start that gives no command id leaves no plug-in
// active on the design.
void CMainFrame::startCopy(int module, int kind, _ECmdMode cmdMode) {
  const QPointer<CVeyraView> view = GetActiveVeyraView();
  if (!view || !view->pattern() || designLocked(view->pattern())) return;
  // pattern() hands out no reference, so the design is held here: EndActivePlugIn needs it after
  // StartCommand, when the view may no longer be there.
  const ComPtr<IPattern> design(view->pattern());
  int parameter = kind;
  if (StartCommand(module, startmode::Remote, &parameter, nullptr, cmdMode, view) == -1 && cmdMgr_)
    VEYRA_CHECK(cmdMgr_->EndActivePlugIn(design.Get()), cmdMgr_.Get());
}

void CMainFrame::OnCopyPaste(int kind) {
  const QPointer<CVeyraView> view = GetActiveVeyraView();
  if (!view || !view->pattern() || designLocked(view->pattern())) return;
  const ComPtr<IPattern> design(view->pattern());
  int parameter = kind;
  // Copy and paste run as a pair with the same kind, 2 or 3, and both in the foreground, while
  // plain copy and cut start in the background. If the copy yields no command id, the active
  // plug-in is ended and no paste follows.
  if (StartCommand(module::Copy, startmode::Remote, &parameter, nullptr, CmdMode_Foreground, view) == -1) {
    if (cmdMgr_) VEYRA_CHECK(cmdMgr_->EndActivePlugIn(design.Get()), cmdMgr_.Get());
    return;
  }
  StartCommand(module::Paste, startmode::Remote, &parameter, nullptr, CmdMode_Foreground, view);
  setFocus();
}

void CMainFrame::OnEditPaste() {
  const QPointer<CVeyraView> view = GetActiveVeyraView();
  if (!view || !view->pattern() || designLocked(view->pattern())) return;
  StartCommand(module::Paste, startmode::Dialog, nullptr, nullptr, CmdMode_Foreground, view);
  // Tested again because the view can be destroyed while the paste runs; the QPointer is null
  // then.
  if (view) view->setFocus();
}

// True means that the frame has decided the entry's state; false leaves the state untouched. The
// order matters for VectorEditing, which is a fixed entry but skips that branch and takes its rule
// from updateEditCommand.
bool CMainFrame::updateCommand(int id, CommandState& state) {
  if (isWindowCommand(id)) {
    state.enabled = childFrameOpen();
    return true;
  }
  if (isBarCommand(id)) {
    updateBarCommand(id, state);
    return true;
  }
  if (isToolCommand(id)) {
    updateToolCommand(id, state);
    return true;
  }
  if (fixedModule(id) && id != cmd::VectorEditing) {
    updateFixedEntry(id, state);
    return true;
  }
  if (!isPlugInCommand(id) && !isEditCommand(id) && !PrintEntries::handles(id) && id != cmd::CopySelection &&
      id != cmd::VectorEditing)
    return false;
  // An entry whose rule fails is disabled; the failure is shown once per update.
  const bool before = state.enabled;
  state.enabled = false;
  VEYRA_HANDLER_TRY
  state.enabled = before;
  if (isPlugInCommand(id))
    updatePlugInCommand(id, state);
  else if (PrintEntries::handles(id))
    print_->update(id, state);
  else
    updateEditCommand(id, state);
  VEYRA_HANDLER_CATCH
  return true;
}

bool CMainFrame::updateEditCommand(int id, CommandState& state) {
  CVeyraView* view = GetActiveVeyraView();
  bool on = false;
  switch (id) {
    case cmd::EditCopy:
    case cmd::EditCut:
    // Cut asks for the Copy module too, since it is created from the class registered for Copy.
    case cmd::CopySelection: on = moduleLoaded(module::Copy) && view && view->CanCopySelection(); break;
    // Both need the two modules, as the command copies and then pastes, and they are offered only
    // while the copy buffer is empty.
    case cmd::CopyPaste2:
    case cmd::CopyPaste3:
      on = moduleLoaded(module::Copy) && moduleLoaded(module::Paste) && copyBufferEmpty() && view &&
           view->CanCopySelection();
      break;
    case cmd::EditPaste: on = view && moduleLoaded(module::Paste); break;
    // The braces are needed: without them the later case labels would jump past the initialised
    // locals. A failed package query and package 0 both leave the entry greyed.
    case cmd::PasteIntoDesign: {
      unsigned short package = 0;
      IPattern* design = view ? view->pattern() : nullptr;
      on = moduleLoaded(module::Paste) && design && SUCCEEDED(design->GetCurrentPackage(&package)) && package != 0;
      break;
    }
    case cmd::VectorEditing: on = moduleLoaded(module::EditHost) && view; break;
    default: return false;
  }
  state.enabled = on && childFrameOpen();
  // A module named here has already made the rule above false, so a reason is set only on a greyed
  // entry. Keep missingEditModule in step with the cases of the switch.
  if (const int missing = missingEditModule(id)) state.reason = missingModuleReason(missing);
  return true;
}

// The module an edit entry needs that is not loaded; 0 when all are.
int CMainFrame::missingEditModule(int id) const {
  const bool copies = id == cmd::EditCopy || id == cmd::EditCut || id == cmd::CopySelection || id == cmd::CopyPaste2 ||
                      id == cmd::CopyPaste3;
  const bool pastes =
      id == cmd::EditPaste || id == cmd::PasteIntoDesign || id == cmd::CopyPaste2 || id == cmd::CopyPaste3;
  // Copy is tested first: when CopyPaste2 lacks both modules, the reason names Copy alone.
  if (copies && !moduleLoaded(module::Copy)) return module::Copy;
  if (pastes && !moduleLoaded(module::Paste)) return module::Paste;
  if (id == cmd::VectorEditing && !moduleLoaded(module::EditHost)) return module::EditHost;
  return 0;
}

// The fixed plug-in entries: greyed while their module is not installed, and while they lack
// the design they work on.
void CMainFrame::updateFixedEntry(int id, CommandState& state) {
  // Updating this entry also refreshes the spectrophotometer indicator. It stands before the early
  // returns so that the indicator follows the device even when the ColorInfo module is not loaded.
  if (id == cmd::ColorInfo) {
    ComPtr<ISpectroPhotoMeter> spectro;
    DllGetLumetra(spectro.ReleaseAndGetAddressOf());
    SetSpectroIndicator(spectro != nullptr);
  }
  const int m = fixedModule(id);
  if (!moduleLoaded(m)) {
    state.enabled = false;
    state.reason = missingModuleReason(m);
    return;
  }
  // Calibration needs no design: its loaded module is enough.
  if (id == cmd::ProductionCalibration) {
    state.enabled = true;
    return;
  }
  CVeyraView* view = GetActiveVeyraView();
  state.enabled = childFrameOpen() && view;
  // JobSize and FileProperty are settled here by an open child frame and a view; ColorInfo goes on
  // to look at the design.
  if (id != cmd::ColorInfo || !state.enabled) return;
  _EColorInfoMode mode{};
  IPattern* design = view->pattern();
  // Only a mode of exactly "no colour information" keeps it greyed; the print dialog has its own.
  state.enabled = view->IsDesignReady() && design && SUCCEEDED(design->GetColorInfoMode(&mode)) &&
                  static_cast<unsigned int>(mode) != ColorInfoMode_NoColorInfo && !printDialogOpen();
}

void CMainFrame::updatePlugInCommand(int id, CommandState& state) {
  if (!modules_) {
    state.enabled = false;
    return;
  }
  CVeyraView* view = GetActiveVeyraView();
  char noSrcFile = 0;
  VEYRA_CHECK(modules_->IsModuleSupportingNoSrcFile(id, &noSrcFile), modules_.Get());
  // A module that works without a source file skips this test and can be enabled with no window
  // open. Any other needs an open child frame and an initialised view with its design ready.
  if (!noSrcFile && !(childFrameOpen() && view && view->IsInitialized() && view->IsDesignReady())) {
    state.enabled = false;
    return;
  }
  int index = -1;
  VEYRA_CHECK(modules_->GetModuleIndex(id, &index), modules_.Get());
  IPattern* design = view ? view->pattern() : nullptr;
  // The starting value decides for a locked design: the module manager is not asked, and the entry
  // is greyed. Without a design it is asked with null, which happens for modules that need no
  // source file.
  _EPatternAllowed allowed = PatternAllowed_False;
  if (!design || !designLocked(design))
    VEYRA_CHECK(modules_->GetModulePatternAllowed(index, design, &allowed), modules_.Get());
  if (allowed == PatternAllowed_True)
    state.enabled = true;
  else if (allowed == PatternAllowed_False)
    state.enabled = false;
  // any other answer keeps the entry as it is
}

}  // namespace veyra::shell
