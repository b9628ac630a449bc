// The flat reducer. The colour cache holds one byte per 24-bit colour: the index of its
// nearest list colour, kNoColour, or kUnknown until a pass meets the colour. It lives in a
// counted table object that the owning reducer makes and every sharer holds, so a sharer
// outlives its owner safely. Entries are read without the lock; a missing one is computed
// and stored under it (two sharers may compute the same entry: both store the same answer).
// Only the owner's parameter changes clear the cache, so sharers pass the owner's list.
#include "flat_reducer_p.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "flat_boxes_p.h"
#include "geometry/areas/large_allocator.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

constexpr std::size_t kCacheBytes = std::size_t{1} << 24;
constexpr std::uint8_t kUnknown = 255;
constexpr std::uint8_t kNoColour = 254;
// The cache's codes leave room for 254 list colours.
constexpr int kMostColours = 254;

struct ColourTables {
  ColourTables() = default;
  ColourTables(const ColourTables&) = delete;
  ColourTables& operator=(const ColourTables&) = delete;
  ~ColourTables() { areas::largeAllocator().Free(cache); }

  std::mutex lock;
  std::uint8_t* cache = nullptr;  // set once, under the lock, by the owner
};

class Reducer final : public EngineImpl<IFlatReducer> {
 public:
  Reducer(const EngineOwner& o, int bytesPerPixel, bool keepOthers)
      : EngineImpl(o), width_(bytesPerPixel), keep_(keepOthers), full_(bytesPerPixel == 1 ? 255 : 4095) {}

