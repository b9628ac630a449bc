#include "compaction_step.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "connection_string.h"
#include "framework/veyra_exception.h"
#include "platform/log_hook.h"

namespace veyra::sysdb {
namespace {

bool syncPath(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The copy replaces the database atomically; on any failure the database stays as it
// was and the copy goes.
void replaceWithCopy(const QString& copy, const QString& database) {
  const QByteArray from = QFile::encodeName(copy);
  const QByteArray to = QFile::encodeName(database);
  if (!syncPath(copy, O_RDONLY) || std::rename(from.constData(), to.constData()) != 0) {
    QFile::remove(copy);
    VEYRA_LOG(veyra::LogLevel::Warning,
              "Warning: The compacted database could not replace " + database + "; it stays uncompacted.");
    return;
  }
  syncPath(QFileInfo(database).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void compact(IVeyraDBRecSet* recSet, const QString& source) {
  const ConnectionSpec spec = parseConnectionString(source);
  if (spec.engine != DBEngine_SQLite) {
    VEYRA_CHECK(recSet->CompactDatabase(source, source), recSet);
    return;
  }
  ConnectionSpec copy = spec;
  copy.file = compactionCopyPath(spec.file);
  VEYRA_CHECK(recSet->CompactDatabase(source, formatConnectionString(copy)), recSet);
  replaceWithCopy(copy.file, spec.file);
}

}  // namespace

QString compactionCopyPath(const QString& databaseFile) {
  if (databaseFile.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
    return databaseFile.chopped(4) + QStringLiteral("_tmp.mdb");
  return databaseFile + QStringLiteral("_tmp");
}

void compactSystemDatabase(IVeyraDBRecSet* recSet, const ConversionEnv& env) {
  VEYRA_CHECK(recSet->CloseConnection(), recSet);
  try {
    compact(recSet, env.connectionString());
  } catch (const CVeyraException&) {
    recSet->SetConnection(env.connectionString());
    throw;
  }
  VEYRA_CHECK(recSet->SetConnection(env.connectionString()), recSet);
}

}  // namespace veyra::sysdb
