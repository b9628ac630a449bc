// Undo and redo from the view: Edit Undo and Edit Redo, the entries of the frame's drop-down
// lists of done and undone commands and the switch of undo recording. The view turns them
// into the newest command ids of its design's command list and hands them to the command
// manager, which runs the undo or redo as jobs.
#include <vector>

#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/text_manager.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
constexpr int kFirstRedoStep = 33000;  // entry i of the redo list: the newest i + 1 undone commands
constexpr int kFirstUndoStep = 33100;  // entry i of the undo list: the newest i + 1 done commands
constexpr int kStepsPerList = 100;
constexpr int kSwitchUndoRecording = 35019;
constexpr int kJoiningCycle = 32899;
constexpr int kCheckDesignData = 35036;
constexpr int kConfirmRecordingOff = 8;
constexpr int kAnswerCancel = 2;
// What the command manager answers when nothing of the undo started.
constexpr int kCommandNotOpen = 4574;
constexpr int kUndoDataIncomplete = 4575;

// The command manager keeps one switch for the whole program; every view shows that one.
bool undoRecordingOff = false;

bool isUndoStep(int id) { return id >= kFirstUndoStep && id < kFirstUndoStep + kStepsPerList; }
bool isRedoStep(int id) { return id >= kFirstRedoStep && id < kFirstRedoStep + kStepsPerList; }

ComPtr<IPatternCmds> commandListOf(IPattern* design) {
  ComPtr<IPatternCmds> cmds;
  if (!design) VEYRA_THROW(err::NoCommandList);
  const HRESULT hr = queryInterface(design, cmds.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !cmds) VEYRA_THROW(err::NoCommandList);
  return cmds;
}

unsigned int countOf(IPatternCmds* cmds, bool done) {
  unsigned int n = 0;
  VEYRA_CHECK(done ? cmds->GetNrOfDoneEntries(&n) : cmds->GetNrOfUnDoneEntries(&n), cmds);
  return n;
}

// The ids of the newest n done (undone) commands, newest first; a missing one is refused
// before anything starts.
std::vector<unsigned int> newestIds(IPatternCmds* cmds, bool done, unsigned int n) {
  std::vector<unsigned int> ids(n);
  for (unsigned int k = 0; k < n; ++k) {
    VEYRA_CHECK(done ? cmds->GetLastDoneCmdID(k, &ids[k]) : cmds->GetLastUndoneCmdID(k, &ids[k]), cmds);
    if (ids[k] == kNoCmdID) VEYRA_THROW(err::NotSoManyCommands);
  }
  return ids;
}

}  // namespace

bool CImageView::handlesCommand(int id) const {
  return id == kEditUndo || id == kEditRedo || id == kSwitchUndoRecording || isUndoStep(id) || isRedoStep(id) ||
         isGridCommand(id) || id == kJoiningCycle || id == kCheckDesignData || isSelectionCommand(id) ||
         isToolCommand(id) || isQuickMaskCommand(id) || isViewCommand(id) || BaseView::handlesCommand(id);
}

void CImageView::onCommand(int id) {
  if (id == kEditUndo) return OnEditUndo();
  if (id == kEditRedo) return OnEditRedo();
  if (isUndoStep(id)) return OnUndoSteps(id);
  if (isRedoStep(id)) return OnRedoSteps(id);
  if (id == kSwitchUndoRecording) return OnSwitchUndoRecording();
  if (isGridCommand(id)) return onGridCommand(id);
  if (id == kJoiningCycle) return OnJoiningCycle();
  if (id == kCheckDesignData) return OnCheckDesignData();
  if (isSelectionCommand(id)) return onSelectionCommand(id);
  if (isToolCommand(id)) return onToolCommand(id);
  if (isQuickMaskCommand(id)) return onQuickMaskCommand(id);
  if (isViewCommand(id)) return onViewCommand(id);
  BaseView::onCommand(id);
}

