// The box's and the ellipse's page: four fields and the rotation bound to the shape.
#include "rect_dlg.h"

#include <QFormLayout>
#include <QScopedValueRollback>
#include <algorithm>

#include "framework/handler_catch.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/dimension_field.h"
#include "vector_rect.h"

namespace veyra::vector_tools {

using fields::CDimensionField;

namespace {
// Binds four dimension fields and a rotation control to a shape, in both directions. What the user
// enters goes to the shape's setters; what the handler reports as an outline is measured, shown
// and stored back in the shape. The flag writing_ separates the two: it is set while the page
// fills its own controls, and the change handlers then return before they reach the shape.
// Position is open for entry only without rotation.
constexpr int kBoxTemplate = 204, kEllipseTemplate = 215;
constexpr int kBoxHelp = 1480, kEllipseHelp = 1484;
}  // namespace

CRectDlg::CRectDlg(CVectorRect& shape, double resX, double resY, int angleId)
    : CEditPlugInDlg(angleId == kBoxAngle ? kBoxTemplate : kEllipseTemplate),
      shape_(shape),
      angle_(new controls::angle_pulldown::CAnglePulldownCtrl(this)),
      helpContext_(angleId == kBoxAngle ? kBoxHelp : kEllipseHelp) {
  setObjectName(QString::number(templateId()));
  auto* form = new QFormLayout(this);
  const auto make = [&](int id, double res, const QString& label, void (CVectorRect::*setter)(double, bool)) {
    auto* f = new CDimensionField(this);
    f->setObjectName(QString::number(id));
    f->SetRes(res);
    form->addRow(label, f);
    // The field and the setter are captured by value, because the locals of make are gone when the
    // signal fires. The setters get true here and false from OnObjectChangedImpl.
    connect(f, &CDimensionField::changed, this, [this, f, setter] {
      if (writing_) return;
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (shape_.*setter)(f->GetMm(), true); });
    });
    return f;
  };
  x_ = make(213, resX, tr("Position X"), &CVectorRect::SetPosX);
  y_ = make(207, resY, tr("Position Y"), &CVectorRect::SetPosY);
  width_ = make(212, resX, tr("Width"), &CVectorRect::SetWidth);
  height_ = make(206, resY, tr("Height"), &CVectorRect::SetHeight);
  angle_->setObjectName(QString::number(angleId));
  form->addRow(tr("Rotation"), angle_);
  // Both signals share one handler: angleChange passes false as final and angleChanged passes
  // true.
  angle_->angleChange().connect([this](double a) { angleEntered(a, false); });
  angle_->angleChanged().connect([this](double a) { angleEntered(a, true); });
  UpdateParameterFromPlugin(false);
}

CDimensionField* CRectDlg::field(int id) const {
  for (CDimensionField* f : {x_, y_, width_, height_})
    if (f->objectName().toInt() == id) return f;
  return nullptr;
}

void CRectDlg::enablePosition(double angle) {
  // Only an angle of exactly 0 opens the position, the same case in which OnObjectChangedImpl
  // reads it from the outline.
  x_->setEnabled(angle == 0);
  y_->setEnabled(angle == 0);
}

void CRectDlg::angleEntered(double degrees, bool final) {
  const double a = WrapAngle(degrees);
  // This stands before the test of writing_, so the position fields follow the angle even when the
  // page itself sets it.
  enablePosition(a);
  if (writing_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    {
      // The wrapped angle is written back under the guard, so a signal from the control returns
      // early. The inner block ends the guard before the shape is told.
      QScopedValueRollback guard(writing_, true);
      angle_->SetAngle(a);
    }
    shape_.SetAngle(a, true, final);
  });
}

void CRectDlg::show(const RectValues& v) {
  QScopedValueRollback guard(writing_, true);
  x_->SetMm(v.x), y_->SetMm(v.y), width_->SetMm(v.width), height_->SetMm(v.height);
  angle_->SetAngle(v.angle);
  enablePosition(v.angle);
}

void CRectDlg::UpdateParameterFromPlugin(bool) { show(shape_.values()); }

void CRectDlg::OnObjectReadyImpl(QTransform* t, QPointF* p, unsigned int n) { OnObjectChangedImpl(t, p, n); }

// The handler's outline turned back by the rotation, through its matrix: its bounds are the
// unrotated size, and without rotation the position too. The fields' rounded values go back.
void CRectDlg::OnObjectChangedImpl(QTransform* transform, QPointF* points, unsigned int count) {
  // An outline without points is treated like an aborted object: the shape is cleared and default
  // values are shown.
  if (count == 0 || !points) return OnObjectAbortedImpl();
  const double angle = shape_.values().angle;
  // The points are turned back before the matrix maps them. With an identity matrix, a box of 10
  // by 20 rotated by 90 degrees has bounds of 20 by 10; turned back it measures 10 by 20 again.
  const QTransform turn = QTransform().rotate(-angle);
  const QTransform matrix = transform ? *transform : QTransform();
  // The bounds start at the far ends of the float range, so the first ordinary point replaces all
  // four.
  double minX = 3.4028235e38, minY = 3.4028235e38, maxX = -3.4028235e38, maxY = -3.4028235e38;
  for (unsigned int i = 0; i < count; ++i) {
    const QPointF q = matrix.map(angle != 0 ? turn.map(points[i]) : points[i]);
    minX = std::min(minX, q.x()), minY = std::min(minY, q.y());
    maxX = std::max(maxX, q.x()), maxY = std::max(maxY, q.y());
  }
  // Without the guard, filling the fields would call the setters again as if the user had typed.
  QScopedValueRollback guard(writing_, true);
  angle_->SetAngle(angle);
  enablePosition(angle);
  width_->SetMm(maxX - minX), height_->SetMm(maxY - minY);
  shape_.SetWidth(width_->GetMm(), false), shape_.SetHeight(height_->GetMm(), false);
  // The turn is about the origin, so it keeps the size but not the place: at 90 degrees a centre
  // at (50, 0) comes back at (0, -50). The stored position therefore stays.
  if (angle != 0) return;
  x_->SetMm(minX), y_->SetMm(minY);
  shape_.SetPosX(x_->GetMm(), false), shape_.SetPosY(y_->GetMm(), false);
}

void CRectDlg::OnObjectAbortedImpl() {
  shape_.Clear();
  show(RectValues{});
}

bool CRectDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, helpContext_)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
