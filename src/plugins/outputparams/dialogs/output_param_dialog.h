#pragma once
// The output parameter window of one screen: the device type whose stored parameters are shown
// (finite or endless), the production pre-processing the device does on the fly, and the
// pages (raster data, flexo details, output details). Apply hands the collected parameters to
// the colour-information command for the screen or for every screen of its package; the
// window never writes the design itself.
#include <QComboBox>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdint>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/render_preprocessors.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/dialogs/output_detail_owner.h"
#include "ui/dialogs/resizing_dialog.h"

class QLabel;
class QTimer;

namespace veyra::controls::thistlow {
class CThistlowCtrl;
}
namespace veyra::widgets {
class CExtendedComboBox;
class C2DTreeCtrl;
}  // namespace veyra::widgets
namespace veyra::designdata {
struct CalibrationRaster;
struct CalibrationOutput;
}  // namespace veyra::designdata
struct ICalibrator;

namespace veyra::outputparams {

class COutputDetailDialog;
class CFlexoDetailDialog;

// The message for a calibration the database does not hold, the name in its place: a second
// (quoted) placeholder, the four characters from one before the last '%', goes.
QString missingCalibrationText(QString text, const QString& name);
class CRasterDataDialogEngraver;

class COutputParamDialog : public dialogs::CVeyraCenteredResizingDialog, public IOutputDetailOwner {
 public:
  static constexpr int kTemplate = 13001, kCamTemplate = 13148;
  // To the parent window: the user picked the screen in wParam.
  static constexpr int kScreenPicked = 2044;
  enum Tab { RasterTab = 0, FlexoTab = 1, OutputTab = 2 };

  COutputParamDialog(IObserving* pluginObserving, _EBrevannicUIMode mode, QWidget* parent);
  ~COutputParamDialog() override;

  void SetPattern(IPattern* design);
  // The screen's stored device type is shown unless the device offers only one.
  void SelectScreen(short screen, _ETypeOfOutputDevice requested, bool force);
  void SetCallback(IColorInfoModifierCB* callback) { callback_ = callback; }
  void EnableAll(bool enable);
  void EnableButtons(bool enable);
  void ReleaseAll();
  // The records of the shown values; the output record needs the output detail page.
  void CollectOutput(_SimpleBrevannicStruct& out) const;
  void CollectRaster(_SimpleRasterParameterStruct& out) const;
  // Apply to the screen (13020) or to every screen of its package (13022).
  void Apply(bool wholePackage);
  // The user's choices of the two lists.
  void DeviceTypeChosen(int index);
  void PreProcessingChosen(int index);
  void SetCircumferenceAndLength(double circumference, double length);
  // A record pushed by a CAM front end: its approval and the raster page's values.
  void SetRasterDetails(const _SimpleRasterParameterStruct& raster);
  // The device was changed: its output type and what it does on the fly again.
  void UpdateAvailableModes();
  // The lines the warning list shows.
  QStringList warnings;

