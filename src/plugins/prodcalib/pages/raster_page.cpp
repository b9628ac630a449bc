/*
 * Edits the raster part of a calibration record. LoadRasterValues fills the controls from a record
 * and StoreRasterValues reads them back; between the two, ApplyRasterModeRule decides from the
 * selected mode which rows are visible and reports through onMeasured_ whether measuring applies.
 * User edits set the modified flag that the dialog asks for before it changes the selection or
 * closes. Values can also come from the raster list, whose dialog is given the text of the current
 * output device.
 */
#include "raster_page.h"

#include <QByteArray>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/selection_dlg.h"
#include "output_device.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "ui/fields/raster_entries.h"
#include "ui/widgets/extended_combo_box.h"

namespace veyra::prodcalib {
namespace {

// 254/255 of 100: the level's top is the last tone, not 100.
constexpr double kLevelMax = 99.6078431372549;

// Gives null when no such dialog can be created: the constructor uses that as a probe for the
// button, and the click handler tests it again.
ComPtr<IRasterListDlg> rasterListDialog() { return createInstance<IRasterListDlg>(CLSID_SelectionDlg); }

// The device's machine text: a substitute device's firmware text, else its type.
QString machineText() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  ComPtr<ICAMDeviceForCAD> device;
  // After a failed call the pointer is cleared, so that systemInfoOf gets either a device that was
  // delivered or null.
  if (modules && FAILED(modules->GetCAMDeviceForCAD(device.ReleaseAndGetAddressOf()))) device.Reset();
  const _SystemInfo info = systemInfoOf(device.Get());
  return info.eType == DeviceType_Fake ? info.bstrFirmware : info.bstrType;
}

}  // namespace

CPCPRasterDlg::CPCPRasterDlg(QWidget* parent)
    : CCalibrationPage(parent),
      form_(new QFormLayout(this)),
      mode_(new widgets::CExtendedComboBox(this)),
      corr_(new widgets::CExtendedComboBox(this)),
      dotFile_(new QLineEdit(this)),
      browse_(new QPushButton(tr("..."), this)),
      rasterList_(new QPushButton(tr("Raster list..."), this)) {
  setObjectName(QString::number(kTemplate));
  // The position in the list stands for the mode: rasterModeOfIndex and indexOfRasterMode
  // translate it, so the order of these texts must match theirs. The same holds for the
  // corrections below.
  for (const QString& text : fields::rasterModeTexts()) mode_->AddEntry(text);
  for (const QString& text : fields::rasterCorrTexts()) corr_->AddEntry(text);
  form_->addRow(tr("Raster mode:"), mode_);
  form_->addRow(tr("Correction:"), corr_);
  angle_ = addFloat(form_, tr("Angle:"), 0, 90, 3);
  size_ = addFloat(form_, tr("Size:"), 0, 1e6, 3);
  level_ = addFloat(form_, tr("Level:"), 0, kLevelMax, 3);
  hres_ = addFloat(form_, tr("Horizontal resolution:"), 0.1, 1000, 3);
  vres_ = addFloat(form_, tr("Vertical resolution:"), 0.1, 1000, 3);
  for (CFloatField* res : {hres_, vres_}) res->UseForRes(1);
  form_factor_ = addFloat(form_, tr("Form factor:"), 50, 150, 3);
  setValue(form_factor_, 100);
  auto* dot = new QWidget(this);
  auto* dotRow = new QHBoxLayout(dot);
  dotRow->setContentsMargins(0, 0, 0, 0);
  dotRow->addWidget(dotFile_);
  dotRow->addWidget(browse_);
  form_->addRow(tr("Dot file:"), dot);
  // The dot file controls stay disabled until ApplyRasterModeRule finds the user-defined mode
  // selected.
  dotFile_->setEnabled(false);
  browse_->setEnabled(false);
  // Without a selection component that shows raster lists the button has nothing to open.
  rasterList_->setEnabled(rasterListDialog() != nullptr);
  form_->addRow(QString(), rasterList_);
  showRow(form_, level_, false);

  // QComboBox emits activated for a choice by the user, not for a selection set by code, which is
  // why LoadRasterValues calls the rule itself.
  connect(mode_, &QComboBox::activated, this, [this] { ApplyRasterModeRule(); });
  connect(corr_, &QComboBox::activated, this, [this] { SetModified(true); });
  for (CFloatField* f : {angle_, size_, level_, hres_, vres_}) f->valueChanged().connect([this] { SetModified(true); });
  connect(browse_, &QPushButton::clicked, this, [this] { browseDotFile(); });
  connect(rasterList_, &QPushButton::clicked, this, [this] { chooseFromRasterList(); });
}

