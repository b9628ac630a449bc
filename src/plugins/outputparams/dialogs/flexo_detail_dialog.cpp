#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "framework/handler_catch.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_events.h"
#include "framework/veyra_exception.h"
#include "plugins/outputparams/dialogs/output_detail_device.h"
#include "ui/controls/unitproxy/float_field.h"

namespace veyra::outputparams {
namespace {

constexpr CFlexoDetailDialog::Field kFields[] = {CFlexoDetailDialog::Depth,       CFlexoDetailDialog::FirstStep,
                                                 CFlexoDetailDialog::Plateau,     CFlexoDetailDialog::Angle,
                                                 CFlexoDetailDialog::DistortionX, CFlexoDetailDialog::DistortionY};
constexpr double kFirstStepOpen = 30.0;

double fieldValue(controls::unitproxy::CFloatField* f) {
  double v = 0;
  f->GetValue(&v);
  return v;
}

}  // namespace

CFlexoDetailDialog::CFlexoDetailDialog(IObserving* ownerObservable, _EBrevannicUIMode mode, IOutputDetailOwner* owner,
                                       QWidget* parent)
    : CResizingDialog(kTemplate, parent), observable_(ownerObservable), mode_(mode), owner_(owner) {
  setWindowFlags(Qt::Widget);
  setSizingEnabled(false);
  setObjectName(QString::number(kTemplate));
  build();
  VEYRA_HANDLER_TRY
  field(Depth)->SetMin(0);
  field(Depth)->SetMax(maxEngravingDepthOf(deviceInUse(mode_).Get()));
  field(Depth)->SetValue(0.5);
  VEYRA_HANDLER_CATCH
}

CFlexoDetailDialog::~CFlexoDetailDialog() { ReleasePattern(); }

controls::unitproxy::CFloatField* CFlexoDetailDialog::field(Field id) const {
  const auto* at = std::find(std::begin(kFields), std::end(kFields), id);
  return at == std::end(kFields) ? nullptr : fields_[size_t(at - std::begin(kFields))];
}

void CFlexoDetailDialog::build() {
  auto* grid = new QGridLayout(this);
  const QString labels[] = {tr("Relief depth (mm):"), tr("First step (mm):"),       tr("Plateau (mm):"),
                            tr("Flank angle (°):"),   tr("Horizontal distortion:"), tr("Vertical distortion:")};
  for (size_t i = 0; i < fields_.size(); ++i) {
    auto* f = new controls::unitproxy::CFloatField(this);
    f->setObjectName(QString::number(kFields[i]));
    f->SetLabelLength(0);
    f->SetFractalDigits(3);
    f->setFixedHeight(24);
    f->setMinimumWidth(100);
    f->setMaximumWidth(120);
    fields_[i] = f;
    grid->addWidget(new QLabel(labels[i], this), int(i), 0);
    grid->addWidget(f, int(i), 1);
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(int(fields_.size()), 1);
  const struct {
    Field id;
    double min, max, value;
  } ranges[] = {{FirstStep, 0, 5, 0.1}, {Plateau, 0, 2, 0.1}, {Angle, 10, 90, 60}};
  for (const auto& r : ranges) {
    field(r.id)->SetMin(r.min);
    field(r.id)->SetMax(r.max);
    field(r.id)->SetValue(r.value);
  }
  for (Field d : {DistortionX, DistortionY}) {
    field(d)->SetMin(-1e9);  // the control's own range until a screen is loaded
    field(d)->SetMax(1e9);
    field(d)->SetValue(0);
  }
  const auto inform = [this] { handlerGuard("FlexoDetailDialog", __LINE__, [this] { InformOwner(); }); };
  field(Depth)->valueChanged().connect([this] {
    handlerGuard("FlexoDetailDialog", __LINE__, [this] {
      ClampFirstStep();
      tellDepth();
      InformOwner();
    });
  });
  for (Field f : {FirstStep, Plateau, Angle, DistortionX, DistortionY}) field(f)->valueChanged().connect(inform);
}

void CFlexoDetailDialog::SetPattern(IPattern* pattern) { pattern_ = pattern; }

void CFlexoDetailDialog::ReleasePattern() { pattern_ = nullptr; }

void CFlexoDetailDialog::SetScreenNr(short screen, _ETypeOfOutputDevice type) {
  type_ = type;
  screen_ = screen;
  if (screen_ > 0) LoadFromScreen(type);
}

void CFlexoDetailDialog::SetDeviceType(_ETypeOfOutputDevice type, bool reload, bool notify) {
  if (type == type_) return;
  type_ = type;
  if (!reload) return;
  LoadFromScreen(type);
  if (notify) InformOwner();
}

// The screen's set for the requested device type; the screen's own type is restored after.
void CFlexoDetailDialog::LoadFromScreen(_ETypeOfOutputDevice type) {
  if (!pattern_ || screen_ <= 0) return;
  try {
    ComPtr<IScreenInfo> info;
    VEYRA_CHECK(pattern_->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
    const unsigned short s = static_cast<unsigned short>(screen_);
    _ETypeOfOutputDevice stored = TypeOfOutputDevice_Both;
    VEYRA_CHECK(info->GetTypeOfDevice(s, &stored), info.Get());
    if (stored != type) VEYRA_CHECK(info->SetTypeOfDevice(s, type), info.Get());
    type_ = type;
    FlexoValues v;
    const HRESULT hr =
        info->GetOutputFlexoParameter(s, &v.depth, &v.firstStep, &v.plateau, &v.angle, &v.distortionX, &v.distortionY);
    VEYRA_CHECK(info->SetTypeOfDevice(s, stored), info.Get());
    VEYRA_CHECK(hr, info.Get());
    RefreshPlateauMinimum();
    field(FirstStep)->SetMax(kFirstStepOpen);
    for (Field d : {DistortionX, DistortionY}) {
      field(d)->SetMin(100);
      field(d)->SetMax(500);
    }
    put(v);
    ClampFirstStep();
  } catch (...) {
    rethrowAsVeyraException("FlexoDetailDialog", __LINE__);
  }
}

void CFlexoDetailDialog::put(const FlexoValues& v) {
  field(Depth)->SetValue(v.depth);
  field(FirstStep)->SetValue(v.firstStep);
  field(Plateau)->SetValue(v.plateau);
  field(Angle)->SetValue(v.angle);
  field(DistortionX)->SetValue(v.distortionX);
  field(DistortionY)->SetValue(v.distortionY);
}

void CFlexoDetailDialog::SetValues(const FlexoValues& v) {
  RefreshPlateauMinimum();
  field(FirstStep)->SetMax(kFirstStepOpen);
  put(v);
  tellDepth();
  ClampFirstStep();
}

void CFlexoDetailDialog::SetFromStruct(const _SimpleBrevannicStruct& r) {
  field(FirstStep)->SetMax(kFirstStepOpen);
  put({float(r.dbFlexoDepth), float(r.dbFlexoFirstStep), float(r.dbFlexoPlateau), float(r.dbFlexoAngle),
       float(r.dbFlexoDistortionX), float(r.dbFlexoDistortionY)});
  ClampFirstStep();
}

FlexoValues CFlexoDetailDialog::values() const {
  return {float(fieldValue(field(Depth))),       float(fieldValue(field(FirstStep))),
          float(fieldValue(field(Plateau))),     float(fieldValue(field(Angle))),
          float(fieldValue(field(DistortionX))), float(fieldValue(field(DistortionY)))};
}

double CFlexoDetailDialog::outputResX() const {
  const _EProductionPreProcessing p = owner_ ? owner_->productionPreProcessing() : ProductionPreProcessing_None;
  if (p == ProductionPreProcessing_Rasterize || p == ProductionPreProcessing_Rasterize_DotGenerate)
    return owner_->rasterResolutionX();
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  double r = 0;
  VEYRA_CHECK(raw->GetResX(&r), raw.Get());
  return r;
}

void CFlexoDetailDialog::RefreshPlateauMinimum() {
  if (!pattern_) return;
  const double res = outputResX();
  if (res > 0) field(Plateau)->SetMin(1.0 / res);
}

void CFlexoDetailDialog::ClampFirstStep() {
  field(FirstStep)->SetMax(fieldValue(field(Depth)));
  field(FirstStep)->SetValue(fieldValue(field(FirstStep)));
}

void CFlexoDetailDialog::tellDepth() {
  if (owner_) owner_->reliefDepthChanged(fieldValue(field(Depth)));
}

void CFlexoDetailDialog::Enable(bool enable) {
  if (enable == enabled_) return;
  enabled_ = enable;
  for (auto* f : fields_) f->SetDisabled(enable ? 0 : 1);
}

void CFlexoDetailDialog::InformOwner() {
  if (observable_ && !notificationsSuppressed)
    VEYRA_CHECK(observable_->InformObservers(ObserverEvent_CAMGUIBrevannicChanged, nullptr, 0), observable_);
}

}  // namespace veyra::outputparams
