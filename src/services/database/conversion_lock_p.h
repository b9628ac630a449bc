#pragma once
// One conversion of a system database at a time, across processes and workstations: the
// embedded database is locked through a file beside it, a server database through a
// session advisory lock on a connection of the lock's own, which stays open while the
// conversion closes and reopens its record set's connection to compact.
#include <QString>
#include <optional>

#include "connection_string_p.h"
#include "thread_connection_p.h"
#include "unique_fd_p.h"

namespace veyra::sysdb {

class ConversionLock {
 public:
  // Waits until no other process converts the database. Without a place for the lock
  // file (a read-only folder) the conversion goes on unlocked with a warning.
  explicit ConversionLock(const ConnectionSpec& database);
  ConversionLock(const ConversionLock&) = delete;
  ConversionLock& operator=(const ConversionLock&) = delete;

 private:
  void lockFile(const QString& databaseFile);
  void lockServer(const ConnectionSpec& server);

  std::optional<UniqueFd> file_;
  std::optional<PrivateConnection> server_;  // the session that holds the lock
};

// The lock file of an embedded database.
QString conversionLockPath(const QString& databaseFile);

}  // namespace veyra::sysdb
