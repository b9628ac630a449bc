/*
 * Builds the output form, keeps its fields within what the selected device reports, and moves
 * values between the form and a calibration record. A user's change enters through a handler,
 * which settles the dependent lists, runs the apply functions that bound, enable and show fields,
 * and usually ends in changed() to mark the page modified. LoadOutputValues runs with loading_
 * set, so the signals it causes mark nothing; StoreOutputValues reads the widgets back. List
 * positions double as enum values and use_ positions as flag bits, so their order is part of the
 * record's format. The flexo page shares thickness and depth bounds with this one and must exist
 * before it.
 */
#include "output_page.h"

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "flexo_page.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/mesh_entries.h"
#include "ui/widgets/extended_combo_box.h"

namespace veyra::prodcalib {
namespace {

// applyLaser compares the selected material with this text exactly to choose between the power and
// depth rows; a load falls back to it when the record names no material.
constexpr const char* kDefaultMaterial = "Default material";
constexpr double kCircumference = 640;
// In mm. Stands in when no material is selected, the store is missing or the material's own
// default is 0.
constexpr double kThicknessTop = 30.0;
// A position in this list is stored as the _EOutputMode value, so entries must stay in the enum's
// order.
constexpr int kOutputModeTexts[] = {36, 37, 38, 39, 40, 41};
// Ordered by the Medium enum, not by text id: 463 comes first because Screen is 0. The selected
// index is used directly as a Medium.
constexpr int kMediumTexts[] = {463, 460, 461, 462};
// Index 0 is offered when the laser is digital, index 1 when it is analog.
constexpr int kEngravingTexts[] = {448, 449};
constexpr int kScreenTypeTexts[] = {134, 135, 136};
// Position in the screen type list; applyMediumVisibility hides the mesh row for it.
constexpr int kGalvano = 2;

// Null when there is no calibrator, so callers test the result before asking for materials.
ComPtr<IDovovIdazurator> materialStore() {
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  return calibrator ? calibrator.As<IDovovIdazurator>() : ComPtr<IDovovIdazurator>();
}

// A material without a default thickness of its own (0) bounds nothing: 30 mm as for none.
double defaultThicknessOf(const QString& material) {
  // The preset is the answer when there is no store to overwrite it.
  double thickness = kThicknessTop;
  if (const ComPtr<IDovovIdazurator> store = materialStore())
    VEYRA_CHECK(store->GetDefaultThickness(material, &thickness), store.Get());
  return thickness > 0 ? thickness : kThicknessTop;
}

// Turns a use flag into its place in use_ by counting shifts: Height, 0x40, is shifted six times
// and gives 6. Pass a single bit; 0 and 1 both give 0.
int indexOfBit(unsigned bit) {
  int i = 0;
  while (bit > 1u) bit >>= 1, ++i;
  return i;
}

// A maximum below the minimum pulls the minimum down with it: bounds of 0.1 and 0 become 0 to 0,
// never a reversed range. The value is written back last so that it is taken again under the new
// bounds.
void clampLength(fields::CDimensionField* f, double min, double max) {
  f->SetMinMM(std::min(min, max));
  f->SetMaxMM(max);
  f->SetMm(f->GetMm());
}

}  // namespace

// The order matters: build() creates the widgets the rest use, the lists are filled before
// connectChanges() so that filling reaches no handler, and the device must be selected before its
// media, laser and limits are asked for. SetModified(false) comes last to clear whatever these
// steps marked.
CPCPOutputDlg::CPCPOutputDlg(CPCPFlexoDlg* flexo, QWidget* parent) : CCalibrationPage(parent), flexo_(flexo) {
  setObjectName(QString::number(kTemplate));
  build();
  fillLists();
  connectChanges();
  mediaFromDevice();
  applyMediumVisibility();
  applyUseParameters(false);
  applyLaser(false);
  applyDeviceLimits();
  SetModified(false);
}

void CPCPOutputDlg::build() {
  form_ = new QFormLayout(this);
  device_ = new QComboBox(this);
  form_->addRow(tr("Output device:"), device_);
  const auto combo = [this](const QString& label) {
    auto* c = new widgets::CExtendedComboBox(this);
    form_->addRow(label, c);
    return c;
  };
  kind_ = combo(tr("Device kind:"));
  medium_ = combo(tr("Print medium:"));
  screenType_ = combo(tr("Screen type:"));
  mesh_ = combo(tr("Mesh:"));
  // Free mesh numbers may be typed; NoInsert keeps them in the line edit instead of adding them to
  // the list.
  mesh_->setEditable(true);
  mesh_->setInsertPolicy(QComboBox::NoInsert);
  mesh_->lineEdit()->installEventFilter(this);
  mesh_->installEventFilter(this);
  material_ = combo(tr("Material:"));
  const auto lengthField = [this](const QString& label) {
    auto* f = new fields::CDimensionField(this);
    f->EnableFPMode(false);
    form_->addRow(label, f);
    return f;
  };
  thickness_ = lengthField(tr("Thickness:"));
  engraving_ = combo(tr("Engraving mode:"));
  useParameters_ = new QCheckBox(tr("Use output parameters"), this);
  form_->addRow(QString(), useParameters_);
  width_ = lengthField(tr("Width:"));
  beginX_ = lengthField(tr("Begin X:"));
  beginY_ = lengthField(tr("Begin Y:"));
  // Position i belongs to bit i of the use flags: "Pulse length" is at 4 because Pulse is 0x10. A
  // label moved here without its bit would switch another value.
  static const char* const useLabels[] = {"Output mode:",       "Speed (m/s):",   "Focus (µm):", "Power (%):",
                                          "Pulse length (µs):", "Circumference:", "Height:",     "Depth (mm):"};
  for (int i = 0; i < 8; ++i) use_[i] = new QCheckBox(tr(useLabels[i]), this);
  outputMode_ = new widgets::CExtendedComboBox(this);
  circum_ = new controls::unit_edit::CRavelbyCtrl(this);
  height_ = new fields::CDimensionField(this);
  height_->EnableFPMode(false);
  const auto machine = [this]() {
    auto* f = new CFloatField(this);
    f->SetLabelLength(0);
    f->SetFractalDigits(3);
    f->setMinimumHeight(24);
    return f;
  };
  speed_ = machine(), focus_ = machine(), power_ = machine(), depth_ = machine(), pulse_ = machine();
  // Must follow the same order as useLabels, since the loop pairs box i with row i.
  QWidget* rows[8] = {outputMode_, speed_, focus_, power_, pulse_, circum_, height_, depth_};
  for (int i = 0; i < 8; ++i) {
    useRow_[i] = rows[i];
    // The height's box is always checked and never shown: the height keeps a plain label.
    if (i == indexOfBit(use::Height)) {
      form_->addRow(tr("Height:"), rows[i]);
      use_[i]->hide();
    } else {
      // The check box itself serves as the row's label.
      form_->addRow(use_[i], rows[i]);
    }
  }
  circum_->setMinimumHeight(24);
}

void CPCPOutputDlg::fillLists() {
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  int devices = 0;
  // Without a module manager the device list stays empty and the selection below becomes -1.
  if (modules && SUCCEEDED(modules->GetNrOfCAMDevices(&devices)))
    for (int i = 0; i < devices; ++i) {
      QString name;
      VEYRA_CHECK(modules->GetCAMDeviceName(i, &name), modules.Get());
      device_->addItem(name);
    }
  // Remembers how many entries the module manager supplied. A name that a load appends gets an
  // index from here upwards, for which device() returns null.
  devices_ = device_->count();
  device_->setCurrentIndex(device_->count() > 0 ? 0 : -1);
  for (const int t : kOutputModeTexts) outputMode_->AddEntry(dialogs::textOf(t));
  outputMode_->SetCurSel(int(OutputMode_Combined));
  for (const int t : kEngravingTexts) engraving_->AddEntry(dialogs::textOf(t));
  engraving_->SetCurSel(0);
  if (const ComPtr<IDovovIdazurator> store = materialStore()) {
    QStringList names;
    unsigned int count = 0;
    VEYRA_CHECK(store->GetMaterialList(&names, &count), store.Get());
    // Skips a name equal to the one just added, so neighbouring repeats appear once: A, A, B
    // becomes A, B.
    for (const QString& name : names)
      if (material_->count() == 0 || material_->itemText(material_->count() - 1) != name) material_->AddEntry(name);
  }
  material_->SetCurSel(material_->count() > 0 ? 0 : -1);
  kind_->AddEntry(tr("Finite"));
  kind_->AddEntry(tr("Endless"));
  // Agrees with the initial value of loadedKind_, which setKindChoices returns to for a device of
  // both kinds.
  kind_->SetCurSel(Endless);
  for (const int t : kMediumTexts) medium_->AddEntry(dialogs::textOf(t));
  medium_->SetCurSel(Screen);
  circum_->put_Numeric(1);
  circum_->put_ReadOnly(0);
  circum_->SetLabel(QString(), 0);
  circum_->put_Direction(1);
  circum_->EnableFPMode(0);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // The circumference menu offers the registry's default screen circumferences; without the
  // registry interface it gets no entries and a value can still be set.
  if (const ComPtr<IEndlessOutputParamReg> endless =
          settings ? settings.As<IEndlessOutputParamReg>() : ComPtr<IEndlessOutputParamReg>()) {
    unsigned short n = 0;
    VEYRA_CHECK(endless->GetNrOfDefaultScreenCircum(&n), endless.Get());
    for (unsigned short i = 0; i < n; ++i) {
      int mm = 0;
      VEYRA_CHECK(endless->GetDefaultScreenCircumByNr(i, &mm), endless.Get());
      circum_->AppendMenuItemMM(mm);
    }
  }
  setCircumferenceMm(kCircumference);
  for (const QString& m : fields::meshEntries()) mesh_->AddEntry(m);
  // findText gives -1 when 155 is not listed; max then selects the first entry.
  mesh_->SetCurSel(std::max(0, mesh_->findText(QStringLiteral("155"))));
  for (const int t : kScreenTypeTexts) screenType_->AddEntry(dialogs::textOf(t));
  screenType_->SetCurSel(0);
  engraving_->setEnabled(true);
}

// Qt sends activated and clicked for the user's action, not for a selection or check made in code.
// A handler that changes another list therefore runs the follow-up steps itself, as kindChanged
// does with mediumChanged.
void CPCPOutputDlg::connectChanges() {
  connect(device_, &QComboBox::activated, this, [this] { deviceChanged(); });
  connect(kind_, &QComboBox::activated, this, [this] { kindChanged(); });
  connect(medium_, &QComboBox::activated, this, [this] { mediumChanged(); });
  connect(engraving_, &QComboBox::activated, this, [this] { engravingChanged(); });
  connect(material_, &QComboBox::activated, this, [this] { materialChanged(); });
  connect(screenType_, &QComboBox::activated, this, [this] {
    applyMediumVisibility();
    changed();
  });
  connect(outputMode_, &QComboBox::activated, this, [this] { changed(); });
  connect(mesh_, &QComboBox::activated, this, [this] { meshCommitted(); });
  connect(mesh_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { meshTyped(t); });
  connect(useParameters_, &QCheckBox::clicked, this, [this](bool on) {
    applyUseParameters(on);
    changed();
  });
  for (int i = 0; i < 8; ++i)
    connect(use_[i], &QCheckBox::clicked, this, [this] {
      // The circumference is enabled in applyUseParameters and the other values in applyLaser, so
      // both run whichever box was clicked. Values are kept, as the click only switches their use.
      applyUseParameters(useParameters_->isChecked());
      applyLaser(true);
      changed();
    });
  connect(beginX_, &fields::CDimensionField::changed, this, [this] { beginXChanged(); });
  connect(width_, &fields::CDimensionField::changed, this, [this] { widthChanged(); });
  connect(beginY_, &fields::CDimensionField::changed, this, [this] { beginYChanged(); });
  connect(height_, &fields::CDimensionField::changed, this, [this] {
    applyDeviceLimits();
    changed();
  });
  connect(thickness_, &fields::CDimensionField::changed, this, [this] {
    flexoBounds();
    changed();
  });
  circum_->valueChanged().connect([this] {
    applyDeviceLimits();
    changed();
  });
  for (CFloatField* f : {speed_, power_, focus_, pulse_}) f->valueChanged().connect([this] { changed(); });
}

// Looks a list up by its short name; an unknown name gives null. The device list is not among
// them, being a plain QComboBox reached through deviceList().
widgets::CExtendedComboBox* CPCPOutputDlg::list(const char* name) const {
  const QByteArray n(name);
  if (n == "kind") return kind_;
  if (n == "screen") return screenType_;
  if (n == "mesh") return mesh_;
  if (n == "mode") return outputMode_;
  if (n == "medium") return medium_;
  if (n == "engraving") return engraving_;
  if (n == "material") return material_;
  return nullptr;
}

fields::CDimensionField* CPCPOutputDlg::length(const char* name) const {
  const QByteArray n(name);
  if (n == "width") return width_;
  if (n == "height") return height_;
  if (n == "beginX") return beginX_;
  if (n == "beginY") return beginY_;
  if (n == "thickness") return thickness_;
  return nullptr;
}

// Null for OutputMode, Circumference and Height, whose rows are not float fields. applyLaser uses
// the result unchecked because it passes Power or Depth.
CFloatField* CPCPOutputDlg::machineField(unsigned bit) const {
  switch (bit) {
    case use::Speed: return speed_;
    case use::Focus: return focus_;
    case use::Power: return power_;
    case use::Depth: return depth_;
    case use::Pulse: return pulse_;
    default: return nullptr;
  }
}

QCheckBox* CPCPOutputDlg::useBox(unsigned bit) const { return use_[indexOfBit(bit)]; }

CPCPOutputDlg::Kind CPCPOutputDlg::kind() const {
  // No selection (a loaded kind of Both) counts as Finite.
  return kind_->currentIndex() == Endless ? Endless : Finite;
}

// The index compares directly with the Medium enum; -1 means nothing is selected and matches none
// of its values.
int CPCPOutputDlg::medium() const { return medium_->currentIndex(); }

int CPCPOutputDlg::engravingMode() const { return engraving_->currentIndex(); }

double CPCPOutputDlg::circumferenceMm() const {
  double mm = 0;
  circum_->GetMM(&mm);
  return mm;
}

void CPCPOutputDlg::setCircumferenceMm(double mm) { circum_->SetMM(mm); }

QString CPCPOutputDlg::materialText() const { return material_->currentText(); }

// Field signals also fire while a record is being written into the form; loading_ keeps those from
// counting as edits.
void CPCPOutputDlg::changed() {
  if (!loading_) SetModified(true);
}

// Bounds go from the outside in, because each depends on the one before: width before begin X,
// circumference before height, height before begin Y. A device that tells no limits leaves the
// ranges of the length and machine fields as they were, apart from power, thickness and depth,
// which are set below from other sources.
void CPCPOutputDlg::applyDeviceLimits() {
  const ComPtr<ICAMDeviceForCAD> dev = device();
  if (const std::optional<DeviceLimits> l = limitsOf(dev.Get())) {
    screenLengthMax_ = l->lengthMax;
    const double usable = l->lengthMax - l->offsetRight - l->offsetLeft;
    clampLength(width_, 0.1, usable);
    // At resolution 10 the control's limits are passed in tenths of a millimetre: 640 mm goes in
    // as 6400. The cast drops anything finer, so 640.25 becomes 6402.
    circum_->SetRes(10);
    circum_->SetMinFP(long(l->repeatMin * 10));
    circum_->SetMaxFP(long(l->repeatMax * 10));
    clampLength(height_, 0.1, circumferenceMm());
    if (kind() == Finite) {
      // With a length of 2000, offsets of 10 left and 20 right and a width of 500, a finite device
      // lets begin X run from 0 to 1500, an endless one from 10 to 1480.
      clampLength(beginX_, 0, l->lengthMax - width_->GetMm());
      clampLength(beginY_, 0, circumferenceMm() - height_->GetMm());
    } else {
      clampLength(beginX_, l->offsetLeft, l->lengthMax - l->offsetRight - width_->GetMm());
      // An endless device has no begin around the circumference, so the field is pinned to 0.
      clampLength(beginY_, 0, 0);
    }
    setRange(speed_, l->speedMin, l->speedMax);
    setRange(focus_, l->focusMin, l->focusMax);
    setRange(pulse_, l->pulseMin, l->pulseMax);
  }
  // These bounds do not come from the device's limits: power is a fixed percentage range,
  // thickness follows the material and depth follows the flexo page. They are therefore set even
  // when the device tells nothing.
  setRange(power_, 1, 100);
  thickness_->SetRoundMode(0);
  clampLength(thickness_, 0, thicknessMaximum());
  setRange(depth_, 0, flexo_->depth());
}

double CPCPOutputDlg::thicknessMaximum() const {
  const QString material = materialText();
  return material.isEmpty() ? kThicknessTop : defaultThicknessOf(material);
}

// A sleeve shows the material, a sleeve on plate adds the thickness, and a screen shows its type
// and, unless galvano, the mesh. Other, or no selection, hides all four rows.
void CPCPOutputDlg::applyMediumVisibility() {
  const int m = medium();
  const bool galvano = screenType_->currentIndex() == kGalvano;
  showRow(form_, material_, m == Sleeve || m == SleeveOnPlate);
  showRow(form_, thickness_, m == SleeveOnPlate);
  showRow(form_, screenType_, m == Screen);
  showRow(form_, mesh_, m == Screen && !galvano);
}

// Reads kind(), so the kind must be settled before this is called.
void CPCPOutputDlg::applyUseParameters(bool on) {
  if (kind() == Finite) {
    beginY_->SetDisabled(!on);
  } else {
    beginY_->SetMm(0);
    beginY_->SetDisabled(true);
  }
  beginX_->SetDisabled(!on);
  width_->SetDisabled(!on);
  QCheckBox* heightBox = useBox(use::Height);
  // Checked again on each pass, so a record loaded without the Height flag is stored with it.
  heightBox->setChecked(true);
  heightBox->setVisible(false);
  height_->SetDisabled(!(on && kind() == Finite));
  // The circumference follows its own check box alone, independent of the output parameters
  // switch.
  circum_->SetEnableControl(useBox(use::Circumference)->isChecked() ? 1 : 0);
  // Switching the parameters off sets begin and width back to zero; height and circumference keep
  // their values.
  if (!on) {
    beginX_->SetMm(0);
    beginY_->SetMm(0);
    width_->SetMm(0);
  }
}

// Enables each machine value where the laser offers it and its use box is checked. Run it after
// the boxes, kind, medium and material are settled, since it reads all of them. With keepValues
// false the values and boxes are also reset at the end.
void CPCPOutputDlg::applyLaser(bool keepValues) {
  const LaserCapabilities laser = laserOf(device().Get());
  speed_->SetDisabled(useBox(use::Speed)->isChecked() ? 0 : 1);
  outputMode_->setEnabled(useBox(use::OutputMode)->isChecked());
  // The laser must have a focus and let the user set it.
  const bool focus = laser.focus && laser.focusUser;
  useBox(use::Focus)->setEnabled(focus);
  focus_->SetDisabled(focus && useBox(use::Focus)->isChecked() ? 0 : 1);
  const int m = medium();
  // Power and depth take turns in the form. A sleeve with a material other than the default shows
  // depth; the same sleeve with the default material, or a screen, shows power. Both depend on
  // laser.power.
  const bool powerShown = materialText() == QLatin1String(kDefaultMaterial) || (m != Sleeve && m != SleeveOnPlate);
  showRow(form_, power_, powerShown);
  showRow(form_, depth_, !powerShown);
  const unsigned shownBit = powerShown ? use::Power : use::Depth;
  useBox(shownBit)->setEnabled(laser.power);
  machineField(shownBit)->SetDisabled(laser.power && useBox(shownBit)->isChecked() ? 0 : 1);
  QCheckBox* pulseBox = useBox(use::Pulse);
  if (kind() == Finite) {
    // Pulse length is not offered for a finite device. The box is unchecked too, so the flag is
    // not stored.
    pulseBox->setChecked(false);
    pulseBox->setEnabled(false);
  } else {
    pulseBox->setEnabled(laser.pulse);
  }
  pulse_->SetDisabled(laser.pulse && pulseBox->isChecked() ? 0 : 1);
  if (!keepValues) resetMachineValues();
}

// Checking boxes in code does not send clicked, so nothing is re-enabled here. deviceChanged calls
// applyUseParameters and applyLaser afterwards for that.
void CPCPOutputDlg::resetMachineValues() {
  setValue(speed_, 0);
  setValue(focus_, 0);
  setValue(power_, 100);
  setValue(depth_, 0);
  setValue(pulse_, 0);
  setCircumferenceMm(kCircumference);
  height_->SetMm(0);
  for (QCheckBox* box : use_) box->setChecked(false);
  useBox(use::Height)->setChecked(true);
}

// Offers the media the device supports and selects Sleeve if it can, otherwise Screen. This
// replaces the current selection, so a caller that wants another medium must select it afterwards,
// as kindChanged does.
void CPCPOutputDlg::mediaFromDevice() {
  const _SystemInfo info = systemInfoOf(device().Get());
  for (const Medium m : {Screen, Sleeve, SleeveOnPlate}) medium_->SetAvailable(m, true);
  medium_->SetAvailable(Screen, info.boSupportsScreens != 0);
  medium_->SetAvailable(Sleeve, info.boSupportsSleeves != 0);
  medium_->SetAvailable(SleeveOnPlate, info.boSupportsPlates != 0);
  medium_->SetAvailable(Other, false);
  medium_->SetCurSel(info.boSupportsSleeves ? Sleeve : Screen);
  applyMediumVisibility();
}

// An endless device gives the flexo page no thickness to be bound by; a finite one passes the
// current thickness.
void CPCPOutputDlg::flexoBounds() {
  if (kind() == Endless) {
    flexo_->BoundByThickness(true, 0);
    return;
  }
  flexo_->BoundByThickness(false, thickness_->GetMm());
  changed();
}

// Narrows the kind list to what the device allows. On a load it stops there, so the record's kind
// stays selected; otherwise it also selects a kind, for a device of both the one last loaded.
void CPCPOutputDlg::setKindChoices(AllowedKinds allowed, bool fromLoad) {
  kind_->SetAllAvailable();
  if (allowed == AllowedKinds::EndlessOnly) kind_->SetAvailable(Finite, false);
  if (allowed == AllowedKinds::FiniteOnly) kind_->SetAvailable(Endless, false);
  if (fromLoad) return;
  switch (allowed) {
    case AllowedKinds::EndlessOnly: kind_->SetCurSel(Endless); break;
    case AllowedKinds::FiniteOnly: kind_->SetCurSel(Finite); break;
    case AllowedKinds::Both: kind_->SetCurSel(loadedKind_ == TypeOfOutputDevice_Endless ? Endless : Finite); break;
  }
}

// The kind is chosen first because the later steps read it. Sizes, values and use boxes of the
// previous device are cleared before the apply functions run, so that enabling matches the cleared
// boxes and the new limits meet fresh values.
void CPCPOutputDlg::deviceChanged() {
  const ComPtr<ICAMDeviceForCAD> dev = device();
  setKindChoices(allowedKindsOf(dev.Get(), device_->currentText()), false);
  const LaserCapabilities laser = laserOf(dev.Get());
  engraving_->SetAvailable(0, laser.digital);
  engraving_->SetAvailable(1, laser.analog);
  // With one engraving mode available it is selected; with both, the user's choice stays.
  if (!laser.digital || !laser.analog) engraving_->SetCurSel(laser.digital ? 0 : 1);
  mediaFromDevice();
  beginX_->SetMm(0);
  beginY_->SetMm(0);
  width_->SetMm(0);
  resetMachineValues();
  flexo_->ResetValues();
  useParameters_->setEnabled(true);
  applyUseParameters(useParameters_->isChecked());
  applyLaser(true);
  applyDeviceLimits();
  applyDeviceLimits();
  if (onStatus_) onStatus_();
  changed();
}

// The medium decides engraving mode and, in part, kind: a screen takes mode 0, both sleeve media
// mode 1, and a sleeve on plate is finite. These are set before applyUseParameters, which enables
// height and begin Y by kind.
void CPCPOutputDlg::mediumChanged() {
  const _SystemInfo info = systemInfoOf(device().Get());
  switch (medium()) {
    case Screen:
      engraving_->SetCurSel(0);
      // A device of both kinds keeps the kind the user chose.
      if (info.eTypeOfOutput != TypeOfOutputDevice_Both) kind_->SetCurSel(Endless);
      break;
    case Sleeve: engraving_->SetCurSel(1); break;
    case SleeveOnPlate:
      engraving_->SetCurSel(1);
      kind_->SetCurSel(Finite);
      break;
    default: break;
  }
  applyMediumVisibility();
  // Choosing a medium switches the output parameters on, which opens begin X and width for
  // editing.
  useParameters_->setChecked(true);
  applyUseParameters(true);
  applyLaser(true);
  flexoBounds();
  if (onStatus_) onStatus_();
  changed();
}

// Finite implies a sleeve on plate, and mediumChanged is run as if the user had picked it. That
// handler sets the kind but does not call back here, so there is no loop. Limits come last because
// the begin ranges depend on the kind.
void CPCPOutputDlg::kindChanged() {
  applyUseParameters(useParameters_->isChecked());
  applyLaser(true);
  mediaFromDevice();
  if (kind() == Finite) {
    medium_->SetCurSel(SleeveOnPlate);
    mediumChanged();
    flexoBounds();
  }
  applyDeviceLimits();
  changed();
}

// Engraving mode 1 excludes the combined output modes; if one was selected, the selection moves to
// OutputMode_Zylindrisch. Mode 0 brings them back, the inverse one if the device supports
// inverting.
void CPCPOutputDlg::engravingChanged() {
  const _SystemInfo info = systemInfoOf(device().Get());
  if (engravingMode() == 1) {
    outputMode_->SetAvailable(OutputMode_Combined, false);
    outputMode_->SetAvailable(OutputMode_CombinedInvers, false);
    const int mode = outputMode_->currentIndex();
    if (mode == OutputMode_Combined || mode == OutputMode_CombinedInvers)
      outputMode_->SetCurSel(OutputMode_Zylindrisch);
  } else {
    outputMode_->SetAvailable(OutputMode_Combined, true);
    outputMode_->SetAvailable(OutputMode_CombinedInvers, info.boSupportsInvert != 0);
  }
  if (onStatus_) onStatus_();
  changed();
}

// Takes the material's default thickness as both the new maximum and the new value: a default of
// 2.5 gives 2.5 for each, a default of 0 gives 30.
void CPCPOutputDlg::materialChanged() {
  const QString material = materialText();
  if (!material.isEmpty()) {
    const double thickness = defaultThicknessOf(material);
    thickness_->SetMaxMM(thickness);
    thickness_->SetMm(thickness);
  } else if (material_->count() > 0) {
    material_->SetCurSel(0);
  }
  // The material decides whether the power or the depth row is shown.
  applyLaser(true);
  flexoBounds();
  changed();
}

void CPCPOutputDlg::beginXChanged() {
  if (const std::optional<DeviceLimits> l = limitsOf(device().Get())) {
    // For a length of 2000 with offsets of 10 and 20, the width may reach 1970 on an endless
    // device and 2000 on a finite one.
    const double max = kind() == Endless ? l->lengthMax - l->offsetLeft - l->offsetRight : l->lengthMax;
    clampLength(width_, 0, max);
  }
  changed();
}

void CPCPOutputDlg::widthChanged() {
  // Without a device that tells its screen length the begin has no top.
  if (screenLengthMax_ > 0) beginX_->SetMaxMM(screenLengthMax_ - width_->GetMm());
  applyDeviceLimits();
  changed();
}

// An endless device has begin Y pinned to 0 and its height disabled, so there is nothing to
// adjust.
void CPCPOutputDlg::beginYChanged() {
  if (kind() != Finite) return;
  height_->SetMaxMM(circumferenceMm());
  height_->SetMm(height_->GetMm());
}

// Reduces the typed text to what meshDigits keeps and to a number up to 65535, cutting digits from
// the end: 123456 becomes 12345. Each correction beeps.
void CPCPOutputDlg::meshTyped(const QString& text) {
  bool dropped = false;
  QString kept = meshDigits(text, &dropped);
  // The mesh is stored in 16 bits: a larger number would come back as another.
  const auto tooLarge = [](const QString& digits) {
    bool ok = false;
    // A number too long even for 64 bits makes toULongLong return 0 with ok false, so the second
    // test is needed to catch it.
    return digits.toULongLong(&ok) > 65535 || !ok;
  };
  while (!kept.isEmpty() && tooLarge(kept)) {
    kept.chop(1);
    dropped = true;
  }
  // Acceptable text is left alone, which also keeps the cursor in place when typing in the middle.
  if (!dropped) return;
  QApplication::beep();
  // setText does not send textEdited, so this does not call the handler again.
  mesh_->lineEdit()->setText(kept);
  mesh_->lineEdit()->setCursorPosition(int(kept.size()));
}

// A listed mesh is selected as an entry. Another one is shown as free text, written after
// deselecting because an index of -1 clears the line edit.
void CPCPOutputDlg::showMesh(const QString& text) {
  const int entry = mesh_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (entry >= 0) {
    mesh_->SetCurSel(entry);
    return;
  }
  mesh_->SetCurSel(-1);
  mesh_->lineEdit()->setText(text);
  mesh_->lineEdit()->setCursorPosition(int(text.size()));
}

// Serves a pick from the list, Enter and leaving the field alike; the line edit holds the text in
// each case.
void CPCPOutputDlg::meshCommitted() {
  showMesh(mesh_->lineEdit()->text());
  changed();
}

bool CPCPOutputDlg::eventFilter(QObject* watched, QEvent* e) {
  if (watched == mesh_->lineEdit() || watched == mesh_) {
    if (e->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(e);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        meshCommitted();
        // Enter is consumed here, so it does not travel on to the dialog and its default button.
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && watched == mesh_->lineEdit()) {
      // The event is still passed on below, as the line edit needs it for its own focus handling.
      meshCommitted();
    }
  }
  return CCalibrationPage::eventFilter(watched, e);
}

// Opens the lists fully before selecting, so that a record's choices can be shown, and narrows
// them to the device near the end. Lengths are written in the order in which they bound each
// other.
void CPCPOutputDlg::LoadOutputValues(const CalibrationRecord& r) {
  loading_ = true;
  const int defaultMaterial = material_->findText(QLatin1String(kDefaultMaterial), Qt::MatchStartsWith);
  // Selected up front as the fallback: if the record's material is not found later, this one
  // stays.
  if (defaultMaterial >= 0) material_->SetCurSel(defaultMaterial);
  for (widgets::CExtendedComboBox* l : {screenType_, kind_, outputMode_, medium_, engraving_}) l->SetAllAvailable();
  loadedKind_ = r.device;
  const QString name =
      r.deviceName.isEmpty() || r.deviceName == QLatin1String(" ") ? QStringLiteral("Generic") : r.deviceName;
  // A device this workstation does not have stays named, so that a save keeps it.
  while (device_->count() > devices_) device_->removeItem(device_->count() - 1);
  int dev = device_->findText(name, Qt::MatchStartsWith);
  if (dev < 0 && !r.deviceName.isEmpty()) {
    device_->addItem(r.deviceName);
    dev = device_->count() - 1;
  }
  if (dev >= 0) device_->setCurrentIndex(dev);
  // Set before applyDeviceLimits, whose begin ranges depend on the kind.
  kind_->SetCurSel(r.device == TypeOfOutputDevice_Endless ? Endless : Finite);
  applyDeviceLimits();
  screenType_->SetCurSel(r.screenType == 1 || r.screenType == 2 ? int(r.screenType) : 0);
  medium_->SetCurSel(int(r.medium));
  outputMode_->SetCurSel(int(r.outputMode));
  showMesh(QString::number(r.mesh));
  beginX_->SetMaxMM(screenLengthMax_ > 0 ? screenLengthMax_ - width_->maxMm() : 1e7);
  width_->SetMm(r.width);
  if (const std::optional<DeviceLimits> l = limitsOf(device().Get()))
    beginX_->SetMaxMM(l->lengthMax - l->offsetRight - width_->GetMm());
  beginX_->SetMm(r.begin);
  // Circumference, height and begin Y must follow in this order, each giving the next its maximum:
  // with 640 and a height of 400, begin Y of a finite device may reach 240.
  setCircumferenceMm(r.circumference);
  height_->SetMaxMM(circumferenceMm());
  height_->SetMm(r.height);
  if (kind() == Finite) beginY_->SetMaxMM(circumferenceMm() - height_->GetMm());
  beginY_->SetMm(r.beginY);
  engraving_->SetCurSel(int(r.engraving));
  const QString material =
      r.material.isEmpty() || r.material == QLatin1String(" ") ? QLatin1String(kDefaultMaterial) : r.material;
  const int mat = material_->findText(material, Qt::MatchStartsWith);
  if (mat >= 0) material_->SetCurSel(mat);
  thickness_->SetMm(r.thickness);
  setValue(focus_, r.focus);
  setValue(power_, r.power);
  // The top is the record's own flexo depth rather than the flexo page's current one, so the depth
  // is bounded by the record being loaded.
  setRange(depth_, 0, r.flexoDepth);
  setValue(depth_, r.depth);
  setValue(speed_, r.speed);
  setValue(pulse_, r.pulse);
  useParameters_->setChecked(r.useParameters != 0);
  const ComPtr<ICAMDeviceForCAD> devObject = device();
  const AllowedKinds allowed = allowedKindsOf(devObject.Get(), device_->currentText());
  setKindChoices(allowed, true);
  const _SystemInfo info = systemInfoOf(devObject.Get());
  for (const Medium m : {Screen, Sleeve, SleeveOnPlate}) medium_->SetAvailable(m, true);
  if (allowed == AllowedKinds::EndlessOnly) {
    medium_->SetAvailable(SleeveOnPlate, false);
    medium_->SetAvailable(Other, false);
  } else if (allowed == AllowedKinds::Both) {
    medium_->SetAvailable(Other, false);
  } else {
    // For a finite-only device boSupportsAM decides: with it both sleeve media are offered,
    // without it just Other.
    medium_->SetAvailable(Screen, false);
    medium_->SetAvailable(Sleeve, info.boSupportsAM != 0);
    medium_->SetAvailable(SleeveOnPlate, info.boSupportsAM != 0);
    medium_->SetAvailable(Other, info.boSupportsAM == 0);
  }
  engraving_->SetAllAvailable();
  if (!info.boSupportsAM) engraving_->SetAvailable(1, false);
  // Bit i sets box i: 0x42 checks speed (bit 1) and height (bit 6). This precedes applyLaser,
  // which reads the boxes.
  for (int i = 0; i < 8; ++i) use_[i]->setChecked((r.useFlags >> i) & 1u);
  applyLaser(true);
  applyMediumVisibility();
  applyUseParameters(r.useParameters != 0);
  loading_ = false;
  if (onLoadEnd_) onLoadEnd_();
  SetModified(false);
}

// The casts rely on list order matching the enums. A list without a selection gives -1, which max
// turns into the first entry.
void CPCPOutputDlg::StoreOutputValues(CalibrationRecord& r) const {
  r.screenType = _EScreenType(std::max(0, screenType_->currentIndex()));
  r.device = kind_->currentIndex() == Endless ? TypeOfOutputDevice_Endless : TypeOfOutputDevice_NoneEndless;
  r.deviceName = device_->currentText();
  // meshTyped holds typed numbers to 65535, so the value fits 16 bits; an empty text is stored as
  // 0.
  r.mesh = static_cast<unsigned short>(meshDigits(mesh_->currentText()).toUInt());
  r.useParameters = useParameters_->isChecked() ? 1 : 0;
  r.useFlags = 0;
  for (int i = 0; i < 8; ++i)
    if (use_[i]->isChecked()) r.useFlags |= 1u << i;
  r.width = float(width_->GetMm());
  r.height = float(height_->GetMm());
  r.begin = float(beginX_->GetMm());
  r.beginY = float(beginY_->GetMm());
  r.thickness = float(thickness_->GetMm());
  r.circumference = float(circumferenceMm());
  r.outputMode = _EOutputMode(std::max(0, outputMode_->currentIndex()));
  r.engraving = _EEngravingMode(std::max(0, engraving_->currentIndex()));
  r.medium = _EPrintMedium(std::max(0, medium_->currentIndex()));
  r.speed = float(valueOf(speed_));
  r.focus = float(valueOf(focus_));
  r.power = float(valueOf(power_));
  r.depth = float(valueOf(depth_));
  r.pulse = float(valueOf(pulse_));
  // A single blank stands for no material; LoadOutputValues reads it as the default material.
  r.material = material_->currentIndex() >= 0 ? material_->currentText() : QStringLiteral(" ");
}

// Without limits the form stays as it is. Otherwise each range is set before its value, so that
// the value meets the new device's bounds: width and speed start at their maximum, focus at its
// minimum. Fields of the flexo page are preset here too.
void CPCPOutputDlg::PrepareNewCalibration() {
  const std::optional<DeviceLimits> l = limitsOf(device().Get());
  if (!l) return;
  const double usable = l->lengthMax - l->offsetLeft - l->offsetRight;
  width_->SetMinMM(0);
  width_->SetMaxMM(usable);
  width_->SetMm(usable);
  beginX_->SetMinMM(0);
  // With a screen length of 2000, offsets of 10 and 20 and so a usable 1970, begin X may reach 10,
  // which is the left offset.
  beginX_->SetMaxMM(l->screenLength - usable - l->offsetRight);
  beginX_->SetMm(0);
  setRange(speed_, l->speedMin, l->speedMax);
  setValue(speed_, l->speedMax);
  setRange(power_, 1, 100);
  setValue(power_, 100);
  setRange(focus_, l->focusMin, l->focusMax);
  setValue(focus_, l->focusMin);
  setRange(flexo_->depthField(), 0, l->maxDepth);
  setValue(flexo_->depthField(), 0.7);
  setRange(flexo_->firstStepField(), 0, 5);
  setValue(flexo_->firstStepField(), 0.1);
  setRange(flexo_->plateauField(), 0, 2);
  setValue(flexo_->plateauField(), 0);
  setRange(flexo_->angleField(), 10, 90);
  setValue(flexo_->angleField(), 50);
}

}  // namespace veyra::prodcalib
