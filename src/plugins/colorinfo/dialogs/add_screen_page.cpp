// What both screen pages of the add dialog share: the name controls, the halftone list, the
// colour field, the virtual and blotch boxes, and the main package's sequence.
#include "add_screen_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "add_dialog.h"
#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "dialog_texts_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/single_color.h"
#include "funclib/design_utils/model_queries.h"
#include "funclib/design_utils/name_checks.h"
#include "platform/memory.h"
#include "plugins/colorinfo/error_numbers.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

using controls::huemark::CSingleColorCtrl;

namespace {

// Builds the controls of a screen page and keeps them in step with the open design, then hands
// their values out through const getters. Refresh starts each round: it picks the name control by
// package, proposes a free name and resets the boxes. After that, user signals drive the page
// through the blotch handler, the name check and SetColourControls, which can lock controls or
// switch OK and Apply in the dialog. Design data is fetched through the owner on demand; only the
// main package's screen sequence is kept, because list rows are translated through it. The colour
// field may be absent, so its users test it first.
constexpr int kTwoShadesText = 159, kShadesText = 160;
// The blotch's name on the page (the module's text; single 87 holds another).
constexpr int kBlotchNameText = 188;

}  // namespace

ICustomSingleColor* customOf(CSingleColorCtrl* field) { return field; }

CAddScreenPage::CAddScreenPage(CColorInfoDialog* owner, CAddDialog* dialog, const Ids& ids, QWidget* parent)
    : QWidget(parent), owner_(owner), dialog_(dialog), ids_(ids) {
  setObjectName(QString::number(ids.templateId));
}

CAddScreenPage::~CAddScreenPage() = default;

// The name edit and the existing-screen list share one grid cell, so just one of them may be
// visible at a time; the list starts hidden and showNameControl swaps them.
void CAddScreenPage::buildShared(QGridLayout* grid, int row) {
  existing_ = new QComboBox(this);
  existing_->setObjectName(QString::number(ids_.existingList));
  existing_->setEditable(true);
  name_ = new widgets::CVeyraEdit(this);
  name_->setObjectName(QString::number(kNameEdit));
  name_->setMaxLength(20);
  name_->EnableEmpty(true);
  halftone_ = new QComboBox(this);
  halftone_->setObjectName(QString::number(kHalftoneList));
  halftone_->addItem(texts::single(kTwoShadesText));
  halftone_->addItem(texts::single(kShadesText));
  // Row 1 is the many-shades entry, which halftoneMode reports as HalftoneMode_256; row 0 reports
  // HalftoneMode_2.
  halftone_->setCurrentIndex(1);
  virtual_ = new QCheckBox(tr("Virtual"), this);
  virtual_->setObjectName(QString::number(ids_.virtualBox));
  blotch_ = new QCheckBox(texts::module(kBlotchNameText), this);
  blotch_->setObjectName(QString::number(kBlotchBox));
  // If the control cannot be created, field_ stays null and the page is built without it. Display
  // code then skips the field, while colour and colourKey throw.
  ISingleColor* made = nullptr;
  if (SUCCEEDED(
          controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made))) &&
      made) {
    field_ = static_cast<CSingleColorCtrl*>(made);
    field_->setObjectName(QString::number(ids_.colourField));
    field_->setMinimumSize(90, 36);
  }
  grid->addWidget(new QLabel(tr("Name"), this), row, 0);
  grid->addWidget(name_, row, 1);
  grid->addWidget(existing_, row, 1);
  grid->addWidget(new QLabel(tr("Shades"), this), row + 1, 0);
  grid->addWidget(halftone_, row + 1, 1);
  if (field_) grid->addWidget(field_, row + 2, 1);
  grid->addWidget(virtual_, row + 3, 1);
  grid->addWidget(blotch_, row + 4, 1);
  existing_->hide();
  name_->setEnterHandler([this](const QString&) { addAndEnd(); });
  name_->setEscapeHandler([this] { dialog_->reject(); });
  // activated and clicked are emitted for user actions, not for setCurrentIndex or setChecked, so
  // refilling the list or resetting the box in code does not run these handlers.
  connect(existing_, &QComboBox::activated, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SetColourControls(false, true); }); });
  connect(blotch_, &QCheckBox::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onBlotchClicked(); }); });
  prepareColourField();
}

