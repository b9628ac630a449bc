#pragma once
// The line tool's page in the host's edit dialog: the angle input (209), the length (205) and
// the start and end points (214, 245; 246, 247) in millimetres of the design. An edit calls the
// line's setter with rebuild; the dialog's own writes into the controls call nothing.
#include "ui/dialogs/edit_plugin_dlg.h"

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::controls::angle_pulldown {
class CAnglePulldownCtrl;
}

namespace veyra::vector_tools {

class CVectorLine;
struct LineValues;

class CLineDlg final : public dialogs::CEditPlugInDlg {
 public:
  static constexpr int kTemplate = 212;
  static constexpr int kHelpContext = 1470;
  CLineDlg(CVectorLine& line, double resX, double resY);

  // Taking the line's values: the length in whole millimetres.
  void UpdateParameterFromPlugin(bool fromPlugin) override;
  void OnObjectReadyImpl(QTransform* transform, QPointF* points, unsigned int count) override;
  void OnObjectChangedImpl(QTransform* transform, QPointF* points, unsigned int count) override;
  void OnObjectAbortedImpl() override;
  // After the points changed, and after the length or the angle changed.
  void ShowLengthAndAngle(const LineValues& v);
  void ShowEnd(const LineValues& v);

  fields::CDimensionField* field(int id) const;
  controls::angle_pulldown::CAnglePulldownCtrl* angle() const { return angle_; }

 protected:
  bool event(QEvent* e) override;
  // Return in a field (which has taken its value) makes the typed line.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void outline(QTransform* transform, QPointF* points, unsigned int count);
  void showValues(const LineValues& v, bool wholeLength);
  void angleEntered(double degrees, bool final);
  template <class F>
  void writing(F&& f);

  CVectorLine& line_;
  fields::CDimensionField *length_, *x1_, *y1_, *x2_, *y2_;
  controls::angle_pulldown::CAnglePulldownCtrl* angle_;
  bool writing_ = false;
};

}  // namespace veyra::vector_tools
