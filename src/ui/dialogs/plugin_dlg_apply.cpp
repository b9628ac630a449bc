// The plug-in dialog's Apply: its state from the command and the design's lock, the checks
// of the destination, and the preview and quality controls.
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/plugin_for_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/vector_obj_list.h"
#include "framework/interfaces/veyra_command.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/file_archiver.h"
#include "ui/dialogs/error_numbers.h"
#include "ui/dialogs/file_checks.h"
#include "ui/dialogs/plugin_dlg.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::dialogs {
namespace {

// The call's result is not looked at: a registry that hands out nothing leaves a null pointer,
// which setting() tests.
ComPtr<IGeneralSettings> settings() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  return s;
}

// Reads one yes/no setting through a pointer to its getter. Without a registry the setting counts
// as off.
bool setting(HRESULT (IGeneralSettings::*get)(char*)) {
  const auto s = settings();
  char on = 0;
  if (s) VEYRA_CHECK(((*s).*get)(&on), s.Get());
  return on != 0;
}

}  // namespace

// Two independent switches, and Apply needs both: a command that said "off" during a lock stays
// off when the lock ends.
void CVeyraPlugInDlg::EnableApply(bool enable, bool fromPlugIn) {
  if (fromPlugIn)
    applyEnabled_ = enable;
  else
    locked_ = !enable;
  const bool state = applyEnabled_ && !locked_;
  // With a destination the command is applied by its own OK, never by Apply.
  if (apply_) apply_->setEnabled(state && !(flags_ & PlugInDlgFlag_Destination));
  if (preview_) preview_->setEnabled(state);
  // This tests the command's switch and not state, so a lock only greys the box and leaves a
  // running preview alone.
  if (!applyEnabled_) {
    if (preview_) {
      // Unchecking would otherwise signal a toggle and switch the preview a second time.
      const QSignalBlocker quiet(preview_);
      preview_->setChecked(false);
    }
    if (plugIn()) switchPreview(false);
  }
}

// The answer is also kept for OnApply: after a false one, the next OnApply only refreshes the
// preview.
bool CVeyraPlugInDlg::IsApplyButtonClicked() {
  applyByButton_ = apply_ && QApplication::focusWidget() == apply_;
  return applyByButton_;
}

// The preview flag wins when both are set. The secondary kind makes the same call for on and off.
void CVeyraPlugInDlg::switchPreview(bool on) {
  const Link link = plugIn();
  if (!link) return;
  if (flags_ & PlugInDlgFlag_Preview)
    VEYRA_CHECK(link.plugIn->SwitchPreview(on ? 1 : 0), link.object.Get());
  else if (flags_ & PlugInDlgFlag_SecondaryPreview)
    VEYRA_CHECK(link.plugIn->Reserved(), link.object.Get());
}

void CVeyraPlugInDlg::onPreviewToggled(bool on) {
  try {
    switchPreview(on);
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    // The box goes back to what the command still does; unblocked, this would call the command
    // again.
    const QSignalBlocker quiet(preview_);
    preview_->setChecked(!on);
  }
}

void CVeyraPlugInDlg::onQualityChanged(int value) {
  VEYRA_HANDLER_TRY
  if (const Link link = plugIn())
    VEYRA_CHECK(link.plugIn->SetSliderPos(static_cast<unsigned short>(value)), link.object.Get());
  VEYRA_HANDLER_CATCH
}

// The design's own file may be in use, any other may not. An existing file is asked about only
// when there is a design.
bool CVeyraPlugInDlg::destinationAllowed(const QString& path, bool inUse, IPattern* design, bool same) {
  if (inUse && (!design || !same)) {
    showWarning(msg::WarningDestinationInUse);
    return false;
  }
  if (design && QFileInfo::exists(path)) return askQuestion(msg::QuestionDestinationExists, path, MB_YESNO) == IDYES;
  return true;
}

