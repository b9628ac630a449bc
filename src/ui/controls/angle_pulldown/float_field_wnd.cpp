/*
 * Creates the float field through the control registry, without label or border, keeps it as large
 * as this window and passes its value changes on to the owner; without a field the window stays
 * empty and value() answers 0.
 */
#include "float_field_wnd.h"

#include "ui/controls/frame/control_registry.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::angle_pulldown {

namespace {
constexpr double kFieldMin = -360.0, kFieldMax = 360.0;
}

CFloatFieldWnd::CFloatFieldWnd(QWidget* owner, std::function<void()> fieldChanged)
    : QWidget(owner), fieldChanged_(std::move(fieldChanged)) {
  setObjectName(QString::number(kWindowId));
  if (FAILED(createControl(CLSID_FloatField, this, iid_of<IFloatField>(), reinterpret_cast<void**>(&field_)))) return;
  auto* field = static_cast<unitproxy::CFloatField*>(field_);
  fieldWidget_ = field;
  field->setObjectName(QString::number(kFieldId));
  field->setWindowTitle(QStringLiteral("FloatField"));
  setFocusProxy(field->edit());
  field_->SetLabelLength(-1);
  field_->SetBorder(0);
  field_->SetMin(kFieldMin);
  field_->SetMax(kFieldMax);
  // This window is the context object, so Qt drops a call still waiting in the queue when the
  // window is destroyed.
  field->valueChanged().connect([this] { QMetaObject::invokeMethod(this, fieldChanged_, Qt::QueuedConnection); });
}

double CFloatFieldWnd::value() const {
  double v = 0.0;
  if (field_) field_->GetValue(&v);
  return v;
}

void CFloatFieldWnd::resizeEvent(QResizeEvent*) {
  if (fieldWidget_) fieldWidget_->setGeometry(rect());
}

}  // namespace veyra::controls::angle_pulldown
