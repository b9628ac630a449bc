/*
 * Builds the small window that steers the page's protect and mark display, and passes each press,
 * colour or opacity on to the page. The page is held in a QPointer, which turns null when the page
 * is destroyed, so it is tested before each use. Buttons are found again by the number they carry
 * as object name. Enabling depends on the screen stored last, so SetScreen has to come before
 * EnableButtons.
 */
#include "plugins/colorinfo/dialogs/protect_mark_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/model_queries.h"
#include "plugins/colorinfo/dialogs/mark_colour_controls.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/dialogs/help_context.h"

namespace veyra::colorinfo {

CPMDialog::CPMDialog(CPackageDialog& page)
    : CPinnableDialog(kTemplate, &page, false), page_(&page), hover_(*this, HoverClose::Margins{}) {
  setWindowTitle(tr("Protect and mark"));
  setFont(page.font());
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 24, 6, 6);
  // Must exist before the grid is filled: colourField() and slider() fetch their widgets from it.
  marks_ = std::make_unique<MarkColourControls>(*this, kColourField, kSlider,
                                                MarkColourControls::Reports{[this](unsigned int v) {
                                                                              if (page_) page_->OnToolMarkOpacity(v);
                                                                            },
                                                                            [this](unsigned int colour) {
                                                                              if (page_)
                                                                                page_->OnToolMarkColour(colour);
                                                                            }});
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
  hover_.followPointer();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete
// MarkColourControls to delete it.
CPMDialog::~CPMDialog() = default;

QPushButton* CPMDialog::addButton(int id, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::number(id));
  // The colour button gets no click handler here; clicked() has no case for its number either.
  if (id != kColourButton)
    connect(b, &QPushButton::clicked, this,
            [this, id] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { clicked(id); }); });
  return b;
}

// Null for a number that addButton was never given. EnableButtons uses the result untested, so its
// lists may hold only numbers the constructor has created.
QPushButton* CPMDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }
QWidget* CPMDialog::colourField() const { return marks_->field(); }
QWidget* CPMDialog::slider() const { return marks_->slider(); }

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
  marks_->showMarkColourOf(page_ ? page_->design() : nullptr);
}

void CPMDialog::EnableButtons(bool enable) {
  for (int id : {kColourButton, kInvertMark, kMarkOff}) button(id)->setEnabled(enable);
  IPattern* design = page_ ? page_->design() : nullptr;
  // The test for a negative screen must stay ahead of the cast: -1, the value before the first
  // SetScreen, would become screen 65535.
  const bool protect = enable && design && screen_ >= 0 &&
                       !IsScreenVirtual(design, page_->packageNr(), static_cast<unsigned short>(screen_));
  for (int id : {kInvertProtect, kProtectOff}) button(id)->setEnabled(protect);
}

void CPMDialog::SetMarkOpacity(unsigned char opacity) { marks_->setOpacity(opacity); }

bool CPMDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CPinnableDialog::event(e);
}

}  // namespace veyra::colorinfo