// Finds a field by a fixed short name, such as "form" for the form factor; an unknown name gives
// null, so callers must test the result.
CFloatField* CPCPRasterDlg::field(const char* name) const {
  const QByteArray n(name);
  if (n == "angle") return angle_;
  if (n == "size") return size_;
  if (n == "level") return level_;
  if (n == "hres") return hres_;
  if (n == "vres") return vres_;
  if (n == "form") return form_factor_;
  return nullptr;
}

void CPCPRasterDlg::ApplyRasterModeRule() {
  const _ERasterMode mode = fields::rasterModeOfIndex(mode_->currentIndex());
  const bool twoLevel = mode == RasterMode_2Level;
  const bool random = mode == RasterMode_Random;
  const bool userDefined = mode == RasterMode_UserDefined;
  // Angle and size belong to the modes that are none of the three above. With
  // RasterMode_EqualCircle, for example, correction, angle, size and form factor show, while level
  // and dot file are hidden.
  const bool geometry = !twoLevel && !random && !userDefined;
  showRow(form_, corr_, !random);
  showRow(form_, angle_, geometry);
  showRow(form_, size_, geometry);
  showRow(form_, level_, twoLevel);
  level_->SetDisabled(twoLevel ? 0 : 1);
  showRow(form_, form_factor_, mode == RasterMode_EqualCircle);
  showRow(form_, dotFile_->parentWidget(), userDefined);
  dotFile_->setEnabled(userDefined);
  browse_->setEnabled(userDefined);
  // The handler is empty until the dialog installs it, and calling an empty std::function throws.
  if (onMeasured_) onMeasured_(!twoLevel);
  // The rule marks the page even when it runs for display only, so such callers clear the flag
  // afterwards.
  SetModified(true);
}

void CPCPRasterDlg::LoadRasterValues(const CalibrationRecord& r) {
  setValue(hres_, r.hres);
  setValue(vres_, r.vres);
  setValue(angle_, r.rasterAngle);
  setValue(size_, r.rasterSize);
  setValue(level_, r.rasterLevel);
  setValue(form_factor_, r.formFactor);
  dotFile_->setText(r.dotFile);
  corr_->SetCurSel(fields::indexOfRasterCorr(r.rasterCorr));
  // The mode must be selected before the rule runs, because the rule reads it from the list; the
  // flag is cleared last, because the rule sets it.
  mode_->SetCurSel(fields::indexOfRasterMode(r.rasterMode));
  ApplyRasterModeRule();
  SetModified(false);
}

// Reads hidden rows as well, so a 2-level record keeps the angle and size it was loaded with. The
// fields hold doubles and the record floats, so digits beyond float precision are dropped.
void CPCPRasterDlg::StoreRasterValues(CalibrationRecord& r) const {
  r.rasterMode = fields::rasterModeOfIndex(mode_->currentIndex());
  r.rasterCorr = fields::rasterCorrOfIndex(corr_->currentIndex());
  r.rasterAngle = float(valueOf(angle_));
  r.rasterSize = float(valueOf(size_));
  r.rasterLevel = float(valueOf(level_));
  r.hres = float(valueOf(hres_));
  r.vres = float(valueOf(vres_));
  r.formFactor = float(valueOf(form_factor_));
  r.dotFile = dotFile_->text();
}

void CPCPRasterDlg::SetFormFactor(double v) { setValue(form_factor_, v); }

void CPCPRasterDlg::browseDotFile() {
  VEYRA_HANDLER_TRY
  const QString path = chooseFileToOpen(QString(), QStringLiteral("*.*"), tr("Dot files (*.*)\n*.*\n"), tr("Dot file"));
  // A cancelled selection gives an empty path and leaves the earlier dot file in place.
  if (!path.isEmpty()) dotFile_->setText(path);
  VEYRA_HANDLER_CATCH
}

void CPCPRasterDlg::chooseFromRasterList() {
  VEYRA_HANDLER_TRY
  const ComPtr<IRasterListDlg> list = rasterListDialog();
  if (!list) return;
  double angle = 0, size = 0, hres = 0, vres = 0;
  int mode = 0, corr = 0;
  long chosen = 0;
  VEYRA_CHECK(list->ShowRasterListDialog(machineText(), QString(), &angle, &size, &hres, &vres, &mode, &corr, &chosen),
              list.Get());
  // Up to here only local variables were written, so a cancelled dialog leaves the page as it was.
  if (!chosen) return;
  mode_->SetCurSel(fields::indexOfRasterMode(_ERasterMode(mode)));
  corr_->SetCurSel(fields::indexOfRasterCorr(_ERasterCorr(corr)));
  setValue(level_, 100);
  setValue(size_, size);
  setValue(hres_, hres);
  setValue(vres_, vres);
  setValue(angle_, angle);
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::prodcalib
