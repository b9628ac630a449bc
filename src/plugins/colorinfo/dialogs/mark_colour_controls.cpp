/*
 * Creates a colour field and an opacity slider in a parent widget and passes their changes to two
 * callbacks. Slider moves also set the field's opacity, while showMarkColourOf() and setOpacity()
 * bring values in from outside. Both controls are kept as plain interface pointers, so this object
 * has to be destroyed before the parent deletes them.
 */
#include "plugins/colorinfo/dialogs/mark_colour_controls.h"

#include <QString>
#include <QWidget>
#include <utility>

#include "framework/handler_catch.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/single_color.h"
#include "framework/veyra_exception.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"

namespace veyra::colorinfo {
namespace {

constexpr unsigned long kFieldStyle = 0x1111;

controls::huemark::CSingleColorCtrl* controlOf(ISingleColor* field) {
  return static_cast<controls::huemark::CSingleColorCtrl*>(field);
}
ICustomSingleColor* customOf(ISingleColor* field) { return static_cast<ICustomSingleColor*>(controlOf(field)); }

// The design's mark colour (0xAARRGGBB) as the colour field's colour reference (0x00BBGGRR).
unsigned long referenceOf(unsigned int mark) {
  // Swaps red and blue and drops the alpha byte: 0xFF112233 gives 0x11, 0x2200 and 0x330000,
  // together 0x00332211.
  return ((mark >> 16) & 0xFFu) | (mark & 0xFF00u) | (mark & 0xFFu) << 16;
}

}  // namespace

MarkColourControls::MarkColourControls(QWidget& parent, int fieldId, int sliderId, Reports reports)
    : reports_(std::move(reports)) {
  VEYRA_CHECK(
      controls::createControl(CLSID_SingleColor, &parent, iid_of<ISingleColor>(), reinterpret_cast<void**>(&field_)),
      nullptr);
  VEYRA_CHECK(
      controls::createControl(CLSID_GlideryCtrl, &parent, iid_of<IGlideryCtrl>(), reinterpret_cast<void**>(&slider_)),
      nullptr);
  field()->setObjectName(QString::number(fieldId));
  slider()->setObjectName(QString::number(sliderId));
  field()->setMinimumSize(140, 22);
  slider()->setMinimumSize(140, 20);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_CHECK(field_->put_Style(kFieldStyle), customOf(field_));
    VEYRA_CHECK(field_->put_PictureMode(SCPictureMode_None), customOf(field_));
    slider_->put_MinRange(0);
    slider_->put_MaxRange(255);
    slider_->put_Value(255);
    slider_->put_SendAlwaysValueChangedEvent(false);
  });
  // Connected after the range and the starting value of 255 are set, so that setup is not reported
  // as a move.
  static_cast<controls::slider::CGlideryCtrl*>(slider_)->valueChanged().connect([this](int v) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      VEYRA_CHECK(field_->put_Opacity(static_cast<unsigned short>(v)), customOf(field_));
      // Either callback may be left empty; the field follows the slider even then.
      if (reports_.opacity) reports_.opacity(static_cast<unsigned int>(v));
    });
  });
  controlOf(field_)->colorChanged().connect([this](unsigned long colour) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (reports_.colour) reports_.colour(static_cast<unsigned int>(colour));
    });
  });
}

MarkColourControls::~MarkColourControls() {
  // Has to run while the field exists, since field_ is not cleared when the parent deletes its
  // children.
  if (field_) customOf(field_)->Detach();
}

QWidget* MarkColourControls::field() const { return controlOf(field_); }
QWidget* MarkColourControls::slider() const { return static_cast<controls::slider::CGlideryCtrl*>(slider_); }

void MarkColourControls::showMarkColourOf(IPattern* design) {
  if (!design) return;
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  // Only the colour is taken over; the mark's alpha byte is lost in referenceOf(), so opacity has
  // to come through setOpacity().
  VEYRA_CHECK(customOf(field_)->SetColorRGB(referenceOf(mark)), customOf(field_));
}

void MarkColourControls::setOpacity(unsigned char opacity) {
  VEYRA_CHECK(slider_->put_Value(opacity), static_cast<IUnknown*>(slider_));
  // Set directly as well, so the field is right even if the slider already stood at this value and
  // reports no change.
  VEYRA_CHECK(field_->put_Opacity(opacity), customOf(field_));
}

}  // namespace veyra::colorinfo
