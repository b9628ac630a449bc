#pragma once
// Jobs 32 and 48: the lines of a screen's model mapped through the job's value table, one
// table applier per sub-thread (an applier is not shared between threads) over one prepared
// table.
#include <atomic>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/lut_applier.h"
#include "platform/com_ptr.h"

namespace veyra::colorinfo {

// A value table of levels 0..255 (n entries, values 0..255) for a model of 12-bit values: 4096
// entries of 0..4095, each value between the table's entries interpolated (entry 0 stays the
// value of the empty pixels alone), so that the identity keeps every 12-bit value.
std::vector<unsigned short> WidenValueTable(const std::vector<unsigned short>& values);

class ValueTableLines {
 public:
  ValueTableLines() = default;
  ValueTableLines(const ValueTableLines&) = delete;
  ValueTableLines& operator=(const ValueTableLines&) = delete;
  ~ValueTableLines() { Release(); }

  // For the model about to be filtered, while no line runs: the appliers of its pixel type and
  // the table made from values (of 0 to 255; widened for 12-bit values); a model of other
  // pixels gets none and keeps its lines.
  void Prepare(IImageModel* model, const std::vector<unsigned short>& values, unsigned int subThreads);
  // Maps the L pixels of the line; any sub-thread below the prepared count.
  void Apply(ILineData* line, unsigned int L, unsigned int subThread);
  // Whether an applier met a damaged line since the last call.
  bool TakeError() { return error_.exchange(false); }
  void Release();

 private:
  std::vector<ComPtr<ILutApplierLUT>> appliers_;
  void* table_ = nullptr;
  std::atomic<bool> error_{false};
};

}  // namespace veyra::colorinfo
