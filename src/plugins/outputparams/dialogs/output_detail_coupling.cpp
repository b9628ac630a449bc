// The rules that keep the output detail page's values consistent with each other, with the
// design and with the device: limits and offsets, the repeat geometry, medium and engraving
// mode, and power and depth through the flexo material calibration.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/colorref.h"
#include "platform/memory.h"
#include "platform/sys_colors.h"
#include "plugins/outputparams/dialogs/check_dialogs.h"
#include "plugins/outputparams/dialogs/detail_rules.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/speed_field/velmora_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/drop_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::outputparams {
namespace {

constexpr COLORREF kWarningColour = 0x64FFFF;  // red 255, green 255, blue 100
constexpr double kTolerance = 1.0;             // per cent, for speed, circumference and resolution
constexpr int kDepthShortWarning = 65;
constexpr double kFiniteHeightMax = 3000.0, kWidthMax = 6000.0;

ComPtr<IDovovIdazurator> materialStore() {
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  return calibrator ? calibrator.As<IDovovIdazurator>() : ComPtr<IDovovIdazurator>();
}

QColor colour(COLORREF c) { return QColor::fromRgb(RgbFromColorRef(c)); }

double valueOf(controls::unitproxy::CFloatField* f) {
  double v = 0;
  f->GetValue(&v);
  return v;
}

}  // namespace

double COutputDetailDialog::outputResX() const {
  const _EProductionPreProcessing p = owner_ ? owner_->productionPreProcessing() : ProductionPreProcessing_None;
  const bool rastered = p == ProductionPreProcessing_Rasterize || p == ProductionPreProcessing_Rasterize_DotGenerate;
  return rastered ? owner_->rasterResolutionX() : designResX_;
}

double COutputDetailDialog::outputResY() const {
  const _EProductionPreProcessing p = owner_ ? owner_->productionPreProcessing() : ProductionPreProcessing_None;
  const bool rastered = p == ProductionPreProcessing_Rasterize || p == ProductionPreProcessing_Rasterize_DotGenerate;
  return rastered ? owner_->rasterResolutionY() : designResY_;
}

bool COutputDetailDialog::flexoMedium() const {
  const int m = medium_->GetCurSel();
  return m == PrintMedium_Sleeve || m == PrintMedium_SleeveOnPlate;
}

bool COutputDetailDialog::realMaterial() const {
  const QString m = selectedMaterial();
  return !m.isEmpty() && m != QLatin1String(kDefaultMaterial);
}

void COutputDetailDialog::setWarning(QWidget* field, bool warning) {
  QPalette p = field->palette();
  const bool readOnly = field->property("readOnly").toBool();
  p.setColor(QPalette::Base, warning    ? colour(kWarningColour)
                             : readOnly ? colour(GetSysColor(COLOR_BTNFACE))
                                        : colour(GetSysColor(COLOR_WINDOW)));
  p.setColor(QPalette::Text, Qt::black);
  field->setPalette(p);
  field->setProperty("warning", warning);
}

// Device limits and offsets

void COutputDetailDialog::GetScreenOffsets(double* left, double* right) {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const DeviceLimits l = limitsOf(device.Get());
  *left = l.offsetLeft;
  *right = l.offsetRight;
  if (mode_ == eCAMMode) addClampOffsets(device.Get(), left, right);
}

void COutputDetailDialog::applyLimits(const DeviceLimits& l) {
  focus_->SetMinRange(int(l.focusMin));
  focus_->SetMaxRange(int(l.focusMax));
  focus_->SetValue(focus_->GetValue());
  double pulse = valueOf(pulse_);
  pulse_->SetMin(l.pulseMin);
  pulse_->SetMax(l.pulseMax);
  pulse_->SetValue(pulse);
}