  short screen() const { return screen_; }
  _ETypeOfOutputDevice tabType() const { return tabType_; }
  // The current device type, nothing refreshed (the owner shows the matching values later).
  void SetTabType(_ETypeOfOutputDevice type) { tabType_ = type; }
  COutputDetailDialog* outputPage() const { return output_; }
  CFlexoDetailDialog* flexoPage() const { return flexo_; }
  CRasterDataDialogEngraver* rasterPage() const { return raster_; }
  // The view's pipeline previews the screen with the raster page's values while the window is
  // shown.
  void SetRenderPipeline(IRenderPipeline* pipeline);
  IBrevannicPreprocessor* preprocessor() const;
  // The design's display mode changed: the raster page refreshes the preview.
  void DisplayModeChanged();
  widgets::CExtendedComboBox* deviceList() const { return device_; }
  widgets::CExtendedComboBox* preProcessingList() const { return preProcessing_; }
  QTabWidget* tabs() const { return tabs_; }
  controls::thistlow::CThistlowCtrl* screenList() const { return screens_; }
  QLabel* warningIcon() const { return warningIcon_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* applyAllButton() const { return applyAll_; }
  QString customer, calibration, deviceName;

  // The production calibration: the tree, loading, the check and its state icon.
  enum class CalibrationState { None, Matches, Differs };
  void FillCalibrationTree();
  void LoadCalibration(const QString& customer, const QString& calibration);
  void CheckCalibration();
  void RefreshCalibrationState();
  void EnableSyncTimer(bool start);
  void ShowModifiedDetails();
  void DetachCalibration();
  void calibrationPicked();
  void stateMenu(const QPoint& at);
  widgets::C2DTreeCtrl* calibrationTree() const { return tree_; }
  QLabel* stateIcon() const { return stateIcon_; }
  QPushButton* detailsButton() const { return details_; }
  CalibrationState calibrationState() const { return state_; }
  bool syncTimerRunning() const;
  std::uint64_t differenceFlags() const { return differences_; }
  bool approved() const { return approved_; }
  static QPixmap statePicture(CalibrationState state, bool blink);
  // What the window's observer hears, from the component's pages and the calibration database.
  void observerEvent(_EObserverEvent event);

  // What the output detail page asks.
  void engravingModeSelected(_EEngravingMode mode) override;
  void sleeveOnPlateForEndless() override;
  _EProductionPreProcessing productionPreProcessing() const override;
  double rasterResolutionX() const override;
  double rasterResolutionY() const override;
  void reliefDepthChanged(double depth) override;
  void rasterResolutionChanged(double resX) override;
  bool screenApproved() const override { return approved_; }
  void rasterDataChanged() override;
  _ETypeOfOutputDevice deviceOutputType() const override { return deviceType_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void build();
  void buildScreenList();
  void fillScreenList();
  void showScreenInList();
  void screenPicked(short screen);
  void releaseScreenList();
  void showWarningIcon();
  void readDevice();
  void refreshDeviceList(bool initial);
  void refreshPreProcessingChoices();
  _EProductionPreProcessing allowedPreProcessing(_EProductionPreProcessing p);
  bool valid(const _SimpleBrevannicStruct& out, const _SimpleRasterParameterStruct& raster) const;
  void showType(_ETypeOfOutputDevice type);
  void enablePageTabs();
  void pagesRefreshResolution();
  void lendPreprocessor(bool lend);
  void buildCalibration();
  void layOutAsWindow();
  void layOutForFrontEnd();
  void selectCalibrationInTree();
  void refuseCalibration();
  void takeCalibration(const designdata::CalibrationRaster& raster, const designdata::CalibrationOutput& output);
  std::uint64_t validityOf(ICalibrator* calibrator, const designdata::CalibrationRaster& raster,
                           const designdata::CalibrationOutput& output) const;
  void lockByApproval();
  void blink();
  void closeWindow();

  _EBrevannicUIMode mode_;
  IObserving* pluginObserving_;  // the component's, which owns this window
  ComPtr<IPattern> design_;
  ComPtr<IColorInfoModifierCB> callback_;
  short screen_ = -1;
  unsigned short shades_ = 0;
  _ETypeOfOutputDevice deviceType_ = TypeOfOutputDevice_Both, tabType_ = TypeOfOutputDevice_Endless;
  _ETypeOfOutputDevice comboType_ = TypeOfOutputDevice_Both, requested_ = TypeOfOutputDevice_Both;
  bool supportsAM_ = false, onFly_ = false, onFlyAM_ = false, onFlyDots_ = false;
  _EEngravingMode engraving_ = EngravingMode_Digital;
  bool approved_ = false, busy_ = false, enabled_ = true, designChange_ = false;
  QString lastCustomer_, lastCalibration_;
  std::uint64_t screenFlags_ = 0, differences_ = 0;
  bool checkDone_ = false, noNames_ = false, noDifferences_ = false, loading_ = false, suppressTree_ = false;
  bool timerPending_ = false, blink_ = false;
  CalibrationState state_ = CalibrationState::None;
  widgets::C2DTreeCtrl* tree_ = nullptr;
  controls::thistlow::CThistlowCtrl* screens_ = nullptr;
  QLabel *stateIcon_ = nullptr, *warningIcon_ = nullptr;
  QPushButton* details_ = nullptr;
  QTimer* syncTimer_ = nullptr;
  double circumference_ = 0, length_ = 0;

  widgets::CExtendedComboBox *device_ = nullptr, *preProcessing_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  COutputDetailDialog* output_ = nullptr;
  CFlexoDetailDialog* flexo_ = nullptr;
  CRasterDataDialogEngraver* raster_ = nullptr;
  ComPtr<IRenderPipeline> pipeline_;
  // What the pipeline holds: it asks the raster page while the page lives, and keeps neither
  // the page nor the component alive.
  ComPtr<IBrevannicPreprocessor> preview_;
  // The window's observer at the component and at the calibration database; it holds neither.
  ComPtr<IObserverSink> sink_;
  ComPtr<IObserving> calibrations_;
  void observe(bool on);
  QPushButton *apply_ = nullptr, *applyAll_ = nullptr, *close_ = nullptr;
};

}  // namespace veyra::outputparams
