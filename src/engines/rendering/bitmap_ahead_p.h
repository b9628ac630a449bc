#pragma once
// An end stage of this library that makes the view bitmap a view's tiles go into before the
// first of them comes: while threads render the first tiles the calling thread would wait idle,
// and then allocate and clear a new bitmap before it could show any tile.
#include "platform/hresult.h"

namespace veyra::rendering {

class BitmapAhead {
 public:
  // What taking a tile of a view of that size into bitmap dibNr makes first. A new bitmap is
  // cleared outside the block (x, y, w, h) the tiles then fill, and blockLeft set: the caller
  // clears with clearViewBitmap what of the block no tile reaches.
  virtual HRESULT prepareViewBitmap(int viewWidth, int viewHeight, int dibNr, int x, int y, int w, int h,
                                    bool* blockLeft) = 0;
  // The rectangle of bitmap dibNr as a new bitmap shows it.
  virtual void clearViewBitmap(int dibNr, int x, int y, int w, int h) = 0;

 protected:
  ~BitmapAhead() = default;
};

}  // namespace veyra::rendering
