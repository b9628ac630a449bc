// The end of a command in the image view: its error shown, its result design opened, taken
// over in place of the view's design (another file) or put in place of the design's own file
// (made safe on POSIX), and an imported design saved under its name.
#include <QDir>
#include <QFileInfo>

#include "app/views/design_file_replace.h"
#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/image_view_p.h"
#include "app/views/view_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "framework/scope_exit.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::views {
namespace {

constexpr int kBackupText = 348;  // between the design's name and ".ziz"
constexpr unsigned int kModelIndicator = 0x4A8;
constexpr int kAnswerYes = 6;
constexpr int kOpenResultQuestion = 2;
constexpr unsigned int kYesNoQuestion = 4;
constexpr int kSilentError = 2;  // the user ended the command: nothing to tell
// Errors of a command told as a warning of the view.
constexpr std::pair<int, int> kErrorWarnings[] = {{4160, 7}, {4820, 45}, {4281, 46}};

ComPtr<ITextManager> textManager() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  return texts;
}

// Names compare as the file system does: case-sensitive, after links and dots resolve (the
// cleaned absolute name of a file that is gone).
QString comparableName(const QString& name) {
  if (name.isEmpty()) return name;
  const QFileInfo info(name);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString backupText() {
  const ComPtr<ITextManager> texts = textManager();
  QString s;
  if (texts) VEYRA_CHECK(texts->GetString(kBackupText, &s), texts.Get());
  return s;
}

void informDesign(IPattern* design, _EObserverEvent event, unsigned char* data, int size) {
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(design, &observing), design);
  if (!observing) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(observing->InformObservers(event, data, size), observing.Get());
}

}  // namespace

void CImageView::ReplaceDesignFile() {
  IPattern* design = pattern();
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  QString name, temporary;
  char overwrite = 0;
  VEYRA_CHECK(design->GetName(&name), design);
  VEYRA_CHECK(design->GetOverwriteFlag(&overwrite, &temporary), design);
  // Refused before anything changes: the design stays open as it is.
  if (!overwrite || temporary.isEmpty() || !QFileInfo::exists(temporary))
    VEYRA_THROW_TEXT(err::NoResultFile, temporary);
  char append = 0;
  if (const ComPtr<IGeneralSettings> s = detail::settings()) VEYRA_CHECK(s->GetAppendFunctionName(&append), s.Get());
  const QString backup = append ? QString() : BackupNameOf(name, backupText());
  informDesign(design, ObserverEvent_PreChangePatternOfDocAndView, nullptr, 0);
  {
    m_boDesignOpen = false;
    const ScopeExit drawAgain([this] { m_boDesignOpen = true; });
    VEYRA_CHECK(design->CloseFile(false), design);
    // A failed replacement leaves the original at its name: the view shows it again.
    ScopeExit reopenOriginal([design] { design->OpenFile(PatternAccess_ReadWrite); });
    ReplaceDesignFileOnDisk(name, temporary, backup);
    reopenOriginal.dismiss();
    VEYRA_CHECK(design->SetOverwriteFlag(false, QString()), design);
    VEYRA_CHECK(design->OpenFile(PatternAccess_ReadWrite), design);
  }
  announceReopened(design);
}

void CImageView::announceReopened(IPattern* design) {
  VEYRA_CHECK(design->SetModifiedFlag(false), design);
  char full = 0;
  VEYRA_CHECK(design->IsModelFullInMemory(&full), design);
  if (!full) detail::tell(detail::Message::Info, detail::kPartlyInMemoryInfo);
  m_boModelFullInMemory = full != 0;
  if (frame()) frame()->ViewMessage(kModelIndicator, full ? 1 : 0);
  informDesign(design, ObserverEvent_RawDataChanged, nullptr, 0);
  int loaded = 1;
  informDesign(design, ObserverEvent_ColorInfoLoaded, reinterpret_cast<unsigned char*>(&loaded), sizeof loaded);
}

void CImageView::ReopenAfterSaveAs(const CommandResult& result) {
  IPattern* design = pattern();
  if (!design) VEYRA_THROW(CVeyraException::NullPointer);
  QString source;
  _ECreationMode creation{};
  char modified = 0;
  VEYRA_CHECK(design->GetName(&source), design);
  informDesign(design, ObserverEvent_PreChangePatternOfDocAndView, nullptr, 0);
  m_boDesignOpen = false;
  const ScopeExit drawAgain([this] { m_boDesignOpen = true; });
  VEYRA_CHECK(design->GetCreationMode(&creation), design);
  // Closing does not save: unsaved changes of the source are written first.
  VEYRA_CHECK(design->GetModifiedFlag(&modified), design);
  if (modified) VEYRA_CHECK(design->SaveFile(QString()), design);
  VEYRA_CHECK(design->CloseFile(true), design);
  {
    // A result that does not open leaves the view on the source design.
    ScopeExit reopenSource([design, source] {
      if (SUCCEEDED(design->SetName(source))) design->OpenFile(PatternAccess_ReadWrite);
    });
    if (result.destination.isEmpty()) VEYRA_THROW_TEXT(err::NoResultFile, result.destination);
    VEYRA_CHECK(design->SetName(result.destination), design);
    VEYRA_CHECK(design->OpenFile(PatternAccess_ReadWrite), design);
    reopenSource.dismiss();
  }
  if (result.modificationMode == PluginModificationMode_OnlySeperationsMod && creation != CreationMode_New) {
    ComPtr<IPatternCmds> cmds;
    VEYRA_CHECK(queryInterface(design, &cmds), design);
    if (cmds) VEYRA_CHECK(cmds->AddCmdEntry(result.jobName, result.cmdId), cmds.Get());
  }
  takeDocumentPath(result.destination);
  announceReopened(design);
}

