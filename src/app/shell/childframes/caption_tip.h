#pragma once
// The tooltip over a design window's title bar: the design's name, size, drop, resolution
// and file size in the user's unit, from a language format whose every "2" stands for the
// number of decimals.
#include <QString>

#include "framework/format_values.h"

struct IPattern;

namespace veyra::app {

struct DesignFacts {
  QString name;
  unsigned int widthPx = 0, heightPx = 0;
  int dropPx = 0;
  double widthMm = 0, heightMm = 0, dropMm = 0;
  double resX = 0, resY = 0;  // pixels per millimetre
  double megabytes = 0;
};

// The format's text number for a unit mode and length unit; 0 for any other combination.
int captionTipFormat(int unitMode, int lengthUnit);
// The tooltip text; empty for a combination without format.
QString captionTipText(const QString& format, int unitMode, int lengthUnit, int decimals, const DesignFacts& facts);
// The facts of a valid design; false when it is not valid.
bool readDesignFacts(IPattern* design, DesignFacts* facts);
using veyra::formatValues;

}  // namespace veyra::app
