// scratch-postgres: a throw-away PostgreSQL server for a test script. Prints one line, "PORT
// CONNECTION" (the program's connection string to its database "veyra"), then keeps the
// server until its standard input ends or it is told to stop; the server and its folder go.
#include <signal.h>
#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "testsupport/scratch_server.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  veyra::test::ScratchServer server;
  QString why;
  if (!server.start(&why)) {
    std::fprintf(stderr, "scratch-postgres: %s\n", qPrintable(why));
    return 1;
  }
  bool ok = false;
  server.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE veyra"), &ok);
  if (!ok) {
    std::fprintf(stderr, "scratch-postgres: %s\n", qPrintable(server.lastError()));
    return 1;
  }
  const QString connection = server.connection(QStringLiteral("veyra"));
  const QString port = connection.section(QStringLiteral("Port="), 1).section(QLatin1Char(';'), 0, 0);
  std::printf("%s %s\n", qPrintable(port), qPrintable(connection));
  std::fflush(stdout);
  // Without SA_RESTART, so that a signal ends the wait in read().
  struct sigaction action {};
  action.sa_handler = stop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  char c;
  while (!stopping && ::read(STDIN_FILENO, &c, 1) > 0) {
  }
  return 0;
}
