/*
 * Puts a numeric edit beside two small buttons. A click goes through press(), which reads the
 * number the edit shows and hands it with +1 or -1 to the step handler. Nothing in that path
 * changes the edit: the new count appears once write() is called.
 */
#include "ui/widgets/count_spin.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/handler_catch.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::widgets {

CountSpin::CountSpin(int lower, int upper, QWidget* parent)
    : QWidget(parent),
      lower_(lower),
      upper_(upper),
      edit_(new CVeyraEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
  edit_->SetEditMode(EditMode_Numeric);
  edit_->SetMinRange(lower);
  edit_->SetMaxRange(upper);
  edit_->UseArrowKeys(false);
  edit_->setMaximumWidth(60);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(edit_);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(0);
  for (QToolButton* b : {up_, down_}) {
    b->setFixedSize(16, 11);
    // Keeps the keyboard focus in the edit while a button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    buttons->addWidget(b);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  row->addLayout(buttons);
  setFocusProxy(edit_);
  connect(up_, &QToolButton::clicked, this, [this] { press(+1); });
  connect(down_, &QToolButton::clicked, this, [this] { press(-1); });
}

// With a range of 1 to 8, stepped(8, +1) stays 8 and stepped(20, -1) gives 8.
int CountSpin::stepped(int pos, int delta) const { return std::clamp(pos + delta, lower_, upper_); }

void CountSpin::read(int* value) const {
  bool ok = false;
  const int v = edit_->text().trimmed().toInt(&ok);
  if (ok) *value = v;
}

void CountSpin::write(int value) { edit_->SetValue(value); }

void CountSpin::press(int delta) {
  // read() leaves pos alone when the text is no whole number, so the handler then gets the lower
  // bound.
  int pos = lower_;
  read(&pos);
  if (step_) step_(pos, delta);
}

}  // namespace veyra::widgets
