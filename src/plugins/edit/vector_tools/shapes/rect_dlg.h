#pragma once
// The page of the box and the ellipse: position X (213) and Y (207), width (212) and height
// (206) in millimetres of the design, and the rotation (201 for the box, 202 for the
// ellipse). X and Y are disabled while the shape is rotated: they are the unrotated corner.
#include "ui/dialogs/edit_plugin_dlg.h"

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::controls::angle_pulldown {
class CAnglePulldownCtrl;
}

namespace veyra::vector_tools {

class CVectorRect;
struct RectValues;

class CRectDlg final : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kBoxAngle = 201;
  static constexpr int kEllipseAngle = 202;
  CRectDlg(CVectorRect& shape, double resX, double resY, int angleId);

  void UpdateParameterFromPlugin(bool fromPlugin) override;
  void OnObjectReadyImpl(QTransform* transform, QPointF* points, unsigned int count) override;
  void OnObjectChangedImpl(QTransform* transform, QPointF* points, unsigned int count) override;
  void OnObjectAbortedImpl() override;

  fields::CDimensionField* field(int id) const;
  controls::angle_pulldown::CAnglePulldownCtrl* angle() const { return angle_; }

 protected:
  bool event(QEvent* e) override;

 private:
  void show(const RectValues& v);
  void angleEntered(double degrees, bool final);
  void enablePosition(double angle);

  CVectorRect& shape_;
  fields::CDimensionField *x_, *y_, *width_, *height_;
  controls::angle_pulldown::CAnglePulldownCtrl* angle_;
  int helpContext_;
  bool writing_ = false;
};

}  // namespace veyra::vector_tools
