#pragma once
// The depth-over-power graph of the window and the export: the graph editor made by class id,
// its x axis in percent, without its edit fields, spline points fixed in x and at both ends.
#include "framework/interfaces/graph_area.h"

class QWidget;

namespace veyra::controls::graph {
class CGraphArea;
}

namespace veyra::flexocalib {

using controls::graph::CGraphArea;

// Null when the graph editor is not installed.
CGraphArea* makeDepthGraph(QWidget* parent, int id);
// Shows the values with top as the graph's maximum (graph 0 … 3).
void showCurve(CGraphArea* graph, const unsigned short* values, int count, int top, short which = 0);

}  // namespace veyra::flexocalib
