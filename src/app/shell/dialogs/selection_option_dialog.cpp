/*
 * Shows the options for making selections and passes the user's choices to the active view. The
 * controls are made in OnInitDialog, and created_ marks that: before it the setters store at most
 * their argument and the getters answer with defaults. valueOn_, toolOn_ and sliderValue_ mirror
 * the controls; readControls fetches them and writeControls sets them. A press on a mode, command,
 * grow or shrink button is queued for the view or the frame and not carried out in the handler.
 */
#include "app/shell/dialogs/selection_option_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <cmath>

#include "app/shell/dialogs/dialog_toolbar.h"
#include "app/shell/dialogs/tool_pictures.h"
#include "app/shell/dialogs/tool_window.h"
#include "app/shell/dialogs/view_calls.h"
#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/pic_button.h"

namespace veyra::app::shelldialogs {
namespace {

// kButtonSpecs has one of these per button, in the order of buttons_: four modes, three commands,
// then grow and shrink.
struct ButtonSpec {
  int picture;
  int toolTip;
  bool checkMode;
};
// Buttons 295 to 303.
constexpr std::array<ButtonSpec, CSelectionOptionDlg::kButtons> kButtonSpecs = {{{249, 61510, true},
                                                                                 {250, 61511, true},
                                                                                 {251, 61512, true},
                                                                                 {252, 61513, true},
                                                                                 {253, 35031, false},
                                                                                 {254, 35033, false},
                                                                                 {255, 35001, false},
                                                                                 {257, 61514, false},
                                                                                 {256, 61515, false}}};
// In the order of the buttons from Deselect on, since OnInitDialog picks the entry at i -
// Deselect.
constexpr int kViewCommands[] = {35031, 35033, 35001};
constexpr int kAmountMin = 1, kAmountMax = 100, kValueMax = 1000;

// A command's tooltip, or the whole text of a string that is only a tooltip.
QString buttonTip(int number) {
  const QString tip = toolTipOf(number);
  return tip.isEmpty() ? shell::textOf(number) : tip;
}

}  // namespace

CSelectionOptionDlg::CSelectionOptionDlg(shell::CMainFrame* frame)
    : ToolWindow(kTemplate, kHelp, frame), frame_(frame) {
  setWindowTitle(QStringLiteral("Selection options"));
}

CSelectionOptionDlg::~CSelectionOptionDlg() = default;

void CSelectionOptionDlg::buildControls() {
  auto* grid = new QGridLayout(this);
  auto* modes = new QHBoxLayout;
  auto* commands = new QHBoxLayout;
  // The names count up from 295, so button 4 is 299. Grow and Shrink go into neither row here;
  // they join the distance field further down.
  for (int i = 0; i < kButtons; ++i) {
    auto* b = new fields::CPicButton(this);
    b->setObjectName(QString::number(295 + i));
    buttons_[i] = b;
    if (i < Deselect)
      modes->addWidget(b);
    else if (i < Grow)
      commands->addWidget(b);
  }
  modes->addStretch();
  modes->addLayout(commands);
  grid->addLayout(modes, 0, 0, 1, 3);

  valueCheck_ = new QCheckBox(QStringLiteral("&Value"), this);
  valueCheck_->setObjectName(QStringLiteral("1080"));
  valueField_ = new fields::CDimensionField(this);
  valueField_->setObjectName(QStringLiteral("1081"));
  grid->addWidget(valueCheck_, 1, 0);
  grid->addWidget(valueField_, 1, 1, 1, 2);

  sliderLabel_ = new QLabel(QStringLiteral("&Tolerance"), this);
  sliderLabel_->setObjectName(QStringLiteral("1083"));
  slider_ = new controls::slider::CGlideryCtrl(this);
  slider_->setObjectName(QStringLiteral("1077"));
  slider_->setMinimumSize(160, 34);
  // Without a buddy the label's & key would lead nowhere.
  sliderLabel_->setBuddy(slider_);
  grid->addWidget(sliderLabel_, 2, 0);
  grid->addWidget(slider_, 2, 1, 1, 2);

  toolCheck_ = new QCheckBox(QStringLiteral("&Contiguous"), this);
  toolCheck_->setObjectName(QStringLiteral("1085"));
  grid->addWidget(toolCheck_, 3, 0, 1, 3);

  auto* distance = new QLabel(QStringLiteral("&Distance"), this);
  amountField_ = new fields::CDimensionField(this);
  amountField_->setObjectName(QStringLiteral("1104"));
  distance->setBuddy(amountField_);
  auto* growShrink = new QHBoxLayout;
  growShrink->addWidget(amountField_, 1);
  growShrink->addWidget(buttons_[Grow]);
  growShrink->addWidget(buttons_[Shrink]);
  grid->addWidget(distance, 4, 0);
  grid->addLayout(growShrink, 4, 1, 1, 2);
  grid->addWidget(closeButtons(this), 5, 0, 1, 3);

  // Comes last because followUnit uses both fields.
  units_ = new controls::unitproxy::CUnitProxy(this);
  units_->unitChanged().connect([this] { followUnit(); });
}

void CSelectionOptionDlg::OnInitDialog() {
  if (created_) return;
  buildControls();
  // Set only once the controls exist, and before ShowMode, which returns early without it.
  created_ = true;
  for (int i = 0; i < kButtons; ++i) {
    fields::CPicButton* b = buttons_[i];
    b->SetBitmap(selectionPicture(kButtonSpecs[i].picture));
    b->SetToolTip(buttonTip(kButtonSpecs[i].toolTip));
    b->SetCheckMode(kButtonSpecs[i].checkMode);
    if (i < Deselect)
      connect(b, &QAbstractButton::clicked, this, [this, i] { OnModeButton(i); });
    else if (i < Grow)
      connect(b, &QAbstractButton::clicked, this, [this, i] { OnCommandButton(kViewCommands[i - Deselect]); });
  }
  connect(buttons_[Grow], &QAbstractButton::clicked, this, [this] { OnGrow(); });
  connect(buttons_[Shrink], &QAbstractButton::clicked, this, [this] { OnShrink(); });
  // The clicked signal, unlike toggled, stays quiet when writeControls sets the box.
  connect(valueCheck_, &QCheckBox::clicked, this, [this] { OnValueCheck(); });
  connect(valueField_, &fields::CDimensionField::changed, this, [this] { OnValueChanged(); });
  slider_->valueChanged().connect([this](int v) { sliderValue_ = v; });

  amountField_->SetRes(resolution_);
  amountField_->SetMinFP(kAmountMin);
  amountField_->SetMaxFP(kAmountMax);
  amountField_->SetFp(1);
  valueField_->SetRes(resolution_);
  valueField_->SetMaxFP(kValueMax);
  valueField_->SetFp(1);
  slider_->put_Value(sliderValue_);
  // The members go out before the two handlers below run, whose readControls would otherwise
  // replace them with the controls' first state.
  writeControls();
  // Stays off until EnableForTool turns it on.
  toolCheck_->setEnabled(false);
  OnValueCheck();
  OnValueChanged();
  ShowMode(mode_);
}

void CSelectionOptionDlg::readControls() {
  valueOn_ = valueCheck_->isChecked() ? 1 : 0;
  toolOn_ = toolCheck_->isChecked() ? 1 : 0;
  slider_->get_Value(&sliderValue_);
}

void CSelectionOptionDlg::writeControls() {
  valueCheck_->setChecked(valueOn_ != 0);
  toolCheck_->setChecked(toolOn_ != 0);
  slider_->put_Value(sliderValue_);
}

void CSelectionOptionDlg::OnValueCheck() {
  readControls();
  valueField_->SetDisabled(valueOn_ == 0);
}

void CSelectionOptionDlg::OnValueChanged() {
  readControls();
  value_ = valueField_->GetFp();
}

void CSelectionOptionDlg::ShowMode(int mode) {
  if (!created_) return;
  // One button is down at a time; a mode outside the four would leave all of them up.
  for (int i = ModeNew; i <= ModeIntersect; ++i) buttons_[i]->SetCheck(i == mode);
}

void CSelectionOptionDlg::OnModeButton(int mode) {
  VEYRA_HANDLER_TRY
  mode_ = mode;
  ShowMode(mode_);
  if (shell::CVeyraView* view = frame_->GetActiveVeyraView())
    callViewLater(view, [](shell::CVeyraView& v) { v.OnSelectionModeChanged(); });
  VEYRA_HANDLER_CATCH
}

void CSelectionOptionDlg::OnCommandButton(int command) {
  VEYRA_HANDLER_TRY
  if (frame_->GetActiveVeyraView()) runCommandLater(frame_, command);
  VEYRA_HANDLER_CATCH
}

// The view reads the amount when it handles the call: two quick requests both hand it the
// same member.
void CSelectionOptionDlg::growShrink(int sign) {
  // The sign carries the direction: -1 with a distance of 5 gives -5.
  amount_ = sign * amountField_->GetFp();
  // The call receives a pointer into this dialog, so the dialog still has to exist when it runs.
  if (shell::CVeyraView* view = frame_->GetActiveVeyraView())
    callViewLater(view, [amount = &amount_](shell::CVeyraView& v) { v.OnGrowShrink(amount); });
}

// The fields keep their design pixels when the design's resolution changes.
void CSelectionOptionDlg::SetResolution(double pixelsPerMm) {
  // A NaN on either side is unordered and changes nothing; without this test it would count as a
  // new resolution.
  if (std::isunordered(pixelsPerMm, resolution_) || pixelsPerMm == resolution_) return;
  resolution_ = pixelsPerMm;
  if (!created_) return;
  for (fields::CDimensionField* f : {valueField_, amountField_}) {
    // Read before SetRes: 12 pixels are 1.2 mm at 10 pixels per millimetre and 0.6 mm at 20, yet
    // stay 12.
    const int pixels = f->GetFp();
    f->SetRes(resolution_);
    f->SetFp(pixels);
  }
}

void CSelectionOptionDlg::Enable(bool enable) {
  if (enable == enabled_) return;
  // Remembered for LockEdit, which gives these controls back only if they are enabled here.
  // Deselect, ToColorInfo and Invert are left out and keep their state.
  enabled_ = enable;
  if (!created_) return;
  sliderLabel_->setEnabled(enable);
  slider_->SetEnableControl(enable);
  for (Button b : {ModeNew, ModeAdd, ModeSubtract, ModeIntersect, Grow, Shrink}) buttons_[b]->setEnabled(enable);
  amountField_->SetDisabled(!enable);
}

void CSelectionOptionDlg::LockEdit(bool lock) {
  if (!created_) return;
  // Lifting the lock does not override Enable: with enabled_ false these stay off. The three
  // command buttons below follow the lock alone.
  for (Button b : {ModeNew, ModeAdd, ModeSubtract, ModeIntersect, Grow, Shrink})
    buttons_[b]->setEnabled(!lock && enabled_);
  amountField_->SetDisabled(lock || !enabled_);
  for (Button b : {Deselect, ToColorInfo, Invert}) buttons_[b]->setEnabled(!lock);
}

void CSelectionOptionDlg::EnableForTool(bool tool) {
  if (!created_) return;
  // The value controls and the contiguous box exclude each other. The value field also needs its
  // own box ticked, and a tool change leaves that tick as it is.
  valueCheck_->setEnabled(!tool);
  valueField_->SetDisabled(!valueCheck_->isChecked() || tool);
  toolCheck_->setEnabled(tool);
}

// The result is 0 while the box is off. Otherwise the field is read afresh, so the answer does not
// depend on a changed signal having come.
int CSelectionOptionDlg::GetValue() {
  if (!created_) return 0;
  readControls();
  if (!valueOn_) return 0;
  value_ = valueField_->GetFp();
  return value_;
}

int CSelectionOptionDlg::GetAmount() const { return created_ ? amountField_->GetFp() : 1; }

bool CSelectionOptionDlg::IsChecked() {
  if (!created_) return false;
  // A disabled box keeps its tick, so the result can be true although EnableForTool has switched
  // the box off.
  readControls();
  return toolOn_ != 0;
}

void CSelectionOptionDlg::followUnit() {
  short unit = 0;
  // Without a unit to follow, the fields keep the one they have.
  if (FAILED(units_->GetLengthUnit(&unit))) return;
  for (fields::CDimensionField* f : {valueField_, amountField_}) f->SetUnit(_ELengthUnit(unit));
}

}  // namespace veyra::app::shelldialogs
