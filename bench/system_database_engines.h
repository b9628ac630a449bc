#pragma once
// The benchmarks' system database on either engine, in one run: 0 a scratch SQLite file, 1 a
// scratch PostgreSQL server of the run's own, converted like a workstation's (false without
// a server).
#include <QString>
#include <memory>

#include "services/database/thread_connection_p.h"
#include "testsupport/scratch_server.h"
#include "testsupport/scratch_system_database.h"

namespace veyra::bench {

inline bool connectEngine(int engine) {
  static veyra::test::ScratchSystemDatabase embedded;
  if (engine == 0)
    return embedded.recordSet()->SetConnection(
               veyra::sysdb::sqliteConnectionString(embedded.folder() + QStringLiteral("/scratch.db"))) == S_OK;
  static veyra::test::ScratchServer server;
  static const bool started = [] {
    QString why;
    if (!server.start(&why)) return false;
    bool ok = false;
    server.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE bench"), &ok);
    if (!ok) return false;
    const QString connection = server.connection(QStringLiteral("bench"));
    veyra::sysdb::ConversionEnv env;
    env.connectionString = [connection] { return connection; };
    env.infoMgmtDataDir = [] { return QString(); };
    env.dataDir = [] { return QString(); };
    struct Quiet : veyra::sysdb::MessagePeer {
      int askYesNo(int) override { return 6; }
      void question(int, const QString&, unsigned int) override {}
      void info(int) override {}
    };
    env.messages = std::make_shared<Quiet>();
    veyra::sysdb::convertDatabase(env);
    return true;
  }();
  return started && embedded.recordSet()->SetConnection(server.connection(QStringLiteral("bench"))) == S_OK;
}

}  // namespace veyra::bench
