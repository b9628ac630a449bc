#pragma once
#include "framework/interfaces/area.h"
#include "framework/veyra_exception.h"

namespace veyra::soft_strokes {

// Pins an area's raw buffer for one dab or one dot.
class PinnedArea {
 public:
  explicit PinnedArea(IArea* area) : area_(area) {
    VEYRA_CHECK(area->GetRawBufferPointer(&data_), area);
    if (!data_) {
      area->ReleaseRawBuffer();
      VEYRA_THROW(CVeyraException::Unexpected);
    }
  }
  PinnedArea(const PinnedArea&) = delete;
  PinnedArea& operator=(const PinnedArea&) = delete;
  ~PinnedArea() { area_->ReleaseRawBuffer(); }
  const void* data() const { return data_; }

 private:
  IArea* area_;
  void* data_ = nullptr;
};

}  // namespace veyra::soft_strokes
