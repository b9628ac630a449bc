// veyra-thumbnailer: thumbnails and tips of design files for file managers. It reads what it
// needs of a design without denying other openers anything, writes nothing but its output
// and logs to stderr.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "desktop/thumbnailer_run.h"
#include "platform/byte_names.h"
#include "platform/registry.h"

namespace {

// Reading a design makes the settings store, which writes the defaults it lacks into the user's
// settings: the thumbnailer reads a copy of them in a folder of its own instead, which goes with
// it, so the user's settings stay as they were (and a home that takes no file warns of nothing).
bool useACopyOfTheSettings(const QTemporaryDir& copy) {
  if (!copy.isValid()) return false;
  const QString own = veyra::Registry::currentUserFile();
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // The same place below the copy's folder as below the configuration folder.
  const QString copied = copy.path() + own.mid(config.size());
  if (!QDir().mkpath(QFileInfo(copied).absolutePath())) return false;
  if (QFile::exists(own) && !QFile::copy(own, copied)) return false;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(copy.path()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Static, made before the settings store: it goes after the store wrote its last changes.
  static const QTemporaryDir settingsCopy;
  useACopyOfTheSettings(settingsCopy);
  // A name that is no UTF-8 text (or a file: address of one) through the platform layer's name.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << veyra::platform::argumentName(QByteArray(argv[i]));
  return veyra::desktop::runThumbnailer(arguments);
}
