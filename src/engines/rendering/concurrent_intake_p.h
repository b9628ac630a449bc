#pragma once
// An end stage of this library that takes a view's tiles into its view bitmap on the threads
// that rendered them, where taking a tile is no more than copying its pixels: the calling
// thread, which shows the tiles one after another, is left only their blits.
#include "platform/hresult.h"

namespace veyra::rendering {

class ConcurrentIntake {
 public:
  // On the calling thread, after prepareViewBitmap and before the tiles come: whether the
  // tiles of bitmap dibNr may now be taken by takeTileOnAnyThread instead of Render.
  virtual bool takesTilesOnAnyThread(int dibNr) const = 0;
  // Columns skipX.. and rows skipY.. of the w x h tile at (posx, posy), rows tileWidth pixels
  // apart, into bitmap dibNr. On any thread, for tiles whose rectangles do not overlap.
  virtual void takeTileOnAnyThread(const void* result, int tileWidth, int posx, int posy, int w, int h, int skipX,
                                   int skipY, int dibNr) = 0;

 protected:
  ~ConcurrentIntake() = default;
};

}  // namespace veyra::rendering
