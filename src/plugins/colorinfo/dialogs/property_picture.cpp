// The picture's and the package's property windows. The picture's opacity slider is display
// state only (Cancel puts back what the page kept); its name and compression go to job 30, the
// package's name and background flag to job 31.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container_header.h"
#include "funclib/design_utils/name_checks.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "property_windows.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

constexpr int kPictureHelp = 1173, kPackageHelp = 1164;
constexpr int kPictureNameUsed = 4305, kPackageNameUsed = 4303;
// Both windows below use this id for their name label.
constexpr int kPictureNameLabel = 6105;

}  // namespace

// ---- the picture

CPropDialogPicture::CPropDialogPicture(CPackageDialog* page) : CPropertyWindow(kTemplate, kPictureHelp, page) {
  setWindowTitle(tr("Picture properties"));
  auto* grid = new QGridLayout(this);
  auto* nameLabel = new QLabel(tr("Name"), this);
  nameLabel->setObjectName(QString::number(kPictureNameLabel));
  name_ = nameEdit(kNameEditId, 20);
  compress_ = checkBox(kCompressBox, tr("Compressed"));
  sliderLabel_ = new QLabel(tr("Opacity"), this);
  sliderLabel_->setObjectName(QString::number(kSliderLabel));
  slider_ = slider(kSlider);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(compress_, 1, 1);
  grid->addWidget(sliderLabel_, 2, 0);
  // The slider is null when its control could not be made. The window then works without it, and
  // later uses are guarded in the same way.
  if (slider_) grid->addWidget(slider_, 2, 1);
  auto* buttons = new QHBoxLayout;
  QPushButton* ok = button(kOk, tr("OK"));
  cancel_ = button(kCancel, tr("Cancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 3, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { CommitPicture(); }); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  // No button is a default button, so Enter in the name field needs its own way to the commit that
  // OK runs.
  name_->setEnterHandler(
      [this](const QString&) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { CommitPicture(); }); });
  if (slider_)
    slider_->valueChanged().connect(
        [this](int v) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnOpacityChanged(v); }); });
}

// Only stores the values. showEvent copies them into the controls, so this has to be called before
// the window is shown. The package number is not used: the window asks the page through package().
void CPropDialogPicture::SetPicture(unsigned short, const QString& name, bool compressed) {
  name_value_ = name;
  compressed_ = compressed;
}

void CPropDialogPicture::EnableButtons(bool on) {
  compress_->setEnabled(on);
  cancel_->setEnabled(on);
}

void CPropDialogPicture::showEvent(QShowEvent* e) {
  CPropertyWindow::showEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Cleared after the base class has shown the window, and from here on moveEvent reports moves
    // again.
    closed_ = false;
    name_->setText(name_value_);
    compress_->setChecked(compressed_);
    const ComPtr<IPattern> d = design();
    // Read where the slider writes: the package's picture, wherever its model stands.
    unsigned short opacity = 100;
    // A failed read shows as 100. The value is set again here because the call may have written to
    // it before failing.
    if (FAILED(d->GetModelOpacity(package(), ModelType_Picture, 0, &opacity))) opacity = 100;
    // For package 0 the slider still shows its value but cannot be moved, and its label is greyed
    // with it.
    const bool secondary = package() != 0;
    if (slider_) {
      slider_->put_Value(opacity);
      slider_->SetEnableControl(secondary);
    }
    sliderLabel_->setEnabled(secondary);
  });
}

// Writes straight to the design while the slider moves, to the same model at index 0 that
// showEvent read. No old value is stored here, because OnCancel has the page restore it.
void CPropDialogPicture::OnOpacityChanged(int value) {
  const ComPtr<IPattern> d = design();
  VEYRA_CHECK(d->SetModelOpacity(package(), ModelType_Picture, 0, static_cast<unsigned short>(value)), d.Get());
}

