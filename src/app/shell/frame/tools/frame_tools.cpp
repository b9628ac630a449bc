// Tool windows the frame opens itself (colour picker, harmony, flexo calibration, curve
// calculator, the paint-cursor windows), the rulers of every design window switched at once,
// and the frame messages of the child frames (a bar shown or hidden, minimised windows moved).
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWhatsThis>
#include <array>
#include <cstring>

#include "app/shell/frame/commands/missing_module.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/frame_settings.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/print/print_entries.h"
#include "app/shell/frame/toolbars/customize_dialog.h"
#include "cursor_dialogs.h"
#include "cursor_store.h"
#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/frame_tool_windows.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"

namespace veyra::shell {
namespace {

// Looks only in the class table and creates no object, which keeps it cheap enough for command
// updates.
bool classInstalled(REFCLSID clsid) { return ClassTable::instance().find(clsid).has_value(); }

// The result of the call is not checked: an empty pointer is how a missing picker shows, and
// callers must test for it.
ComPtr<IColorPicker> colorPicker() {
  ComPtr<IColorPicker> picker;
  DllGetColorPicker(picker.ReleaseAndGetAddressOf());
  return picker;
}

// Empty when there is no clipboard, under the same rule as colorPicker.
ComPtr<IColorClipboard> colourClipboard() {
  ComPtr<IColorClipboard> clipboard;
  DllGetColorClipboard(clipboard.ReleaseAndGetAddressOf());
  return clipboard;
}

// The selection dialogs' object answers the curve calculator once that is installed.
ComPtr<ICurveCalculatorDlg> curveCalculator() {
  ComPtr<ISelectionDlg> dialogs;
  if (FAILED(CoCreateInstance(CLSID_SelectionDlg, nullptr, CLSCTX_INPROC_SERVER, iid_of<ISelectionDlg>(),
                              reinterpret_cast<void**>(dialogs.ReleaseAndGetAddressOf()))) ||
      !dialogs)
    return {};
  ComPtr<ICurveCalculatorDlg> calculator;
  // The selection object can exist without offering this interface, so finding its class in the
  // table is not enough to enable the command.
  if (FAILED(queryInterface(dialogs.Get(), calculator.ReleaseAndGetAddressOf()))) return {};
  return calculator;
}

// Fills held on the first call and leaves it alone afterwards, so later uses of a command reach
// the same object and its window.
template <class T>
void createOnce(ComPtr<T>& held, REFCLSID clsid) {
  if (held) return;
  VEYRA_CHECK(createInstance<T>(clsid, held.ReleaseAndGetAddressOf()), nullptr);
}

}  // namespace

// Claims the ids that onToolCommand handles, including the keyboard commands through the default
// branch. A new command needs a case in both switches, and one in updateToolCommand if it is not
// available at all times.
bool CMainFrame::isToolCommand(int id) {
  switch (id) {
    case cmd::ColourPicker:
    case cmd::ColourBook:
    case cmd::ColourClipboard:
    case cmd::ColourSearch:
    case cmd::Harmony:
    case cmd::FlexoWindow:
    case cmd::CurveCalculator:
    case cmd::Rulers:
    case cmd::PaintCursor:
    case cmd::Customize:
    case cmd::Setup:
    case cmd::FocusActiveView:
    case cmd::HelpIndex:
    case cmd::HelpFinder:
    case cmd::DefaultHelp:
    case cmd::Help:
    case cmd::ContextHelp:
    case cmd::PluginInfo:
    case cmd::FilePrintSetup: return true;
    default: return isKeyCommand(id);
  }
}

// Runs one command. Windows whose object is absent are passed over silently, since a command may
// arrive without its greyed state having been refreshed; ids without a case go on to onKeyCommand.
void CMainFrame::onToolCommand(int id) {
  switch (id) {
    case cmd::ColourPicker:
      if (const ComPtr<IColorPicker> picker = colorPicker()) VEYRA_CHECK(picker->ShowWindow(1), picker.Get());
      return;
    case cmd::ColourBook:
      if (colourViews_) VEYRA_CHECK(colourViews_->WantColorBook(), colourViews_.Get());
      return;
    case cmd::ColourSearch:
      if (colourViews_) VEYRA_CHECK(colourViews_->WantColorSearch(), colourViews_.Get());
      return;
    case cmd::ColourClipboard:
      if (const ComPtr<IColorClipboard> clipboard = colourClipboard())
        VEYRA_CHECK(clipboard->ShowWindow(1), clipboard.Get());
      return;
    case cmd::Harmony:
      // Harmony and flexo calibration are created at first use, whereas the colour book and search
      // use the manager made earlier by createColourViewManager.
      createOnce(harmony_, CLSID_Harmony);
      VEYRA_CHECK(harmony_->ShowDialog(), harmony_.Get());
      return;
    case cmd::FlexoWindow:
      createOnce(flexo_, CLSID_DovovIdazuration);
      VEYRA_CHECK(flexo_->ShowWindow(1), flexo_.Get());
      return;
    case cmd::CurveCalculator:
      if (const ComPtr<ICurveCalculatorDlg> calculator = curveCalculator()) calculator->ShowCurveCalc(GraphType_Output);
      return;
    case cmd::Rulers: return OnToggleRulers();
    case cmd::Customize: return OnViewCustomize();
    case cmd::Setup: return OnSetup();
    case cmd::FocusActiveView: return OnFocusActiveView();
    case cmd::HelpIndex: return help_.index();
    case cmd::PluginInfo: return OnPluginInfo();
    case cmd::FilePrintSetup: return OnFilePrintSetup();
    case cmd::HelpFinder:
    case cmd::DefaultHelp: return help_.contents();
    case cmd::Help:
      // The focused widget gives the most specific help context; the active window stands in when
      // no widget has the focus.
      return help_.context(
          helpContextOf(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow()));
    case cmd::ContextHelp: return QWhatsThis::enterWhatsThisMode();
    case cmd::PaintCursor:
      // The dialog is not created here: until CreateCursorDialog has run there is nothing to show.
      // Raising it as well brings forward a window that is already open but covered.
      if (QDialog* dialog = cursorDialog()) {
        dialog->show();
        dialog->raise();
      }
      return;
    default: return onKeyCommand(id);
  }
}

// The windows of components that are not installed are greyed.
void CMainFrame::updateToolCommand(int id, CommandState& state) {
  switch (id) {
    case cmd::ColourPicker: state.enabled = colorPicker() != nullptr; return;
    case cmd::ColourBook: state.enabled = colourViews_ != nullptr; return;
    case cmd::ColourSearch: state.enabled = colourViews_ != nullptr; return;
    case cmd::ColourClipboard: state.enabled = colourClipboard() != nullptr; return;
    // An object already held keeps the command enabled whatever the class table says; otherwise
    // the table decides without creating anything.
    case cmd::Harmony: state.enabled = harmony_ || classInstalled(CLSID_Harmony); return;
    case cmd::FlexoWindow:
      state.enabled = flexo_ || classInstalled(CLSID_DovovIdazuration);
      if (!state.enabled) state.reason = missingLibraryReason(tr("flexo-calibration"), QStringLiteral("plintor"));
      return;
    case cmd::CurveCalculator:
      // Asked once per installed class: creating the object at every update would cost.
      if (!classInstalled(CLSID_SelectionDlg))
        curveCalculatorChecked_ = curveCalculatorOffered_ = false;
      else if (!curveCalculatorChecked_) {
        // The answer, yes or no, is kept until the class leaves the table. That clears both flags,
        // so a class installed again is asked afresh.
        curveCalculatorOffered_ = curveCalculator() != nullptr;
        curveCalculatorChecked_ = true;
      }
      state.enabled = curveCalculatorOffered_;
      return;
    case cmd::Rulers: return updateToggleRulers(state);
    case cmd::PaintCursor: state.enabled = cursorDialog() != nullptr; return;
    // The eye dropper is also a key command, so without its own case the default branch would
    // enable it regardless of the design's mode.
    case cmd::EyeDropper: return updateEyeDropper(state);
    default:
      // The frame's own commands are always there.
      if (isToolCommand(id)) state.enabled = true;
      // An id that isToolCommand does not know leaves state untouched.
      return;
  }
}

// Made before the bars, once the colour-set database is published; a missing class is logged
// and its commands stay greyed.
void CMainFrame::createColourViewManager() {
  if (colourViews_) return;
  ComPtr<IColorViewManager> views;
  if (FAILED(createInstance<IColorViewManager>(CLSID_ColorViewManager, views.ReleaseAndGetAddressOf())) || !views) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Failed to create the colour view manager !"));
    return;
  }
  DllSetColorViewManager(views.Get());
  CVeyraAppItf* app = DllGetVeyraAppItf();
  VEYRA_CHECK(views->SetPrinterMgr(app ? app->GetPrinterMgr() : nullptr), views.Get());
  // Set last, so the colour book and search commands become available only once the manager is
  // published and has been given its printer manager, which is null when there is no application
  // object.
  colourViews_ = views;
}