void CAddScreenPage::prepareColourField() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!field_) return;
    VEYRA_CHECK(field_->put_color(kStartColour), customOf(field_));
    VEYRA_CHECK(field_->put_Style(kFieldStyle), customOf(field_));
    VEYRA_CHECK(field_->put_PictureMode(SCPictureMode_None), customOf(field_));
    VEYRA_CHECK(field_->put_SendAlwaysColorChangedEvent(1), customOf(field_));
  });
}

// Runs at every show, because the design is fetched afresh from the owner and the field must work
// on that one.
void CAddScreenPage::showColourField() {
  if (!field_) return;
  const ComPtr<IPattern> d = design();
  VEYRA_CHECK(field_->SetPattern(d.Get()), customOf(field_));
  VEYRA_CHECK(field_->put_Style(kFieldStyle), customOf(field_));
  VEYRA_CHECK(field_->put_ColorFocus(1), customOf(field_));
}

void CAddScreenPage::showEvent(QShowEvent* e) { QWidget::showEvent(e); }

// F1 is consumed here; other keys go on to QWidget, which lets them reach the dialog.
void CAddScreenPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    dialogs::openHelpContext(kHelpTopic);
    return;
  }
  QWidget::keyPressEvent(e);
}

// Returns a counted reference, since the owner's GetPattern adds one that the ComPtr takes over.
// The result is null without an owner or an open design, so callers test it.
ComPtr<IPattern> CAddScreenPage::design() const {
  ComPtr<IPattern> d;
  if (owner_) owner_->GetPattern(d.ReleaseAndGetAddressOf());
  return d;
}

// Package 0 is the main package. Without an owner the answer is false, so the page then behaves as
// for the main package.
bool CAddScreenPage::secondaryPackage() const { return owner_ && owner_->GetCurrentPackageIndex() != 0; }

// The comparison is exact, including case, and covers the screens of package 0 whichever package
// is current.
bool CAddScreenPage::isMainScreenName(const QString& name) const {
  if (!owner_) return false;
  for (unsigned short i = 0; i < owner_->GetScreenCount(0); ++i)
    if (owner_->GetScreenName(i) == name) return true;
  return false;
}

void CAddScreenPage::FillExistingScreens() {
  existing_->clear();
  sequence_.clear();
  const ComPtr<IPattern> d = design();
  if (!d) return;
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(d.Get()).Get());
  // The callee allocates the array, so it is copied into sequence_ and then released with
  // CoTaskMemFree.
  unsigned short count = 0;
  unsigned short* entries = nullptr;
  VEYRA_CHECK(colorway->GetSequence(0, &count, &entries, 0), colorway.Get());
  sequence_.assign(entries, entries + count);
  CoTaskMemFree(entries);
  // Entry 0 is left out, so list row r stands for sequence_[r + 1]. With the sequence {4, 0, 2},
  // row 0 shows screen 0 and row 1 shows screen 2.
  for (std::size_t i = 1; i < sequence_.size(); ++i)
    existing_->insertItem(int(i) - 1, owner_->GetScreenName(sequence_[i]));
}

// Without a design the proposal is empty and the name control is cleared.
void CAddScreenPage::ProposeDefaultName() {
  const ComPtr<IPattern> d = design();
  QString name;
  if (d) CheckScreenName(d.Get(), &name, -1);
  if (secondaryPackage())
    existing_->setEditText(name);
  else
    name_->setText(name);
}

void CAddScreenPage::showNameControl(bool existingList) {
  existing_->setVisible(existingList);
  name_->setVisible(!existingList);
}