void COutputDetailDialog::ApplyDeviceLimits() {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const DeviceLimits l = limitsOf(device.Get());
  if (mode_ == eCAMMode) {
    circumference_ = l.circumference;
    screenLength_ = l.screenLength;
    circum_->SetMinFP(long(l.repeatMin * 1000));
    circum_->SetMaxFP(long(l.repeatMax * 1000));
    circum_->SetMM(circumference_);
  } else {
    screenLength_ = l.screenLengthMax;
  }
  double left = 0, right = 0;
  GetScreenOffsets(&left, &right);
  startX_->SetMinMM(left);
  startX_->SetMaxMM(std::max(left, screenLength_ - right - width_->GetMm()));
  width_->SetMaxMM(std::max(0.0, screenLength_ - left - right));
  if (endless()) {
    startX_->SetMm(startX_->GetMm());
    width_->SetMm(width_->GetMm());
  } else if (finite()) {
    height_->SetMaxMM(circumference_);
    for (fields::CDimensionField* f : {width_, height_, startX_, startY_}) f->SetMm(f->GetMm());
  }
  applyLimits(l);
  setSpeedRange();
  speed_->put_CircumferenceMm(mode_ == eCAMMode ? circumference_ : circumferenceValue());
}

void COutputDetailDialog::setSpeedRange() {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const DeviceLimits l = limitsOf(device.Get());
  const double c = finite() ? circumference_ : circumferenceValue();
  const Range r = speedRange(c, {l.drumSpeedMin, l.drumSpeedMax}, {l.cutSpeedMin, l.cutSpeedMax});
  speed_->put_MinMps(r.min);
  speed_->put_MaxMps(std::max(r.min, r.max));
}

void COutputDetailDialog::ApplyHorizontalResolution() {
  const double x = outputResX();
  repeatWidth_->SetRes(x);
  drop_->SetResX(x);
  width_->SetRes(x);
  beginAt_->SetRes(designResX_);
  width_->SetMinMM(0);
  width_->SetMaxMM(kWidthMax);
  repeatWidth_->SetMinMM(kMinRepeat);
  repeatWidth_->SetMaxMM(kMaxRepeat);
  thickness_->SetMinMM(0);
  thickness_->SetMaxMM(30);
}

void COutputDetailDialog::ApplyVerticalResolution() {
  const double y = outputResY();
  repeatHeight_->SetRes(y);
  drop_->SetResY(y);
  const double m = finite() ? kFiniteHeightMax : circumference_;
  height_->SetMinMM(0);
  height_->SetMaxMM(m);
  repeatHeight_->SetMinMM(kMinRepeat);
  repeatHeight_->SetMaxMM(std::max(kMinRepeat, m));
}

void COutputDetailDialog::ResolutionChanged() {
  const double x = outputResX(), y = outputResY();
  double v = repeatWidth_->GetMm();
  repeatWidth_->SetRes(x);
  repeatWidth_->SetMinMM(kMinRepeat);
  repeatWidth_->SetMaxMM(kMaxRepeat);
  repeatWidth_->SetMm(v);
  v = repeatHeight_->GetMm();
  repeatHeight_->SetRes(y);
  repeatHeight_->SetMinMM(kMinRepeat);
  repeatHeight_->SetMaxMM(finite() ? circumference_ : circumferenceValue());
  repeatHeight_->SetMm(v);
  const double drop = drop_->GetDropmm();
  drop_->SetResY(y);
  drop_->SetResX(x);
  setDropReferences();
  setDropMm(drop);
  double left = 0, right = 0;
  GetScreenOffsets(&left, &right);
  v = width_->GetMm();
  width_->SetRes(x);
  width_->SetMinMM(0);
  width_->SetMaxMM(std::max(0.0, screenLength_ - right - left));
  width_->SetMm(v);
  PowerFromDepth();
  UpdateControls();
}

void COutputDetailDialog::ClampStartX() {
  double limit = screenLength_ - width_->GetMm();
  if (endless()) {
    double left = 0, right = 0;
    GetScreenOffsets(&left, &right);
    limit = screenLength_ - right - width_->GetMm();
  }
  startX_->SetMm(std::min(startX_->GetMm(), limit));
  startX_->SetMaxMM(limit);
}

