#pragma once
// One colour block: a swatch of the colour with a gamut mark, and its label lines below (the
// colour book and colour name when labels are on, the screen name, the open area), drawn
// through a colour-managed drawing context at the given resolution and zoom.
#include <QString>

class CVeyraColorDC;

namespace veyra::print {

struct ColourBlockTexts {
  QString book;
  QString name;
  QString screen;
  QString openArea;
};

struct ColourBlockLook {
  double factor = 1.0;       // 1.5 with the larger font
  bool labels = true;        // colour book and colour name
  bool markMonitor = false;  // mark a colour outside the monitor's gamut
  bool markPrinter = false;  // ... outside the printer's gamut
  double resX = 300;         // dots per inch
  double resY = 300;
  double zoom = 1.0;
  // The gamut answers when the caller has them (1 outside, 0 inside); -1 asks the context.
  int outOfMonitor = -1;
  int outOfPrinter = -1;
};

// The block's side in pixels at a resolution (dots per inch) and zoom.
int BlockPixels(double factor, double dpi, double zoom);

// The block with its top-left corner at (x, y) in pixels of the context's page.
void DrawColourBlock(CVeyraColorDC& dc, int x, int y, const float* xyz, const ColourBlockTexts& texts,
                     const ColourBlockLook& look);

// The mark's text: "M" outside the monitor's gamut, "P" outside the printer's, both, or none.
QString GamutMark(bool outOfMonitor, bool outOfPrinter);

}  // namespace veyra::print