// Virtual, so a page can add widgets of its own that follow the same switch. The virtual box is
// only written when updateVirtual is set and a row is picked; otherwise it keeps its state.
void CAddScreenPage::SetColourControls(bool enable, bool updateVirtual) {
  halftone_->setEnabled(enable);
  if (field_) VEYRA_CHECK(field_->put_EnableControl(enable ? 1 : 0, 0), customOf(field_));
  if (!updateVirtual) return;
  const int c = existing_->currentIndex();
  if (c < 0) return;
  // The sequence is the one the list was filled from; a pick past it is no virtual screen.
  const std::size_t entry = std::size_t(c) + 1;
  const ComPtr<IPattern> d = design();
  const bool isVirtual = d && entry < sequence_.size() && IsScreenVirtual(d.Get(), 0, sequence_[entry]);
  virtual_->setChecked(isVirtual);
}

// The blotch's colour sits one place after the last screen's: with 5 screens at 0 to 4 it is
// colour 5. If the colorway returns no colour object, the field is set to XYZ 0, 0, 0.
void CAddScreenPage::takeBlotchColour() {
  const ComPtr<IPattern> d = design();
  if (!d || !field_) return;
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(d.Get()).Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(colorway.As(&colours), colorway.Get());
  ComPtr<IBaseColor> blotch;
  VEYRA_CHECK(colours->GetColor(owner_->GetScreenCount(0), blotch.ReleaseAndGetAddressOf()), colours.Get());
  float x = 0, y = 0, z = 0;
  if (blotch) VEYRA_CHECK(blotch->GetXYZ(&x, &y, &z), blotch.Get());
  VEYRA_CHECK(field_->SetColorXYZ(double(x), double(y), double(z)), customOf(field_));
}

// Ticking fixes name, shades and virtual state to the blotch's and locks them; unticking proposes
// a new name and goes back to the many-shades row. Text typed before the tick is not restored.
void CAddScreenPage::onBlotchClicked() {
  const bool ticked = blotch_->isChecked();
  if (ticked) {
    name_->setText(texts::module(kBlotchNameText));
    takeBlotchColour();
    halftone_->setCurrentIndex(0);
    name_->setEnabled(false);
    halftone_->setEnabled(false);
    virtual_->setChecked(false);
    virtual_->setEnabled(false);
  } else {
    ProposeDefaultName();
    halftone_->setCurrentIndex(1);
    name_->setEnabled(true);
    halftone_->setEnabled(true);
    virtual_->setEnabled(true);
  }
  // Neither the blotch nor the proposed name is taken: a name check that disabled OK must not
  // leave it disabled with the name edit out of reach.
  tellOkAndApply(true);
  // Each page finishes the switch itself, for the controls that the base class does not handle
  // here.
  blotchTicked(ticked);
}

void CAddScreenPage::tellOkAndApply(bool enable) {
  if (dialog_) dialog_->EnableOkAndApply(enable);
}

void CAddScreenPage::addAndEnd() {
  if (dialog_) dialog_->AddAndEnd();
}

// Must choose by the same test as ProposeDefaultName and Refresh, or it would read the hidden
// control.
QString CAddScreenPage::screenName() const { return secondaryPackage() ? existing_->currentText() : name_->text(); }

_EHalftoneMode CAddScreenPage::halftoneMode() const {
  switch (halftone_->currentIndex()) {
    case 0: return HalftoneMode_2;
    case 1: return HalftoneMode_256;
    default: return HalftoneMode_4096;
  }
}

void CAddScreenPage::colour(float xyz[3]) const {
  if (!field_) VEYRA_THROW(err::ColourFieldMissing);
  double x = 0, y = 0, z = 0;
  VEYRA_CHECK(field_->GetColorXYZ(&x, &y, &z), customOf(field_));
  xyz[0] = float(x);
  xyz[1] = float(y);
  xyz[2] = float(z);
}

// A tick left in the box does not count once the blotch is disallowed.
bool CAddScreenPage::blotchState() const { return blotchAllowed_ && blotch_->isChecked(); }