void CImageView::OnThreadTerminatedMsg(const std::optional<CommandResult>& result) {
  VEYRA_HANDLER_TRY
  if (result)
    ReopenAfterSaveAs(*result);
  else
    ReplaceDesignFile();
  VEYRA_HANDLER_CATCH
}

void CImageView::postThreadTerminated(std::optional<CommandResult> result) {
  QMetaObject::invokeMethod(
      this, [this, result = std::move(result)] { OnThreadTerminatedMsg(result); }, Qt::QueuedConnection);
}

void CImageView::OnCommandEnded(_ThreadTerminatedRecord& record) {
  // What fails here is told to the user: nobody else learns of the command's end.
  VEYRA_HANDLER_TRY
  if (record.boError) {
    showCommandError(record.uiCmdID);
  } else if (record.boResultInNewDesign && record.pbstrDstPath && !takeOverResult(record)) {
    return;
  }
  IPattern* design = pattern();
  _ECreationMode creation{};
  if (design && SUCCEEDED(design->GetCreationMode(&creation)) && creation == CreationMode_Import) {
    // An imported design keeps what the command did under its own name; a failure is told.
    QString name;
    VEYRA_CHECK(design->GetName(&name), design);
    VEYRA_CHECK(design->SaveFile(name), design);
  }
  RedrawMagnifier();
  VEYRA_HANDLER_CATCH
}

void CImageView::showCommandError(unsigned int cmdId) {
  const ComPtr<IAdminCmdMgr> commands = commandManager();
  _QVComError error;
  if (commands) VEYRA_CHECK(commands->GetJobError(cmdId, &error), commands.Get());
  if (error.inErrNumber == kSilentError) return;
  const ComPtr<ITextManager> texts = textManager();
  if (!texts) return;
  for (const auto& [number, warning] : kErrorWarnings)
    if (error.inErrNumber == number) return (void)texts->SetWarningDialog(warning);
  texts->SetErrorDialogExt(error);
}

bool CImageView::takeOverResult(_ThreadTerminatedRecord& record) {
  if (record.boPreview || record.boDisableOpenResult) return true;
  IPattern* design = pattern();
  const QString destination = *record.pbstrDstPath;
  QString source;
  if (design) VEYRA_CHECK(design->GetName(&source), design);
  char closeSource = 0, openResults = 0;
  if (const ComPtr<IGeneralSettings> s = detail::settings()) {
    VEYRA_CHECK(s->GetCloseSrcFileAuto(&closeSource), s.Get());
    VEYRA_CHECK(s->GetOpenDestFilesAuto(&openResults), s.Get());
  }
  const bool same = comparableName(destination) == comparableName(source);
  if (closeSource && !same) {
    // The handled mark goes to the copy the view's queue hands on; no sender reads it.
    record.chZero = 1;
    postThreadTerminated(CommandResult{record.uiCmdID, record.pbstrModuleName ? *record.pbstrModuleName : QString(),
                                       destination, record.eModificationMode});
    return false;
  }
  if (design) setMediumPriority(design);
  if (same) {
    record.chZero = 1;
    postThreadTerminated(std::nullopt);
    return false;
  }
  int answer = kAnswerYes;
  if (!openResults) {
    const ComPtr<ITextManager> texts = textManager();
    const QString job = record.pbstrModuleName ? *record.pbstrModuleName : QString();
    if (!texts || FAILED(texts->SetQuestionDialogEx(kOpenResultQuestion, job, kYesNoQuestion)) ||
        FAILED(texts->GetResult(&answer)))
      answer = 0;
  }
  if (answer == kAnswerYes) openResultDocument(destination);
  return true;
}

void CImageView::setMediumPriority(IPattern* design) {
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
  ComPtr<IMemObject> memory;
  if (header && SUCCEEDED(queryInterface(header.Get(), &memory)) && memory)
    VEYRA_CHECK(memory->SetPriority(PriorityLevel_Medium), memory.Get());
}

bool CImageView::openResultDocument(const QString& path) {
  CVeyraAppItf* app = DllGetVeyraAppItf();
  return app && app->OpenDocument(path);
}

}  // namespace veyra::views
