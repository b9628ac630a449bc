#pragma once
// The output parameter window of one screen: the device type whose stored parameters are shown
// (finite or endless), the production pre-processing the device does on the fly, and the
// pages (raster data, flexo details, output details). Apply hands the collected parameters to
// the colour-information command for the screen or for every screen of its package; the
// window never writes the design itself.
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/render_preprocessors.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/brevannic/output_detail_owner.h"
#include "ui/dialogs/resizing_dialog.h"

namespace veyra::widgets {
class CExtendedComboBox;
}

namespace veyra::outputparams {

class COutputDetailDialog;
class CFlexoDetailDialog;
class CRasterDataDialogEngraver;

class COutputParamDialog : public dialogs::CVeyraCenteredResizingDialog, public IOutputDetailOwner {
 public:
  static constexpr int kTemplate = 13001, kCamTemplate = 13148;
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

  short screen() const { return screen_; }
  _ETypeOfOutputDevice tabType() const { return tabType_; }
  // The current device type, nothing refreshed (the owner shows the matching values later).
  void SetTabType(_ETypeOfOutputDevice type) { tabType_ = type; }
  COutputDetailDialog* outputPage() const { return output_; }
  CFlexoDetailDialog* flexoPage() const { return flexo_; }
  CRasterDataDialogEngraver* rasterPage() const { return raster_; }
  // The view's pipeline previews the screen through `preprocessor` while the window is shown.
  void SetRenderPipeline(IRenderPipeline* pipeline, IBrevannicPreprocessor* preprocessor);
  // The design's display mode changed: the raster page refreshes the preview.
  void DisplayModeChanged();
  widgets::CExtendedComboBox* deviceList() const { return device_; }
  widgets::CExtendedComboBox* preProcessingList() const { return preProcessing_; }
  QTabWidget* tabs() const { return tabs_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* applyAllButton() const { return applyAll_; }
  QString customer, calibration, deviceName;

  // What the output detail page asks.
  void engravingModeSelected(_EEngravingMode mode) override;
  void sleeveOnPlateForEndless() override;
  _EProductionPreProcessing productionPreProcessing() const override;
  double rasterResolutionX() const override;
  double rasterResolutionY() const override;
  void reliefDepthChanged(double depth) override;
  void rasterResolutionChanged(double resX) override;
  bool screenApproved() const override { return approved_; }
  _ETypeOfOutputDevice deviceOutputType() const override { return deviceType_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void build();
  void readDevice();
  void refreshDeviceList(bool initial);
  void refreshPreProcessingChoices();
  _EProductionPreProcessing allowedPreProcessing(_EProductionPreProcessing p);
  bool valid(const _SimpleBrevannicStruct& out, const _SimpleRasterParameterStruct& raster) const;
  void showType(_ETypeOfOutputDevice type);
  void enablePageTabs();
  void pagesRefreshResolution();
  void lendPreprocessor(bool lend);
  void closeWindow();

  _EBrevannicUIMode mode_;
  ComPtr<IObserving> pluginObserving_;
  ComPtr<IPattern> design_;
  ComPtr<IColorInfoModifierCB> callback_;
  short screen_ = -1;
  unsigned short shades_ = 0;
  _ETypeOfOutputDevice deviceType_ = TypeOfOutputDevice_Both, tabType_ = TypeOfOutputDevice_Endless;
  _ETypeOfOutputDevice comboType_ = TypeOfOutputDevice_Both, requested_ = TypeOfOutputDevice_Both;
  bool supportsAM_ = false, onFly_ = false, onFlyAM_ = false, onFlyDots_ = false;
  _EEngravingMode engraving_ = EngravingMode_Digital;
  bool approved_ = false, busy_ = false;
  double circumference_ = 0, length_ = 0;

  widgets::CExtendedComboBox *device_ = nullptr, *preProcessing_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  COutputDetailDialog* output_ = nullptr;
  CFlexoDetailDialog* flexo_ = nullptr;
  CRasterDataDialogEngraver* raster_ = nullptr;
  ComPtr<IRenderPipeline> pipeline_;
  IBrevannicPreprocessor* preprocessor_ = nullptr;  // the component that owns this window
  QPushButton *apply_ = nullptr, *applyAll_ = nullptr, *close_ = nullptr;
};

}  // namespace veyra::outputparams
