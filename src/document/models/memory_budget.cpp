// The estimate of the models' memory, the fit at load and the fit the memory manager asks for.
#include "memory_budget.h"

#include <algorithm>
#include <cmath>

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/veyra_exception.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::models {
namespace {
// Estimates in megabytes what a set of models needs in memory and turns the amount obtained into a
// number of lines to keep cached. Both fits start with estimate, compare its demand with the
// current amount, ask the memory manager for the difference and let linesFor convert a partial
// result into lines. fitAtLoad also sets lowDemand, the floor that runTimeFit later relies on, and
// stores the line count in memCacheSize. runTimeFit only returns its count, so amountOfCache goes
// on reading the stored one.
constexpr double kMegabyte = 1048576.0;
constexpr std::uint64_t kMegabyteBytes = 1048576;

bool compressedType(_EPixmapType t) {
  return t == PixmapType_L08Compressed || t == PixmapType_L12Compressed || t == PixmapType_TrCCompressed;
}
}  // namespace

// An unknown type gives 0, which makes estimate skip the model instead of dividing by zero.
int bytesPerPixel(_EPixmapType type) {
  switch (type) {
    case PixmapType_L08Compressed:
    case PixmapType_L08Expanded: return 1;
    case PixmapType_L12Compressed:
    case PixmapType_L12Expanded: return 2;
    case PixmapType_TrCCompressed:
    case PixmapType_TrCExpanded: return 4;
    default: return 0;
  }
}

BudgetSettings readBudgetSettings() {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  if (!store) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IMemorySettings> memory;
  VEYRA_CHECK(
      store->QueryInterface(iid_of<IMemorySettings>(), reinterpret_cast<void**>(memory.ReleaseAndGetAddressOf())),
      store.Get());
  BudgetSettings s;
  VEYRA_CHECK(memory->GetPatternBaseMemUsage(&s.baseMegabytes), memory.Get());
  VEYRA_CHECK(memory->GetMemIncreasePowerValue(&s.power), memory.Get());
  return s;
}

// Until fitAtLoad has run, both demands are just the base, so runTimeFit has no higher floor.
MemoryBudget::MemoryBudget(unsigned int baseMegabytes, unsigned int lines)
    : maxDemand(baseMegabytes), lowDemand(baseMegabytes), minLines(lines) {}

MemoryBudget::Sums MemoryBudget::estimate(const std::vector<ModelMemoryItem>& items, const BudgetGeometry& g,
                                          const BudgetSettings& s, bool withLow) const {
  Sums r;
  for (const ModelMemoryItem& it : items) {
    const std::uint64_t b = static_cast<std::uint64_t>(bytesPerPixel(it.type));
    const std::uint64_t full = std::uint64_t{it.width} * b * it.height;
    const std::uint64_t design = std::uint64_t{g.width} * g.height * b;
    // Without withLow this is 0 and lowSum stays 0, which is why runTimeFit leaves lowDemand
    // alone.
    const std::uint64_t minBytes = withLow ? std::min<std::uint64_t>(minLines, it.width) * b * it.height : 0;
    // A notCounted item is left out of the stored total only; its pixels still enter the demand
    // sums below.
    if (!(withLow && it.notCounted)) r.totalSize += it.size;
    // A model of no pixels or an empty design weighs nothing; the quotients below would not be numbers.
    if (b == 0 || design == 0 || full == 0) continue;
    double ratio = 0;
    if (compressedType(it.type)) {
      // The factor is a percentage and stays 100 when compression gains nothing. At a quarter of
      // the full size and a power of 1 it is 100 - 25 = 75.
      double factor = 100;
      if (it.size < full)
        factor = std::pow(100.0 - 100.0 * static_cast<double>(it.size) / static_cast<double>(full), s.power);
      if (it.halftone == HalftoneMode_2) {
        // Bytes for 1024 lines' worth of design width, scaled by the factor, plus the stored data.
        // With b 1, width 2048 and factor 50 that is 1 MB on top of the size.
        const auto est = static_cast<std::uint64_t>(1024.0 * static_cast<double>(b) * g.width * factor * 0.01 +
                                                    static_cast<double>(it.size));
        ratio = std::min(1.0, static_cast<double>(est) / static_cast<double>(design));
        r.maxSum += static_cast<double>(est / kMegabyteBytes);
      } else {
        ratio = std::min(1.0, static_cast<double>(it.size) / static_cast<double>(design) + factor * 0.01);
        r.maxSum += static_cast<double>(full) * ratio / kMegabyte;
      }
      r.lowSum += static_cast<double>(minBytes) * ratio / kMegabyte;
    } else {
      ratio = static_cast<double>(full) / static_cast<double>(design);
      r.maxSum += static_cast<double>(full) / kMegabyte;
      r.lowSum += static_cast<double>(minBytes) / kMegabyte;
    }
    // Weighting the share of the design by pixel bytes makes weightedSum the average bytes cached
    // per design pixel, the divisor linesFor needs.
    r.weightedSum += static_cast<double>(b) * ratio;
    r.byteSum += static_cast<double>(b);
  }
  return r;
}

// An amount at or below the base leaves no bytes for lines and still yields 1, so the result is
// never 0.
unsigned int MemoryBudget::linesFor(unsigned int megabytes, const Sums& sums, const BudgetGeometry& g,
                                    const BudgetSettings& s) const {
  const unsigned int refW = g.refWidth(), refH = g.refHeight();
  if (sums.byteSum <= 0 || sums.weightedSum <= 0 || refH == 0) return std::max(1u, refW);
  // The byte count is a 32-bit value, as the memory manager's figures are.
  const auto bytes = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(megabytes > s.baseMegabytes ? megabytes - s.baseMegabytes : 0) * kMegabyteBytes));
  // This is a pixel count until it is divided by refH. One uncompressed 1-byte model filling the
  // design, with 10 MB above the base and refH 10240, gets 10485760 / 10240 = 1024 lines.
  const auto lines =
      static_cast<std::uint64_t>(static_cast<double>(bytes) / (sums.byteSum * (sums.weightedSum / sums.byteSum)));
  const std::uint64_t size = std::min<std::uint64_t>(lines / refH, refW);
  return size == 0 ? 1u : static_cast<unsigned int>(size);
}

