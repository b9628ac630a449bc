/*
 * Builds the pane's controls and keeps them in step with the public value members in both
 * directions. A user's change runs through notifyIfAuto, which reads the controls back and passes
 * the pane to the notify call when apply at once is ticked; the Apply button goes to notify
 * directly. The setters go the other way: they write a member and have updateControls show it with
 * signals blocked, so a value set by the program sends no notice. The source fields stand apart:
 * SetSource writes them, and updateControls does not touch them.
 */
#include "varitint_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "qualmont_texts.h"
#include "ui/fields/dimension_field.h"

namespace veyra::print::colouring_preview {

namespace {

template <class W>
W* named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

}  // namespace

CVaritintPropSheet::CVaritintPropSheet(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  colorways = named(new QComboBox(this), 216);
  mode_ = named(new QComboBox(this), 217);
  // Adding the first item moves the current index from -1 to 0, which would already call
  // modeChanged if the signal were connected by now. The rows stand in the order of the mode
  // numbers, because imageMode is simply the row index.
  for (const int text : {kTextModeFit, kTextModeActual, kTextModePercentage, kTextModeJob})
    mode_->addItem(QualmontText(text));
  auto_ = named(new QCheckBox(QualmontText(kTextApplyAtOnce), this), 243);
  blocks_ = named(new QCheckBox(QualmontText(kTextColourBlocks), this), 256);
  fill_ = named(new QCheckBox(QualmontText(kTextFillRepeats), this), 259);
  both_ = named(new QCheckBox(QualmontText(kTextBothSides), this), 276);
  percent_ = named(new QDoubleSpinBox(this), 260);
  percent_->setRange(0.01, 100000);
  percent_->setSuffix(QStringLiteral(" %"));
  startX_ = named(new fields::CDimensionField(this), 262);
  startY_ = named(new fields::CDimensionField(this), 263);
  width_ = named(new fields::CDimensionField(this), 264);
  height_ = named(new fields::CDimensionField(this), 265);
  const int labelIds[5] = {267, 268, 269, 270, 271};
  const int labelTexts[5] = {kTextSourceWidth, kTextSourceHeight, kTextPercentage, kTextSourceX, kTextSourceY};
  for (int i = 0; i < 5; ++i) labels_[i] = named(new QLabel(QualmontText(labelTexts[i]), this), labelIds[i]);
  apply_ = named(new QPushButton(QualmontText(kTextApply), this), 210);
  int row = 0;
  grid->addWidget(colorways, row++, 0, 1, 2);
  grid->addWidget(mode_, row++, 0, 1, 2);
  grid->addWidget(blocks_, row, 0);
  grid->addWidget(both_, row++, 1);
  grid->addWidget(fill_, row++, 0, 1, 2);
  grid->addWidget(labels_[3], row, 0);
  grid->addWidget(startX_, row++, 1);
  grid->addWidget(labels_[4], row, 0);
  grid->addWidget(startY_, row++, 1);
  grid->addWidget(labels_[0], row, 0);
  grid->addWidget(width_, row++, 1);
  grid->addWidget(labels_[1], row, 0);
  grid->addWidget(height_, row++, 1);
  grid->addWidget(labels_[2], row, 0);
  grid->addWidget(percent_, row++, 1);
  grid->addWidget(auto_, row, 0);
  grid->addWidget(apply_, row++, 1);
  connect(mode_, &QComboBox::currentIndexChanged, this, [this] { modeChanged(); });
  connect(apply_, &QPushButton::clicked, this, [this] { notify(); });
  // The values are read back first, since the both-sides box is enabled from showBlocks and not
  // from the control.
  connect(blocks_, &QCheckBox::toggled, this, [this] {
    readBack();
    both_->setEnabled(showBlocks != 0);
    notifyIfAuto();
  });
  // The apply-at-once box is in this list too: ticking it sends a notice at once with everything
  // changed so far, while unticking it reads back autoApply as 0 and sends none.
  for (QCheckBox* box : {auto_, fill_, both_}) connect(box, &QCheckBox::toggled, this, [this] { notifyIfAuto(); });
  connect(colorways, &QComboBox::currentIndexChanged, this, [this] { notifyIfAuto(); });
  connect(percent_, &QDoubleSpinBox::valueChanged, this, [this] { notifyIfAuto(); });
  for (fields::CDimensionField* f : {startX_, startY_, width_, height_})
    connect(f, &fields::CDimensionField::changed, this, [this] { notifyIfAuto(); });
  updateControls();
}

QWidget* CVaritintPropSheet::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// The percentage comes back as the spin box holds it, limited to its range and rounded to two
// decimals: 33.3333 set through SetPercentage is 33.33 after the next read.
void CVaritintPropSheet::readBack() {
  autoApply = auto_->isChecked();
  showBlocks = blocks_->isChecked();
  fillWithRepeats = fill_->isChecked();
  bothSides = both_->isChecked();
  percentage = percent_->value();
  imageMode = mode_->currentIndex();
  sourceX = startX_->GetFp();
  sourceY = startY_->GetFp();
  sourceWidth = width_->GetFp();
  sourceHeight = height_->GetFp();
}

void CVaritintPropSheet::updateControls() {
  updating_ = true;
  // The blockers last until the function returns. Without them the first setter would run readBack
  // and overwrite the members not yet shown with the old contents of their controls.
  const QSignalBlocker a(auto_), b(blocks_), f(fill_), s(both_), m(mode_), p(percent_);
  auto_->setChecked(autoApply);
  blocks_->setChecked(showBlocks);
  fill_->setChecked(fillWithRepeats);
  both_->setChecked(bothSides);
  both_->setEnabled(showBlocks != 0);
  mode_->setCurrentIndex(imageMode);
  percent_->setValue(percentage);
  updating_ = false;
}

// imageMode has to be fresh before the groups are switched, so the read cannot be left to
// notifyIfAuto.
void CVaritintPropSheet::modeChanged() {
  readBack();
  EnableGroupsForMode(imageMode);
  notifyIfAuto();
}

void CVaritintPropSheet::EnableGroupsForMode(int mode) {
  switch (mode) {
    case 1:
      fill_->setEnabled(true);
      EnableGroups(false, true, false);
      break;
    case 2:
      fill_->setEnabled(false);
      EnableGroups(true, true, true);
      break;
    default:
      fill_->setEnabled(false);
      EnableGroups(false, false, false);
      break;
  }
}

// The members are refreshed even when apply at once is off, so code reading them between notices
// sees the current controls.
void CVaritintPropSheet::notifyIfAuto() {
  if (updating_) return;
  readBack();
  if (autoApply) notify();
}

void CVaritintPropSheet::notify() {
  readBack();
  if (notify_) notify_(this);
}

void CVaritintPropSheet::EnableModeCombo(bool enable) { mode_->setEnabled(enable); }

// The combo's signal is blocked in updateControls, so modeChanged does not run; which fields are
// enabled is set separately through EnableGroupsForMode.
void CVaritintPropSheet::SetLayoutMode(int mode) {
  imageMode = mode;
  updateControls();
}

// Switching the blocks off leaves bothSides as it was and only disables its box.
void CVaritintPropSheet::SetFlag256(bool on) {
  showBlocks = on;
  if (on) bothSides = 1;
  updateControls();
}

void CVaritintPropSheet::SetFlag276(bool on) {
  bothSides = on;
  updateControls();
}

void CVaritintPropSheet::SetFlag259(bool on) {
  fillWithRepeats = on;
  updateControls();
}

// The labels are indexed in the order of their ids, not of their rows: 0 and 1 are the source
// width and height, 2 the percentage, 3 and 4 the start. The dimension fields take the opposite
// sense, hence the negations.
void CVaritintPropSheet::EnableGroups(bool a, bool b, bool c) {
  labels_[3]->setEnabled(b);
  labels_[4]->setEnabled(b);
  labels_[0]->setEnabled(a);
  labels_[1]->setEnabled(a);
  labels_[2]->setEnabled(c);
  percent_->setEnabled(c);
  startX_->SetDisabled(!b);
  startY_->SetDisabled(!b);
  width_->SetDisabled(!a);
  height_->SetDisabled(!a);
}

void CVaritintPropSheet::SetSourceRes(double x, double y) {
  startX_->SetRes(x);
  width_->SetRes(x);
  startY_->SetRes(y);
  height_->SetRes(y);
}

void CVaritintPropSheet::SetSource(int x, int y, int width, int height) {
  startX_->SetFp(x);
  startY_->SetFp(y);
  width_->SetFp(width);
  height_->SetFp(height);
  sourceX = x, sourceY = y, sourceWidth = width, sourceHeight = height;
}

void CVaritintPropSheet::SetPercentage(double percent) {
  percentage = percent;
  updateControls();
}

}  // namespace veyra::print::colouring_preview
