#pragma once
// The graph editor's state beside graph 0's curve: the other graphs, the properties, the
// spline points and the pixel layout of the last paint.
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

#include "framework/interfaces/graph_area.h"

namespace veyra::controls::graph {

inline constexpr int kGraphs = 4;
inline constexpr int kFields = 11;
// The log level of the control's errors, and the value-changed request a host or the preset
// dialog sends.
inline constexpr int kGraphLogLevel = 4096;
inline constexpr int kValueChangedRequest = 5000;

struct GraphInfo {
  std::vector<int> values;  // graphs 1 to 3 (graph 0's are the curve model's)
  int maximum = 0;          // 0: the graph is absent
  double factorX = 1.0, factorY = 1.0;
  COLORREF colour = 0;
  bool shown = false;
  QString yText, yUnit;
  bool hasDescriptions = false;
  std::array<QString, kFields> descriptions;
};

struct GraphProps {
  int penSize = 1, minMaxPenSize = 1;
  COLORREF minMaxColour = 0xFF00FF;
  int minX = 0, maxX = 10, minY = 0, maxY = 10;
  bool showMinX = false, showMaxX = false, showMinY = false, showMaxY = false;
  long multiGraph = 0, advanced = 0, sendAlways = 0, enableControl = 1, unitsInPercent = 0;
  long enableInvert = 1, showInvert = 1, moveRound = 0, enableSmooth = 1, showSmooth = 1;
  long showPreset = 1, enablePreset = 1, showFlip = 1, enableFlip = 1, enableSpline = 1;
  _EGraphType graphType = GraphType_Output;
  bool lockHorz = false, lockVert = false, lockFirstLast = false;
  bool splineDelete = true, splineAdd = true;
  bool inputX = true;  // the value fields writable (EnableInputForXaxis)
  bool fieldsHidden = false, percentX = false, percentY = false;
};

struct SplineState {
  bool mode = false, buttonChecked = false;
  std::vector<QPointF> points;  // x index, y value; ascending x
  unsigned maxPoints = 30, autoSet = 1;
  int selected = -1, dragOut = -1;
  bool mirrored = false, flipped = false;
};

// The pixel layout of a paint; the mouse and fields use the last one.
struct GraphLayout {
  int L = 0, T = 0, R = 0, B = 0, W = 0, H = 0;
  float xs = 1, ys = 1;
  int columnWidth = 30, rightMargin = 28, bottomMargin = 20;
  // False when the control is smaller than its margins: nothing to edit, background only.
  bool usable() const { return W > 0 && H > 0; }
};

struct LayoutInput {
  int width = 0, height = 0;
  bool advanced = false, multiGraph = false, anyButton = false;
  int shownCounter = 1, leftMargin = 30, textHeight = 20, columnWidth = 30;
  int size = 11, maximum = 10;
};
GraphLayout computeLayout(const LayoutInput& in);
// The label column for a longest label of that many characters.
int columnWidthFor(int characters);

}  // namespace veyra::controls::graph