void COutputDetailDialog::ClampStartY() {
  if (!finite()) return;
  const double limit = circumference_ - height_->GetMm();
  startY_->SetMm(std::min(startY_->GetMm(), limit));
  startY_->SetMaxMM(limit);
}

// Repeat geometry

void COutputDetailDialog::setDropReferences() {
  drop_->SetWidthPixel(long(outputResX() * repeatWidth_->GetMm()));
  drop_->SetHeightPixel(long(outputResY() * repeatHeight_->GetMm()));
}

void COutputDetailDialog::setDropMm(double mm) {
  const double along = drop_->GetDropKind() == DropKind_Head ? outputResX() : outputResY();
  drop_->SetDropPixel(long(std::lround(mm * (along > 0 ? along : 1.0))));
}

void COutputDetailDialog::UpdateDrop() {
  const bool side = dropKind_ == DropKind_Side;
  setDropReferences();
  if (loading_ || !pattern_) return;
  const double size = side ? repeatHeight_->GetMm() : repeatWidth_->GetMm();
  setDropMm(scaledDrop(size, designDrop_, side ? designHeight_ : designWidth_));
}

void COutputDetailDialog::UpdatePercentages() {
  if (designWidth_ == 0 || designHeight_ == 0) return;
  percentWidth_->SetValueDb(repeatWidth_->GetMm() / designWidth_ * 100);
  percentHeight_->SetValueDb(repeatHeight_->GetMm() / designHeight_ * 100);
  beginAt_->SetMaxMM(designWidth_);
  beginAt_->SetMm(std::clamp(beginAt_->GetMm(), 0.0, designWidth_));
}

void COutputDetailDialog::CheckDesignMatch() {
  const RepeatGeometry design{designWidth_, designHeight_, designDrop_};
  const RepeatGeometry repeat{repeatWidth_->GetMm(), repeatHeight_->GetMm(), drop_->GetDropmm()};
  const bool match = matchesDesign(design, repeat, outputResX(), outputResY(), dropKind_ == DropKind_Side);
  setWarning(repeatWidth_->editor(), !match);
  setWarning(repeatHeight_->editor(), !match);
  if (mode_ == eCAMMode) setWarning(medium_, screenType_ != shownType_);
}

void COutputDetailDialog::RepeatHeightFromRepeats() {
  if (!endless()) return;
  repeatHeight_->SetMm(circumferenceValue() / std::max(1, repeats_->GetValue()));
  if (proportionalState_) {
    repeatWidth_->SetMm(proportionalWidth(repeatHeight_->GetMm(), designWidth_, designHeight_));
    lastRepeatWidth_ = repeatWidth_->GetMm();
  }
  lastRepeatHeight_ = repeatHeight_->GetMm();
  UpdateDrop();
  UpdatePercentages();
  CheckDesignMatch();
}

void COutputDetailDialog::RepeatsFromRepeatHeight() {
  if (endless()) {
    const RepeatFit fit = repeatsFromHeight(circumferenceValue(), repeatHeight_->GetMm());
    repeats_->SetValue(fit.repeats);
    repeatHeight_->SetMm(fit.height);
  }
  if (proportionalState_) {
    repeatWidth_->SetMm(proportionalWidth(repeatHeight_->GetMm(), designWidth_, designHeight_));
    lastRepeatWidth_ = repeatWidth_->GetMm();
  }
  UpdateDrop();
  UpdatePercentages();
  lastRepeatHeight_ = repeatHeight_->GetMm();
}

