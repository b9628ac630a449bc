#pragma once
// Runs a shell pipeline of real tools (netpbm, lcms2, libtiff) for a test and hands back what
// it wrote; a failing pipeline fails the test with its error output.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace veyra::test {

inline QByteArray runPipeline(const QString& pipeline) {
  QProcess sh;
  sh.start("sh", {"-c", pipeline});
  if (!sh.waitForFinished(30000) || sh.exitCode() != 0) {
    ADD_FAILURE() << pipeline.toStdString() << ": " << sh.readAllStandardError().toStdString();
    return {};
  }
  return sh.readAllStandardOutput();
}

}  // namespace veyra::test
