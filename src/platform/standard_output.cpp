#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace veyra::platform {

int endStandardOutput(const char* program, int code) {
  errno = 0;
  // A full disk takes the buffered text and refuses only its flush; the error stays marked.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
  const int cause = errno;
  std::fprintf(stderr, "%s: write error: %s\n", program, cause ? std::strerror(cause) : "the output was refused");
  return code == 0 ? 1 : code;
}

}  // namespace veyra::platform
