/*
 * Creates the two child controls through the control registry, places them by the display's
 * layout, and links them with the display. The window keeps no colour or opacity of its own: the
 * setters push values into the controls, and opacity() reads the slider back. The display passed
 * in is also the parent widget and must outlive the signal handlers, which hold it as a plain
 * pointer.
 */
#include "mark_color_wnd.h"

#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/single_color.h"
#include "tintwell_ctl.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"

namespace veyra::controls::tintwell {

namespace {
// Serve as the object names of the children, so they can be found by number.
constexpr int kFieldId = 115;
constexpr int kSliderId = 122;
}  // namespace

CMarkColorWnd::CMarkColorWnd(CTintwellCtl* display, COLORREF colour, unsigned short opacity) : QWidget(display) {
  setObjectName(QStringLiteral("MarkColorWnd"));
  const QRect r = display->layout().markColour.toQRect();
  setGeometry(r);
  VEYRA_CHECK(createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&field_)),
              nullptr);
  VEYRA_CHECK(createControl(CLSID_GlideryCtrl, this, iid_of<IGlideryCtrl>(), reinterpret_cast<void**>(&slider_)),
              nullptr);
  auto* field = static_cast<huemark::CSingleColorCtrl*>(field_);
  auto* slider = static_cast<slider::CGlideryCtrl*>(slider_);
  field->setObjectName(QString::number(kFieldId));
  slider->setObjectName(QString::number(kSliderId));
  const int w = r.width();
  field->setGeometry(0, 0, w, 22);
  // Reaches 2 pixels past the window on both sides: with a width of 100 it runs from -2 to 102.
  slider->setGeometry(-2, 24, w + 4, 20);
  field_->put_Style(0x1111);
  field_->put_Opacity(opacity);
  field_->put_color(colour);
  slider_->put_SliderType(SliderType_Normal);
  slider_->put_SliderStyle(SliderStyle_3D);
  slider_->put_TypeOfValueText(SliderShowValueStyle_None);
  slider_->put_MinRange(0);
  slider_->put_MaxRange(255);
  slider_->put_Value(opacity);
  slider_->put_SendAlwaysValueChangedEvent(false);
  // Connected after the starting values are set, so setting them does not reach the display as a
  // user's change.
  slider->valueChanged().connect([this, display](int v) {
    field_->put_Opacity(static_cast<unsigned short>(v));
    display->markOpacityMoved(v);
  });
  field->colorChanged().connect([display](unsigned long c) { display->markColourPicked(c); });
}

void CMarkColorWnd::setColour(COLORREF colour) { field_->put_color(colour); }

void CMarkColorWnd::setOpacity(unsigned short opacity) {
  slider_->put_Value(opacity);
  // Set directly, so the field does not depend on the slider reporting a value set by code.
  field_->put_Opacity(opacity);
}

unsigned short CMarkColorWnd::opacity() const {
  // Full opacity, the top of the slider's range, is the answer if the slider cannot give its
  // value.
  int v = 255;
  slider_->get_Value(&v);
  return static_cast<unsigned short>(v);
}

void CMarkColorWnd::detach() {
  ComPtr<ICustomSingleColor> custom;
  // A field without this interface is left as it is; field_ itself stays set either way.
  if (SUCCEEDED(queryInterface(field_, &custom)) && custom) custom->Detach();
}

QWidget* CMarkColorWnd::field() const { return static_cast<huemark::CSingleColorCtrl*>(field_); }
QWidget* CMarkColorWnd::slider() const { return static_cast<slider::CGlideryCtrl*>(slider_); }

}  // namespace veyra::controls::tintwell
