// The two arrangements of the output parameter window: a window of its own beside the
// colour-information window, and a panel inside a CAM front end, which applies the values
// itself and so has no buttons.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::outputparams {
namespace {

// The icons and the differences button keep their place while hidden: the lists beside them do
// not change their width as the calibration's state changes.
QHBoxLayout* stateRow(QWidget* a, QWidget* b, QWidget* c) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : {a, b, c}) {
    QSizePolicy kept = w->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    w->setSizePolicy(kept);
    row->addWidget(w);
  }
  return row;
}

}  // namespace

// The lists and the calibration's state beside the calibrations' tree, the pages below, the
// buttons at the foot.
void COutputParamDialog::layOutAsWindow() {
  auto* layout = new QGridLayout(this);
  auto* lists = new QGridLayout;
  if (screens_) {
    lists->addWidget(new QLabel(tr("Screen:"), this), 0, 0);
    lists->addWidget(screens_, 0, 1);
  }
  lists->addWidget(new QLabel(tr("Device type:"), this), 1, 0);
  lists->addWidget(device_, 1, 1);
  lists->addWidget(new QLabel(tr("Pre-processing:"), this), 2, 0);
  lists->addWidget(preProcessing_, 2, 1);
  lists->addLayout(stateRow(stateIcon_, warningIcon_, details_), 1, 2, 2, 1);
  lists->setColumnStretch(1, 1);
  layout->addLayout(lists, 0, 0);
  tree_->setFixedHeight(84);
  layout->addWidget(tree_, 0, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  layout->addWidget(tabs_, 1, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {apply_, applyAll_, close_}) buttons->addWidget(b);
  layout->addLayout(buttons, 2, 0, 1, 2);
}

// A narrow column of the screen, the lists, the state and the tree, the pages filling the rest;
// the front end reads the values through the component.
void COutputParamDialog::layOutForFrontEnd() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* column = new QVBoxLayout;
  const auto labelled = [&](const QString& label, QWidget* w) {
    column->addWidget(new QLabel(label, this));
    column->addWidget(w);
  };
  if (screens_) labelled(tr("Screen:"), screens_);
  labelled(tr("Device type:"), device_);
  labelled(tr("Pre-processing:"), preProcessing_);
  column->addLayout(stateRow(stateIcon_, warningIcon_, details_));
  column->addWidget(tree_, 1);
  layout->addLayout(column);
  layout->addWidget(tabs_, 1);
  for (QPushButton* b : {apply_, applyAll_, close_}) b->hide();
}

// In a front end the window draws no background of its own; without a design only the places of
// the pages and the screen list are filled, so that the front end shows through elsewhere.
void COutputParamDialog::paintEvent(QPaintEvent* e) {
  if (mode_ != eCAMMode) return CVeyraCenteredResizingDialog::paintEvent(e);
  if (design_) return;
  QPainter painter(this);
  for (QWidget* w : {static_cast<QWidget*>(tabs_), static_cast<QWidget*>(screens_)})
    if (w) painter.fillRect(w->geometry(), palette().button());
}

}  // namespace veyra::outputparams
