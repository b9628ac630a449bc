/*
 * Runs the compaction around a record set's connection: close it, compact, swap the copy in, open
 * it again. compactSystemDatabase holds that order, compact decides by engine whether a file swap
 * is needed, and replaceWithCopy does the swap. A failed compaction throws after the connection
 * has been reopened, whereas a failed swap is only logged and the run continues on the old file.
 */
#include "compaction_step_p.h"
#include "db_compaction.h"
#include "db_location.h"

#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "connection_string_p.h"
#include "db_session_p.h"
#include "framework/veyra_exception.h"
#include "platform/busy_hook.h"
#include "platform/log_hook.h"
#include "unique_fd_p.h"

namespace veyra::sysdb {
namespace {

// Flushes a file or, with O_DIRECTORY, a folder to disk; a path that cannot be opened counts as
// not flushed.
bool syncPath(const QString& path, int flags) {
  const UniqueFd fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
  return fd.valid() && ::fsync(fd.get()) == 0;
}

// Opens the connection again on the string the compaction started from, unless the
// compaction got through.
class ReopenedOnFailure {
 public:
  ReopenedOnFailure(IVeyraDBRecSet* recSet, QString connection) : recSet_(recSet), connection_(std::move(connection)) {}
  ~ReopenedOnFailure() {
    // The result is not checked: this may run while an exception unwinds, and a second throw would
    // end the program.
    if (!done_) recSet_->SetConnection(connection_);
  }
  ReopenedOnFailure(const ReopenedOnFailure&) = delete;
  ReopenedOnFailure& operator=(const ReopenedOnFailure&) = delete;
  void done() { done_ = true; }

 private:
  IVeyraDBRecSet* recSet_;
  QString connection_;
  bool done_ = false;
};

// The copy replaces the database atomically; on any failure the database stays as it
// was and the copy goes.
void replaceWithCopy(const QString& copy, const QString& database) {
  const QByteArray from = QFile::encodeName(copy);
  const QByteArray to = QFile::encodeName(database);
  // The copy is flushed before the rename, so a crash cannot leave the database's name on data
  // that never reached the disk. rename needs both paths on one file system, which holds because
  // the copy's name is derived from the database's own path.
  if (!syncPath(copy, O_RDONLY) || std::rename(from.constData(), to.constData()) != 0) {
    QFile::remove(copy);
    VEYRA_LOG(veyra::LogLevel::Warning,
              "Warning: The compacted database could not replace " + database + "; it stays uncompacted.");
    return;
  }
  // Flushing the folder makes the rename itself durable. The swap has already happened, so a
  // failure here changes nothing.
  syncPath(QFileInfo(database).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void compact(IVeyraDBRecSet* recSet, const QString& source) {
  const ConnectionSpec spec = parseConnectionString(source);
  // A server has no file to swap, so its string serves as both source and destination.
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
  // "data.MDB" becomes "data_tmp.mdb" and "data.db" becomes "data.db_tmp".
  if (databaseFile.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive))
    return databaseFile.chopped(4) + QStringLiteral("_tmp.mdb");
  return databaseFile + QStringLiteral("_tmp");
}

void compactSystemDatabase(IVeyraDBRecSet* recSet, const ConversionEnv& env) {
  const QString source = env.connectionString();
  // Set up before the close, so that a failing CloseConnection also leads to a reopen.
  ReopenedOnFailure reopen(recSet, source);
  VEYRA_CHECK(recSet->CloseConnection(), recSet);
  compact(recSet, source);
  // Marked done before the final open, so if that open fails the destructor does not try again.
  reopen.done();
  VEYRA_CHECK(recSet->SetConnection(env.connectionString()), recSet);
}

void compactSystemDatabaseAlone(const ConversionEnv& env) {
  const BusyScope waiting;
  const ComPtr<IVeyraDBRecSet> own = createRecSet(QString());
  compactSystemDatabase(own.Get(), env);
}

}  // namespace veyra::sysdb

namespace veyra::sysdb {

void CompactSystemDatabase() {
  ConversionEnv env;
  // The compaction reads nothing else from the environment, so the other members stay unset.
  env.connectionString = [] { return DllGetDBConnectionString(); };
  compactSystemDatabaseAlone(env);
}

}  // namespace veyra::sysdb
