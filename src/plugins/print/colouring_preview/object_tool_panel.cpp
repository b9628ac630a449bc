/*
 * Builds the tool window's widgets from tables and turns their use into calls on the owner. Button
 * clicks, combo choices and renames are queued as messages, while pane values and the content
 * toggle reach the owner directly. A position field first changes the selected object's rectangle
 * and then queues a message. The combo's current row is the index into the shared object list, so
 * the two must be kept in the same order.
 */
#include "object_tool_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "framework/interfaces/flipmore_ctrl.h"
#include "framework/veyra_exception.h"
#include "platform/sys_colors.h"
#include "property_panel.h"
#include "qualmont_messages.h"
#include "qualmont_texts.h"
#include "texmap_pane.h"
#include "text_pane.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/pic_button.h"
#include "varitint_pane.h"

namespace veyra::print::colouring_preview {

namespace {

QPixmap picture(int id) { return QPixmap(QStringLiteral(":/qualmont/%1.xpm").arg(id)); }

// Rounds halves up for values of zero or more: 299.5 gives 300.
int rounded(double v) { return int(v + 0.5); }

// The buttons in the panel's member order: id, picture, tip, message, its argument.
struct ButtonRow {
  // One row holds all that addButton needs; wParam tells apart buttons that share a message, as
  // Msg_Fetch does with 0 for a colouring, 1 for a text and 3 for a texture map.
  int id, picture, tip, message, wParam;
};
constexpr ButtonRow kButtons[] = {
    {290, 245, kTextTipDelete, Msg_DeleteCurrent, 0},    {291, 240, kTextTipInsertColouring, Msg_Fetch, 0},
    {294, 243, kTextTipInsertTexMap, Msg_Fetch, 3},      {292, 241, kTextTipInsertText, Msg_Fetch, 1},
    {231, 246, kTextTipAlignLeft, Msg_AlignLeft, 0},     {209, 247, kTextTipAlignTop, Msg_AlignTop, 0},
    {233, 248, kTextTipAlignRight, Msg_AlignRight, 0},   {210, 249, kTextTipAlignBottom, Msg_AlignBottom, 0},
    {211, 250, kTextTipSameSize, Msg_SameSize, 0},       {212, 251, kTextTipDistributeH, Msg_DistributeH, 0},
    {213, 252, kTextTipDistributeV, Msg_DistributeV, 0}, {214, 255, kTextTipLoadLayout, Msg_LoadLayout, 0},
    {215, 256, kTextTipSaveLayout, Msg_SaveLayout, 0},
};
// Their order in the panel's rows: inserting and deleting, arranging, the layout file.
constexpr int kRows[3][7] = {
    {291, 292, 294, 290, 0, 0, 0}, {231, 233, 209, 210, 211, 212, 213}, {214, 215, 0, 0, 0, 0, 0}};

}  // namespace

CObjectToolPanel::CObjectToolPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("300"));
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  auto* head = new QGridLayout;
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("221"));
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  // The control is created through its interface, and the cast below relies on this class id
  // yielding a CFlipmoreCtrl.
  ICustomFlipmoreCtrl* custom = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_FlipmoreCtrl, this, iid_of<ICustomFlipmoreCtrl>(),
                                      reinterpret_cast<void**>(&custom)),
              nullptr);
  toggle_ = static_cast<controls::flipmore::CFlipmoreCtrl*>(custom);
  toggle_->setObjectName(QStringLiteral("250"));
  toggle_->setFixedSize(26, 26);
  toggle_->setToolTip(QualmontText(kTextContent));
  custom->SetStateBitmaps(picture(238), picture(239));
  custom->SetFaceColor(GetSysColor(COLOR_BTNFACE));
  // Set before stateChanged is connected further down, so this first state does not run
  // OnContentStateChanged.
  toggle_->put_State(1);
  head->addWidget(new QLabel(QualmontText(kTextObjects), this), 0, 0);
  head->addWidget(combo_, 0, 1);
  head->addWidget(toggle_, 0, 2);
  head->setColumnStretch(1, 1);
  top->addLayout(head);

  // All buttons must exist before the rows are laid out: kRows names them by id, and at() throws
  // for an id missing from kButtons. A 0 in kRows is an empty place.
  for (const ButtonRow& b : kButtons) addButton(b.id, b.picture, b.tip, b.message, b.wParam);
  for (const auto& row : kRows) {
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    for (const int id : row)
      if (id) line->addWidget(buttons_.at(id));
    line->addStretch(1);
    top->addLayout(line);
  }

  auto* place = new QGridLayout;
  const int ids[4] = {262, 263, 264, 265};
  const int labels[4] = {kTextLeft, kTextTop, kTextWidth, kTextHeight};
  for (int i = 0; i < 4; ++i) {
    auto* f = new fields::CDimensionField(LengthUnit_mm, this);
    f->setObjectName(QString::number(ids[i]));
    f->SetMaxMM(100000);
    fields_[ids[i]] = f;
    // Two label and field pairs to a row: for i = 3, the height, the label goes to row 1, column 2
    // and the field to column 3.
    place->addWidget(new QLabel(QualmontText(labels[i]), this), i / 2, (i % 2) * 2);
    place->addWidget(f, i / 2, (i % 2) * 2 + 1);
    // The id is captured by value since the array ends with the constructor.
    connect(f, &fields::CDimensionField::changed, this, [this, id = ids[i]] { OnFieldChanged(id); });
  }
  top->addLayout(place);

  properties_ = new CObjectPropertyPanel(this);
  top->addWidget(properties_, 1);

  // Both activated and textEdited fire for the user's actions only, so filling the combo or
  // setting its row from code posts nothing.
  connect(combo_, &QComboBox::activated, this, [this](int index) { post(Msg_SelectObject, index); });
  connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { post(Msg_RenameObject); });
  toggle_->stateChanged().connect([this](long state) { OnContentStateChanged(state); });
  // The panes' notices go on to the control as 1810 with the pane and its kind.
  properties_->TextPane()->SetNotify([this](CTextPropSheet* pane) {
    if (owner_) owner_->ApplyPaneValues(pane, PrintObjectKind_Text);
  });
  properties_->VaritintPane()->SetNotify([this](CVaritintPropSheet* pane) {
    if (owner_) owner_->ApplyPaneValues(pane, PrintObjectKind_Varitint);
  });
  properties_->TexMapPane()->SetNotify([this](CTexMapPropSheet* pane) {
    if (owner_) owner_->ApplyPaneValues(pane, PrintObjectKind_TexMap);
  });
}