void COutputDetailDialog::RepeatWidthChanged() {
  focus_->setText(QString::number(clampedFocus(focus_->text())));
  if (proportionalState_ && designWidth_ > 0 && designHeight_ > 0) {
    const double r = designHeight_ / designWidth_;
    if (endless()) {
      const RepeatFit fit = repeatsFromWidth(circumferenceValue(), repeatWidth_->GetMm(), r);
      repeats_->SetValue(fit.repeats);
      repeatHeight_->SetMm(fit.height);
    } else {
      repeatHeight_->SetMm(clampRepeat(repeatWidth_->GetMm() * r));
    }
    lastRepeatHeight_ = repeatHeight_->GetMm();
    repeatWidth_->SetMm(clampRepeat(repeatHeight_->GetMm() / r));
  }
  UpdateDrop();
  UpdatePercentages();
  lastRepeatWidth_ = repeatWidth_->GetMm();
}

void COutputDetailDialog::ProportionToggled() {
  const double old = repeatWidth_->GetMm();
  proportionalState_ = proportional_->isChecked();
  if (!proportionalState_) return;
  repeatWidth_->SetMm(proportionalWidth(repeatHeight_->GetMm(), designWidth_, designHeight_));
  UpdateDrop();
  lastRepeatWidth_ = repeatWidth_->GetMm();
  UpdatePercentages();
  CheckDesignMatch();
  if (repeatWidth_->GetMm() != old) informAlways();
}

void COutputDetailDialog::PercentWidthChanged() {
  if (proportionalState_) percentHeight_->SetValueDb(percentWidth_->GetValueDb());
  repeatWidth_->SetMm(percentWidth_->GetValueDb() * 0.01 * designWidth_);
  if (repeatWidth_->GetMm() != lastRepeatWidth_) {
    RepeatWidthChanged();
    CheckDesignMatch();
    InformOwner();
  }
  CheckDesignMatch();
  InformOwner();
}

void COutputDetailDialog::PercentHeightChanged() {
  if (proportionalState_) percentWidth_->SetValueDb(percentHeight_->GetValueDb());
  repeatHeight_->SetMm(percentHeight_->GetValueDb() * 0.01 * designHeight_);
  if (repeatHeight_->GetMm() != lastRepeatHeight_) {
    RepeatsFromRepeatHeight();
    CheckDesignMatch();
    InformOwner();
  }
  CheckDesignMatch();
  InformOwner();
}

void COutputDetailDialog::percentCommitted(int id) {
  if (id == 218)
    PercentWidthChanged();
  else
    PercentHeightChanged();
}

void COutputDetailDialog::repeatsCommitted() {
  ApplyCircumference();
  lastRepeatHeight_ = repeatHeight_->GetMm();
  InformOwner();
}

void COutputDetailDialog::ApplyCircumference() {
  repeatHeight_->SetMaxMM(circumferenceValue());
  if (finite()) {
    repeatHeight_->SetMm(repeatHeight_->GetMm());
    RepeatsFromRepeatHeight();
  }
  speed_->put_CircumferenceMm(mode_ == eCAMMode ? circumference_ : circumferenceValue());
  RepeatHeightFromRepeats();
}

// Medium and engraving mode

void COutputDetailDialog::EngravingModeChanged() {
  const int m = engraving_->GetCurSel();
  if (owner_) owner_->engravingModeSelected(static_cast<_EEngravingMode>(std::max(0, m)));
  if (m == EngravingMode_Analog) {
    outputMode_->SetAvailable(2, false);
    outputMode_->SetAvailable(5, false);
    const int mode = outputMode_->GetCurSel();
    if (mode == 2 || mode == 5) outputMode_->SetCurSel(OutputMode_Spiral);
  } else {
    outputMode_->SetAvailable(2, combined_);
    outputMode_->SetAvailable(5, combined_ && inverse_);
  }
}

