/*
 * Shows the contour page of the simulation window, a check box and a widening field that is usable
 * while the box is checked. Values come in through SetValues and go out through GetValues, while a
 * user's change sets the modified flag and has the owner compare the window with the stored
 * process. The widening is kept in millimetres, and the design's resolution sets the field's pixel
 * scale and limit.
 */
#include <QGridLayout>
#include <QLabel>
#include <cmath>

#include "framework/handler_catch.h"
#include "framework/interfaces/raw_data.h"
#include "framework/veyra_exception.h"
#include "plugins/outputparams/simulation/simulation_raster_dlg.h"
#include "ui/fields/dimension_field.h"

namespace veyra::outputparams {

CSimulationContourDlg::CSimulationContourDlg(ISimulationPageOwner* owner, QWidget* parent)
    : CResizingDialog(kTemplate, parent), owner_(owner) {
  setWindowFlags(Qt::Widget);
  setSizingEnabled(false);
  setObjectName(QString::number(kTemplate));
  auto* page = new QGridLayout(this);
  contour_ = new QCheckBox(tr("Widen the contours"), this);
  contour_->setObjectName(QString::number(Contour));
  widening_ = new fields::CDimensionField(this);
  widening_->setObjectName(QString::number(Widening));
  widening_->setMinimumWidth(100);
  page->addWidget(contour_, 0, 0, 1, 2);
  page->addWidget(new QLabel(tr("Widening:"), this), 1, 0);
  page->addWidget(widening_, 1, 1);
  page->setColumnStretch(2, 1);
  page->setRowStretch(2, 1);
  widening_->SetDisabled(true);
  // The clicked signal comes from the user and not from setChecked, so SetValues can tick the box
  // without marking the page as modified.
  connect(contour_, &QCheckBox::clicked, this,
          [this](bool) { handlerGuard("SimulationContourDlg", __LINE__, [&] { contourClicked(); }); });
  connect(widening_, &fields::CDimensionField::changed, this,
          [this] { handlerGuard("SimulationContourDlg", __LINE__, [&] { wideningChanged(); }); });
}

// Without a design or raw data the resolution stays at 1.
void CSimulationContourDlg::SetPattern(IPattern* design) {
  double r = 1.0;
  if (design) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
    if (raw) VEYRA_CHECK(raw->GetResX(&r), raw.Get());
  }
  SetResolution(r);
}

// The kept millimetres stay; the field counts in the new resolution's pixels, at most a
// millimetre of them.
void CSimulationContourDlg::SetResolution(double r) {
  // Read before SetRes changes the pixel scale, and written back once the new limit is in place.
  const double kept = widening_->GetMm();
  widening_->SetRes(r);
  // At 11.8 pixels per millimetre the limit is 11; below 1 it is held at one pixel.
  widening_->SetMaxFP(r >= 1 ? std::trunc(r) : 1.0);
  widening_->SetMm(kept);
}

void CSimulationContourDlg::SetScreenNr(short screen) { Enable(screen > 0); }

void CSimulationContourDlg::SetValues(char contour, double widening) {
  contour_->setChecked(contour != 0);
  widening_->SetMm(widening);
  widening_->SetDisabled(contour == 0);
  // Cleared last, so that setting the field cannot leave the page marked.
  modified_ = false;
}

void CSimulationContourDlg::GetValues(char* contour, double* widening) const {
  *contour = contour_->isChecked() ? 1 : 0;
  *widening = widening_->GetMm();
}

// Enabling the page must not open the field while the box is unchecked.
void CSimulationContourDlg::Enable(bool on) {
  contour_->setEnabled(on);
  widening_->SetDisabled(!(on && contour_->isChecked()));
}

void CSimulationContourDlg::contourClicked() {
  widening_->SetDisabled(!contour_->isChecked());
  modified_ = true;
  if (owner_) owner_->CheckAgainstProcess();
}

void CSimulationContourDlg::wideningChanged() {
  modified_ = true;
  if (owner_) owner_->CheckAgainstProcess();
}

}  // namespace veyra::outputparams