// The message and its argument are bound to the click here; the id serves as the object name and
// as the key for Button and the Enable methods.
void CObjectToolPanel::addButton(int id, int pictureId, int tip, int message, int wParam) {
  auto* b = new fields::CPicButton(this);
  b->setObjectName(QString::number(id));
  b->SetBitmap(picture(pictureId));
  b->SetToolTip(QualmontText(tip));
  connect(b, &fields::CPicButton::clicked, this, [this, message, wParam] { post(message, wParam); });
  buttons_[id] = b;
}

fields::CPicButton* CObjectToolPanel::Button(int id) const {
  const auto i = buttons_.find(id);
  return i == buttons_.end() ? nullptr : i->second;
}

fields::CDimensionField* CObjectToolPanel::Field(int id) const {
  const auto i = fields_.find(id);
  return i == fields_.end() ? nullptr : i->second;
}

void CObjectToolPanel::post(int message, int wParam) {
  if (!owner_) return;
  // Queued so that the owner acts after the click or edit handler has returned, when it may change
  // the list or the widgets freely. The panel and its owner are tested again on delivery because
  // either may have gone in between.
  QMetaObject::invokeMethod(
      this,
      [panel = QPointer(this), message, wParam] {
        if (panel && panel->owner_) panel->owner_->OnToolMessage(message, wParam);
      },
      Qt::QueuedConnection);
}

// Greyed, the button says why in its tip and status text.
void CObjectToolPanel::EnableFetchTexMap(bool on) {
  fields::CPicButton* b = buttons_.at(294);
  b->setEnabled(on);
  const QString reason = on ? QString() : QualmontText(kTextTexMappingMissing);
  b->SetToolTip(on ? QualmontText(kTextTipInsertTexMap)
                   : QualmontText(kTextTipInsertTexMap) + QLatin1Char('\n') + reason);
  b->setStatusTip(reason);
}
void CObjectToolPanel::EnableFetchVaritint(bool on) { buttons_.at(291)->setEnabled(on); }

void CObjectToolPanel::EnableAlignButtons(bool on) {
  // Same size (211) is switched together with the four align buttons; the two distribute buttons
  // have their own switch.
  for (const int id : {210, 209, 231, 233, 211}) buttons_.at(id)->setEnabled(on);
}

void CObjectToolPanel::EnableDistributeButtons(bool on) {
  for (const int id : {212, 213}) buttons_.at(id)->setEnabled(on);
}

void CObjectToolPanel::EnablePositionFields(bool on) {
  for (auto& [id, f] : fields_) f->SetDisabled(!on);
}

