// The line tool's page: six controls bound to the line's values.
#include "line_dlg.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <cmath>

#include "framework/handler_catch.h"
#include "funclib/pixel_maths/small_maths.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/dimension_field.h"
#include "vector_line.h"

namespace veyra::vector_tools {

using fields::CDimensionField;

// The page keeps a reference to the line, which must therefore outlive it. The signals are
// connected before the first fill at the end, and the writing flag keeps that fill from calling
// the line's setters.
CLineDlg::CLineDlg(CVectorLine& line, double resX, double resY)
    : CEditPlugInDlg(kTemplate), line_(line), angle_(new controls::angle_pulldown::CAnglePulldownCtrl(this)) {
  setObjectName(QString::number(kTemplate));
  auto* form = new QFormLayout(this);
  // The id becomes the object name, which is what field() searches by, and the resolution is that
  // of the axis the value is measured on; the length uses the horizontal one.
  const auto make = [&](int id, double res, const QString& label) {
    auto* f = new CDimensionField(this);
    f->setObjectName(QString::number(id));
    f->SetRes(res);
    form->addRow(label, f);
    return f;
  };
  angle_->setObjectName(QStringLiteral("209"));
  form->addRow(tr("Angle"), angle_);
  length_ = make(205, resX, tr("Length"));
  x1_ = make(214, resX, tr("Start X"));
  y1_ = make(245, resY, tr("Start Y"));
  x2_ = make(246, resX, tr("End X"));
  y2_ = make(247, resY, tr("End Y"));
  const std::pair<CDimensionField*, void (CVectorLine::*)(double, bool)> setters[] = {
      {length_, &CVectorLine::SetLength},
      {x1_, &CVectorLine::SetX1},
      {y1_, &CVectorLine::SetY1},
      {x2_, &CVectorLine::SetX2},
      {y2_, &CVectorLine::SetY2}};
  // The table is local to the constructor, so each lambda copies its field pointer and setter
  // instead of referring to the entry.
  for (const auto& [f, setter] : setters)
    connect(f, &CDimensionField::changed, this, [this, f = f, setter = setter] {
      // A value the page itself writes may signal a change too; without this return it would go
      // back into the line as if it had been typed.
      if (writing_) return;
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { (line_.*setter)(f->GetMm(), true); });
    });
  // The two signals differ in the final flag handed to SetAngle: angleChange passes false,
  // angleChanged passes true.
  angle_->angleChange().connect([this](double a) { angleEntered(a, false); });
  angle_->angleChanged().connect([this](double a) { angleEntered(a, true); });
  UpdateParameterFromPlugin(false);
}

// Covers the five dimension fields; the angle's id 209 and unknown ids give null, and the angle
// control has its own accessor.
CDimensionField* CLineDlg::field(int id) const {
  for (CDimensionField* f : {length_, x1_, y1_, x2_, y2_})
    if (f->objectName().toInt() == id) return f;
  return nullptr;
}

template <class F>
void CLineDlg::writing(F&& f) {
  // The former value is put back instead of false, so a nested write does not lift the guard of
  // the outer one.
  const bool was = writing_;
  writing_ = true;
  f();
  writing_ = was;
}

// The control hands over angles of the system's convention (east, counter-clockwise).
void CLineDlg::angleEntered(double degrees, bool final) {
  if (writing_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__,
               [&] { line_.SetAngle(pixel_maths::NormalizeAngle(degrees, 360), true, final); });
}

// With wholeLength the fraction is cut off, not rounded: 12.8 shows as 12. This changes what the
// field shows, not the line's own length.
void CLineDlg::showValues(const LineValues& v, bool wholeLength) {
  writing([&] {
    x1_->SetMm(v.x1), y1_->SetMm(v.y1), x2_->SetMm(v.x2), y2_->SetMm(v.y2);
    length_->SetMm(wholeLength ? std::trunc(v.length) : v.length);
    angle_->SetAngle(v.angle);
  });
}

void CLineDlg::UpdateParameterFromPlugin(bool) { showValues(line_.values(), true); }

// Leaves the four point fields untouched, since they are where the change came from.
void CLineDlg::ShowLengthAndAngle(const LineValues& v) {
  writing([&] {
    length_->SetMm(v.length);
    angle_->SetAngle(v.angle);
  });
}

// The start fields are left out: a new length or angle moves the end point.
void CLineDlg::ShowEnd(const LineValues& v) {
  writing([&] {
    x2_->SetMm(v.x2);
    y2_->SetMm(v.y2);
  });
}

// Ready and changed outlines both come through here. Without points the values flow from the
// fields into the line, with rebuild off; with points they flow from the outline into the line and
// then back into the fields.
void CLineDlg::outline(QTransform* transform, QPointF* points, unsigned int count) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (count == 0 || !points) {
      // The fields' values stay the line's.
      line_.SetX1(x1_->GetMm(), false), line_.SetY1(y1_->GetMm(), false);
      line_.SetX2(x2_->GetMm(), false), line_.SetY2(y2_->GetMm(), false);
      line_.SetLength(length_->GetMm(), false);
      line_.SetAngle(0, false, false);
      return;
    }
    // A missing transform counts as the identity. The length is shown with its fraction here,
    // unlike in UpdateParameterFromPlugin.
    line_.TakeOutline(transform ? *transform : QTransform(), points, count);
    showValues(line_.values(), false);
  });
}

void CLineDlg::OnObjectReadyImpl(QTransform* t, QPointF* p, unsigned int n) { outline(t, p, n); }
void CLineDlg::OnObjectChangedImpl(QTransform* t, QPointF* p, unsigned int n) { outline(t, p, n); }

// The line is emptied first, then the fields are set to the default values under the writing flag,
// so these do not reach the line's setters.
void CLineDlg::OnObjectAbortedImpl() {
  line_.Clear();
  showValues(LineValues{}, false);
}

// Key_Enter is the keypad's key, so both count. The base class receives the key afterwards in
// either case.
void CLineDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { line_.FinishTyped(); });
  CEditPlugInDlg::keyPressEvent(e);
}

// The help key is tried before the base class sees the event; returning true ends its handling.
bool CLineDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CEditPlugInDlg::event(e);
}

}  // namespace veyra::vector_tools
