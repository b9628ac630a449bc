// The numeric page's values: showing a colour in the three models, the conversion from one
// group's values, choosing the model, the gamut check boxes and the recent colours' texts.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "color_dialog.h"
#include "color_dlg_page2.h"
#include "color_picker_ctrl.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::picker {

namespace {

// Keeps one colour in three forms, lab_, rgb_ and lch_, and in step with the plane, the slider and
// the dialog. A conversion reads one group from its edits, turns it into XYZ, recomputes the other
// two groups and hands the rounded colour to the dialog; a change in the plane or the slider
// recomputes all three. The gamut boxes depend on which profiles are available and on whether the
// plane shows Lab with L on the slider. Until initialise has finished, values are stored but not
// shown.
constexpr double kDefaultTolerance = 2.0;

// A value for its edit: NaN and values below the range give the minimum.
double limited(double v, double min, double max) {
  // Written as a negation because any comparison with NaN is false; v < min would let NaN through.
  if (!(v >= min)) return min;
  return std::min(v, max);
}

// The fraction is cut off and not rounded: 254.9 gives 254, and 300 gives 255.
int channelOf(float v) { return int(std::trunc(limited(v, 0.0, 255.0))); }

// As a one-decimal edit shows the value.
double shown(double v) { return std::round(v * 10.0) / 10.0; }

double toleranceSetting() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  double deltaE = kDefaultTolerance;
  // Set again after a failure, since the call may have written to deltaE before it failed.
  if (!settings || FAILED(settings->GetGamutDeltaE(&deltaE))) deltaE = kDefaultTolerance;
  return deltaE;
}

const char* englishFormat(int textNumber) {
  switch (textNumber) {
    case kRgbFormatText: return "R: %.0f  G: %.0f  B: %.0f";
    case kLchFormatText: return "L: %.2f  C: %.2f  h: %.2f";
    default: return "L: %.2f  a: %.2f  b: %.2f";
  }
}

}  // namespace

QString CColorDlgPage2::recentFormat(int textNumber, const QString& given) {
  // Only "%%" and floating conversions of an optional precision, exactly three of them.
  static const QRegularExpression conversion(QStringLiteral("%(%|\\.?[0-9]*f|)"));
  int floats = 0;
  bool other = false;
  // The last, empty alternative of the pattern catches each percent sign that starts nothing
  // permitted. Thus "%.2f" and "%f" count as numbers, while "%d", "%5.2f" and a percent sign at
  // the end set other. This matters because the format is later filled with exactly three doubles.
  for (auto it = conversion.globalMatch(given); it.hasNext();) {
    const QString m = it.next().captured(1);
    if (m == QLatin1String("%")) continue;
    if (m.endsWith(u'f') && (m.size() == 1 || m.startsWith(u'.')))
      ++floats;
    else
      other = true;
  }
  if (floats == 3 && !other) return given;
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Text %1 \"%2\" is not a format of three numbers; the English "
                                              "text is used.")
                                   .arg(textNumber)
                                   .arg(given));
  return QString::fromLatin1(englishFormat(textNumber));
}

void CColorDlgPage2::initialise() {
  plane_->SetPalette(nullptr);
  plane_->SetControlKind(CColorPickerCtrl::kPlane);
  slider_->SetPalette(nullptr);
  slider_->SetControlKind(CColorPickerCtrl::kSlider);
  setUpEdits();
  const _EColorModel model = GColorModelManager::Instance()->GetColorModel();
  // The first value of the global model's group is chosen: L for Lab, R for RGB, L for LCh.
  const int radio = model == ColorModel_RGB ? 3 : model == ColorModel_LCH ? 6 : 0;
  radios_[std::size_t(radio)]->setChecked(true);
  // initialised_ is still false, so this sets up the controls without sending a colour to the
  // dialog.
  chooseModel(radio);
  slider_->SetColorXYZ(plane_->GetColorXYZ(), true);
  slider_->SetSliderWidth(14);
  tolerance_->SetValueDb(toleranceSetting());
  // Read back from the edit, so that the plane works with the value the edit holds.
  plane_->SetGamutTolerance(tolerance_->GetValueDb());
  evaluateGamutBoxes();
  // Must come before showValues, which does nothing until it is set.
  initialised_ = true;
  showValues();
}