bool CImageView::updateCommand(int id, shell::CommandState& state) {
  if (updateViewCommand(id, state)) return true;
  if (isGridCommand(id)) {
    updateGridCommand(id, state);
    return true;
  }
  if (id == kJoiningCycle || id == kCheckDesignData) {
    state.enabled = !m_boBusy;
    return true;
  }
  if (isSelectionCommand(id)) {
    updateSelectionCommand(id, state);
    return true;
  }
  if (isToolCommand(id) || isQuickMaskCommand(id)) {
    isToolCommand(id) ? updateToolCommand(id, state) : updateQuickMaskCommand(id, state);
    return true;
  }
  if (id != kEditUndo && id != kEditRedo && id != kSwitchUndoRecording) return BaseView::updateCommand(id, state);
  VEYRA_HANDLER_TRY
  if (id == kSwitchUndoRecording) {
    state.enabled = !m_boBusy;
    state.checked = undoRecordingOff;
    return true;
  }
  state.enabled = false;
  if (m_boBusy || !pattern()) return true;
  const ComPtr<IPatternCmds> cmds = commandListOf(pattern());
  state.enabled = countOf(cmds.Get(), id == kEditUndo) > 0;
  VEYRA_HANDLER_CATCH
  return true;
}

void CImageView::OnEditUndo() { runUndoRedo(true, 1, false); }
void CImageView::OnEditRedo() { runUndoRedo(false, 1, false); }
void CImageView::OnUndoSteps(int id) { runUndoRedo(true, unsigned(id - kFirstUndoStep + 1), true); }
void CImageView::OnRedoSteps(int id) { runUndoRedo(false, unsigned(id - kFirstRedoStep + 1), true); }

void CImageView::commandListShown(bool done) {
  VEYRA_HANDLER_TRY
  std::vector<unsigned int>& shown = done ? shownDone_ : shownUndone_;
  (done ? doneShown_ : undoneShown_) = true;
  shown.clear();
  if (!pattern()) return;
  const ComPtr<IPatternCmds> cmds = commandListOf(pattern());
  const unsigned int n = std::min(countOf(cmds.Get(), done), unsigned(kStepsPerList));
  shown = newestIds(cmds.Get(), done, n);
  VEYRA_HANDLER_CATCH
}

// Nothing starts while a command holds the design or the view's own command runs, nor from
// a drop-down list whose commands are no longer the newest. A failed undo that may have
// changed part of the design discards the history, which no longer matches it; a refusal
// before anything started keeps it.
void CImageView::runUndoRedo(bool undo, unsigned int n, bool fromList) {
  ComPtr<IPatternCmds> cmds;
  bool startedAndFailed = false;
  try {
    const ComPtr<IAdminCmdMgr> commands = commandManager();
    if (m_boBusy || (commands && commands->IsJobRunningInView(&identity()))) VEYRA_THROW(err::UndoWhileBusy);
    cmds = commandListOf(pattern());
    std::vector<unsigned int> ids = newestIds(cmds.Get(), undo, n);
    if (fromList) {
      const std::vector<unsigned int>& shown = undo ? shownDone_ : shownUndone_;
      if ((undo ? doneShown_ : undoneShown_) &&
          (shown.size() < n || !std::equal(ids.begin(), ids.end(), shown.begin())))
        VEYRA_THROW(err::CommandListChanged);
    }
    if (!commands) VEYRA_THROW(err::NoCommandManager);
    const HRESULT hr = undo ? commands->UndoCmds(n, ids.data(), &identity(), pattern(), 0)
                            : commands->RedoCmds(n, ids.data(), &identity(), pattern());
    if (FAILED(hr)) {
      const int number = detail::errorNumberOf(commands.Get());
      startedAndFailed = number != kCommandNotOpen && number != kUndoDataIncomplete;
      MakeException(hr, commands.Get(), VEYRA_SOURCE_FILE, __LINE__);
    }
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    if (undo && startedAndFailed && cmds) {
      const HRESULT hr = cmds->ResetCmdEntries();
      if (FAILED(hr))
        VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: The command list could not be emptied after a failed undo "
                                                  "(error %1).")
                                       .arg(detail::errorNumberOf(cmds.Get())));
    }
  }
}

void CImageView::OnSwitchUndoRecording() {
  VEYRA_HANDLER_TRY
  if (!undoRecordingOff) {
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
    if (texts) {
      int answer = 0;
      VEYRA_CHECK(texts->SetConfirmationDialog(kConfirmRecordingOff), texts.Get());
      VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
      if (answer == kAnswerCancel) return;
    }
  }
  const ComPtr<IPatternCmds> cmds = commandListOf(pattern());
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  if (!commands) VEYRA_THROW(err::NoCommandManager);
  VEYRA_CHECK(cmds->ResetCmdEntries(), cmds.Get());
  undoRecordingOff = !undoRecordingOff;
  VEYRA_CHECK(commands->SetUndoMode(undoRecordingOff ? UndoMode_None : UndoMode_All), commands.Get());
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::views