void COutputDetailDialog::NormaliseMedium() {
  const int m = medium_->GetCurSel();
  if (endless() && m == PrintMedium_SleeveOnPlate) {
    if (sleeves_)
      medium_->SetCurSel(PrintMedium_Sleeve);
    else if (screens_)
      medium_->SetCurSel(PrintMedium_Screen);
  } else if (finite() && m == PrintMedium_Screen && !screens_) {
    medium_->SetCurSel(analog_ && sleeves_ ? PrintMedium_Sleeve : PrintMedium_Other);
  }
  if (finite())
    ClampStartY();
  else
    ApplyCircumference();
}

double COutputDetailDialog::defaultThickness(double preset) const {
  double thickness = preset;
  if (const ComPtr<IDovovIdazurator> store = materialStore())
    VEYRA_CHECK(store->GetDefaultThickness(selectedMaterial(), &thickness), store.Get());
  return thickness;
}

void COutputDetailDialog::userMedium(int medium) { MediumChanged(medium); }

void COutputDetailDialog::MediumChanged(int m) {
  const int engraving = m == PrintMedium_Sleeve || m == PrintMedium_SleeveOnPlate ? 1 : 0;
  if (engraving != engraving_->GetCurSel()) {
    engraving_->SetCurSel(engraving);
    EngravingModeChanged();
  }
  if (m == PrintMedium_SleeveOnPlate && endless()) {
    if (owner_) owner_->sleeveOnPlateForEndless();
    if (medium_->GetCurSel() == PrintMedium_SleeveOnPlate) return;
    medium_->SetCurSel(PrintMedium_SleeveOnPlate);
    UpdateControls();
    InformOwner();
    return;
  }
  if (m == PrintMedium_SleeveOnPlate && finite()) thickness_->SetMm(defaultThickness(thickness_->GetMm()));
  UpdateControls();
  InformOwner();
}

void COutputDetailDialog::userMaterial(int) { MaterialChanged(); }

void COutputDetailDialog::MaterialChanged() {
  if (medium_->GetCurSel() == PrintMedium_SleeveOnPlate) {
    thickness_->SetMm(defaultThickness(thickness_->GetMm()));
    PowerFromDepth();
  }
  NormaliseMedium();
  UpdateControls();
  InformOwner();
}

void COutputDetailDialog::RefreshMaterialList() {
  const QString name = selectedMaterial();
  const double thickness = thickness_ ? thickness_->GetMm() : 0.0;
  material_->clear();
  if (const ComPtr<IDovovIdazurator> store = materialStore()) {
    QStringList names;
    unsigned int count = 0;
    VEYRA_CHECK(store->GetMaterialList(&names, &count), store.Get());
    for (const QString& n : names)
      if (material_->count() == 0 || material_->itemText(material_->count() - 1) != n) material_->AddEntry(n);
  }
  material_->SetCurSel(material_->count() > 0 ? 0 : -1);
  if (!initialised_) return;
  const int i = material_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (i < 0) {
    selectMaterial(QString());
    MaterialChanged();
    return;
  }
  material_->SetCurSel(i);
  if (medium_->GetCurSel() == PrintMedium_SleeveOnPlate && defaultThickness(0.0) != thickness) MaterialChanged();
}

// Power and engraving depth

void COutputDetailDialog::PowerFromDepth() {
  handlerGuard("OutputDetailDialog", __LINE__, [this] {
    if (!automaticCoupling || !flexoMedium() || !realMaterial()) return;
    const ComPtr<IDovovIdazurator> store = materialStore();
    if (!store) return;
    const widgets::WaitCursor wait;
    double depth = valueOf(depth_);
    double speed = 0;
    speed_->get_Mps(&speed);
    const double c = circumferenceValue(), x = outputResX();
    const QString material = selectedMaterial();
    if (depth == 0) {
      DepthFromPower();
      depth = valueOf(depth_);
    }
    double power = 100;
    VEYRA_CHECK(store->GetInterpolatedPowerforMaterialAtDepth(material, speed, kTolerance, c, kTolerance, x, kTolerance,
                                                              depth, &power),
                store.Get());
    power_->SetValue(power);
    double achieved = 0;
    // A power the material cannot reach a depth with answers none: 0.
    if (FAILED(store->GetInterpolatedDepthforMaterialAtPower(material, speed, kTolerance, c, kTolerance, x, kTolerance,
                                                             power, &achieved)))
      achieved = 0;
    depth_->SetValue(achieved);
    CheckEngravingDepth();
    if (power > 99.9 && depth - achieved > 0.01) dialogs::showWarning(kDepthShortWarning);
  });
}

