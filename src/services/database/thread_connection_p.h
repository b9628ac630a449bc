#pragma once
// The process's connection to the system database. The connection string is set once
// for the process; each thread opens its own Qt connection on it when it first needs
// one (a Qt connection belongs to the thread that made it), and every record set of that
// thread shares it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include "connection_string_p.h"

namespace veyra::sysdb {

// The server went away: stopped, restarted, or the connection ended by its administrator
// (SQLSTATE class 08 and 57P01 to 57P03, or libpq's own words when the socket broke or the
// server refused a new connection). Not the error's type: the embedded engine reports every
// failed step as a connection error.
bool connectionLost(const QSqlError& error);

// Sets the process's connection string; connections of every thread reopen on their
// next use. Throws CVeyraException 3 for a malformed string.
void setProcessConnection(const QString& connectionString);
// The parsed process connection; engine DBEngine_None before any SetConnection.
ConnectionSpec processConnection();

// The calling thread's open connection. Throws CVeyraException 3 when none is set or it
// cannot be opened (the message never carries the password), 6017 when the server refuses
// it (stopped, or going down or coming up).
QSqlDatabase threadConnection();
// Closes the calling thread's connection and makes every other thread reopen its own.
void closeConnections();

// Opens a private connection on spec under name; throws like above.
QSqlDatabase openPrivateConnection(const ConnectionSpec& spec, const QString& name);

// A private connection of the calling thread (compaction, the conversion lock), closed
// and removed when it goes.
class PrivateConnection {
 public:
  explicit PrivateConnection(const ConnectionSpec& spec);
  ~PrivateConnection();
  PrivateConnection(const PrivateConnection&) = delete;
  PrivateConnection& operator=(const PrivateConnection&) = delete;

  QSqlQuery query() const;

 private:
  QString name_;
  QSqlDatabase db_;
};

}  // namespace veyra::sysdb
