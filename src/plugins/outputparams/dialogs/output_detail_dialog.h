#pragma once
// The output detail page of the output parameters: a screen's engraving values for one
// device type (repeat and drop, position and size on the screen, circumference, drum speed,
// laser focus, power and pulse, engraving depth, output and engraving mode, print medium,
// screen type and mesh, material and thickness). It keeps them within the device's limits and
// the design, couples power and depth through the flexo material calibration, hides what does
// not apply to the medium, and tells its owner's observable about every change of the user's.
// The owner pushes values in through the operations below and reads the controls back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <map>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_device_type.h"
#include "framework/interfaces/output_param_records.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/dialogs/output_detail_device.h"
#include "plugins/outputparams/dialogs/output_detail_owner.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::controls::unit_edit {
class CRavelbyCtrl;
}
namespace veyra::controls::speed_field {
class CVelmoraCtrl;
}
namespace veyra::controls::unitproxy {
class CFloatField;
}
namespace veyra::fields {
class CDimensionField;
class CDropField;
}  // namespace veyra::fields
namespace veyra::widgets {
class CExtendedComboBox;
class CVeyraEdit;
}  // namespace veyra::widgets

namespace veyra::outputparams {

// The head values a production calibration pushes; valid bits say which hold.
struct HeadSettings {
  float circumference = 0;
  int outputMode = 0;
  float speed = 0, focus = 0, power = 0, engravingDepth = 0, secondDepth = 0, pulseLength = 0;
  unsigned int validFlags = 0;  // bit 0 mode, 1 speed, 2 focus, 3 power, 4 pulse, 5 circumference, 7 depth
};

struct MaterialSettings {
  int engravingMode = 0, printMedium = 0, screenType = 0;
  unsigned short mesh = 0;
  QString material;
  float thickness = 0;
};

namespace enable {
inline constexpr unsigned OutputMode = 0x01, Speed = 0x02, Focus = 0x04, Power = 0x08, Pulse = 0x10,
                          Circumference = 0x20, Depth = 0x80, All = 0xFF;
}

inline constexpr const char* kDefaultMaterial = "Default material";

class COutputDetailDialog : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 13154;

  COutputDetailDialog(IObserving* ownerObservable, _EBrevannicUIMode mode, IOutputDetailOwner* owner, QWidget* parent);
  ~COutputDetailDialog() override;

  void SetPattern(IPattern* pattern);
  void ReleasePattern();
  void SetScreenNr(short screen, _ETypeOfOutputDevice type);
  void SetDeviceType(_ETypeOfOutputDevice type, bool reload, bool notify);
  void SetFromStruct(const _SimpleBrevannicStruct& record, double x, double y, double resX, double resY);
  void SetRasterFromStruct(const _SimpleRasterParameterStruct& raster);
  void SetCircumferenceAndScreenLength(double circumference, double screenLength);
  void SetEngravingDepthLimit(double reliefDepth);
  void ApplyHeadSettings(const HeadSettings& head);
  void ApplyMaterialSettings(const MaterialSettings& material);
  void ApplyPositionAndSize(float x, float y, float width, float height);
  void Refresh();
  void EnableGroups(bool repeat, bool medium, bool position, unsigned int flags);
  void OutputResolutionChanged(double resX);
  void ResolutionChanged();
  void MaterialChanged();
  void RefreshMaterialList();
  void PowerFromDepth();

  bool automaticCoupling = true;
  bool notificationsSuppressed = false;
  bool materialCalibrationExists() const { return materialCalibration_; }
  _ETypeOfOutputDevice deviceType() const { return shownType_; }
  short screenNr() const { return screen_; }
  double storedCircumference() const { return circumference_; }
  double screenLength() const { return screenLength_; }
  double depthMaximum() const { return depthMaximum_; }
  // The horizontal resolution of the output (pixels per mm): the raster page's when rastered.
  double outputResolution() const { return outputResX(); }

  // The controls, for the owner that reads them back and for the tests: by their number.
  fields::CDimensionField* dimension(int id) const;
  controls::unitproxy::CFloatField* floatField(int id) const;
  widgets::CVeyraEdit* edit(int id) const;
  widgets::CExtendedComboBox* combo(int id) const;
  QLabel* label(int id) const;
  fields::CDropField* dropField() const { return drop_; }
  controls::unit_edit::CRavelbyCtrl* circumferenceControl() const { return circum_; }
  controls::speed_field::CVelmoraCtrl* speedField() const { return speed_; }
  QCheckBox* proportionBox() const { return proportional_; }
  QPushButton* curveButton() const { return curveButton_; }
  QString selectedMaterial() const;
  double circumferenceValue() const;
  // The record of the controls, as the owner collects it (flexo values, start positions of the
  // owner's and the pre-processing left as they are in `into`).
  void collect(_SimpleBrevannicStruct& into) const;

