#pragma once
// The end of a program's standard output (its --help, --version or listing), which must have
// arrived: a write that failed (a full disk, a closed pipe) is the program's failure, as with the
// GNU tools: told on standard error, and the program ends non-zero.
namespace veyra::platform {

// Flushes standard output. CODE when everything written arrived; otherwise 1 (or CODE when it
// already tells a failure) after "PROGRAM: write error: <cause>" on standard error.
int endStandardOutput(const char* program, int code);

}  // namespace veyra::platform
