#pragma once
// The zoom box's texts: a zoom factor shown in percent, and what the user typed read back.
#include <QString>

namespace veyra::shell {

// 0.333 -> "33.3%" with the view's own list, "33%" with the fixed list.
QString zoomText(double zoom, bool viewList);

struct ZoomInput {
  int info = 0;     // information message for refused input (1 bad character, 2 no zoom), else 0
  double zoom = 0;  // the factor (1.0 = 100 %)
  QString shown;    // the text the box shows afterwards
};
// A trailing "%" is taken away (all of them); digits pass, "." only with fractional zoom.
ZoomInput readZoomInput(const QString& typed, bool fractional);

}  // namespace veyra::shell