void CObjectToolPanel::ShowContentToggle(bool show) {
  // Asks for visibility relative to the panel: while the panel itself is hidden, isVisible would
  // be false for a toggle that is meant to be shown.
  if (toggle_->isVisibleTo(this) != show) toggle_->setVisible(show);
}

void CObjectToolPanel::SetFieldResolution(double dotsPerMmX, double dotsPerMmY) {
  // Left and width follow the horizontal resolution, top and height the vertical one, as the two
  // may differ.
  fields_.at(262)->SetRes(dotsPerMmX);
  fields_.at(264)->SetRes(dotsPerMmX);
  fields_.at(263)->SetRes(dotsPerMmY);
  fields_.at(265)->SetRes(dotsPerMmY);
}

CPrintObject* CObjectToolPanel::selected() const {
  // The combo is editable and its rows may be out of step with the list for a moment, so the row
  // is checked against both sizes; no list or no row gives null.
  const int i = combo_->currentIndex();
  if (!list_ || i < 0 || i >= combo_->count() || i >= int(list_->size())) return nullptr;
  return (*list_)[std::size_t(i)].get();
}

void CObjectToolPanel::FillPositionFields() {
  const CPrintObject* o = selected();
  // Written as !(x > 0) so that not-a-number is refused along with zero and negative values,
  // before the divisions below.
  if (!o || !(o->GetPageRect().ResX > 0) || !(o->GetPageRect().ResY > 0)) {
    for (auto& [id, f] : fields_) f->SetMm(0.0);
    return;
  }
  const CPageRect& r = o->GetPageRect();
  // Shown from whole dots rather than the stored edges, since the width counts both end columns:
  // 600 dots at 300 dpi show as 50.8 mm.
  fields_.at(262)->SetMm(r.GetLeftPx() / r.ResX * 25.4);
  fields_.at(263)->SetMm(r.GetTopPx() / r.ResY * 25.4);
  fields_.at(264)->SetMm(r.GetWidthPx() / r.ResX * 25.4);
  fields_.at(265)->SetMm(r.GetHeightPx() / r.ResY * 25.4);
}

// A typed place moves the object and keeps its size in dots; a typed size keeps the left or
// top edge and marks the object for rendering again.
void CObjectToolPanel::OnFieldChanged(int id) {
  CPrintObject* o = selected();
  if (!o) return;
  CPageRect& r = o->GetPageRect();
  // All four values come from the fields, so the fields must already show this object when one of
  // them changes.
  const double x = fields_.at(262)->GetMm(), y = fields_.at(263)->GetMm();
  const double w = fields_.at(264)->GetMm(), h = fields_.at(265)->GetMm();
  switch (id) {
    case 262:
      r.SetLeftPx(rounded(x * r.ResX / 25.4));
      // The right edge is the last column covered, hence the -1. At 300 dpi, x = 25.4 and w = 50.8
      // give left 300 and right 900 - 1 = 899, which is 600 columns.
      r.SetRightPx(rounded((x + w) * r.ResX / 25.4) - 1);
      break;
    case 263:
      r.SetTopPx(rounded(y * r.ResY / 25.4));
      r.SetBottomPx(rounded((y + h) * r.ResY / 25.4) - 1);
      break;
    case 264:
      // A new size makes the cached image unfit, whereas a move can keep it.
      o->SetReRender(true);
      r.SetRightPx(rounded((x + w) * r.ResX / 25.4) - 1);
      break;
    case 265:
      o->SetReRender(true);
      r.SetBottomPx(rounded((y + h) * r.ResY / 25.4) - 1);
      break;
    default: return;
  }
  // Posted after the rectangle is written, so the owner finds the new place when the message
  // arrives.
  post(Msg_FieldChanged);
}

void CObjectToolPanel::OnContentStateChanged(long state) {
  CPrintObject* o = selected();
  if (!o) return;
  // The object's flag is set even without an owner; with one, the pane of the object's kind is
  // then applied so the owner acts on the change.
  o->SetVisible(state != 0 ? 1 : 0);
  if (!owner_) return;
  switch (o->GetKind()) {
    case PrintObjectKind_Text: owner_->ApplyPaneValues(properties_->TextPane(), PrintObjectKind_Text); break;
    case PrintObjectKind_Varitint:
      owner_->ApplyPaneValues(properties_->VaritintPane(), PrintObjectKind_Varitint);
      break;
    case PrintObjectKind_TexMap: owner_->ApplyPaneValues(properties_->TexMapPane(), PrintObjectKind_TexMap); break;
    default: break;
  }
}

}  // namespace veyra::print::colouring_preview
