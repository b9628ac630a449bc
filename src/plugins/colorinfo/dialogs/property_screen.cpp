// The screen property window of the engraving view: the screen's name, colour, compression and
// display opacity. The slider shows the opacity on the design at once (every screen of the
// package with 11108); Cancel puts back what the page kept, OK and Apply hand everything to
// the page, which records job 29 for what differs.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "add_screen_page.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/single_color.h"
#include "funclib/design_utils/model_queries_opacity.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "property_windows.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

constexpr int kSliderLabelLeft = 11116, kSliderLabelRight = 11117;

// The parent widget owns the label. The id becomes its object name, as for the other controls.
QLabel* label(QWidget* parent, int id, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::number(id));
  return l;
}

}  // namespace

// Field and slider can be null if their controls could not be made, and the grid then leaves their
// cells empty. Qt's default Tab order follows the order in which the controls are created here.
CPropDialog::CPropDialog(CPackageDialog* page) : CPropertyWindow(kTemplate, kScreenHelp, page) {
  setWindowTitle(tr("Screen properties"));
  auto* grid = new QGridLayout(this);
  nameLabel_ = label(this, kNameLabelId, tr("Name"));
  name_ = nameEdit(kNameEdit, 20);
  field_ = colourField(kColourField);
  compress_ = checkBox(kCompressBox, tr("Compressed"));
  sliderLabels_[0] = label(this, kSliderLabelLeft, tr("Opacity"));
  slider_ = slider(kSlider);
  sliderLabels_[1] = label(this, kSliderLabelRight, tr("%"));
  allScreens_ = checkBox(kAllScreens, tr("All screens"));
  grid->addWidget(nameLabel_, 0, 0);
  grid->addWidget(name_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Colour"), this), 1, 0);
  if (field_) grid->addWidget(field_, 1, 1, 1, 2);
  grid->addWidget(compress_, 2, 1, 1, 2);
  grid->addWidget(sliderLabels_[0], 3, 0);
  if (slider_) grid->addWidget(slider_, 3, 1);
  grid->addWidget(sliderLabels_[1], 3, 2);
  grid->addWidget(allScreens_, 4, 1, 1, 2);
  grid->addLayout(buttonRow(&ok_, kOk, &apply_, &cancel_), 5, 0, 1, 3);
  connect(ok_, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      // A refused name keeps the window open with the colour field still attached, so the user can
      // correct it and try again.
      if (!Commit()) return;
      endColourEdit(field_);
      hide();
    });
  });
  connect(apply_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnApply(); }); });
  // clicked is sent for the user's own click and not for setChecked(), so setting the box from
  // code does not spread an opacity over the package.
  connect(allScreens_, &QCheckBox::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnAllScreens(); }); });
  if (slider_)
    slider_->valueChanged().connect(
        [this](int v) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnOpacityChanged(v); }); });
}

// p_ has to be stored first, because ReadOpacity works from it. The fuller enabling, with the
// colorway lock and the slider's labels, follows in applyEnabling.
void CPropDialog::SetScreen(const ScreenProperties& p) {
  p_ = p;
  if (slider_) slider_->SetEnableControl(package() != 0 && !p_.blotch);
  name_->setEnabled(!p_.blotch && !p_.currentIsBlotch);
  nameLabel_->setEnabled(!p_.blotch && !p_.currentIsBlotch);
  compress_->setEnabled(!p_.blotch && !p_.isVirtual);
  ReadOpacity();
}

// opacity_ is the value to apply, lastOpacity_ the one the screen last had. Reading a screen sets
// both alike, so Commit sees a difference only after the slider has moved. The blotch is not asked
// for and counts as 100.
void CPropDialog::ReadOpacity() {
  if (p_.blotch || p_.currentIsBlotch) {
    opacity_ = 100;
  } else {
    unsigned short value = 0;
    GetScreenOpacity(design().Get(), package(), static_cast<unsigned short>(p_.screen), &value);
    opacity_ = lastOpacity_ = value;
  }
  if (slider_) slider_->put_Value(lastOpacity_);
}

