#pragma once
// The tools whose outline is a list of clicked points (polygon, spline, B-spline): the
// point-editing context menu (delete the selected points, select all points, select the
// curve, add points) and Esc, which leaves the add-point mode.
#include "shape_tool.h"

namespace veyra::vector_tools {

enum PointCommand : unsigned int {
  kCmdDeletePoints = 6950,
  kCmdSelectAllPoints = 6951,
  kCmdSelectCurve = 6952,
  kCmdAddPoint = 6953,
};

class CPointTool : public CShapeTool {
 public:
  using CShapeTool::CShapeTool;

  HRESULT GetModuleContextMenu(QMenu** u_ppMenu) override;
  HRESULT OnModuleContextMenuCmd(unsigned int u_uiID) override;
  char IsModuleContextMenuCmdEnabled(unsigned int u_uiID, char* u_pboCheck) override;
  char SuppressModuleContextMenu() override { return 0; }

 protected:
  void HandleEvent(_EventMSG& e) override;
  // The add-point mode off and the view's cursor text cleared.
  void leaveAddPointMode();
  void showCursorText(const QString& text);
};

}  // namespace veyra::vector_tools
