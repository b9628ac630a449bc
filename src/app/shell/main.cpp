// The workstation's entry point: --version and --help answer without a window; a command
// line that cannot run ends with 2, windows asked for without a display with 3; background jobs run without a window
// (on the offscreen platform unless one is chosen); otherwise the workstation starts, runs until its main window closes
// or SIGTERM/SIGINT arrives, and shuts down in order.
#include <pwd.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <iostream>

#include "app/shell/jobs/command_line.h"
#include "app/shell/startup/display_check.h"
#include "app/shell/startup/install_folder.h"
#include "app/shell/startup/quit_on_signal.h"
#include "app/shell/startup/veyra_app.h"
#include "app/shell/startup/veyra_application.h"
#include "framework/veyra_version.h"
#include "funclib/design_utils/version_info.h"
#include "platform/byte_names.h"
#include "platform/standard_output.h"

namespace {

// Without XDG_RUNTIME_DIR (cron, env -i) Qt falls back to "<temp>/runtime-<user>" and warns
// of it on every use, on the error output of a job too: the same folder is named before Qt is
// asked, so the instance lock and Qt find it as before and nothing is printed. Qt still makes
// the folder and checks that it is the user's own, with no access for others.
void nameTheRuntimeFolderWhenUnset() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const passwd* user = ::getpwuid(::geteuid());
  const QByteArray name = user && user->pw_name ? QByteArray(user->pw_name) : QByteArray::number(::geteuid());
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(QDir::tempPath()) + "/runtime-" + name);
}

// Without HOME (cron, env -i) Qt would take "/" for the home folder and keep the settings, the
// log and the database at the top of the file system: the home comes from the password database
// then, as the XDG rules ask. False when that names none either.
bool takeTheHomeFolderWhenUnset() {
  if (!qEnvironmentVariableIsEmpty("HOME")) return true;
  const passwd* user = ::getpwuid(::geteuid());
  if (!user || !user->pw_dir || !*user->pw_dir || !QFileInfo(QFile::decodeName(user->pw_dir)).isDir()) return false;
  qputenv("HOME", QByteArray(user->pw_dir));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A name whose bytes are no UTF-8 text (or a file: address of one) reaches its file through a
  // name of the platform layer's, kept below the runtime folder: that folder is named first.
  nameTheRuntimeFolderWhenUnset();
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << veyra::platform::argumentName(QByteArray(argv[i]));
  veyra::app::CVeyraCommandLineInfo line = veyra::app::parseCommandLine(arguments);
  if (line.version) {
    std::cout << "Veyra " << GetVeyraVersionText().toStdString() << "\n";
    return veyra::platform::endStandardOutput("veyra", veyra::app::exitcode::Done);
  }
  if (line.help) {
    std::cout << veyra::app::commandLineHelp().toStdString();
    return veyra::platform::endStandardOutput("veyra", veyra::app::exitcode::Done);
  }
  if (const QString fault = line.fault(); !fault.isEmpty()) {
    std::cerr << "veyra: " << fault.toStdString() << " (see veyra --help)\n"
              << veyra::app::commandLineUsage().toStdString();
    return veyra::app::exitcode::BadCommandLine;
  }
  // Without a display Qt would abort while making the application.
  if (!line.backgroundJobMode) {
    if (const QString fault = veyra::app::windowDisplayFault(); !fault.isEmpty()) {
      std::cerr << "veyra: " << fault.toLocal8Bit().toStdString()
                << "; the workstation's windows need one (background jobs run without, see veyra --help)\n";
      return veyra::app::exitcode::StartupEnded;
    }
  }
  if (!takeTheHomeFolderWhenUnset()) {
    std::cerr << "veyra: no home folder is known (HOME is not set, and the password database names none for this "
                 "user); the program keeps its settings, log and database there\n";
    return veyra::app::exitcode::StartupEnded;
  }
  // A background run needs no display; the platform must be chosen before the application.
  if (line.backgroundJobMode && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  veyra::app::VeyraApplication app(argc, argv);
  veyra::app::releaseDisplayCheck();
  QCoreApplication::setApplicationName(QStringLiteral("Veyra"));
  QCoreApplication::setApplicationVersion(veyra::versionText());
  veyra::app::quitOnTerminationSignals();
  line.installDir = veyra::app::installationFolder();
  veyra::app::StartOptions options;
  options.backgroundJob = line.backgroundJobMode;
  options.commandLine = std::move(line);
  veyra::app::CVeyraApp workstation(std::move(options));
  return workstation.run();
}
