/*
 * Obtains the graph control from the control registry and hands it depth curves. makeDepthGraph
 * settles its behaviour once; showCurve then replaces the values of one of its graphs per call.
 */
#include "depth_graph.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "flexo_curve.h"
#include "framework/veyra_exception.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"

namespace veyra::flexocalib {

CGraphArea* makeDepthGraph(QWidget* parent, int id) {
  IGraphArray* array = nullptr;
  if (FAILED(controls::createControl(CLSID_GraphArea, parent, iid_of<IGraphArray>(), reinterpret_cast<void**>(&array))))
    return nullptr;
  auto* g = static_cast<CGraphArea*>(array);
  g->setObjectName(QString::number(id));
  g->setMinimumSize(320, 220);
  VEYRA_CHECK(g->put_GraphType(GraphType_FlexoDepth), array);
  VEYRA_CHECK(g->HideEditFields(1), array);
  VEYRA_CHECK(g->ShowPercentX(1), array);
  VEYRA_CHECK(g->put_ShowUnitsInPercent(0), array);
  VEYRA_CHECK(g->LockSplineHorzEdit(1), array);
  VEYRA_CHECK(g->LockFirstLastSplinePoint(1), array);
  // With adding and deleting switched off, editing can only change the depths of the points
  // already there.
  VEYRA_CHECK(g->EnableSplinePointDelete(0), array);
  VEYRA_CHECK(g->EnableSplinePointAdd(0), array);
  return g;
}

void showCurve(CGraphArea* graph, const unsigned short* values, int count, int top, short which) {
  if (!graph || count <= 0) return;
  // SetGraphArray takes a pointer to changeable values, so it gets a copy and the caller's curve
  // stays as it is.
  std::vector<unsigned short> copy(values, values + count);
  // The graph needs a top of at least 1.
  const short maximum = short(std::clamp(top, 1, kDepthTop));
  // A top of 0 arrives here as 1, and 30000 still fits a short; count has to fit one too.
  VEYRA_CHECK(graph->SetGraphArray(short(count), maximum, copy.data(), which), static_cast<IGraphArray*>(graph));
}

}  // namespace veyra::flexocalib
