#pragma once
// Bounds on one run: a thumbnailer is started on every file of a folder, so a damaged or
// hostile file must not keep it running or let it take the machine's memory.
namespace veyra::desktop {

// Ends the process with exit status 1 and no output after seconds; caps the address space
// at megabytes (not under the address sanitizer, which reserves its shadow beyond any cap).
void limitRun(unsigned int seconds, unsigned long long megabytes);

}  // namespace veyra::desktop
