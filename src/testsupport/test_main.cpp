// Every test process runs with its own empty home and XDG folders, so that no test
// reads the machine's configuration and no two processes share files; a QApplication
// on the offscreen platform serves widget tests and plain ones alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "temp_env.h"

int main(int argc, char** argv) {
  veyra::test::usePrivateFolders();
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
