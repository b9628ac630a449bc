#include "plugins/colorinfo/dialogs/protect_mark_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/single_color.h"
#include "funclib/design_utils/model_queries.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/help_context.h"

namespace veyra::colorinfo {

namespace protect_mark {

constexpr unsigned long kFieldStyle = 0x1111;

controls::huemark::CSingleColorCtrl* fieldOf(ISingleColor* field) {
  return static_cast<controls::huemark::CSingleColorCtrl*>(field);
}
ICustomSingleColor* customOf(ISingleColor* field) { return static_cast<ICustomSingleColor*>(fieldOf(field)); }

// The design's mark colour (0xAARRGGBB) as the colour field's colour reference (0x00BBGGRR).
unsigned long referenceOf(unsigned int mark) {
  return ((mark >> 16) & 0xFFu) | (mark & 0xFF00u) | (mark & 0xFFu) << 16;
}

}  // namespace protect_mark

CPMDialog::CPMDialog(CPackageDialog& page)
    : CPinnableDialog(kTemplate, &page, false), page_(&page), hover_(*this, HoverClose::Margins{}) {
  setWindowTitle(tr("Protect and mark"));
  setFont(page.font());
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 24, 6, 6);
  VEYRA_CHECK(
      controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&field_)),
      nullptr);
  VEYRA_CHECK(
      controls::createControl(CLSID_GlideryCtrl, this, iid_of<IGlideryCtrl>(), reinterpret_cast<void**>(&slider_)),
      nullptr);
  colourField()->setObjectName(QString::number(kColourField));
  slider()->setObjectName(QString::number(kSlider));
  colourField()->setMinimumSize(140, 22);
  slider()->setMinimumSize(140, 20);
  auto* label = new QLabel(tr("Opacity"), this);
  label->setObjectName(QString::number(kLabel));
  grid->addWidget(addButton(kColourButton, tr("Mark colour")), 0, 0);
  grid->addWidget(colourField(), 0, 1);
  grid->addWidget(label, 1, 0);
  grid->addWidget(slider(), 1, 1);
  grid->addWidget(addButton(kInvertProtect, tr("Invert protect")), 2, 0);
  grid->addWidget(addButton(kProtectOff, tr("Protect off")), 2, 1);
  grid->addWidget(addButton(kInvertMark, tr("Invert mark")), 3, 0);
  grid->addWidget(addButton(kMarkOff, tr("Mark off")), 3, 1);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_CHECK(field_->put_Style(protect_mark::kFieldStyle), protect_mark::customOf(field_));
    VEYRA_CHECK(field_->put_PictureMode(SCPictureMode_None), protect_mark::customOf(field_));
    slider_->put_MinRange(0);
    slider_->put_MaxRange(255);
    slider_->put_Value(255);
    slider_->put_SendAlwaysValueChangedEvent(false);
  });
  static_cast<controls::slider::CGlideryCtrl*>(slider_)->valueChanged().connect([this](int v) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      VEYRA_CHECK(field_->put_Opacity(static_cast<unsigned short>(v)), protect_mark::customOf(field_));
      if (page_) page_->OnToolMarkOpacity(static_cast<unsigned int>(v));
    });
  });
  protect_mark::fieldOf(field_)->colorChanged().connect([this](unsigned long colour) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (page_) page_->OnToolMarkColour(static_cast<unsigned int>(colour));
    });
  });
  // The pointer over the controls is over the window too.
  setMouseTracking(true);
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

CPMDialog::~CPMDialog() {
  if (field_) protect_mark::customOf(field_)->Detach();
}

QPushButton* CPMDialog::addButton(int id, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::number(id));
  if (id != kColourButton)
    connect(b, &QPushButton::clicked, this,
            [this, id] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { clicked(id); }); });
  return b;
}

QPushButton* CPMDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
QWidget* CPMDialog::colourField() const { return protect_mark::fieldOf(field_); }
QWidget* CPMDialog::slider() const { return static_cast<controls::slider::CGlideryCtrl*>(slider_); }

void CPMDialog::clicked(int id) {
  if (!page_) return;
  switch (id) {
    case kInvertProtect: page_->ToggleProtectionOfAllScreens(); break;
    case kProtectOff: page_->HideProtectionOfAllScreens(); break;
    case kInvertMark: page_->ToggleMarkOfAllScreens(); break;
    case kMarkOff: page_->HideMarkOfAllScreens(); break;
    default: break;
  }
}

void CPMDialog::SetScreen(short screen) {
  screen_ = screen;
  IPattern* design = page_ ? page_->design() : nullptr;
  if (!design) return;
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  VEYRA_CHECK(protect_mark::customOf(field_)->SetColorRGB(protect_mark::referenceOf(mark)),
              protect_mark::customOf(field_));
}

void CPMDialog::EnableButtons(bool enable) {
  for (int id : {kColourButton, kInvertMark, kMarkOff}) button(id)->setEnabled(enable);
  IPattern* design = page_ ? page_->design() : nullptr;
  const bool protect = enable && design && screen_ >= 0 &&
                       !IsScreenVirtual(design, page_->packageNr(), static_cast<unsigned short>(screen_));
  for (int id : {kInvertProtect, kProtectOff}) button(id)->setEnabled(protect);
}

void CPMDialog::SetMarkOpacity(unsigned char opacity) {
  VEYRA_CHECK(slider_->put_Value(opacity), static_cast<IUnknown*>(slider_));
  VEYRA_CHECK(field_->put_Opacity(opacity), protect_mark::customOf(field_));
}

void CPMDialog::mouseMoveEvent(QMouseEvent* e) {
  hover_.pointerAt(e->globalPosition().toPoint());
  CPinnableDialog::mouseMoveEvent(e);
}

bool CPMDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseMove) hover_.pointerAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
  return CPinnableDialog::eventFilter(watched, e);
}

void CPMDialog::leaveEvent(QEvent* e) {
  CPinnableDialog::leaveEvent(e);
  // Left towards the caption or just past the border: the check decides once it is out.
  hover_.start();
}

bool CPMDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CPinnableDialog::event(e);
}

}  // namespace veyra::colorinfo