// Reads the colour only to get the names and properties that come with it; the XYZ values are
// dropped.
void CAddScreenPage::colourKey(QString* name, QString* book, long* property) const {
  if (!field_) VEYRA_THROW(err::ColourFieldMissing);
  double x = 0, y = 0, z = 0;
  _SingleColorName names;
  VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
  *name = names.bstrColorName;
  *book = names.bstrColorSetName;
  *property = names.lngProperties;
}

// Only the name control in use is switched. The blotch box is left as it is.
void CAddScreenPage::EnableControls(bool enable) {
  (secondaryPackage() ? static_cast<QWidget*>(existing_) : name_)->setEnabled(enable);
  halftone_->setEnabled(enable);
  if (field_) VEYRA_CHECK(field_->put_EnableControl(enable ? 1 : 0, 0), customOf(field_));
  virtual_->setEnabled(enable);
}

void CAddScreenPage::ReleaseColorField() {
  if (field_) field_->Detach();
}

bool CAddScreenPage::virtualFlag() const { return virtual_->isChecked(); }

CSingleColorCtrl* CAddScreenPage::colourField() const { return field_; }

// ---- the engraving view's page

CAddScreenDialog::CAddScreenDialog(CColorInfoDialog* owner, CAddDialog* dialog, QWidget* parent)
    : CAddScreenPage(owner, dialog, {kTemplate, 6037, 6027, 6138}, parent) {
  // buildShared fills rows 0 to 4 and leaves column 0 free in rows 2 and 3, beside the colour
  // field and the virtual box. The two labels go there, and row 5 takes the spare height.
  auto* grid = new QGridLayout(this);
  labels_[0] = new QLabel(tr("Colour"), this);
  labels_[0]->setObjectName(QStringLiteral("6068"));
  labels_[1] = new QLabel(this);
  labels_[1]->setObjectName(QStringLiteral("6069"));
  buildShared(grid, 0);
  grid->addWidget(labels_[0], 2, 0);
  grid->addWidget(labels_[1], 3, 0);
  grid->setRowStretch(5, 1);
  name_->setFocusLostHandler([this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { CheckName(); }); });
}

void CAddScreenDialog::showEvent(QShowEvent* e) {
  CAddScreenPage::showEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!owner_) VEYRA_THROW(CVeyraException::NullPointer);
    showColourField();
    blotch_->setChecked(false);
    blotch_->setEnabled(blotchAllowed_);
  });
}

void CAddScreenDialog::Refresh() {
  if (secondaryPackage()) {
    showNameControl(true);
    // The list is filled before the name is proposed, because adding the first item to an empty
    // combo box selects it and would overwrite the proposed text.
    FillExistingScreens();
    ProposeDefaultName();
    // A name the main package already has locks shades and colour; a new name leaves them open.
    SetColourControls(!isMainScreenName(existing_->currentText()), false);
  } else {
    ProposeDefaultName();
    showNameControl(false);
    SetColourControls(true, false);
  }
  // setChecked does not emit clicked, so onBlotchClicked will not unlock what an earlier tick
  // disabled. These lines do it instead.
  blotch_->setEnabled(blotchAllowed_);
  blotch_->setChecked(false);
  virtual_->setEnabled(true);
  existing_->setEnabled(true);
  name_->setEnabled(true);
}

void CAddScreenDialog::SetColourControls(bool enable, bool updateVirtual) {
  CAddScreenPage::SetColourControls(enable, updateVirtual);
  for (QLabel* l : labels_) l->setEnabled(enable);
}

// A taken name in the main package blocks OK and Apply. In a secondary package it is allowed, but
// locks shades and colour. A free name opens everything again.
void CAddScreenDialog::CheckName() {
  const bool taken = isMainScreenName(name_->text());
  if (taken && !secondaryPackage()) {
    tellOkAndApply(false);
  } else if (taken) {
    SetColourControls(false, false);
  } else {
    SetColourControls(true, false);
    tellOkAndApply(true);
  }
}

// The existing list is the one name control onBlotchClicked does not lock, so it is done here.
void CAddScreenDialog::blotchTicked(bool ticked) { existing_->setEnabled(!ticked); }

}  // namespace veyra::colorinfo
