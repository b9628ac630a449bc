#pragma once
// The measurement tab: a printed test form measured into the correction curve. A run takes the
// paper white, then the full-tone solid, then the patches in order, from the spectrophotometer,
// the design's eyedropper or the colour fields; every patch becomes a tone and the curve is
// made again. Outside a run the curve (graph), the device value limits and the patches (list
// and spline points) are edited and kept in step.
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

#include "../calibration_record.h"
#include "../measure/patch_points.h"
#include "../measure/tone_curve.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "page_fields.h"
#include "platform/sys_colors.h"

class QCheckBox;
class QPushButton;
class QToolButton;
struct IEditTextColorItem;
struct ICustomHarrowgateCtrl;
struct IHarrowgateCtrl;
struct IPattern;

namespace veyra::controls::graph {
class CGraphArea;
}
namespace veyra::controls::huemark {
class CSingleColorCtrl;
}
namespace veyra::widgets {
class CVeyraEdit;
class CColorStaticST;
}  // namespace veyra::widgets

namespace veyra::prodcalib {

inline constexpr int kCurveLength = tone::kLength;
inline constexpr unsigned int kCurveMaximum = tone::kDeviceMaximum;

std::vector<unsigned short> identityCurve();
std::vector<unsigned short> defaultTestForm();

// What the page needs of the window that holds it.
class MeasureHost {
 public:
  virtual ~MeasureHost() = default;
  virtual ComPtr<IPattern> measureDesign() const = 0;
  virtual void enableCalibrationTree(bool on) = 0;
  // 1 saved, 0 no calibration selected (told), -1 the save failed (shown).
  virtual int SaveSelectedCalibration() = 0;
  virtual void EndOfMeasuringRun() = 0;
};

class CPCPMeasureDlg final : public CCalibrationPage, public IObserverSink {
 public:
  static constexpr int kTemplate = 208;
  enum Target { Nothing = -3, Paper = -2, Solid = -1 };

  explicit CPCPMeasureDlg(MeasureHost* host, QWidget* parent = nullptr);
  ~CPCPMeasureDlg() override;

  // The services: text manager, settings and the design; once the window stands.
  void OnInitDialog();

  void LoadMeasureCurve(const CalibrationRecord& r);
  void GetMeasureCurve(CalibrationRecord& r) const;
  void ResetToDefaultTestForm();
  void StartStopMeasuring();
  void ApplyColorToMarkedPatch(COLORREF colour);
  void DetachColorFields();
  void EnableGraph(bool on);
  bool IsMeasuring() const { return measuring_; }
  bool IsPicking() const { return picking_; }
  int target() const { return target_; }

  // The parts, for the window and the tests.
  controls::graph::CGraphArea* graph() const { return graph_; }
  controls::huemark::CSingleColorCtrl* paperField() const { return paper_; }
  controls::huemark::CSingleColorCtrl* solidField() const { return solid_; }
  QPushButton* startButton() const { return start_; }
  QPushButton* backButton() const { return back_; }
  QToolButton* pickButton() const { return pick_; }
  widgets::CVeyraEdit* countField() const { return count_; }
  widgets::CVeyraEdit* limitField(int id) const;
  QCheckBox* equalStepsBox() const { return equal_; }
  QString prompt() const;
  int patchCount() const;
  IEditTextColorItem* patch(int k) const;
  std::vector<unsigned short> curve() const;
  points::Points splinePoints() const;
  const tone::Table& toneTable() const { return table_; }

  // IObserverSink, uncounted: the page lives as long as its window.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  HRESULT GetObserverID(unsigned long* id) override;

 protected:
  bool event(QEvent* e) override;

 private:
  void build();
  QWidget* buildSide();
  void guarded(int line, const std::function<void()>& body);

  // The run.
  void startRun();
  void stopRun();
  void setTarget(int target);
  void updateTargetControls();
  void paperTaken();
  void solidTaken();
  void colourForMarkedPatch(COLORREF colour);
  void setPatchColor(int k, COLORREF colour);
  void storeMeasuredColor(COLORREF colour, int k);
  void pickToggled(bool checked);
  void stepBack();
  void observeInstrument(bool on);
  void leaveInstrument();
  void observeDesign(bool on);
  void switchEyeDropper(bool on);
  void measurementTaken();
  void eyeDropperColour();

  // Curve and limits.
  void showCurve();
  void applyLimits();
  void limitChanged(int id);
  float fieldValue(int id) const;

  // Patches and spline points.
  void rebuildPatchList();
  void updatePatchesFromSplinePoints(bool resetRanges);
  void setEquidistantSplinePoints(bool rebuild, bool update);
  void deriveSplinePointsFromPatches();
  void changePatchCount();
  void patchCountChanged();
  void setDensityMinimums();
  void graphValueChanged();
  void firstValueEdited(int k);
  void secondValueEdited(int k);
  void chainPatchFocus();
  void enablePatchEdits(bool on);
  void markPatch(int k, bool marked, bool notify);
  int findMarkedPatch() const;
  bool splineMode() const;
  void setSplinePoints(const points::Points& p, bool update);
  void setPatchPreview(IEditTextColorItem* item, float percent);
  void addPatch(int position, float first, float second);
  void deletePatch(int position);
  std::vector<float> firstValues() const;

  MeasureHost* host_;
  int target_ = Nothing;
  bool paperOn_ = false, solidOn_ = false, listOn_ = false;
  bool measuring_ = false, picking_ = false, inSink_ = false;
  bool observingDesign_ = false;
  int patches_ = 10, lastCount_ = 10;
  float minDev_ = 0, maxDev_ = 100, minDen_ = 0, maxDen_ = 100;
  double paperL_ = 100, solidL_ = 0;
  double tolerance_ = tone::toleranceOf(0);
  tone::Table table_{};
  std::array<QString, 3> itemTexts_;  // 148, 267, 455

  controls::graph::CGraphArea* graph_ = nullptr;
  controls::huemark::CSingleColorCtrl* paper_ = nullptr;
  controls::huemark::CSingleColorCtrl* solid_ = nullptr;
  ICustomHarrowgateCtrl* list_ = nullptr;
  IHarrowgateCtrl* listProps_ = nullptr;
  QWidget* listWindow_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* back_ = nullptr;
  QToolButton* pick_ = nullptr;
  widgets::CColorStaticST* prompt_ = nullptr;
  widgets::CColorStaticST* legendDevice_ = nullptr;
  widgets::CColorStaticST* legendDensity_ = nullptr;
  widgets::CVeyraEdit* minDevField_ = nullptr;
  widgets::CVeyraEdit* maxDevField_ = nullptr;
  widgets::CVeyraEdit* minDenField_ = nullptr;
  widgets::CVeyraEdit* maxDenField_ = nullptr;
  widgets::CVeyraEdit* count_ = nullptr;
  QCheckBox* equal_ = nullptr;
  ComPtr<IPattern> observedDesign_;
};

}  // namespace veyra::prodcalib