// The group named by except keeps its numbers. A typed 128 might come back from XYZ as 127.9999,
// which channelOf would cut to 127. Group(-1) matches no group, so all three are computed.
void CColorDlgPage2::computeFrom(const Xyz& xyz, Group except) {
  float v[3];
  if (except != kLabGroup) {
    XYZToLab(xyz.data(), v);
    lab_ = {limited(v[0], 0, 100), limited(v[1], -128, 127), limited(v[2], -128, 127)};
  }
  if (except != kRgbGroup) {
    XYZToRGB(xyz.data(), v);
    rgb_ = {channelOf(v[0]), channelOf(v[1]), channelOf(v[2])};
  }
  if (except != kLchGroup) {
    XYZToLch(xyz.data(), v);
    // Brings a negative hue into the edit's range: -30 becomes 330.
    if (v[2] < 0) v[2] += 360.0f;
    lch_ = {limited(v[0], 0, 100), limited(v[1], 0, 127), limited(v[2], 0, 360)};
  }
}

void CColorDlgPage2::ShowXYZ(const Xyz& xyz) {
  plane_->SetColorXYZ(xyz, true);
  slider_->SetColorXYZ(xyz, true);
  computeFrom(xyz, Group(-1));
  showValues();
}

void CColorDlgPage2::showGroup(Group group) {
  for (int k = 0; k < 3; ++k) {
    // For example, h is group 2 and place 2, which gives edit 8.
    widgets::CVeyraEdit* edit = edits_[std::size_t(group * 3 + k)];
    if (group == kRgbGroup)
      edit->SetValue(rgb_[std::size_t(k)]);
    else
      edit->SetValueDb(group == kLabGroup ? lab_[std::size_t(k)] : lch_[std::size_t(k)]);
  }
}

void CColorDlgPage2::showValues() {
  if (!initialised_) return;
  for (Group g : {kLabGroup, kRgbGroup, kLchGroup}) showGroup(g);
}

bool CColorDlgPage2::groupUnchanged(Group group) const {
  for (int k = 0; k < 3; ++k) {
    const widgets::CVeyraEdit* edit = edits_[std::size_t(group * 3 + k)];
    if (group == kRgbGroup) {
      bool ok = false;
      // Text that is not an integer counts as a change, so that readGroup gets to reject it.
      if (rgbText(group * 3 + k).trimmed().toInt(&ok) != rgb_[std::size_t(k)] || !ok) return false;
    } else if (edit->GetValueDb() != shown(group == kLabGroup ? lab_[std::size_t(k)] : lch_[std::size_t(k)])) {
      return false;
    }
  }
  return true;
}

// R, G and B must be integers 0..255 as typed; the other edits hold their range already.
QString CColorDlgPage2::rgbText(int i) const { return i == pendingEdit_ ? typed_[i] : edits_[std::size_t(i)]->text(); }

void CColorDlgPage2::convertFrom(int edit) {
  pendingEdit_ = edit;
  // Outside this call rgbText must read the edits themselves, so the index is reset on every way
  // out, exceptions included.
  const ScopeExit done([this] { pendingEdit_ = -1; });
  convert(Group(edit / 3), false);
}

bool CColorDlgPage2::readGroup(Group group, Xyz* xyz) {
  float v[3];
  for (int k = 0; k < 3; ++k) {
    const int i = group * 3 + k;
    widgets::CVeyraEdit* edit = edits_[std::size_t(i)];
    if (group == kRgbGroup) {
      bool ok = false;
      const int value = rgbText(i).trimmed().toInt(&ok);
      if (!ok || value < 0 || value > 255) {
        // The stored numbers are put back before the message appears, so a typed 300 is gone from
        // the edit when the user returns to it.
        showGroup(kRgbGroup);
        validationMessage(this, 0, 255);
        edit->setFocus();
        return false;
      }
      rgb_[std::size_t(k)] = value;
      v[k] = float(value);
    } else {
      const double value = edit->GetValueDb();
      (group == kLabGroup ? lab_ : lch_)[std::size_t(k)] = value;
      v[k] = float(value);
    }
  }
  if (group == kRgbGroup)
    RGBToXYZ(v, xyz->data());
  else if (group == kLabGroup)
    LabToXYZ(v, xyz->data());
  else
    LchToXYZ(v, xyz->data());
  return true;
}