// OK and Enter both end here. The name is checked only if it differs from the stored one. On a
// duplicate the window stays open and neither name_value_ nor compressed_ has changed, so nothing
// is half applied.
void CPropDialogPicture::CommitPicture() {
  const bool compressed = compress_->isChecked();
  QString typed = name_->text();
  if (typed != name_value_) {
    if (CheckPictureName(design().Get(), &typed, -1) == NameChanged_Duplicate) {
      page::error(kPictureNameUsed);
      name_->setText(typed);
      return;
    }
    // CheckPictureName receives the text by pointer and may have altered it, so the field shows
    // the form that is really stored and applied.
    name_->setText(typed);
    name_value_ = typed;
  }
  compressed_ = compressed;
  page_->ApplyPictureProperties(name_value_, compressed_);
  // Set before hide(), so that a move event caused by hiding is not reported to the page.
  closed_ = true;
  hide();
}

void CPropDialogPicture::OnCancel() {
  // With package 0 the slider was disabled, so there is no opacity to put back.
  if (package() != 0) page_->RestoreKeptOpacities();
  closed_ = true;
  hide();
}

// ---- the package

CPropDialogPackage::CPropDialogPackage(CPackageDialog* page) : CPropertyWindow(kTemplate, kPackageHelp, page) {
  setWindowTitle(tr("Package properties"));
  auto* grid = new QGridLayout(this);
  auto* nameLabel = new QLabel(tr("Name"), this);
  nameLabel->setObjectName(QString::number(kPictureNameLabel));
  // The 0 sets no length limit of this window's own, unlike the 20 characters of the picture's
  // name.
  name_ = nameEdit(kNameEditId, 0);
  background_ = checkBox(kBackgroundBox, tr("Background"));
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(background_, 1, 1);
  auto* buttons = new QHBoxLayout;
  ok_ = button(kDialogOk, tr("OK"));
  cancel_ = button(kCancel, tr("Cancel"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 2, 0, 1, 2);
  connect(ok_, &QPushButton::clicked, this, [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnOk(); }); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

// Keeps the number it is given, and OnOk works on that package even if the page has since moved to
// another. For package 0 the background box is hidden, but it still carries the flag and OnOk
// reads it like a visible one.
void CPropDialogPackage::SetPackage(unsigned short package, const QString& name, bool background) {
  package_ = package;
  name_value_ = name;
  backgroundFlag_ = background;
  background_->setVisible(package != 0);
}

void CPropDialogPackage::EnableButtons(bool on) {
  ok_->setEnabled(on);
  cancel_->setEnabled(on);
}

// The stored values overwrite the controls on each showing, so a text typed before a Cancel does
// not come back.
void CPropDialogPackage::showEvent(QShowEvent* e) {
  CPropertyWindow::showEvent(e);
  closed_ = false;
  name_->setText(name_value_);
  background_->setChecked(backgroundFlag_);
}

// Compares the controls with what the design's header holds now, not with what SetPackage was
// given. The page is called only when the name or the flag differs from that.
void CPropDialogPackage::OnOk() {
  const ComPtr<IPattern> d = design();
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
  VEYRA_REQUIRE_IN(header.Get());
  QString current;
  VEYRA_CHECK(header->GetPackageName(package_, &current), header.Get());
  // Cuts the name at its first null character, or the comparison with the typed text would fail on
  // the padding. "Main" followed by three nulls gives index 4 and so "Main". Without a null,
  // indexOf gives -1 and left(-1) returns the whole string.
  current = current.left(current.indexOf(QChar(0)));
  char flag = 0;
  VEYRA_CHECK(header->GetBackgroundFlag(package_, &flag), header.Get());
  QString typed = name_->text();
  const bool background = background_->isChecked();
  // Nothing differs, so the window closes without asking the page for a job. Any flag value other
  // than 0 counts as set.
  if (typed == current && background == (flag != 0)) {
    closed_ = true;
    hide();
    return;
  }
  // The check is skipped when only the background flag changed, as the name is then the package's
  // own.
  if (typed != current) {
    if (CheckPackageName(d.Get(), &typed, -1) == NameChanged_Duplicate) {
      page::error(kPackageNameUsed);
      name_->setText(typed);
      return;
    }
    name_->setText(typed);
  }
  // Stored so that the next showing starts from the applied values even if SetPackage is not
  // called again.
  name_value_ = typed;
  backgroundFlag_ = background;
  page_->ApplyPackageProperties(typed, background);
  closed_ = true;
  hide();
}

}  // namespace veyra::colorinfo
