#pragma once
// Both tiles of a relief call mapped for its whole run and given back on every path.
#include "framework/interfaces/area.h"
#include "framework/veyra_exception.h"

namespace veyra::screening {

class MappedTiles {
 public:
  MappedTiles(IArea* src, IArea* dst) : src_(src), dst_(dst) {
    VEYRA_REQUIRE_IN(src);
    VEYRA_REQUIRE_IN(dst);
    VEYRA_CHECK(src->GetWidthPixel(&width_), src);
    VEYRA_CHECK(src->GetHeightPixel(&height_), src);
    unsigned int w = 0, h = 0;
    VEYRA_CHECK(dst->GetWidthPixel(&w), dst);
    VEYRA_CHECK(dst->GetHeightPixel(&h), dst);
    // The destination is written as far as the source reaches.
    if (w != width_ || h != height_) VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(src->GetRawBufferPointer(&srcBuffer_), src);
    srcMapped_ = true;
    VEYRA_CHECK(dst->GetRawBufferPointer(&dstBuffer_), dst);
    dstMapped_ = true;
    if (!srcBuffer_ || !dstBuffer_) VEYRA_THROW(CVeyraException::Unexpected);
  }
  ~MappedTiles() {
    if (dstMapped_) dst_->ReleaseRawBuffer();
    if (srcMapped_) src_->ReleaseRawBuffer();
  }
  MappedTiles(const MappedTiles&) = delete;
  MappedTiles& operator=(const MappedTiles&) = delete;

  unsigned int width() const { return width_; }    // lines
  unsigned int height() const { return height_; }  // pixels per line
  template <class T>
  T* source() const {
    return static_cast<T*>(srcBuffer_);
  }
  template <class T>
  T* destination() const {
    return static_cast<T*>(dstBuffer_);
  }

 private:
  IArea* src_;
  IArea* dst_;
  unsigned int width_ = 0, height_ = 0;
  void* srcBuffer_ = nullptr;
  void* dstBuffer_ = nullptr;
  bool srcMapped_ = false, dstMapped_ = false;
};

}  // namespace veyra::screening
