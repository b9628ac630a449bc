// Help > Check for update: asks the patch server for a patch that applies to the installed
// level, downloads it into a folder the user picks, verifies it and hands over to its
// installer, which needs the program closed.
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>

#include "app/shell/frame/commands/detached_start.h"
#include "app/shell/frame/frame_settings.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "funclib/design_utils/version_info.h"
#include "platform/log_hook.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"
#include "ui/widgets/wait_cursor.h"
#include "update_check.h"

namespace veyra::shell {

namespace {

constexpr int kNoPatchInfo = 50;
constexpr int kAskingInfo = 55;
constexpr int kCheckOffInfo = 57;
constexpr int kDownloadConfirmation = 24;  // 19 and 20 of the tables were taken before
constexpr int kInstallConfirmation = 25;
constexpr int kFolderTitle = 61520;
// Serves two failures: an installer that does not start and a patch that does not verify.
constexpr int kInstallerFailed = 6100;

using widgets::WaitCursor;

// True only for answer 1. A missing text manager or a failed call counts as a refusal, so nothing
// is downloaded or installed without an explicit yes.
bool confirmed(ITextManager* texts, int number) {
  int answer = 0;
  return texts && SUCCEEDED(texts->SetConfirmationDialog(number)) && SUCCEEDED(texts->GetResult(&answer)) &&
         answer == 1;
}

// The result is dropped on purpose: a notice that cannot be shown does not stop the command.
void tellInfo(ITextManager* texts, int number) {
  if (texts) (void)texts->SetInfoDialog(number);
}

QString stringOf(ITextManager* texts, int number) {
  QString s;
  if (texts) (void)texts->GetString(number, &s);
  return s;
}

// Starts the verified installer; a failure is logged and told.
void startInstaller(const QString& folder) {
  // Program and working directory are both the folder the patch was downloaded to and verified in.
  QProcess installer;
  installer.setProgram(folder + u'/' + QLatin1String(kPatchInstaller));
  installer.setArguments({QStringLiteral("/wtac")});
  installer.setWorkingDirectory(folder);
  startDetachedOrTell(installer, QStringLiteral("'PatchSetup' application failed to start ! Error: %1"),
                      kInstallerFailed);
}

}  // namespace

// Returns a reference to one shared object, so a caller can replace the folder chooser or the
// keyring path for later updates. It is built on the first call, which must come after the
// application object exists because the keyring path starts from the program's directory.
UpdateEnvironment& updateEnvironment() {
  static UpdateEnvironment environment{[](QWidget* parent, const QString& title, const QString& start) {
                                         return QFileDialog::getExistingDirectory(parent, title, start);
                                       },
                                       QCoreApplication::applicationDirPath() + QStringLiteral("/PatchKeyring.gpg")};
  return environment;
}

// Runs as a chain of steps in which switched-off updates, no newer patch, a refusal, no chosen
// folder or a failed download each return early and leave the program open. The close at the end
// is queued, so it runs from the event loop after this handler has returned.
void CMainFrame::OnCheckForUpdate() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  const UpdateSettings update = readUpdateSettings();
  if (!update.enabled || update.server.isEmpty()) return tellInfo(texts.Get(), kCheckOffInfo);
  tellInfo(texts.Get(), kAskingInfo);
  const ComPtr<IGeneralSettings> settings = settingsStoreOrNone();
  // These defaults stand when no settings store is published: the patch test is off and the folder
  // dialog gets no start folder.
  char patchTest = 0;
  QString scratch;
  if (settings) {
    (void)settings->GetPatchTest(&patchTest);
    (void)settings->GetTempDir(&scratch);
  }
  // Declared outside the blocks because the query and the later download use the same server
  // object.
  PatchServer server;
  QString patch;
  {
    // The block limits the wait cursor to the query, so it is gone before the next dialog asks for
    // an answer.
    const WaitCursor wait;
    patch = FindNewerPatch(server, patchListUrl(update.server, patchTest != 0), GetVeyraPatchNr(nullptr));
  }
  if (patch.isEmpty()) return tellInfo(texts.Get(), kNoPatchInfo);
  if (!confirmed(texts.Get(), kDownloadConfirmation)) return;
  const QString folder = updateEnvironment().chooseFolder(this, stringOf(texts.Get(), kFolderTitle), scratch);
  if (folder.isEmpty()) return;
  {
    const WaitCursor wait;
    if (!DownloadPatchFiles(server, patch, folder)) return;
  }
  // Verification comes before the install question, so the user is never asked to install a patch
  // that failed it.
  if (!verifyPatch(folder, updateEnvironment().keyring)) {
    VEYRA_LOG(LogLevel::Error,
              QStringLiteral("Error: The patch in %1 does not verify; nothing of it is run.").arg(folder));
    if (texts) (void)texts->SetErrorDialog(kInstallerFailed);
  } else {
    // A refusal here leaves the downloaded files in the folder and skips the close below.
    if (!confirmed(texts.Get(), kInstallConfirmation)) return;
    // Nothing is returned from the start; a failure has already been logged and told there.
    startInstaller(folder);
  }
  // The installer replaces the program's files: the program closes whether it started or not.
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace veyra::shell
