#pragma once
// An end stage of this library that draws what goes over a block of its view bitmap (the
// objects that draw over the image) without blitting the block's pixels again: a view whose
// tiles come from several threads is blitted tile by tile while the calling thread waits for
// the next, and only the drawings over the block are left for the end.
#include "platform/hresult.h"

namespace veyra::rendering {

class OverShownBlock {
 public:
  virtual HRESULT drawOverShownBlock(int posx, int posy, int w, int h, int ViewStartX, int ViewStartY, int ViewWidth,
                                     int ViewHeight, int FileWidth, int FileHeight, double ZoomX, double ZoomY,
                                     int DibNr) = 0;

 protected:
  ~OverShownBlock() = default;
};

}  // namespace veyra::rendering