  HRESULT PreReduce(int* u_pinHistogram, unsigned int* u_pColors, int u_iNrOfColors,
                    int* u_pinNrOfFoundColors) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pinHistogram);
    VEYRA_REQUIRE_IN(u_pColors);
    VEYRA_REQUIRE_OUT(u_pinNrOfFoundColors);
    const int n = std::clamp(u_iNrOfColors, 1, kMostColours);
    std::vector<std::uint32_t> found = chooseColours(u_pinHistogram, n);
    std::vector<std::uint32_t> list(static_cast<std::size_t>(n), 0);
    std::copy(found.begin(), found.end(), list.begin());
    std::memcpy(u_pColors, list.data(), list.size() * sizeof(std::uint32_t));
    *u_pinNrOfFoundColors = static_cast<int>(found.size());
    // The cached list changed without the cache: the next parameters clear it, or it
    // would answer for the list before.
    colours_ = std::move(list);
    clearPending_ = true;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT Do(ILineData* u_pSrcLineData, int, ILineData* u_pDstLineData, int, int u_inPixels, unsigned int* u_pColors,
             int u_iNrOfColors, int u_iTolerance, unsigned int u_uiColorNr, _EOptimizeMode u_eOptimize) override {
    VEYRA_COM_TRY
    if (!u_pSrcLineData || !u_pDstLineData) VEYRA_THROW(lineops::err::NullLineTarget);
    checkParameters(u_pColors, u_iNrOfColors, u_iTolerance, true);
    // A sharer whose owner has no cache yet has nothing to read.
    if (!cache_) VEYRA_THROW(CVeyraException::Unexpected);
    lineops::requireWidth(u_pSrcLineData, 4);
    lineops::requireWidth(u_pDstLineData, width_);
    if (u_inPixels < 0) VEYRA_THROW(CVeyraException::Unexpected);
    const auto n = static_cast<std::uint32_t>(u_inPixels);
    if (n > lineops::lengthOf(u_pSrcLineData) || n > lineops::lengthOf(u_pDstLineData))
      VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(u_pSrcLineData->Uncompress(), u_pSrcLineData);
    VEYRA_CHECK(u_pDstLineData->Uncompress(), u_pDstLineData);
    const auto* src = static_cast<const std::uint32_t*>(lineops::requireSoundToRead(u_pSrcLineData).buffer);
    void* dst = lineops::requireSound(u_pDstLineData).buffer;
    // A number outside the list matches no pixel (254 would match those of no colour).
    const unsigned match = u_uiColorNr < colours_.size() ? u_uiColorNr : 0x100u;
    if (width_ == 1) {
      separate(src, static_cast<std::uint8_t*>(dst), n, match);
    } else {
      separate(src, static_cast<std::uint16_t*>(dst), n, match);
    }
    if (u_eOptimize != OptimizeMode_None)
      VEYRA_CHECK(u_pDstLineData->Optimize(u_eOptimize, 0xFFFFFFFFu, 0), u_pDstLineData);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT CheckParameters(unsigned int* u_pColors, int u_iNrOfColors, int u_iTolerance, char bNeedTable) override {
    VEYRA_COM_TRY
    checkParameters(u_pColors, u_iNrOfColors, u_iTolerance, bNeedTable != 0);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT ShareTables(IFlatReducer* u_pTableOwner) override {
    VEYRA_COM_TRY
    auto* owner = dynamic_cast<Reducer*>(u_pTableOwner);
    if (!owner || owner == this) VEYRA_THROW(CVeyraException::Unexpected);
    // Its own cache, if it had one, goes with the table it held.
    tables_ = owner->tables_;
    owns_ = false;
    cache_ = nullptr;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  void checkParameters(const unsigned int* colours, int count, int tolerance, bool needTable) {
    if (!colours || count <= 0 || count > kMostColours) VEYRA_THROW(CVeyraException::Unexpected);
    bool changed = clearPending_;
    if (!cache_) {
      std::lock_guard g(tables_->lock);
      if (owns_ && needTable && !tables_->cache)
        tables_->cache = static_cast<std::uint8_t*>(areas::largeAllocator().Allocate(kCacheBytes));
      cache_ = tables_->cache;
      changed = true;
    }
    const auto n = static_cast<std::size_t>(count);
    if (n != colours_.size() || std::memcmp(colours_.data(), colours, n * sizeof(std::uint32_t)) != 0) {
      colours_.assign(colours, colours + n);
      changed = true;
    }
    if (tolerance != tolerance_) {
      tolerance_ = tolerance;
      const double t = std::trunc(static_cast<double>(tolerance) * tolerance * 6.5025);
      threshold_ = t >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(t);
      changed = true;
    }
    if (changed && owns_ && cache_) {
      std::memset(cache_, kUnknown, kCacheBytes);
      clearPending_ = false;
    }
  }

  template <class T>
  void separate(const std::uint32_t* src, T* dst, std::uint32_t n, unsigned match) {
    const T full = static_cast<T>(full_);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t c = src[i] & 0xFFFFFFu;
      std::uint8_t e = std::atomic_ref<std::uint8_t>(cache_[c]).load(std::memory_order_relaxed);
      if (e == kUnknown) e = fill(c);
      if (e == match) {
        dst[i] = full;
      } else if (!keep_) {
        dst[i] = 0;
      }
    }
  }

  std::uint8_t fill(std::uint32_t c) {
    std::lock_guard g(tables_->lock);
    std::atomic_ref<std::uint8_t> entry(cache_[c]);
    std::uint8_t e = entry.load(std::memory_order_relaxed);
    if (e == kUnknown) {
      e = nearest(c);
      entry.store(e, std::memory_order_relaxed);
    }
    return e;
  }

  // The first list colour of the smallest squared distance within the threshold; the last
  // colour of the list only at a tolerance of 255 and more.
  std::uint8_t nearest(std::uint32_t c) const {
    std::uint32_t best = kNoColour, bestDistance = 3 * 256 * 256;
    for (std::uint32_t i = 0; i < colours_.size(); ++i) {
      std::uint32_t d = 0;
      for (int shift : {0, 8, 16}) {
        const int diff = static_cast<int>(c >> shift & 0xFF) - static_cast<int>(colours_[i] >> shift & 0xFF);
        d += static_cast<std::uint32_t>(diff * diff);
      }
      if (d < bestDistance && d <= threshold_) {
        best = i;
        bestDistance = d;
        if (d == 0) break;
      }
    }
    if (tolerance_ < 255 && best == colours_.size() - 1) best = kNoColour;
    return static_cast<std::uint8_t>(best);
  }

  const int width_;
  const bool keep_;
  const std::uint32_t full_;
  std::shared_ptr<ColourTables> tables_ = std::make_shared<ColourTables>();
  bool owns_ = true;
  std::uint8_t* cache_ = nullptr;  // the table's cache once this reducer has taken it
  bool clearPending_ = false;
  std::vector<std::uint32_t> colours_;
  int tolerance_ = -1;
  std::uint32_t threshold_ = 6;  // what a tolerance of -1 gives
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CFlatReducer::makeImpl(const unsigned char* record, unsigned int bytes) {
  switch (lineops::recordInt(record, bytes, 0)) {
    case PixmapType_L08Compressed: return std::make_unique<Reducer>(owner(), 1, true);
    case PixmapType_L08Expanded: return std::make_unique<Reducer>(owner(), 1, false);
    case PixmapType_L12Compressed: return std::make_unique<Reducer>(owner(), 2, true);
    case PixmapType_L12Expanded: return std::make_unique<Reducer>(owner(), 2, false);
    default: VEYRA_THROW(lineops::err::PixelTypeNotValid);
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CFlatReducer;
VEYRA_REGISTER_CLASS(CFlatReducer, "{CAF0288D-BF1A-4604-8862-70A9B782DF38}", "ZavoRirovezu.FlatReducer.1",
                     "ZavoRirovezu.FlatReducer", "")
