// The message methods of the text manager: shown on the user-interface thread with every
// other window locked, or logged and answered with their default when unattended.
#include "confirmation_dialog_p.h"
#include "confirmation_text_p.h"
#include "critical_error_dialog_p.h"
#include "error_message_p.h"
#include "message_box_p.h"
#include "message_catalog.h"
#include "message_log_p.h"
#include "message_numbers_p.h"
#include "services/textmanager/shown_errors.h"
#include "services/textmanager/ui_thread.h"
#include "text_manager_object_p.h"
#include "unattended.h"
#include "window_lock_p.h"

namespace veyra::textmanager {

namespace {
// Errors, warnings, infos and confirmations are answered with OK, questions and custom dialogs
// with Yes, whatever buttons the caller asked for.
constexpr int kUnattendedOk = IDOK;
constexpr int kUnattendedYes = IDYES;

// Replaces only the first "%s": "a %s b" with "x" has it at position 2 and becomes "a x b". A
// format without one comes back unchanged, and the value is then dropped.
QString fillPlaceholder(QString format, const QString& value) {
  const qsizetype at = format.indexOf(QStringLiteral("%s"));
  return at < 0 ? format : format.replace(at, 2, value);
}
}  // namespace

// The lambda captures locals by reference, which holds because runOnUiThread returns only after
// the work has run. The result is stored after that, on the calling thread, for GetResult to read.
void CTextManager::showBox(const QString& caption, const QString& text, unsigned int style) {
  int result = IDCANCEL;
  runOnUiThread([&] {
    MessageShowingGuard showing;
    WindowLockGuard lock;
    result = showMessageBox(caption, text, style);
  });
  lastResult_.store(result);
}

// Writes no log line itself, even when unattended: both callers have logged the error before they
// come here.
void CTextManager::showError(int number, const QString& text) {
  if (isUnattended()) {
    lastResult_.store(kUnattendedOk);
    return;
  }
  if (!isCriticalError(number)) return showBox(GetSingleString(kTextErrorCaption), text, MB_ICONERROR);
  runOnUiThread([&] {
    MessageShowingGuard showing;
    WindowLockGuard lock;
    CCriticalErrorDialog dialog(GetSingleString(kTextCriticalExplanation), text);
    dialog.exec();
  });
}

// Logging and noting come before showError, which blocks until the user closes the message. The
// log line therefore exists while the message is still open, and it is written in attended mode
// too, unlike those of the other kinds.
HRESULT CTextManager::SetErrorDialog(int ErrorNumber) {
  VEYRA_COM_TRY
  const QString text = GetErrorString(ErrorNumber);
  logErrorShown(text, ErrorNumber);
  ShownErrorWatch::note(text);
  showError(ErrorNumber, text);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::SetErrorDialogExt(const _QVComError& ErrorStruct) {
  return SetErrorDialogExtAddString(ErrorStruct, QString());
}

HRESULT CTextManager::SetErrorDialogExtAddString(const _QVComError& u_QVComErrorStruct,
                                                 const QString& u_bstrAddString) {
  VEYRA_COM_TRY
  const QString text = errorRecordMessage(u_QVComErrorStruct, u_bstrAddString);
  // One character longer than the record's field and filled with zeros, so a file name that uses
  // the whole field without a terminator still ends properly.
  char file[sizeof u_QVComErrorStruct.szSourceFileName + 1] = {};
  std::copy(std::begin(u_QVComErrorStruct.szSourceFileName), std::end(u_QVComErrorStruct.szSourceFileName), file);
  logErrorRecordShown(text, u_QVComErrorStruct.inErrNumber, file, u_QVComErrorStruct.inSourceLineNumber);
  ShownErrorWatch::note(text);
  showError(u_QVComErrorStruct.inErrNumber, text);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::SetWarningDialog(int WarningNumber) {
  VEYRA_COM_TRY
  const QString text = GetWarningString(WarningNumber);
  // The mode is asked for anew on each call. Only the unattended branch logs; an attended user
  // sees the box instead.
  if (isUnattended()) {
    logUnattended(LoggedKind::Warning, text, WarningNumber);
    lastResult_.store(kUnattendedOk);
  } else {
    showBox(GetSingleString(kTextWarningCaption), text, MB_ICONWARNING);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::SetInfoDialog(int InfoNumber) {
  VEYRA_COM_TRY
  const QString text = GetInfoString(InfoNumber);
  if (isUnattended()) {
    logUnattended(LoggedKind::Info, text, InfoNumber);
    lastResult_.store(kUnattendedOk);
  } else {
    showBox(GetSingleString(kTextInfoCaption), text, MB_ICONINFORMATION);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Passes a null string, which leaves a "%s" in the question text as it is.
HRESULT CTextManager::SetQuestionDialog(int QuestionNumber, unsigned int ButtonMode) {
  return SetQuestionDialogEx(QuestionNumber, QString(), ButtonMode);
}

HRESULT CTextManager::SetQuestionDialogEx(int u_inQuestionNumber, const QString& u_bstrLangIndependentString,
                                          unsigned int u_uiType) {
  VEYRA_COM_TRY
  QString text = GetQuestionString(u_inQuestionNumber);
  // Tests for null, not for empty: an empty string that is not null still replaces "%s", with
  // nothing.
  if (!u_bstrLangIndependentString.isNull()) text = fillPlaceholder(text, u_bstrLangIndependentString);
  if (isUnattended()) {
    logUnattended(LoggedKind::Question, text, u_inQuestionNumber);
    lastResult_.store(kUnattendedYes);
  } else {
    showBox(GetSingleString(kTextQuestionCaption), text, u_uiType | MB_ICONQUESTION);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::SetCustomDialog(const QString& u_bstrTitleName, const QString& u_bstrInfo,
                                      unsigned int u_uiType) {
  VEYRA_COM_TRY
  if (isUnattended()) {
    // A custom message has no number, so 0 is passed. The title does not reach the log.
    logUnattended(LoggedKind::Custom, u_bstrInfo, 0);
    lastResult_.store(kUnattendedYes);
  } else {
    showBox(u_bstrTitleName, u_bstrInfo, u_uiType);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Common path of the four confirmation methods; okOnly is handed on to the dialog. The store is
// needed before anything else is decided, so without one the call fails even when unattended.
void CTextManager::confirm(int number, const QString& text, bool okOnly) {
  const QString title = GetSingleString(kTextConfirmationCaption);
  const QString message = confirmationShownText(text);
  const ComPtr<IGeneralSettings> store = settings();
  // Confirmations are numbered from 1 and their switches from 0: confirmation 10 uses index 9.
  const unsigned int index = static_cast<unsigned int>(number - 1);
  char show = 0;
  VEYRA_CHECK(store->GetConfiguration(index, &show), store.Get());
  // Tested before the stored switch, so an unattended run logs the confirmation even if the user
  // has switched it off.
  if (isUnattended()) {
    logUnattended(LoggedKind::Confirmation, message, number);
    lastResult_.store(kUnattendedOk);
    return;
  }
  // A switched-off confirmation counts as agreed and leaves no log line.
  if (!show) {
    lastResult_.store(kUnattendedOk);
    return;
  }
  int result = IDCANCEL;
  bool showAgain = true;
  runOnUiThread([&] {
    MessageShowingGuard showing;
    WindowLockGuard lock;
    CConfirmationDialog dialog(title, message, okOnly);
    dialog.exec();
    // Both answers are copied out here because the dialog is destroyed when the lambda ends.
    result = dialog.resultCode();
    showAgain = dialog.showAgain();
  });
  // Stored before the settings are written, so the user's answer can still be read if one of the
  // steps below fails.
  lastResult_.store(result);
  // The switch is cleared only when the user pressed OK and also asked not to see the message
  // again. After any other answer it stays on.
  if (result != IDOK || showAgain) return;
  VEYRA_CHECK(store->SetConfiguration(index, 0), store.Get());
  // Observers are told after the store has taken the new value, so one that reads the setting in
  // response finds the change.
  VEYRA_CHECK(InformObservers(ObserverEvent_ConfirmationSettingsChanged, nullptr, 0), static_cast<ITextManager*>(this));
}

HRESULT CTextManager::SetConfirmationDialog(int ConfirmationNumber) {
  VEYRA_COM_TRY
  confirm(ConfirmationNumber, GetConfirmationString(ConfirmationNumber), false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The caller's text replaces the catalog's, while the number still selects the switch. The text
// may carry a title after "#": "Replace all?#Title" is shown as "Replace all?".
HRESULT CTextManager::SetConfirmationDialogEx(int ConfirmationNumber, const QString& u_bstrConfirmation) {
  VEYRA_COM_TRY
  confirm(ConfirmationNumber, u_bstrConfirmation, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::SetConfirmationDialogOnlyOK(int ConfirmationNumber) {
  VEYRA_COM_TRY
  confirm(ConfirmationNumber, GetConfirmationString(ConfirmationNumber), true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::SetConfirmationDialogExOnlyOK(int ConfirmationNumber, const QString& u_bstrConfirmation) {
  VEYRA_COM_TRY
  confirm(ConfirmationNumber, u_bstrConfirmation, true);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::textmanager
