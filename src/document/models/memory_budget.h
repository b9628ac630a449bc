#pragma once
// The memory budget of a design's image models: how many lines of each model the cache may
// hold so that all loaded models fit into what the memory manager grants the design.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/mem_mgr.h"

namespace veyra::models {

// One model taking part in an estimate; w and h are its package's shape.
struct ModelMemoryItem {
  unsigned short package = 0;
  _EPixmapType type = PixmapType_None;
  std::uint64_t size = 0;  // bytes of stored line data
  _EHalftoneMode halftone = HalftoneMode_256;
  bool notCounted = false;  // a model about to be added: left out of the total size
  unsigned int width = 0, height = 0;
};

// The design's sizes as the estimate sees them.
struct BudgetGeometry {
  unsigned int width = 0, height = 0;  // W, H
  bool hasBkgItem = false;             // a background package whose models take part
  unsigned int bkgWidth = 0, bkgHeight = 0;
  unsigned int refWidth() const { return hasBkgItem && bkgWidth > width ? bkgWidth : width; }
  unsigned int refHeight() const { return hasBkgItem && bkgHeight > height ? bkgHeight : height; }
};

// The settings read for every estimate: the base usage B (megabytes) and the power p.
struct BudgetSettings {
  unsigned int baseMegabytes = 0;
  float power = 1.0f;
};
// Reads them from the settings store; a failure throws.
BudgetSettings readBudgetSettings();

int bytesPerPixel(_EPixmapType type);

class MemoryBudget {
 public:
  // Sent when not even the low demand could be granted in full.
  std::function<void()> onLowPhysicalMemory;

  explicit MemoryBudget(unsigned int baseMegabytes, unsigned int minLines);

  // The fit of a load (and of a recalculation): sets both demands, the granted amount,
  // the memory cache size and the full-model flag; returns the memory cache size.
  unsigned int fitAtLoad(const std::vector<ModelMemoryItem>& items, const BudgetGeometry& g, const BudgetSettings& s,
                         IMemMgr* mgr);
  // The memory manager's request (megabytes 0: find out). Returns the new memory cache size;
  // the caller reallocates the models when it differs. Throws MemDemandTooLow.
  unsigned int runTimeFit(unsigned int megabytes, const std::vector<ModelMemoryItem>& items, const BudgetGeometry& g,
                          const BudgetSettings& s, IMemMgr* mgr, long long* extra);

  _EPriorityLevel priority = PriorityLevel_Medium;
  unsigned int maxDemand = 0, lowDemand = 0, amount = 0;
  unsigned int minLines = 0;
  unsigned int memCacheSize = 0;
  bool fullModelInMemory = true;
  int freeze = 0;
  unsigned long uniqueId = 0;

 private:
  struct Sums {
    std::uint64_t totalSize = 0;
    double maxSum = 0, lowSum = 0, weightedSum = 0, byteSum = 0;
  };
  Sums estimate(const std::vector<ModelMemoryItem>& items, const BudgetGeometry& g, const BudgetSettings& s,
                bool withLow) const;
  unsigned int linesFor(unsigned int megabytes, const Sums& sums, const BudgetGeometry& g,
                        const BudgetSettings& s) const;
  unsigned int amountOfCache(const Sums& sums, const BudgetGeometry& g) const;
};

}  // namespace veyra::models
