#pragma once
// The start record of the colour-information command's remote start (start mode 6): what
// the image view hands over to change the quick mask without the command's dialog.
namespace veyra::colorinfo {

struct ColorInfoStartRecord {
  int value = 0;  // kind 0: the polygon's soft distance; kind 3: the soft frame's distance
  int mode = 0;   // the mask operation; 4 clears the quick mask
  // 0 the view's selection polygon (job 44), 1 a fill from a seed (job 46), 2 invert the
  // quick mask (job 47), 3 a soft frame (job 58); any other kind starts nothing.
  int kind = 0;
  // Kind 1: the fill colour, the tolerance in per cent, whether the fill is connected to
  // the seed (kept in a file), and the seed.
  unsigned int fillColour = 0;
  unsigned int tolerance = 0;
  unsigned char fillInFile = 0;
  int seedX = 0;
  int seedY = 0;
};

}  // namespace veyra::colorinfo