// ShowScreen passes true and showEvent false, and this matters under a colorway lock. For an
// ordinary screen in a locked colorway the name field is off both times, but its label stays
// enabled after ShowScreen and is greyed after showEvent.
void CPropDialog::applyEnabling(bool labelFollowsBlotchAlone) {
  const bool nameOn = !p_.blotch && !p_.currentIsBlotch && !p_.colorwayLocked;
  name_->setEnabled(nameOn);
  nameLabel_->setEnabled(labelFollowsBlotchAlone ? !p_.blotch : nameOn);
  compress_->setEnabled(!p_.blotch && !p_.currentIsBlotch && !p_.isVirtual);
  // Package 0 and the blotch have no opacity to set here, so the slider, its two labels and the
  // box for all screens go off together.
  const bool sliderOn = package() != 0 && !p_.blotch;
  if (slider_) slider_->SetEnableControl(sliderOn);
  allScreens_->setEnabled(sliderOn);
  sliderLabels_[0]->setEnabled(sliderOn);
  sliderLabels_[1]->setEnabled(sliderOn);
  if (!field_) return;
  if (p_.colorwayLocked) {
    // Under a lock the field gives up the colour focus before it is disabled.
    field_->put_ColorFocus(0);
    field_->put_EnableControl(0, 1);
  } else {
    field_->put_EnableControl(1, 0);
  }
}

// Fills the controls from what the page gave.
void CPropDialog::ShowScreen() {
  if (field_) {
    // A colour name and its property mean something only together with a book. Without one the
    // field gets the bare XYZ values, an empty name and property 0.
    const bool named = !p_.bookName.isEmpty();
    VEYRA_CHECK(field_->SetColorXYZWithName(p_.xyz[0], p_.xyz[1], p_.xyz[2], named ? p_.colourName : QString(),
                                            p_.bookName, named ? p_.property : 0),
                customOf(field_));
  }
  name_->setText(p_.name);
  compress_->setChecked(p_.compressed);
  applyEnabling(true);
}

void CPropDialog::showEvent(QShowEvent* e) {
  CPropertyWindow::showEvent(e);
  // Keeps a second show event that arrives while the controls are being filled from filling them
  // again. The base handler has run by then in either case.
  if (busy_) return;
  busy_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    closed_ = false;
    if (field_) {
      // The field is detached whenever the window closes through OK or Cancel, so each showing
      // gives it the page's present design again.
      VEYRA_CHECK(field_->SetPattern(design().Get()), customOf(field_));
      field_->put_Style(kFieldStyle);
      if (!p_.colorwayLocked) field_->put_ColorFocus(1);
      VEYRA_CHECK(field_->SetColorXYZ(p_.xyz[0], p_.xyz[1], p_.xyz[2]), customOf(field_));
    }
    name_->setText(p_.name);
    compress_->setChecked(p_.compressed);
    applyEnabling(false);
  });
  // Stands outside the guarded block, so an exception that handlerGuard catches does not leave the
  // window marked as busy.
  busy_ = false;
}

void CPropDialog::EnableButtons(bool on) {
  ok_->setEnabled(on);
  apply_->setEnabled(on);
  cancel_->setEnabled(on);
}

