/*
 * Applies a table of 16-bit values to image lines through LUT applier components. Prepare builds
 * one applier per subthread and lets the first compute the table; Apply then picks the applier by
 * subthread index and passes that same table to it. Release must run before a new table is built,
 * so Prepare starts with it.
 */
#include "value_table_lines_p.h"

#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::tintwise {

namespace {
constexpr int kLargestValue = 255;
}

void ValueTableLines::Prepare(IImageModel* model, const std::vector<unsigned short>& values, unsigned int subThreads) {
  Release();
  if (!model) VEYRA_THROW(CVeyraException::NullPointer);
  _EPixmapType type = PixmapType_None;
  VEYRA_CHECK(model->GetPixmapType(&type), model);
  // Relies on the enum order: types from L08Compressed to L12Expanded are handled. Any other type
  // leaves appliers_ empty, which turns Apply into a no-op.
  if (type < PixmapType_L08Compressed || type > PixmapType_L12Expanded) return;
  if (values.empty()) VEYRA_THROW(CVeyraException::Unexpected);
  std::int32_t record = type;
  // Zero subthreads still gives one applier, because front() below needs it.
  for (unsigned int s = 0; s < std::max(subThreads, 1u); ++s) {
    ComPtr<IVeyraCreate> create;
    VEYRA_CHECK(createInstance<IVeyraCreate>(CLSID_LutApplierLUT, create.ReleaseAndGetAddressOf()), nullptr);
    VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
    ComPtr<ILutApplierLUT> applier;
    VEYRA_CHECK(create.As(&applier), create.Get());
    appliers_.push_back(applier);
  }
  // PrepareGraph takes a non-const pointer, so it gets a copy of the caller's values.
  std::vector<unsigned short> graph = values;
  VEYRA_CHECK(appliers_.front()->PrepareGraph(graph.data(), static_cast<int>(graph.size()), kLargestValue, &table_),
              appliers_.front().Get());
}

void ValueTableLines::Apply(ILineData* line, unsigned int L, unsigned int subThread) {
  if (appliers_.empty()) return;
  // With three appliers, indexes 0 to 2 are valid and 3 throws.
  if (subThread >= appliers_.size()) VEYRA_THROW(CVeyraException::Unexpected);
  ILutApplierLUT* applier = appliers_[subThread].Get();
  char damaged = 0;
  VEYRA_CHECK(applier->Do(line, 0, static_cast<int>(L), table_, OptimizeMode_None, &damaged), applier);
  if (damaged) error_.store(true);
}

void ValueTableLines::Release() {
  appliers_.clear();
  // Freeing null is harmless, so Release also works before the first Prepare and twice in a row.
  CoTaskMemFree(table_);
  table_ = nullptr;
}

}  // namespace veyra::tintwise
