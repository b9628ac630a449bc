#pragma once
// Runs this test program again as a child process that runs only the named tests, with
// extra environment variables that tell the child what to do.
#include <QCoreApplication>
#include <QProcess>
#include <utility>
#include <vector>

namespace veyra::test {

inline void startTestChild(QProcess& child, const QString& filter,
                           const std::vector<std::pair<QString, QString>>& environment) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : environment) env.insert(name, value);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
}

// Runs the child to its end; its standard output, or the reason it failed.
inline bool runTestChild(const QString& filter, const std::vector<std::pair<QString, QString>>& environment,
                         QString* output) {
  QProcess child;
  startTestChild(child, filter, environment);
  const bool finished = child.waitForFinished(120000);
  *output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

}  // namespace veyra::test
