#pragma once
// The B-spline: a chain of cubic Bezier segments fitted once to the clicked control points with
// a smoothness (the fit's tolerance in millimetres); the object then keeps the Bezier points
// alone. While the control points of the drawing just finished are known, a new smoothness
// refits them; a loaded or cloned object only stores the value. The last smoothness is
// remembered in the edit settings.
#include <QPointF>
#include <vector>

#include "point_tool.h"

namespace veyra::controls::slider {
class CGlideryCtrl;
}
namespace veyra::controls::unitproxy {
class CFloatField;
}

namespace veyra::vector_tools {

inline constexpr double kDefaultSmoothness = 10.0;
// Fewer clicked points finish nothing.
inline constexpr unsigned int kFewestControlPoints = 4;

// The Bezier points (a start point, then three a segment) fitted to the control points.
// The control points of a finished drawing: points equal to the one before them dropped.
std::vector<QPointF> PlacedControlPoints(const ObjectHandlerPoint* points, unsigned int count);
std::vector<ObjectHandlerPoint> ComputeBezierPoints(const std::vector<QPointF>& controls, double smoothness);

class CVectorBSpline : public CPointTool {
 public:
  CVectorBSpline();

  HRESULT OnObjectReady(const float* u_pMatrix, const ObjectHandlerPoint* u_pPoints, unsigned int u_uiCount) override;
  HRESULT SetVecObjHandlerDataIntoStream(IVecObjDataStream* u_pStream) override;
  HRESULT GetVecObjHandlerDataFromStream(IVecObjDataStream* u_pStream) override;

  double smoothness();
  // A changed value is stored and, while the control points are known, refits the curve.
  void SetSmoothness(double smoothness);
  std::vector<QPointF> controlPoints();

 protected:
  dialogs::CEditPlugInDlg* makePage(double resX, double resY) override;
  void LoadToolSettings() override;
  void SaveToolSettings() override;
  void aborted() override;
  void AddShapeToPath(QPainterPath& path) override;
  std::uint64_t ClassFieldBytes() override { return 8; }
  void SaveClassFields(CBinFileArchiver* a) override;
  void LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) override;

 private:
  void enableSmoothness(bool on);

  double smoothness_ = kDefaultSmoothness;
  std::vector<QPointF> controls_;
};

// The B-spline's page: the smoothness on a slider in hundredths (225) and in a value field (206).
class CBSplineDlg final : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kTemplate = 220;
  explicit CBSplineDlg(CVectorBSpline& spline);
  void UpdateParameterFromPlugin(bool fromPlugin) override;
  void EnableSmoothness(bool on);
  controls::slider::CGlideryCtrl* slider() const { return slider_; }
  controls::unitproxy::CFloatField* field() const { return field_; }

 protected:
  bool event(QEvent* e) override;

 private:
  CVectorBSpline& spline_;
  controls::slider::CGlideryCtrl* slider_;
  controls::unitproxy::CFloatField* field_;
};

}  // namespace veyra::vector_tools
