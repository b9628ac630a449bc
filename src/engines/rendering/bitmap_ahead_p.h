#pragma once
// An end stage of this library that makes the view bitmap a view's tiles go into before the
// first of them comes: while threads render the first tiles the calling thread would wait idle,
// and then allocate and clear a new bitmap before it could show any tile.
#include "platform/hresult.h"

namespace veyra::rendering {

class BitmapAhead {
 public:
  // What taking a tile of a view of that size into bitmap dibNr makes first.
  virtual HRESULT prepareViewBitmap(int viewWidth, int viewHeight, int dibNr) = 0;

 protected:
  ~BitmapAhead() = default;
};

}  // namespace veyra::rendering
