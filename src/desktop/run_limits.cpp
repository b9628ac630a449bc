/*
 * Limits the process itself through the kernel: an alarm ends it after a number of seconds, and a
 * soft limit on address space makes oversized allocations fail. Zero leaves the respective limit
 * alone.
 */
#include "desktop/run_limits.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define VEYRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEYRA_ASAN 1
#endif
#endif

namespace veyra::desktop {

namespace {

// Runs as a signal handler, so it keeps to the async-signal-safe write and _exit; no destructors
// or exit handlers run.
void onAlarm(int) {
  static const char text[] = "veyra-thumbnailer: error 5193: reading the design took too long\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
  ::_exit(1);
}

}  // namespace

void limitRun(unsigned int seconds, unsigned long long megabytes) {
  if (seconds) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onAlarm;
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
  }
#ifndef VEYRA_ASAN
  if (megabytes) {
    // Shifting by 20 turns megabytes into bytes: 512 becomes 536870912.
    const rlim_t bytes = static_cast<rlim_t>(megabytes) << 20;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > bytes)) {
      limit.rlim_cur = bytes;
      ::setrlimit(RLIMIT_AS, &limit);
    }
  }
#else
  (void)megabytes;
#endif
}

}  // namespace veyra::desktop
