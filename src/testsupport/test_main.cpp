// Every test process runs with its own empty home and XDG folders, so that no test
// reads the machine's configuration and no two processes share files; a QApplication
// on the offscreen platform serves widget tests and plain ones alike.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "temp_env.h"

namespace {

// CTest runs a whole suite in one process and learns of a skip only from the exit status:
// VEYRA_ALL_SKIPPED_EXIT names the status of a run in which every case was skipped.
int exitStatus(int result) {
  const char* skippedExit = getenv("VEYRA_ALL_SKIPPED_EXIT");
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (result == 0 && skippedExit && run.skipped_test_count() > 0 && run.successful_test_count() == 0 &&
      run.failed_test_count() == 0)
    return atoi(skippedExit);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  veyra::test::usePrivateFolders();
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return exitStatus(RUN_ALL_TESTS());
}
