#pragma once
// What the manager may hand out, from the kernel's figures and the memory settings.
#include "memory_figures_p.h"

namespace veyra::mnemara {

struct MemoryLimits {
  unsigned int minVirtualSpaceMB = 0;
  float maxMemoryUsagePercent = 75.0f;
};

// Physical memory not in use.
unsigned int physicalAvailable(const MemoryFigures& f);
// Without limits the physical memory not in use; with them the smaller of the free
// address space beyond the minimum and the allowed share of the physical memory.
unsigned int availableMemory(const MemoryFigures& f, const MemoryLimits* limits);
// How far the committed memory exceeds the physical memory.
unsigned int overload(const MemoryFigures& f);

}  // namespace veyra::mnemara
