#pragma once
// The kernel's memory figures the manager works from, in megabytes, read through a small
// source so that tests give their own.
#include <memory>

namespace veyra::mnemara {

struct MemoryFigures {
  unsigned int freeAddressSpaceMB = 0;  // address space the process may still map
  unsigned int totalPhysicalMB = 0;     // physical memory, or the control group's limit
  unsigned int usedMB = 0;              // memory in use against that total
};

class MemoryFigureSource {
 public:
  virtual ~MemoryFigureSource() = default;
  virtual MemoryFigures read() = 0;
};

// /proc/meminfo, the process's RLIMIT_AS and VmSize, and the cgroup v2 memory.max and
// memory.current of the process's group.
std::shared_ptr<MemoryFigureSource> kernelMemoryFigures();

}  // namespace veyra::mnemara