// Returns false, with the dialog untouched, when nothing has changed, when a or b holds just a
// minus sign, or when R, G or B is rejected. With forced the comparison is skipped, but the other
// two checks still apply.
bool CColorDlgPage2::convert(Group group, bool forced) {
  if (!forced && groupUnchanged(group)) return false;
  if (group == kLabGroup && (edits_[1]->text() == QLatin1String("-") || edits_[2]->text() == QLatin1String("-")))
    return false;
  Xyz xyz{};
  if (!readGroup(group, &xyz)) return false;
  busy_ = true;
  // A conversion that throws must not leave the page unable to convert again.
  const ScopeExit idle([this] { busy_ = false; });
  plane_->SetColorXYZ(xyz, true);
  slider_->SetColorXYZ(xyz, true);
  // The group that was read is left out, so what the user typed stays as it is.
  computeFrom(xyz, group);
  dialog_->ShowColor(roundXyz(xyz[0], xyz[1], xyz[2]), emptyName(), emptyName(), 0, true, false, false, true);
  showValues();
  return true;
}

void CColorDlgPage2::onControlChanged(CColorPickerCtrl* control) {
  busy_ = true;
  const ScopeExit idle([this] { busy_ = false; });
  const Xyz xyz = control->GetColorXYZ();
  // No group was typed here, so none is spared. The control already has the colour, and onMoved
  // takes care of the other one.
  computeFrom(xyz, Group(-1));
  dialog_->ShowColor(roundXyz(xyz[0], xyz[1], xyz[2]), emptyName(), emptyName(), 0, true, false, false, true);
  showValues();
}

void CColorDlgPage2::chooseModel(int radio) {
  // Out-of-range numbers go to the nearest radio. Radio 7 then means group 2, component 1: LCh
  // with C on the slider.
  radio = std::clamp(radio, 0, 8);
  const int models[3] = {kLabModel, kRgbModel, kLchModel};
  const _EColorModel globals[3] = {ColorModel_LAB, ColorModel_RGB, ColorModel_LCH};
  const Group group = Group(radio / 3);
  plane_->SetColorModel(models[group]);
  plane_->SetSliderComponent(radio % 3);
  // Has to follow the two calls on the plane, because labLPlane asks the plane for its model and
  // component.
  afterModelChange();
  slider_->SetColorModel(models[group]);
  slider_->SetSliderComponent(radio % 3);
  GColorModelManager::Instance()->SetColorModel(globals[group]);
  // At initialisation the dialog shows its colour on the page next; the page's zero values
  // are not a colour to hand it.
  if (initialised_) convert(group, true);
}

// The gamut outlines and clipping are offered in this one arrangement, the plane of a and b.
bool CColorDlgPage2::labLPlane() const { return plane_->colorModel() == kLabModel && plane_->sliderComponent() == 0; }

void CColorDlgPage2::reloadTolerance() {
  tolerance_->SetValueDb(toleranceSetting());
  plane_->SetGamutTolerance(tolerance_->GetValueDb());
}

void CColorDlgPage2::afterModelChange() {
  // Everything is switched off in the plane, but checks_ and the ticks remain, so coming back to
  // Lab L restores the user's choice.
  if (!labLPlane()) {
    plane_->ShowPrinterGamut(false);
    plane_->ShowProfileGamut(false);
    plane_->ShowMonitorGamut(false);
    plane_->ClipToGamut(false);
    for (QCheckBox* b : boxes_) b->setEnabled(false);
    tolerance_->setEnabled(false);
    toleranceLabel_->setEnabled(false);
    return;
  }
  const bool printer = plane_->IsPrinterGamutAvailable(), monitor = plane_->IsMonitorGamutAvailable();
  const bool own = plane_->ownPrinterProfile();
  // With its own printer profile the plane takes the tolerance from the settings, and the edit
  // becomes read-only below.
  if (own) reloadTolerance();
  plane_->ShowPrinterGamut(checks_[kPrinterBox]);
  plane_->ShowMonitorGamut(checks_[kMonitorBox]);
  plane_->ShowProfileGamut(checks_[kProfileBox]);
  plane_->ClipToGamut(checks_[kClipBox]);
  // One available gamut is enough for clipping and the tolerance to be usable.
  const bool any = printer || monitor || profileAvailable_;
  boxes_[kPrinterBox]->setEnabled(printer);
  boxes_[kMonitorBox]->setEnabled(monitor);
  boxes_[kProfileBox]->setEnabled(profileAvailable_);
  boxes_[kClipBox]->setEnabled(any);
  if (any) tolerance_->setReadOnly(own);
  tolerance_->setEnabled(any);
  toleranceLabel_->setEnabled(any);
}