// Revoked first, then its windows end.
void CMainFrame::releaseColourViewManager() {
  if (!colourViews_) return;
  DllReleaseColorViewManager();
  // Moving the pointer out empties the member before the windows end, so a command updated
  // meanwhile finds no manager, and a second call returns at the top. The local reference keeps
  // the object alive for the call below.
  const ComPtr<IColorViewManager> views = std::move(colourViews_);
  VEYRA_CHECK(views->ReleaseAllInterfaces(), views.Get());
}

// The selection dialog takes precedence over the plain one. Null means that neither has been made,
// which is also what greys the paint-cursor command.
QDialog* CMainFrame::cursorDialog() const {
  if (selectCursor_) return selectCursor_;
  return plainCursor_;
}

// Makes one of the two cursor windows, without showing it, and does nothing when one exists. The
// choice is therefore made once: a cursor file that appears later does not replace a plain dialog
// already made.
bool CMainFrame::CreateCursorDialog() {
  if (cursorDialog()) return true;
  // Stays empty when there is no settings store; an empty path counts as unusable and leads to the
  // plain dialog.
  QString path;
  if (const ComPtr<IGeneralSettings> settings = settingsStoreOrNone())
    VEYRA_CHECK(settings->GetPreDefCursorFile(&path), settings.Get());
  if (preDefCursorFileUsable(path)) {
    // A file that opens but cannot be read is told; the plain cursor dialog stands in.
    try {
      // The constructor loads the file and may throw. The member is then never assigned, so
      // cursorDialog does not return a half-made window and control falls through to the plain
      // dialog.
      selectCursor_ = new CSelectCursorDialog(path, this);
      return true;
    } catch (const CVeyraException& e) {
      showErrorRecord(e.record());
    }
  }
  // Reached both when the file is unusable and when loading it failed. In the second case the user
  // may see the warning after the error record, unless it was already told in this run.
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  warnNoPredefinedCursors(texts.Get());
  plainCursor_ = new CCursorDialog(this);
  return true;
}