// The cached share of the stored data: 512 of 2048 lines with 400 MB stored give 100.
unsigned int MemoryBudget::amountOfCache(const Sums& sums, const BudgetGeometry& g) const {
  const unsigned int refW = g.refWidth();
  if (refW == 0) return 0;
  return static_cast<unsigned int>(static_cast<double>(memCacheSize) * static_cast<double>(sums.totalSize) / refW /
                                   kMegabyte);
}

unsigned int MemoryBudget::fitAtLoad(const std::vector<ModelMemoryItem>& items, const BudgetGeometry& g,
                                     const BudgetSettings& s, IMemMgr* mgr) {
  const Sums sums = estimate(items, g, s, true);
  maxDemand = static_cast<unsigned int>(std::ceil(sums.maxSum)) + s.baseMegabytes;
  lowDemand = static_cast<unsigned int>(std::ceil(sums.lowSum)) + s.baseMegabytes;
  // Zero means no earlier fit, so the lowest demand is the start; otherwise memCacheSize from the
  // previous fit decides.
  amount = amount != 0 ? amountOfCache(sums, g) : lowDemand;
  if (maxDemand > amount) {
    const unsigned int need = maxDemand - amount;
    unsigned int available = 0, overloaded = 0;
    if (mgr) VEYRA_CHECK(mgr->QueryMemObject(uniqueId, need, priority, 1, &available, &overloaded), mgr);
    if (available >= need) {
      amount = maxDemand;
      memCacheSize = g.refWidth();
    } else {
      // Comparing against the sum keeps the unsigned subtraction from wrapping and the result
      // above lowDemand: 120 with a floor of 100 and an overload of 50 becomes 100.
      if (available == 0) amount = amount > lowDemand + overloaded ? amount - overloaded : lowDemand;
      amount = std::max(amount + available, lowDemand);
      // The callback fires only when the amount is stuck at the floor and is smaller than the
      // shortfall computed before the query.
      if (amount < need && amount <= lowDemand && onLowPhysicalMemory) onLowPhysicalMemory();
      memCacheSize = linesFor(amount, sums, g, s);
    }
  } else {
    // The demand fits, so the amount drops to exactly what is needed and every line may stay
    // cached.
    amount = maxDemand;
    memCacheSize = g.refWidth();
  }
  fullModelInMemory = !(memCacheSize < g.width || (g.hasBkgItem && memCacheSize < g.bkgWidth));
  return memCacheSize;
}

unsigned int MemoryBudget::runTimeFit(unsigned int megabytes, const std::vector<ModelMemoryItem>& items,
                                      const BudgetGeometry& g, const BudgetSettings& s, IMemMgr* mgr,
                                      long long* extra) {
  // Zero asks the manager; another value is taken as given, and one under the floor is refused
  // before any member changes.
  if (megabytes != 0 && megabytes < lowDemand) VEYRA_THROW(err::MemDemandTooLow);
  const Sums sums = estimate(items, g, s, false);
  maxDemand = static_cast<unsigned int>(std::ceil(sums.maxSum)) + s.baseMegabytes;
  amount = std::max(amountOfCache(sums, g), lowDemand);
  if (megabytes != 0) {
    amount = megabytes;
  } else if (maxDemand > amount) {
    const unsigned int need = maxDemand - amount;
    unsigned int available = 0, overloaded = 0;
    if (mgr) VEYRA_CHECK(mgr->QueryMemObject(uniqueId, need, priority, 1, &available, &overloaded), mgr);
    if (available > 0)
      amount += available;
    else
      amount = amount > lowDemand + overloaded ? amount - overloaded : lowDemand;
    amount = std::max(amount, lowDemand);
    if (amount < need && amount <= lowDemand && onLowPhysicalMemory) onLowPhysicalMemory();
  } else {
    amount = maxDemand;
  }
  const unsigned int refW = g.refWidth();
  const unsigned int size = maxDemand > amount ? linesFor(amount, sums, g, s) : refW;
  const double share = refW ? static_cast<double>(size) / refW : 1.0;
  // Bytes left after the cached share of the stored data, never negative: 300 MB with 400 MB
  // stored and half the lines leaves 100 MB.
  if (extra) {
    const double e = static_cast<double>(static_cast<std::uint32_t>(std::uint64_t{amount} * kMegabyteBytes)) -
                     static_cast<double>(sums.totalSize) * share;
    *extra = e < 0 ? 0 : static_cast<long long>(e);
  }
  return size;
}

}  // namespace veyra::models
