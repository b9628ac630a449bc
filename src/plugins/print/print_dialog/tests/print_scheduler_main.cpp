// A CUPS scheduler of the tests' own for the end-to-end scripts: prints "server ADDRESS
// OUTPUT-FOLDER" once its queues are there, and ends (removing its folder) at the end of its
// standard input. Exit 77 when none can be started.
#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

#include "testsupport/cups_server.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  veyra::test::CupsServer server;
  QString why;
  if (!server.start(&why)) {
    std::printf("no cups: %s\n", why.toLocal8Bit().constData());
    return 77;
  }
  std::printf("server %s %s\n", server.address().toLocal8Bit().constData(), server.outDir().toLocal8Bit().constData());
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