void CVeyraPlugInDlg::OnApply() {
  const Link link = plugIn();
  if (!applyByButton_) {
    // The false answer counts once; the next OnApply applies again unless IsApplyButtonClicked()
    // says otherwise.
    applyByButton_ = true;
    if (link) VEYRA_CHECK(link.plugIn->RefreshPreview(), link.object.Get());
    return;
  }
  bool proceed = true;
  bool same = true;
  bool useDestination = false;
  // A disabled edit skips every destination check, and the dialog then stays enabled during the
  // run.
  if ((flags_ & PlugInDlgFlag_Destination) && edit_ && edit_->isEnabled()) {
    useDestination = true;
    // This call also sets fileName_, so it must come before the test below. An empty name and a
    // lone "." both end up as ".ziz".
    const QString path = GetPathAndFileName();
    // A name of nothing but the suffix would write "<folder>/.ziz".
    if (fileName_ == QStringLiteral(".ziz")) VEYRA_THROW(err::DestinationWithoutName);
    const bool inUse = CFileArchiver::FileInUse(path);
    const ComPtr<IPattern> d = design();
    QString own;
    if (d) VEYRA_CHECK(d->GetName(&own), d.Get());
    // False without a design, so a file in use is then refused.
    same = d && samePath(path, own);
    proceed = destinationAllowed(path, inUse, d.Get(), same);
  }
  if (!link || !proceed) return;
  if (useDestination) {
    // The dialog is disabled for the run when the source closes and the result opens by itself, or
    // when the destination is the design's own file.
    const bool closeAndOpen =
        setting(&IGeneralSettings::GetCloseSrcFileAuto) && setting(&IGeneralSettings::GetOpenDestFilesAuto);
    setEnabled(!(closeAndOpen || same));
  }
  // The result is tested by hand so that the dialog is enabled again before the exception leaves.
  const HRESULT applied = link.plugIn->OnDlgOk();
  if (FAILED(applied)) {
    // The run did not start: the dialog stays usable.
    setEnabled(true);
    MakeException(applied, link.object.Get(), VEYRA_SOURCE_FILE, __LINE__);
  }
}

CVeyraCenteredPlugInDlg::CVeyraCenteredPlugInDlg(IPlugInForDlg* plugIn, IUnknown* plugInObject, int templateId,
                                                 unsigned int flags, QWidget* parent)
    : CVeyraPlugInDlg(plugIn, plugInObject, templateId, flags, parent) {
  setCentring(true);
}

// The caption is read at each call, so it must be set before the dialog is shown, or the placement
// is looked up under another one.
QString CVeyraCenteredPlugInDlg::GetDialogProfileEntry() const {
  return QStringLiteral("WindowPlacement\\") + windowTitle();
}

bool CVeyraCenteredPlugInDlg::destinationAllowed(const QString& path, bool inUse, IPattern* design, bool same) {
  if (!design) return CVeyraPlugInDlg::destinationAllowed(path, inUse, design, same);
  if (inUse && !same) {
    showWarning(msg::WarningDestinationInUse);
    return false;
  }
  bool proceed = true;
  if (QFileInfo::exists(path)) {
    // Tested before the own-file case, so a read-only design is refused as its own destination
    // too.
    if (isReadOnlyFile(path)) {
      showWarning(msg::WarningReadOnly);
      return false;
    }
    if (!setting(&IGeneralSettings::GetAppendFunctionName) && same) {
      // The run writes beside its own design, under the alternative name.
      const qsizetype dot = path.lastIndexOf(u'.');
      // With "[348]" as the text, "own.ziz" becomes "own[348].ziz", and only that name is asked
      // about.
      const QString alternative =
          (dot < 0 ? path : path.left(dot)) + textOf(text::AlternativeName) + QStringLiteral(".ziz");
      if (QFileInfo::exists(alternative))
        proceed = askQuestion(msg::QuestionDestinationExists, alternative, MB_YESNO) == IDYES;
    } else {
      proceed = askQuestion(msg::QuestionDestinationExists, path, MB_YESNO) == IDYES;
    }
  }
  if (!proceed) return false;
  ComPtr<IVeyraCommand> command;
  const Link link = plugIn();
  // An object that is no IVeyraCommand cannot be asked about vector objects, so the run goes on.
  if (!link.object || FAILED(queryInterface(link.object.Get(), command.ReleaseAndGetAddressOf()))) return true;
  // A command that does not say whether it copies them is asked about as one that does not.
  char copiedAnswer = 0;
  const HRESULT asked = command->VectorObjsCopiedToDst(&copiedAnswer);
  if (FAILED(asked) && asked != E_NOTIMPL) VEYRA_CHECK(asked, command.Get());
  const bool copied = SUCCEEDED(asked) && copiedAnswer != 0;
  ComPtr<IVectorObjList> objects;
  unsigned int count = 0;
  // A design that gives no list leaves count at 0, which means no question.
  if (!copied && SUCCEEDED(design->GetVectorObjList(objects.ReleaseAndGetAddressOf())) && objects)
    VEYRA_CHECK(objects->GetNrOfObjects(&count), objects.Get());
  if (copied || count == 0) return true;
  return askCustom(textOf(text::VectorObjectsTitle), textOf(text::VectorObjectsLost), MB_YESNO | MB_ICONINFORMATION) ==
         IDYES;
}

}  // namespace veyra::dialogs
