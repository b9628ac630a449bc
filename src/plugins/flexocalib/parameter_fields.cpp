#include "parameter_fields.h"

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::flexocalib {

namespace {

void addDefaultCircumferences(CRavelbyCtrl* field) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  const ComPtr<IEndlessOutputParamReg> endless =
      settings ? settings.As<IEndlessOutputParamReg>() : ComPtr<IEndlessOutputParamReg>();
  if (!endless) return;
  unsigned short n = 0;
  VEYRA_CHECK(endless->GetNrOfDefaultScreenCircum(&n), endless.Get());
  for (unsigned short i = 0; i < n; ++i) {
    int mm = 0;
    VEYRA_CHECK(endless->GetDefaultScreenCircumByNr(i, &mm), endless.Get());
    field->AppendMenuItemMM(double(mm));
  }
}

}  // namespace

ParameterFields ParameterFields::make(QWidget* parent, int speedId, int resolutionId, int circumferenceId) {
  ParameterFields f{new CVeyraEdit(parent), new CFloatField(parent), new CRavelbyCtrl(parent)};
  f.speed->setObjectName(QString::number(speedId));
  f.resolution->setObjectName(QString::number(resolutionId));
  f.circumference->setObjectName(QString::number(circumferenceId));
  f.circumference->setMinimumHeight(24);
  f.resolution->setMinimumHeight(24);
  return f;
}

void ParameterFields::setUp(const CurveParameters& p) const {
  setUpDecimalEdit(speed, 0.0, kMaxSpeed, 2, p.speed);
  resolution->UseForRes(1);
  resolution->SetMin(kMinResolution);
  resolution->SetMax(kMaxResolution);
  resolution->SetValue(p.resolution);
  circumference->put_Numeric(1);
  circumference->put_ReadOnly(0);
  circumference->SetLabel(QString(), 0);
  circumference->put_Direction(1);
  circumference->SetRoundMode(RoundMode_None);
  circumference->EnableFPMode(0);
  circumference->SetMinFP(1);
  addDefaultCircumferences(circumference);
  circumference->put_Numeric(1);
  circumference->SetMM(p.circumference);
}

void ParameterFields::show(const CurveParameters& p) const {
  speed->SetValueDb(p.speed);
  resolution->SetValue(p.resolution);
  circumference->SetMM(p.circumference);
}

CurveParameters ParameterFields::values() const {
  return {speed->GetValueDb(), millimetresOf(circumference), valueOf(resolution)};
}

void setUpDecimalEdit(CVeyraEdit* edit, double min, double max, int decimals, double value) {
  edit->SetEditMode(EditMode_Numeric);
  edit->UseForDouble(true, decimals);
  edit->SetMinRangeDb(min);
  edit->SetMaxRangeDb(max);
  edit->SetValueDb(value);
}

void setUpIntegerEdit(CVeyraEdit* edit, int min, int max, int value) {
  edit->SetEditMode(EditMode_Numeric);
  edit->SetMinRange(min);
  edit->SetMaxRange(max);
  edit->SetValue(value);
}

double valueOf(CFloatField* field) {
  double v = 0;
  field->GetValue(&v);
  return v;
}

double millimetresOf(CRavelbyCtrl* field) {
  double v = 0;
  field->GetMM(&v);
  return v;
}

}  // namespace veyra::flexocalib
