#pragma once
// The benchmarks that time a program as a background job: the program run as a child of its
// own (no shell) in a folder; the job keeps its settings in private folders.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "private_folders.h"

namespace veyra::bench {

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  long peakKb = 0;  // peak resident memory
};

// The program with its arguments in dir, its wall time and peak RSS; a failure is told on
// stderr.
inline ChildRun runChild(const QStringList& command, const QString& dir) {
  std::vector<std::string> strings;
  for (const QString& s : command) strings.push_back(s.toStdString());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string where = dir.toStdString();
  const auto t0 = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(where.c_str()) != 0) ::_exit(126);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ChildRun run;
  run.ok = pid >= 0 && ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.seconds = seconds(t0);
  run.peakKb = usage.ru_maxrss;
  if (!run.ok) std::fprintf(stderr, "failed: %s\n", qPrintable(command.join(u' ')));
  return run;
}

}  // namespace veyra::bench
