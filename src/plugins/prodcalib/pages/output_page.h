#pragma once
// The output page: the output device and its kind, screen type and mesh, print medium,
// material and thickness, engraving and output mode, the output area with the
// circumference, and the machine values, each switched on by its use check box. Every field
// stays inside what the selected device reports; what is shown follows the medium, the kind
// and the device's laser.
#include <QCheckBox>
#include <QComboBox>
#include <functional>
#include <optional>

#include "../calibration_record.h"
#include "output_device.h"
#include "page_fields.h"
#include "ui/fields/mesh_entries.h"

namespace veyra::controls::unit_edit {
class CRavelbyCtrl;
}
namespace veyra::fields {
class CDimensionField;
}
namespace veyra::widgets {
class CExtendedComboBox;
}

namespace veyra::prodcalib {

class CPCPFlexoDlg;

// The bits of the use flags, one check box each.
namespace use {
inline constexpr unsigned OutputMode = 0x01, Speed = 0x02, Focus = 0x04, Power = 0x08, Pulse = 0x10,
                          Circumference = 0x20, Height = 0x40, Depth = 0x80;
}

using fields::meshDigits;

class CPCPOutputDlg final : public CCalibrationPage {
 public:
  static constexpr int kTemplate = 253;
  enum Kind { Finite = 0, Endless = 1 };
  enum Medium { Screen = 0, Sleeve = 1, SleeveOnPlate = 2, Other = 3 };

  CPCPOutputDlg(CPCPFlexoDlg* flexo, QWidget* parent = nullptr);

  // The dialog's status choice follows device, engraving mode and medium; a load ends by
  // clearing every page's modified flag.
  void setStatusHandler(std::function<void()> h) { onStatus_ = std::move(h); }
  void setLoadEndHandler(std::function<void()> h) { onLoadEnd_ = std::move(h); }

  void LoadOutputValues(const CalibrationRecord& r);
  void StoreOutputValues(CalibrationRecord& r) const;
  // The device limits and reset values a new calibration starts from.
  void PrepareNewCalibration();

  int selectedDevice() const { return device_->currentIndex(); }
  // Null for a loaded device this workstation does not list.
  ComPtr<ICAMDeviceForCAD> device() const {
    return selectedDevice() < devices_ ? deviceOfIndex(selectedDevice()) : ComPtr<ICAMDeviceForCAD>();
  }
  int engravingMode() const;

  // The parts, for the dialog and the tests.
  QComboBox* deviceList() const { return device_; }
  widgets::CExtendedComboBox* list(const char* name) const;
  fields::CDimensionField* length(const char* name) const;
  CFloatField* machineField(unsigned useBit) const;
  QCheckBox* useBox(unsigned useBit) const;
  QCheckBox* useParametersBox() const { return useParameters_; }
  controls::unit_edit::CRavelbyCtrl* circumference() const { return circum_; }
  // The mesh box's rules as the user's typing and leaving run them.
  void meshTyped(const QString& text);
  void meshCommitted();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void fillLists();
  void connectChanges();
  void applyDeviceLimits();
  void applyMediumVisibility();
  void applyUseParameters(bool on);
  void applyLaser(bool keepValues);
  void resetMachineValues();
  void mediaFromDevice();
  void flexoBounds();
  void setKindChoices(AllowedKinds allowed, bool fromLoad);
  void showMesh(const QString& text);
  Kind kind() const;
  int medium() const;
  double circumferenceMm() const;
  void setCircumferenceMm(double mm);
  QString materialText() const;
  double thicknessMaximum() const;

  void deviceChanged();
  void kindChanged();
  void mediumChanged();
  void engravingChanged();
  void materialChanged();
  void beginXChanged();
  void widthChanged();
  void beginYChanged();
  void changed();

  CPCPFlexoDlg* flexo_;
  QFormLayout* form_;
  QComboBox* device_;
  widgets::CExtendedComboBox *kind_, *screenType_, *mesh_, *outputMode_, *medium_, *engraving_, *material_;
  QCheckBox* useParameters_;
  fields::CDimensionField *width_, *height_, *beginX_, *beginY_, *thickness_;
  controls::unit_edit::CRavelbyCtrl* circum_;
  CFloatField *speed_, *focus_, *power_, *depth_, *pulse_;
  QCheckBox* use_[8];
  QWidget* useRow_[8];
  _ETypeOfOutputDevice loadedKind_ = TypeOfOutputDevice_Endless;
  double screenLengthMax_ = 0;
  int devices_ = 0;  // the module manager's; a loaded name of another follows them
  bool loading_ = false;
  std::function<void()> onStatus_;
  std::function<void()> onLoadEnd_;
};

}  // namespace veyra::prodcalib