  // The user's actions as the controls deliver them (also for tests).
  void meshTyped(const QString& text);
  void commitMesh();
  void repeatsCommitted();
  void percentCommitted(int id);
  void userMedium(int medium);
  void userMaterial(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend struct OutputDetailRules;
  void build();
  void fillCombos();
  void setUpControls();
  void connectControls();
  void initialise();
  void LoadFromScreen(_ETypeOfOutputDevice type);
  void loadScreen(_ETypeOfOutputDevice type);
  void applyStruct(const _SimpleBrevannicStruct& r, double x, double y);
  void applyMediumRow(int outputType);
  void applyOutputModeItems(_EEngravingMode mode);
  void selectMaterial(const QString& name);
  void selectScreenType(int type);
  void selectEngravingMode(int mode);
  void UpdateControls();
  void InformOwner();
  void informAlways();

  // The coupling rules.
  void ApplyDeviceLimits();
  void GetScreenOffsets(double* left, double* right);
  void ApplyHorizontalResolution();
  void ApplyVerticalResolution();
  void ClampStartX();
  void ClampStartY();
  void UpdateDrop();
  void UpdatePercentages();
  void CheckDesignMatch();
  void RepeatHeightFromRepeats();
  void RepeatsFromRepeatHeight();
  void RepeatWidthChanged();
  void ProportionToggled();
  void PercentWidthChanged();
  void PercentHeightChanged();
  void ApplyCircumference();
  void EngravingModeChanged();
  void NormaliseMedium();
  void MediumChanged(int medium);
  void DepthFromPower();
  void CheckEngravingDepth();
  void ShowMaterialCurve();
  void SelectMesh(const QString& text);
  void applyLimits(const DeviceLimits& l);
  void setSpeedRange();
  void setDropReferences();
  void setDropMm(double mm);
  double defaultThickness(double preset) const;
  double outputResX() const;
  double outputResY() const;
  bool flexoMedium() const;
  bool realMaterial() const;
  bool finite() const { return shownType_ == TypeOfOutputDevice_NoneEndless; }
  bool endless() const { return shownType_ == TypeOfOutputDevice_Endless; }
  void setWarning(QWidget* field, bool warning);
  void setDepthMaximum(double depth);

  // The owner's observable, which outlives the page: a counted reference would keep the
  // component that owns the page alive.
  IObserving* observable_;
  _EBrevannicUIMode mode_;
  IOutputDetailOwner* owner_;
  _ETypeOfOutputDevice shownType_ = TypeOfOutputDevice_Both;
  _ETypeOfOutputDevice screenType_ = TypeOfOutputDevice_Both;
  short screen_ = -1;
  ComPtr<IPattern> pattern_;
  bool proportionalState_ = true;
  double lastRepeatWidth_ = 1.0, lastRepeatHeight_ = 1.0;
  double designResX_ = 0, designResY_ = 0, designWidth_ = 0, designHeight_ = 0, designDrop_ = 0;
  short dropKind_ = 0;
  double screenLength_ = 0, circumference_ = 0;
  double step_ = 0.001;
  double depthMaximum_ = 30.0;
  bool analog_ = false, digital_ = false;
  bool combined_ = false, inverse_ = false, screens_ = false, sleeves_ = false, plates_ = false;
  bool repeatGroup_ = true, positionGroup_ = true, mediumGroup_ = true;
  unsigned int flags_ = 0;
  bool materialCalibration_ = true;
  bool loading_ = false;
  bool initialised_ = false;

  std::map<int, QWidget*> controls_;
  std::map<int, QLabel*> labels_;
  fields::CDimensionField *repeatWidth_, *repeatHeight_, *beginAt_, *startX_, *startY_, *width_, *height_, *thickness_;
  widgets::CVeyraEdit *percentWidth_, *percentHeight_, *repeats_, *focus_;
  QCheckBox* proportional_;
  fields::CDropField* drop_;
  controls::unit_edit::CRavelbyCtrl* circum_;
  controls::speed_field::CVelmoraCtrl* speed_;
  controls::unitproxy::CFloatField *power_, *depth_, *pulse_;
  widgets::CExtendedComboBox *outputMode_, *engraving_, *medium_, *screenTypeCombo_, *mesh_, *material_;
  QPushButton* curveButton_;
};

}  // namespace veyra::outputparams