// The frame holds the one ruler state; it is flipped first, so the windows receive the new value.
// They are told to show or hide rather than to toggle, which brings a window that was out of step
// back in line.
void CMainFrame::OnToggleRulers() {
  rulersShown_ = !rulersShown_;
  for (QMdiSubWindow* child : mdi_->subWindowList()) {
    if (!child->widget()) continue;
    // The event can live on the stack because sendEvent delivers it before returning; a posted
    // event would have to be on the heap.
    FrameMessageEvent show(msg::ShowRulers, rulersShown_ ? 1 : 0);
    QCoreApplication::sendEvent(child->widget(), &show);
  }
}

// The check mark follows the frame's state even while the command is disabled.
void CMainFrame::updateToggleRulers(CommandState& state) {
  state.checked = rulersShown_;
  // Needs an open child frame and an unlocked design. As the command reaches all the windows, a
  // single busy design view disables it, even one that is not active.
  bool enabled = childFrameOpen() && !designLocked_;
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (CVeyraView* view = designViewOf(child); view && view->IsBusy()) enabled = false;
  state.enabled = enabled;
}

void CMainFrame::OnSetViewColorInfoEnabled(bool on) {
  if (CVeyraView* view = GetActiveVeyraView()) view->colorInfoEnabled = on;
}

// Minimised design windows follow a move of the bottom edge by the difference in y.
void CMainFrame::OnMoveMinimizedFrames(int x, int y) {
  if (QPoint(x, y) == lastFramePosition_) return;
  // With a last position of y 700 and a new one of 660, dy is -40 and the minimised windows move
  // up by 40. A change in x alone gives 0, so they stay put, but the position is still recorded.
  const int dy = y - lastFramePosition_.y();
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (child->isMinimized()) child->move(child->pos() + QPoint(0, dy));
  lastFramePosition_ = QPoint(x, y);
}

void CMainFrame::OnViewCustomize() {
  // The sheet is a child of the frame and is reused while customize_ holds it.
  if (!customize_) customize_ = new CVeyraCustomizeSheet(this);
  customize_->show();
  customize_->raise();
}

// Without an active design view the frame itself takes the focus, so its keyboard commands still
// have a receiver. Focus is not set again where it already is.
void CMainFrame::OnFocusActiveView() {
  if (CVeyraView* view = GetActiveVeyraView()) {
    if (!view->hasFocus()) view->setFocus();
  } else if (!hasFocus()) {
    setFocus();
  }
}

// The hot-key record: the key code, a byte 0, a byte 1, two bytes of padding.
void CMainFrame::OnHotKeyCommand(std::uint32_t keyCode) {
  // Without an active design the key is dropped, since the observers are reached through the
  // design itself.
  CVeyraView* view = GetActiveVeyraView();
  IPattern* design = view ? view->pattern() : nullptr;
  if (!design) return;
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(design, observing.ReleaseAndGetAddressOf()), design);
  // Zero filling supplies byte 4 and the padding, so only the key code and byte 5 are written.
  std::array<unsigned char, 8> record{};
  // Copied in the machine's byte order: on a little-endian machine F8, 0x77, gives the record 77
  // 00 00 00 00 01 00 00. Observers depend on this layout and on the length of 8.
  std::memcpy(record.data(), &keyCode, sizeof keyCode);
  record[5] = 1;
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_HotKeyPressed, record.data(), int(record.size())),
              observing.Get());
}

// print_ is used without a test, so it must exist before anyone asks.
bool CMainFrame::printDialogOpen() const { return print_->dialogOpen(); }

}  // namespace veyra::shell
