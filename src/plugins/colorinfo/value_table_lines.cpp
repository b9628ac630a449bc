/*
 * Maps the pixel lines of an image model through a value table, in 8 or 12 bits. Prepare builds
 * the appliers and has the first one make the table that all of them share. Apply may then run on
 * several threads at once, each with its own sub-thread number. Prepare and Release change that
 * shared state, so neither may run while a line is being mapped.
 */
#include "value_table_lines_p.h"

#include <algorithm>
#include <cmath>

#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::colorinfo {

namespace {
constexpr int kLargestValue = 255, kLargestWideValue = 4095;
}

// An empty table gives 4096 zeros. With 256 identity entries, i = 2048 falls at x = 127.53,
// between entries 127 and 128, and comes out as 2048 again.
std::vector<unsigned short> WidenValueTable(const std::vector<unsigned short>& values) {
  std::vector<unsigned short> wide(kLargestWideValue + 1);
  if (values.empty()) return wide;
  const std::size_t n = values.size();
  const double scale = double(kLargestWideValue) / kLargestValue;
  // Capped at 255 so that no scaled value exceeds 4095.
  const auto entry = [&](std::size_t k) { return double(std::min<unsigned short>(values[k], kLargestValue)); };
  wide[0] = static_cast<unsigned short>(std::lround(entry(0) * scale));
  for (int i = 1; i <= kLargestWideValue; ++i) {
    const double x = double(i) * double(n - 1) / kLargestWideValue;
    const auto k = std::min(static_cast<std::size_t>(x), n - 1);
    const double f = x - double(k);
    // Below entry 1 the tones rise from 0: entry 0 is no tone but the empty pixels' value.
    const double low = k == 0 ? 0.0 : entry(k), high = k + 1 < n ? entry(k + 1) : entry(k);
    // With entries 0 and 1 both 255 in a table of 256, wide[0] is 4095 but wide[8] only 2040.
    wide[std::size_t(i)] = static_cast<unsigned short>(std::lround((low + (high - low) * f) * scale));
  }
  return wide;
}

void ValueTableLines::Prepare(IImageModel* model, const std::vector<unsigned short>& values, unsigned int subThreads) {
  // Comes first so that the early return below leaves no appliers, which Apply takes as leaving
  // the lines alone.
  Release();
  if (!model) VEYRA_THROW(CVeyraException::NullPointer);
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model);
  if (type < PixmapType_L08Compressed || type > PixmapType_L12Expanded) return;
  if (values.empty()) VEYRA_THROW(CVeyraException::Unexpected);
  std::int32_t record = type;
  // A count of 0 still makes one applier, which front() needs below.
  for (unsigned int s = 0; s < std::max(subThreads, 1u); ++s) {
    ComPtr<IVeyraCreate> create;
    VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_LutApplierLUT, create.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
    ComPtr<ILutApplierLUT> applier;
    VEYRA_CHECK(create.As(&applier), create.Get());
    appliers_.push_back(applier);
  }
  // The nearest of 256 entries would keep a 12-bit value only to 8 bits.
  const bool wide = bytesPerPixelOf(type) == 2;
  std::vector<unsigned short> graph = wide ? WidenValueTable(values) : values;
  // The table made here belongs to this object until Release frees it.
  VEYRA_CHECK(appliers_.front()->PrepareGraph(graph.data(), static_cast<int>(graph.size()),
                                              wide ? kLargestWideValue : kLargestValue, &table_),
              appliers_.front().Get());
}

void ValueTableLines::Apply(ILineData* line, unsigned int L, unsigned int subThread) {
  if (appliers_.empty()) return;
  if (subThread >= appliers_.size()) VEYRA_THROW(CVeyraException::Unexpected);
  ILutApplierLUT* applier = appliers_[subThread].Get();
  char damaged = 0;
  VEYRA_CHECK(applier->Do(line, 0, static_cast<int>(L), table_, OptimizeMode_None, &damaged), applier);
  if (damaged) error_.store(true);
}

void ValueTableLines::Release() {
  appliers_.clear();
  CoTaskMemFree(table_);
  // Cleared so that a second Release, such as the destructor's, does not free it again.
  table_ = nullptr;
}

}  // namespace veyra::colorinfo
