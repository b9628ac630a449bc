/*
 * Builds the small panel that shows the design's mark colour and opacity and passes the user's
 * changes on. Values come in through SetScreenAndMarkColor and SetOpacity; they go out as calls to
 * the page, from the reports given to the colour controls and from the two buttons. The page is
 * held by a QPointer that is tested before each call through it, so the panel can outlast the
 * page's own teardown.
 */
#include "plugins/colorinfo/dialogs/tool_mark_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "plugins/colorinfo/dialogs/mark_colour_controls.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/dialogs/help_context.h"

namespace veyra::colorinfo {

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
  // The controls have to exist before the grid is filled, because colourField() and slider() read
  // them through marks_.
  marks_ = std::make_unique<MarkColourControls>(*this, kColourField, kSlider,
                                                MarkColourControls::Reports{[this](unsigned int v) {
                                                                              if (page_) page_->OnMarkWindowOpacity(v);
                                                                            },
                                                                            [this](unsigned int colour) {
                                                                              if (page_)
                                                                                page_->OnMarkWindowColour(colour);
                                                                            }});
  grid->addWidget(button269, 0, 0);
  grid->addWidget(colourField(), 0, 1);
  grid->addWidget(text272, 1, 0);
  grid->addWidget(slider(), 1, 1);
  grid->addWidget(toggle, 2, 0);
  grid->addWidget(off, 2, 1);
  // Exceptions must not pass from a slot into Qt's event loop, so the call to the page runs inside
  // handlerGuard.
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
  hover_.followPointer();
}

CMDialog::~CMDialog() {
  // When the page closes the panel itself, it has already cleared its mDialog_ before the delete
  // brings control here.
  if (page_) page_->OnMarkWindowDestroyed(this);
}

QWidget* CMDialog::colourField() const { return marks_->field(); }
QWidget* CMDialog::slider() const { return marks_->slider(); }
IGlideryCtrl* CMDialog::sliderControl() const { return marks_->sliderControl(); }

// The screen number is only stored. The field is refreshed at each call, also for the same screen,
// and gets a null design once the page is gone.
void CMDialog::SetScreenAndMarkColor(unsigned short screen) {
  screen_ = screen;
  marks_->showMarkColourOf(page_ ? page_->design() : nullptr);
}

void CMDialog::SetOpacity(unsigned char opacity) { marks_->setOpacity(opacity); }

bool CMDialog::keepsOpenAt(const QPoint& global) const { return hover_.keepsOpenAt(global); }

void CMDialog::showEvent(QShowEvent* e) {
  CPinnableDialog::showEvent(e);
  firstShow_ = false;
}

void CMDialog::moveEvent(QMoveEvent* e) {
  CPinnableDialog::moveEvent(e);
  // Moves made before the first show event has finished are not reported, so the initial placing
  // does not replace the position the page remembers. The frame's corner is sent because
  // QWidget::move also places the frame; with the client area's corner the panel would drift by
  // the frame's size at each reopening.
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
