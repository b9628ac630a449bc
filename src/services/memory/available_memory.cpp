/*
 * Pure arithmetic on one set of memory figures in MB. The values are unsigned, so each subtraction
 * is guarded by a comparison and gives 0 where it would wrap.
 */
#include "available_memory_p.h"

#include <algorithm>

namespace veyra::mnemara {

unsigned int physicalAvailable(const MemoryFigures& f) {
  return f.usedMB < f.totalPhysicalMB ? f.totalPhysicalMB - f.usedMB : 0;
}

unsigned int availableMemory(const MemoryFigures& f, const MemoryLimits* limits) {
  const unsigned int p = physicalAvailable(f);
  if (!limits) return p;
  if (f.freeAddressSpaceMB <= limits->minVirtualSpaceMB) return 0;
  // With 5000 MB unused and 75 percent the share is 3750; with 4000 MB of address space and a
  // minimum of 500 the result is 3500.
  const auto share = static_cast<unsigned int>(p * limits->maxMemoryUsagePercent * 0.01);
  return std::min(f.freeAddressSpaceMB - limits->minVirtualSpaceMB, share);
}

unsigned int overload(const MemoryFigures& f) {
  return f.committedMB > f.totalPhysicalMB ? f.committedMB - f.totalPhysicalMB : 0;
}

}  // namespace veyra::mnemara
