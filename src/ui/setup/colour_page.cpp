#include "colour_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "framework/interfaces/float_field.h"
#include "funclib/colour_conversion/profile_description.h"
#include "page_helpers.h"

namespace veyra::setup {

CColorSetupDialog::CColorSetupDialog(QWidget* parent) : CSetupPage(parent) {
  auto* form = new QFormLayout(this);
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    intent_ = textList(this, "21084", {281, 282});
    space_ = textList(this, "21085", {157, 340});
    overlay_ = textList(this, "21086", {355, 356});
    gamut_ = makeControl<IFloatField>(CLSID_FloatField, this, "21231");
    gamut_->SetLabelLength(-2);
    gamut_->SetMin(0.5);
    gamut_->SetMax(10);
    // The float field has no size of its own: a form row would squeeze it to a few pixels.
    dynamic_cast<QWidget*>(gamut_)->setFixedHeight(22);
    dynamic_cast<QWidget*>(gamut_)->setMinimumWidth(90);
    form->addRow(tr("Rendering intent"), intent_);
    form->addRow(tr("Rendering colour space"), space_);
    form->addRow(tr("Overlay"), overlay_);
    form->addRow(tr("Gamut tolerance ΔE"), dynamic_cast<QWidget*>(gamut_));
    // The profile is the display's at the start (the settings take it when they are made, the
    // conversions with it): a profile put on the display later is not taken up while the
    // program runs, and the page says so where it shows the profile.
    monitorProfile_ = new QLabel(this);
    monitorProfile_->setObjectName(QStringLiteral("monitorProfile"));
    monitorProfile_->setWordWrap(true);
    monitorProfile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* restart = new QLabel(tr("Taken from the display when the program starts: a monitor profile changed "
                                  "since is used after the program is started again."),
                               this);
    restart->setObjectName(QStringLiteral("monitorProfileRestart"));
    restart->setWordWrap(true);
    form->addRow(tr("Monitor profile"), monitorProfile_);
    form->addRow(QString(), restart);
    auto* reset = new QPushButton(tr("Reset"), this);
    reset->setObjectName(QStringLiteral("21076"));
    reset->setAutoDefault(false);
    QObject::connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    form->addRow(QString(), reset);
    show(false);
  });
}

void CColorSetupDialog::show(bool defaults) {
  const ComPtr<IGeneralSettings> s = settingsStore();
  int intent = 0, overlay = 0;
  _ERenderingColorSpace space = RenderingColorSpace_RGB;
  double deltaE = 0;
  VEYRA_CHECK(defaults ? s->GetDefaultRenderingIntent(&intent) : s->GetRenderingIntent(&intent), s.Get());
  selectValue(intent_, intent);
  VEYRA_CHECK(defaults ? s->GetDefaultRenderingColorSpace(&space) : s->GetRenderingColorSpace(&space), s.Get());
  selectValue(space_, space);
  VEYRA_CHECK(defaults ? s->GetDefaultOverlayType(&overlay) : s->GetOverlayType(&overlay), s.Get());
  selectValue(overlay_, overlay);
  VEYRA_CHECK(defaults ? s->GetDefaultGamutDeltaE(&deltaE) : s->GetGamutDeltaE(&deltaE), s.Get());
  gamut_->SetValue(deltaE);
  QString profile;
  VEYRA_CHECK(s->GetMonitorProfileString(&profile), s.Get());
  // The profile by the name it gives itself: the file is often the copy the program keeps of
  // the display's profile ("monitor-0.icc"), which names nothing; the file is the tip.
  const QString description = colour_conversion::profileDescription(profile);
  monitorProfile_->setText(description.isEmpty() ? profile : description);
  monitorProfile_->setToolTip(profile);
}

void CColorSetupDialog::Reset() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { show(true); });
}

void CColorSetupDialog::Cancel() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] { show(false); });
}

void CColorSetupDialog::Apply() {
  shownOnPage(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<IGeneralSettings> s = settingsStore();
    // A list without a selection writes -1, as stored values outside the list show none.
    VEYRA_CHECK(s->SetRenderingIntent(intent_->currentIndex()), s.Get());
    VEYRA_CHECK(s->SetRenderingColorSpace(static_cast<_ERenderingColorSpace>(space_->currentIndex())), s.Get());
    VEYRA_CHECK(s->SetOverlayType(overlay_->currentIndex()), s.Get());
    double deltaE = 0;
    VEYRA_CHECK(gamut_->GetValue(&deltaE), gamut_);
    VEYRA_CHECK(s->SetGamutDeltaE(deltaE), s.Get());
  });
}

}  // namespace veyra::setup
