#pragma once
// The colour blocks of one colorway: one entry per screen of the print sequence (package 0's
// sequence, with the blotch when the colorway has one) that some package shows switched on,
// taken from the first such package: its colour (XYZ, colour book and name), the screen's
// name (the blotch's own name for the blotch) and its open area: the one the open-area display
// stored, or where none is stored, the display's scan of the design, stored for the next time.
#include <QString>

#include <vector>

struct IPattern;

namespace veyra::print {

struct ColourEntry {
  float xyz[3] = {0, 0, 0};
  QString book, name, screen, openArea;
};

struct ColourBlockList {
  std::vector<ColourEntry> entries;
  QString screenNames;  // joined with ", "
  QString colorwayName;
};

// openArea: fill each entry's open-area text ("%.2f %%"). Failures throw CVeyraException.
ColourBlockList CollectColourBlocks(IPattern* design, int colorway, bool openArea, const QString& blotchName);

}  // namespace veyra::print
