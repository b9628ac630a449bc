#pragma once
// The flexo page of the output parameters: the relief of a flexo plate or sleeve for one
// screen and device type (relief depth, first step, plateau, flank angle, the two
// distortions). The first step never exceeds the relief depth. The page only reads the
// screen; the owner pushes values in and reads the six fields back.
#include <array>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_device_type.h"
#include "framework/interfaces/output_param_records.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/dialogs/output_detail_owner.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::controls::unitproxy {
class CFloatField;
}

namespace veyra::outputparams {

struct FlexoValues {
  float depth = 0, firstStep = 0, plateau = 0, angle = 0, distortionX = 0, distortionY = 0;
};

class CFlexoDetailDialog : public dialogs::CResizingDialog {
 public:
  static constexpr int kTemplate = 13155;
  enum Field { Depth = 269, FirstStep = 265, Plateau = 267, Angle = 268, DistortionX = 270, DistortionY = 271 };

  CFlexoDetailDialog(IObserving* ownerObservable, _EBrevannicUIMode mode, IOutputDetailOwner* owner, QWidget* parent);
  ~CFlexoDetailDialog() override;

  void SetPattern(IPattern* pattern);
  void ReleasePattern();
  void SetScreenNr(short screen, _ETypeOfOutputDevice type);
  void SetDeviceType(_ETypeOfOutputDevice type, bool reload, bool notify);
  // Values pushed by the owner: the first step may go up to 30 mm before the depth clamps it.
  void SetValues(const FlexoValues& v);
  void SetFromStruct(const _SimpleBrevannicStruct& record);
  // One pixel of the output in mm is the least plateau.
  void RefreshPlateauMinimum();
  void Enable(bool enable);
  FlexoValues values() const;

  bool notificationsSuppressed = false;
  controls::unitproxy::CFloatField* field(Field id) const;
  _ETypeOfOutputDevice deviceType() const { return type_; }

 private:
  void build();
  void LoadFromScreen(_ETypeOfOutputDevice type);
  void put(const FlexoValues& v);
  void ClampFirstStep();
  void tellDepth();
  void InformOwner();
  double outputResX() const;

  // The owner's observable, which outlives the page: a counted reference would keep the
  // component that owns the page alive.
  IObserving* observable_;
  _EBrevannicUIMode mode_;
  IOutputDetailOwner* owner_;
  short screen_ = -1;
  bool enabled_ = true;
  _ETypeOfOutputDevice type_ = TypeOfOutputDevice_Both;
  ComPtr<IPattern> pattern_;
  std::array<controls::unitproxy::CFloatField*, 6> fields_{};
};

}  // namespace veyra::outputparams