void COutputDetailDialog::DepthFromPower() {
  handlerGuard("OutputDetailDialog", __LINE__, [this] {
    if (!automaticCoupling) return;
    materialCalibration_ = true;
    if (!flexoMedium() || !realMaterial()) return;
    const ComPtr<IDovovIdazurator> store = materialStore();
    if (!store) return;
    const widgets::WaitCursor wait;
    double speed = 0;
    speed_->get_Mps(&speed);
    double depth = 0;
    if (FAILED(store->GetInterpolatedDepthforMaterialAtPower(selectedMaterial(), speed, kTolerance,
                                                             circumferenceValue(), kTolerance, outputResX(), kTolerance,
                                                             valueOf(power_), &depth))) {
      materialCalibration_ = false;
      depth = 0;
    }
    depth_->SetValue(depth);
    CheckEngravingDepth();
  });
}

void COutputDetailDialog::setDepthMaximum(double depth) {
  depthMaximum_ = depth;
  depth_->SetMax(depth);
}

void COutputDetailDialog::CheckEngravingDepth() { setWarning(depth_->edit(), depthMaximum_ - 0.01 > valueOf(depth_)); }

void COutputDetailDialog::ShowMaterialCurve() {
  handlerGuard("OutputDetailDialog", __LINE__, [this] {
    if (!flexoMedium() || !realMaterial()) return;
    const ComPtr<IDovovIdazurator> store = materialStore();
    if (!store) return;
    double speed = 0;
    speed_->get_Mps(&speed);
    const double c = circumferenceValue(), x = outputResX();
    const QString material = selectedMaterial();
    int id = 0;
    VEYRA_CHECK(store->GetMaterialID(material, &id), store.Get());
    double maximum = 0;
    VEYRA_CHECK(
        store->GetInterpolatedMaxDepthforMaterial(material, speed, kTolerance, c, kTolerance, x, kTolerance, &maximum),
        store.Get());
    unsigned short* values = nullptr;
    unsigned int count = 0;
    VEYRA_CHECK(
        store->GetInterpolatedCurveOfMaterial(id, speed, kTolerance, c, kTolerance, x, kTolerance, &values, &count),
        store.Get());
    const std::unique_ptr<unsigned short, decltype(&CoTaskMemFree)> owned(values, &CoTaskMemFree);
    CMaterialCurveDialog dialog(short(std::min(count, 32767u)), values, short(std::min(maximum * 1000, 32767.0)),
                                nullptr);
    dialog.exec();
  });
}

// Mesh entry

void COutputDetailDialog::SelectMesh(const QString& text) {
  const int i = mesh_->findText(text, Qt::MatchFixedString);
  if (i >= 0 && mesh_->itemText(i) == text) {
    mesh_->SetCurSel(i);
    return;
  }
  mesh_->SetCurSel(-1);
  mesh_->setEditText(text);
  mesh_->lineEdit()->setCursorPosition(int(text.size()));
}

void COutputDetailDialog::meshTyped(const QString& text) {
  bool stopped = false;
  const QString digits = meshDigits(text, &stopped);
  if (stopped) QApplication::beep();
  if (digits != mesh_->lineEdit()->text()) mesh_->lineEdit()->setText(digits);
  mesh_->lineEdit()->setCursorPosition(int(digits.size()));
}

void COutputDetailDialog::commitMesh() {
  SelectMesh(mesh_->currentText());
  InformOwner();
}

}  // namespace veyra::outputparams
