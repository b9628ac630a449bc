/*
 * Compacts a database by one of two routes chosen by the source's engine. A PostgreSQL source is
 * vacuumed over its own connection and the destination is ignored. For the other route the
 * destination is cleared, filled by copyCompacted and read back by verifyCopy, while a guard
 * object deletes it if either of them throws.
 */
#include "compaction_p.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "framework/veyra_exception.h"
#include "thread_connection_p.h"

namespace veyra::sysdb {
namespace {

// Removes a file when it goes, unless it was kept.
class RemovedUnlessKept {
 public:
  explicit RemovedUnlessKept(QString path) : path_(std::move(path)) {}
  ~RemovedUnlessKept() {
    if (!kept_) QFile::remove(path_);
  }
  RemovedUnlessKept(const RemovedUnlessKept&) = delete;
  RemovedUnlessKept& operator=(const RemovedUnlessKept&) = delete;
  void keep() { kept_ = true; }

 private:
  QString path_;
  bool kept_ = false;
};

[[noreturn]] void failed(const QString& what, const QString& detail) {
  VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: %2").arg(what, detail));
}

void copyCompacted(const ConnectionSpec& source, const QString& target) {
  PrivateConnection from(source);
  QSqlQuery vacuum = from.query();
  // The target path is bound as a parameter, so quotes in a file name need no escaping. VACUUM
  // fails inside a transaction, so this connection must have none open.
  if (!vacuum.prepare(QStringLiteral("VACUUM INTO ?")))
    failed(QStringLiteral("The database cannot be compacted"), vacuum.lastError().text());
  vacuum.addBindValue(target);
  if (!vacuum.exec()) failed(QStringLiteral("The database cannot be compacted"), vacuum.lastError().text());
}

void verifyCopy(const QString& target) {
  ConnectionSpec copy;
  copy.engine = DBEngine_SQLite;
  copy.file = target;
  PrivateConnection check(copy);
  QSqlQuery integrity = check.query();
  // SQLite answers with a single row "ok" for a sound file and with rows describing problems
  // otherwise, so the first row decides.
  if (!integrity.exec(QStringLiteral("PRAGMA integrity_check")) || !integrity.next() ||
      integrity.value(0).toString() != u"ok")
    failed(QStringLiteral("The compacted copy is damaged"), target);
}

}  // namespace

void compactDatabase(const ConnectionSpec& source, const ConnectionSpec& destination) {
  if (source.engine == DBEngine_PostgreSQL) {
    PrivateConnection server(source);
    QSqlQuery vacuum = server.query();
    if (!vacuum.exec(QStringLiteral("VACUUM")))
      failed(QStringLiteral("The database cannot be compacted"), vacuum.lastError().text());
    return;
  }
  // Equal paths must be refused here, since the remove below would otherwise delete the source.
  if (destination.engine != DBEngine_SQLite || destination.file == source.file)
    failed(QStringLiteral("The database cannot be compacted"), QStringLiteral("no separate destination file"));
  // Checked before the remove, so a missing source leaves an existing destination file alone.
  if (!QFile::exists(source.file)) failed(QStringLiteral("The database does not exist"), source.file);
  // A copy left by an earlier failed compaction is ours to replace.
  QFile::remove(destination.file);
  // Armed before the copy is written, so a partly written file goes too.
  RemovedUnlessKept copy(destination.file);
  copyCompacted(source, destination.file);
  verifyCopy(destination.file);
  copy.keep();
}

}  // namespace veyra::sysdb
