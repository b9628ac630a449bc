#pragma once
// Where a ruler puts its ticks and labels: a labelled tick every step units (a step of the
// 1-2-5 series that comes nearest to 50 pixels), ten ticks per step, counted from the view
// start. Pure arithmetic, so that the drawing and its tests share it.
#include <QString>
#include <vector>

namespace veyra::app::rulers {

// The label step for d units per 50 pixels, from 0.0001 to 1000.
double labelStep(double d);
// The printf format of a label for the step: "%d", "%.2f" or "%.3f".
const char* labelFormat(double step);
QString labelText(double value, double step);

struct RulerTick {
  int pos = 0;   // window coordinate along the ruler
  int from = 0;  // where the tick starts across the ruler (0 for a labelled tick)
  bool labelled = false;
  int labelPos = 0;  // the label's anchor along the ruler
  QString label;
};

struct RulerScaleInput {
  double pixelsPerUnit = 1.0;  // s
  double viewZoom = 1.0;       // a: view pixels per file pixel
  int startFP = 0;             // file pixel at the view start
  int length = 0;              // drawing length along the ruler
  bool horizontal = true;
  int clientHeight = 0;  // the vertical ruler counts upward from its bottom row
  double scale = 1.0;    // device pixels per screen pixel: the spacing and tick lengths follow it
};

// Nothing for a scale of 0 or less; only the labelled ticks when ticks come closer than a
// pixel, and of those no more than one per pixel.
std::vector<RulerTick> rulerTicks(const RulerScaleInput& in);

}  // namespace veyra::app::rulers