// Every screen of the package (its model positions, screens above 0; the blotch's position
// left out while it is current), or this window's screen alone.
void CPropDialog::setOpacityOnScreens(int value, bool all) {
  const ComPtr<IPattern> d = design();
  const auto opacity = static_cast<unsigned short>(value);
  // One screen needs no container: the window's own screen number is used directly.
  if (!all) {
    VEYRA_CHECK(d->SetModelOpacity(package(), ModelType_Screen, static_cast<unsigned short>(p_.screen), opacity),
                d.Get());
    return;
  }
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(d->GetImageModelContainer(package(), container.ReleaseAndGetAddressOf()), d.Get());
  VEYRA_REQUIRE_IN(container.Get());
  unsigned short models = 0;
  VEYRA_CHECK(container->GetNrOfModels(&models), container.Get());
  // With the blotch current, one position fewer is visited: 4 models give positions 0 to 2. The
  // test for 0 matters because the count is unsigned and would wrap to 65535.
  if (p_.currentIsBlotch && models > 0) --models;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(d->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), d.Get());
  VEYRA_REQUIRE_IN(header.Get());
  for (unsigned short i = 0; i < models; ++i) {
    short screen = 0;
    VEYRA_CHECK(header->GetScreenNrFromPosition(i, package(), &screen), header.Get());
    // Position and screen number differ, so each position is translated first. Numbers of 0 or
    // below are not screens and are passed over.
    if (screen > 0)
      VEYRA_CHECK(d->SetModelOpacity(package(), ModelType_Screen, static_cast<unsigned short>(screen), opacity),
                  d.Get());
  }
}

void CPropDialog::OnOpacityChanged(int value) {
  // Stored before the design is written, so that OnAllScreens and Commit work with the slider's
  // latest value.
  opacity_ = value;
  setOpacityOnScreens(value, allScreens_->isChecked());
}

// Ticking the box brings the whole package to the present opacity at once. Unticking changes
// nothing on the design and only limits later slider moves to this screen.
void CPropDialog::OnAllScreens() {
  if (allScreens_->isChecked()) setOpacityOnScreens(opacity_, true);
}

// After a successful Commit lastOpacity_ is the applied value. Handing it to the page makes it the
// kept one, so a later Cancel returns to it and not to the value from before Apply.
void CPropDialog::OnApply() {
  if (Commit() && package() != 0) page_->KeepScreenOpacity(static_cast<unsigned short>(p_.screen), lastOpacity_);
}

// False means that the name was refused and the page was not called. Colour and compression are
// already in p_ by then, and the next attempt reads them afresh from the controls.
bool CPropDialog::Commit() {
  const ComPtr<IPattern> d = design();
  if (field_) {
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
    p_.xyz[0] = float(x), p_.xyz[1] = float(y), p_.xyz[2] = float(z);
    p_.property = int(names.lngProperties);
    p_.colourName = names.bstrColorName;
    p_.bookName = names.bstrColorSetName;
  }
  p_.compressed = compress_->isChecked();
  if (!takeScreenName(name_, p_.name)) return false;
  // The blotch goes to the page as 100 wherever the slider stands, and the design's opacity is
  // left alone.
  const bool fixed = p_.blotch || p_.currentIsBlotch;
  const unsigned short opacity = fixed ? 100 : static_cast<unsigned short>(opacity_);
  // The slider showed the opacity on the design already: the screen's last one goes back
  // first, so that the job records the change and its undo restores it.
  if (!fixed && opacity_ != lastOpacity_)
    VEYRA_CHECK(d->SetModelOpacity(package(), ModelType_Screen, static_cast<unsigned short>(p_.screen),
                                   static_cast<unsigned short>(lastOpacity_)),
                d.Get());
  // Suppose the screen had 80 and the slider stands at 50. The design is put back to 80, the page
  // receives 50 and lastOpacity_ becomes 50. A second Apply without a slider move then has nothing
  // to put back.
  lastOpacity_ = opacity;
  page_->ApplyScreenProperties(static_cast<unsigned short>(p_.screen), p_.xyz, p_.name, p_.bookName, p_.colourName,
                               p_.property, p_.compressed, opacity);
  closed_ = true;
  return true;
}

void CPropDialog::OnCancelOpacities() {
  // Has the page undo what the slider wrote during the preview. In package 0 the slider was
  // disabled, so there is nothing to undo.
  if (package() != 0) page_->RestoreKeptOpacities();
  closed_ = true;
  endColourEdit(field_);
  hide();
}

}  // namespace veyra::colorinfo
