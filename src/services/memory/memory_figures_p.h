#pragma once
// The kernel's memory figures the manager works from, in megabytes, read through a small
// source so that tests give their own.
#include <QString>
#include <memory>

namespace veyra::mnemara {

struct MemoryFigures {
  unsigned int freeAddressSpaceMB = 0;  // address space the process may still map
  unsigned int totalPhysicalMB = 0;     // physical memory, or the control group's limit
  unsigned int usedMB = 0;              // memory in use against that total
  // Memory promised to processes (the kernel's Committed_AS; in a limited control group
  // what the group holds in memory and swap). Beyond the total it is the overload.
  unsigned int committedMB = 0;
};

class MemoryFigureSource {
 public:
  virtual ~MemoryFigureSource() = default;
  virtual MemoryFigures read() = 0;
};

// /proc/meminfo, the process's RLIMIT_AS and VmSize, and the cgroup v2 figures of the
// process's group (its limit is the lower of memory.max and memory.high, the mark the
// kernel holds the group to). root stands in for "/" (tests give a folder of their own files).
std::shared_ptr<MemoryFigureSource> kernelMemoryFigures(const QString& root = QString());

}  // namespace veyra::mnemara
