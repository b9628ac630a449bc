// Converts the database named on the command line from a given moment (milliseconds since
// the epoch), so that several of these processes start converting together. Exit code 0
// on success; otherwise 1 with the failure's number and text on stderr.
#include <QCoreApplication>
#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <thread>

#include "framework/veyra_exception.h"
#include "services/database/db_conversion_p.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <connection string> <start time in ms since the epoch>\n", argv[0]);
    return 2;
  }
  const QString connection = QString::fromLocal8Bit(argv[1]);
  const qint64 wait = QByteArray(argv[2]).toLongLong() - QDateTime::currentMSecsSinceEpoch();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));

  veyra::sysdb::ConversionEnv env;
  env.connectionString = [connection] { return connection; };
  env.infoMgmtDataDir = [] { return QString(); };
  env.dataDir = [] { return QString(); };
  try {
    veyra::sysdb::convertDatabase(env);
  } catch (const CVeyraException& e) {
    std::fprintf(stderr, "error %d: %s\n", e.errNumber(), e.what());
    return 1;
  }
  return 0;
}
