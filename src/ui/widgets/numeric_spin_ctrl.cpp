/*
 * Builds two stacked arrow buttons whose clicks add or subtract the delta on the linked spin box.
 */
#include "ui/widgets/numeric_spin_ctrl.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "framework/handler_catch.h"

namespace veyra::widgets {
namespace {

QToolButton* stepButton(Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  // Holding a button down keeps stepping.
  button->setAutoRepeat(true);
  // A click leaves the keyboard focus where it is, for example in the field.
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  return button;
}

}  // namespace

CNumericSpinCtrl::CNumericSpinCtrl(QWidget* parent)
    : QWidget(parent), up_(stepButton(Qt::UpArrow, this)), down_(stepButton(Qt::DownArrow, this)) {
  up_->setObjectName(QStringLiteral("up"));
  down_->setObjectName(QStringLiteral("down"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, [this] { step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void CNumericSpinCtrl::step(int change) {
  // Null before a buddy is set, and again once the field has been destroyed.
  if (!buddy_) return;
  // setValue keeps the result within the field's range: at a maximum of 10, 9.8 plus a delta of
  // 0.5 gives 10.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { buddy_->setValue(buddy_->value() + change * delta_); });
}

}  // namespace veyra::widgets