void CColorDlgPage2::evaluateGamutBoxes() {
  const bool printer = plane_->IsPrinterGamutAvailable(), monitor = plane_->IsMonitorGamutAvailable();
  const bool own = plane_->ownPrinterProfile();
  if (own) reloadTolerance();
  const bool available[3] = {printer, monitor, profileAvailable_};
  for (int b = 0; b < 3; ++b) {
    // What is not available loses its tick as well, unlike in afterModelChange. With only a
    // printer gamut, the monitor and profile boxes are cleared and the printer box stays as it
    // was.
    if (available[b]) continue;
    checks_[std::size_t(b)] = false;
    boxes_[std::size_t(b)]->setChecked(false);
    boxes_[std::size_t(b)]->setEnabled(false);
    if (b == kPrinterBox) plane_->ShowPrinterGamut(false);
    if (b == kMonitorBox) plane_->ShowMonitorGamut(false);
    if (b == kProfileBox) plane_->ShowProfileGamut(false);
  }
  if (!printer && !monitor && !profileAvailable_) {
    showValues();
    return;
  }
  const bool labL = labLPlane();
  // Available is not enough; the plane must also be able to show the outline in its present model.
  for (int b = 0; b < 3; ++b) boxes_[std::size_t(b)]->setEnabled(available[b] && labL);
  boxes_[kClipBox]->setEnabled(labL);
  if (labL) tolerance_->setReadOnly(own);
  tolerance_->setEnabled(labL);
  toleranceLabel_->setEnabled(labL);
  plane_->ClipToGamut(checks_[kClipBox] && labL);
  showValues();
}

void CColorDlgPage2::SetDesignProfile(bool available, const QString& name, const unsigned char* data,
                                      unsigned int size) {
  bool loaded = true;
  handlerGuard("ColorDlgPage2", __LINE__, [&] {
    // Stays false if SetGamutProfile throws, since the line after the call is then not reached;
    // such a profile counts as not available.
    loaded = false;
    plane_->SetGamutProfile(name, data, int(size));
    loaded = true;
  });
  profileAvailable_ = available && loaded;
  if (profileAvailable_) {
    // setChecked does not run onBoxClicked, so checks_ and the plane are set here too.
    checks_[kProfileBox] = profileWanted_;
    boxes_[kProfileBox]->setChecked(profileWanted_);
    plane_->ShowProfileGamut(profileWanted_ && labLPlane());
  }
  // Comes last because it reads profileAvailable_; it also removes the tick and the outline when
  // the design has no profile.
  evaluateGamutBoxes();
}

QStringList CColorDlgPage2::recentTexts() const {
  QStringList texts;
  const auto& recent = dialog_->recentColours();
  if (recent.empty()) return texts;
  const _EColorModel model = GColorModelManager::Instance()->GetColorModel();
  // The texts follow the global model, which chooseModel sets, so the menu matches the radio
  // chosen last.
  const int number = model == ColorModel_RGB   ? kRgbFormatText
                     : model == ColorModel_LCH ? kLchFormatText
                                               : kLabFormatText;
  ComPtr<ITextManager> manager;
  DllGetLexivar(manager.ReleaseAndGetAddressOf(), false);
  QString format;
  if (manager) {
    manager->GetString(number, &format);
    format = recentFormat(number, format);
  }
  for (std::size_t i = 0; i < recent.size() && i < std::size_t(kMaxRecentColours); ++i) {
    float v[3];
    if (model == ColorModel_RGB)
      XYZToRGB(recent[i].data(), v);
    else if (model == ColorModel_LCH)
      XYZToLch(recent[i].data(), v);
    else
      XYZToLab(recent[i].data(), v);
    // Without a text manager each colour still gets an entry, with an empty text, so positions in
    // the menu and in the recent colours agree.
    texts << (manager ? formatValues(format, {double(v[0]), double(v[1]), double(v[2])}) : QString());
  }
  return texts;
}

}  // namespace veyra::picker
