#include "plugins/colorinfo/dialogs/tool_mark_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/single_color.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/help_context.h"

namespace veyra::colorinfo {

namespace mark_panel {

constexpr unsigned long kFieldStyle = 0x1111;

ICustomSingleColor* customOf(ISingleColor* field) {
  return static_cast<ICustomSingleColor*>(static_cast<controls::huemark::CSingleColorCtrl*>(field));
}

// The design's mark colour (0xAARRGGBB) as the colour field's colour reference (0x00BBGGRR).
unsigned long referenceOf(unsigned int mark) {
  return ((mark >> 16) & 0xFFu) | (mark & 0xFF00u) | (mark & 0xFFu) << 16;
}

}  // namespace mark_panel

CMDialog::CMDialog(CPackageDialog& page)
    : CPinnableDialog(kTemplate, &page, false), page_(&page), hover_(*this, {kSideMargin, kTopMargin, kBottomMargin}) {
  setWindowTitle(tr("Mark colour"));
  setFont(page.font());
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 24, 6, 6);
  auto* button269 = new QPushButton(tr("Mark"), this);
  button269->setObjectName(QStringLiteral("269"));
  auto* text272 = new QLabel(tr("Opacity"), this);
  text272->setObjectName(QStringLiteral("272"));
  auto* toggle = new QPushButton(tr("Toggle marks"), this);
  toggle->setObjectName(QString::number(kToggleButton));
  auto* off = new QPushButton(tr("Marks off"), this);
  off->setObjectName(QString::number(kOffButton));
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
  grid->addWidget(button269, 0, 0);
  grid->addWidget(colourField(), 0, 1);
  grid->addWidget(text272, 1, 0);
  grid->addWidget(slider(), 1, 1);
  grid->addWidget(toggle, 2, 0);
  grid->addWidget(off, 2, 1);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_CHECK(field_->put_Style(mark_panel::kFieldStyle), mark_panel::customOf(field_));
    VEYRA_CHECK(field_->put_PictureMode(SCPictureMode_None), mark_panel::customOf(field_));
    slider_->put_MinRange(0);
    slider_->put_MaxRange(255);
    slider_->put_Value(255);
    slider_->put_SendAlwaysValueChangedEvent(false);
  });
  static_cast<controls::slider::CGlideryCtrl*>(slider_)->valueChanged().connect([this](int v) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      VEYRA_CHECK(field_->put_Opacity(static_cast<unsigned short>(v)), mark_panel::customOf(field_));
      if (page_) page_->OnMarkWindowOpacity(static_cast<unsigned int>(v));
    });
  });
  static_cast<controls::huemark::CSingleColorCtrl*>(field_)->colorChanged().connect([this](unsigned long colour) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (page_) page_->OnMarkWindowColour(static_cast<unsigned int>(colour));
    });
  });
  connect(toggle, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (page_) page_->ToggleMarkOfAllScreens();
    });
  });
  connect(off, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (page_) page_->HideMarkOfAllScreens();
    });
  });
  // The pointer over the controls is over the panel too.
  setMouseTracking(true);
  for (QWidget* w : findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
}

CMDialog::~CMDialog() {
  if (field_) {
    ComPtr<ICustomSingleColor> custom;
    if (SUCCEEDED(queryInterface(field_, custom.ReleaseAndGetAddressOf())) && custom) custom->Detach();
  }
  if (page_) page_->OnMarkWindowDestroyed(this);
}

QWidget* CMDialog::colourField() const { return static_cast<controls::huemark::CSingleColorCtrl*>(field_); }
QWidget* CMDialog::slider() const { return static_cast<controls::slider::CGlideryCtrl*>(slider_); }

void CMDialog::SetScreenAndMarkColor(unsigned short screen) {
  screen_ = screen;
  IPattern* design = page_ ? page_->design() : nullptr;
  if (!design) return;
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  VEYRA_CHECK(mark_panel::customOf(field_)->SetColorRGB(mark_panel::referenceOf(mark)), mark_panel::customOf(field_));
}

void CMDialog::SetOpacity(unsigned char opacity) {
  VEYRA_CHECK(slider_->put_Value(opacity), static_cast<IUnknown*>(slider_));
  VEYRA_CHECK(field_->put_Opacity(opacity), mark_panel::customOf(field_));
}

bool CMDialog::keepsOpenAt(const QPoint& global) const { return hover_.keepsOpenAt(global); }

void CMDialog::mouseMoveEvent(QMouseEvent* e) {
  hover_.pointerAt(e->globalPosition().toPoint());
  CPinnableDialog::mouseMoveEvent(e);
}

bool CMDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseMove) hover_.pointerAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
  return CPinnableDialog::eventFilter(watched, e);
}

void CMDialog::leaveEvent(QEvent* e) {
  CPinnableDialog::leaveEvent(e);
  // Left towards the caption or just past the border: the check decides once it is out.
  hover_.start();
}

void CMDialog::showEvent(QShowEvent* e) {
  CPinnableDialog::showEvent(e);
  firstShow_ = false;
}

void CMDialog::moveEvent(QMoveEvent* e) {
  CPinnableDialog::moveEvent(e);
  if (!firstShow_ && page_) page_->OnMarkWindowMoved(frameGeometry().topLeft());
}

bool CMDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CPinnableDialog::event(e);
}

// ---- the creation functions

CMDialog* CreateMarkPanel(CPackageDialog& page) { return new CMDialog(page); }
QWidget* MarkPanelWindow(CMDialog& panel) { return &panel; }
void SetMarkPanelScreen(CMDialog& panel, unsigned short screen) { panel.SetScreenAndMarkColor(screen); }
void SetMarkPanelOpacity(CMDialog& panel, unsigned char opacity) { panel.SetOpacity(opacity); }

}  // namespace veyra::colorinfo
