#pragma once
// The simulation parameter window of one screen: the proof printer with its resolution and
// spot size, the raster and contour simulation pages, the customers' stored simulation
// processes and whether the values match the loaded one. While shown it lends the view's
// pipeline the values being edited, so the simulation display modes preview them; Apply hands
// them to the colour-information command, which writes the screen.
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/interfaces/output_param_plugin.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/render_preprocessors.h"
#include "platform/com_ptr.h"
#include "plugins/outputparams/simulation/simulation_process_library.h"
#include "plugins/outputparams/simulation/simulation_raster_dlg.h"
#include "ui/dialogs/resizing_dialog.h"

class QComboBox;
class QGridLayout;
class QPlainTextEdit;
struct ISimulatorAccess;

namespace veyra::controls::unitproxy {
class CUnitProxy;
}

namespace veyra::outputparams {

class CSimulationParameterDialog : public dialogs::CVeyraCenteredResizingDialog,
                                   public ISimulationProcessHost,
                                   public ISimulationPageOwner {
 public:
  static constexpr int kTemplate = 303;
  static constexpr int kUpdateTimer = 80, kUpdateDelayMs = 50;
  enum Id : int {
    Printer = 12003,
    Resolution = 307,
    SpotSize = 323,
    Unit = 327,
    HighResolution = 308,
    Status = 309,
    Differences = 314,
    Customer = 6133,
    Simulation = 6132,
    Tabs = 12000,
    Tree = 301,
    UnitProxy = 12018,
    Apply = 12020,
    ApplyAll = 12023,
    Save = 12021,
    Close = 12022,
  };

  explicit CSimulationParameterDialog(QWidget* parent);
  ~CSimulationParameterDialog() override;

  QString GetDialogProfileEntry() const override {
    return QStringLiteral("WindowPlacement\\Simulation parameter usage");
  }

  // What the component hands on.
  void SetPattern(IPattern* design);
  void SetScreenNr(short screen);
  void SetRenderPipeline(IRenderPipeline* pipeline);
  void SetCallback(IColorInfoModifierCB* callback) { callback_ = callback; }
  void SetLockState(bool locked);
  void RebuildProcessTree();
  // The design's colour information was loaded back (an undo, a redo): a shown window reloads
  // its screen.
  void ReloadStoredValues();
  void ReleaseAll();

  // The buttons and the window's own handling (also for tests).
  void ApplyToScreen(bool wholePackage);
  void SaveLoadedProcess();
  void CloseWindow();
  void printerChosen(int index);
  void resolutionChosen();
  void spotSizeChosen();
  void differencesClicked();
  void unitClicked();
  void statusClicked();
  void ReloadFromDesign();
  // The design's values shown without taking them as the user's changes, even when the read fails.
  void ReloadQuietly();
  void SelectPrinter(int index, bool selectLast);
  _SimpleSimulationParameterStruct CollectParameters() const;

  // ISimulationPageOwner
  void CheckAgainstProcess() override;
  bool HasDesign() const override { return design_ != nullptr; }

  // The preview's values (the pipeline's raster simulation preprocessor).
  IRasterSimulationPreprocessor* preprocessor() const { return preview_.Get(); }
  double selectedResolution() const;
  int spotSizeFactor() const;
  QString printerName() const { return printerName_; }

  short screen() const { return screen_; }
  QWidget* control(int id) const;
  CSimulationRasterDlg* rasterPage() const { return raster_; }
  CSimulationContourDlg* contourPage() const { return contour_; }
  QComboBox* printerList() const { return printers_; }
  QComboBox* resolutionList() const { return resolutions_; }
  QComboBox* spotSizeList() const { return spots_; }
  QTabWidget* tabs() const { return tabs_; }
  std::uint64_t validityFlags() const { return flags_; }
  bool matches() const { return match_; }
  bool updatePending() const { return updatePending_; }
  QTimer* updateTimer() const { return timer_; }
  ISimulationProcessLibrary* library() const { return library_.get(); }

  // ISimulationProcessHost
  QWidget* hostWindow() override { return this; }
  SimulationProcessValues CurrentValues() const override;
  bool IsModified() const override;
  void ClearModified() override;
  QString LoadedCustomer() const override { return customer_; }
  QString LoadedSimulation() const override { return simulation_; }
  void SetLoadedNames(const QString& customer, const QString& simulation) override;
  void ShowProcessValues(const QString& customer, const QString& simulation,
                         const SimulationProcessValues& stored) override;
  void CheckAgainstProcessQuietly() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void buildPrinterRows(QGridLayout* layout);
  void buildNames(QGridLayout* layout);
  void connectControls();
  void initialise();
  void FillPrinters();
  void FillSpotSizes(double resolution);
  void ShowUnit();
  void SetStatus(bool match);
  void ShowNames(const QString& customer, const QString& simulation, bool treeSelection);
  void ScheduleSimulationUpdate();
  void updateTimerFired();
  void informSimulationChanged();
  void EnableEditing(bool on);
  void enableButtons();
  void setTitle();
  void lendPreview(bool lend);
  // Selects the stored printer and resolution; true when either is not here.
  bool selectStoredPrinter(const QString& printer, double resolution);
  bool simulationDisplayed() const;
  short unitMode() const;
  ComPtr<ISimulatorAccess> store() const;

  ComPtr<IColorInfoModifierCB> callback_;
  ComPtr<IPattern> design_;
  ComPtr<IRenderPipeline> pipeline_;
  ComPtr<IRasterSimulationPreprocessor> preview_;
  short screen_ = -1;
  QString customer_, simulation_, printerName_;
  // The design's printer last warned of as missing: each reload (an undo, a redo, another
  // screen) would warn of it again.
  QString warnedPrinter_;
  char approved_ = 0;
  std::vector<unsigned short> resolutionValues_;
  unsigned printerCount_ = 0;
  std::uint64_t flags_ = 0;
  bool exists_ = false, match_ = false;
  bool initialised_ = false, modified_ = false, changeHandling_ = false, updatePending_ = false;
  bool locked_ = false;

  CSimulationRasterDlg* raster_ = nullptr;
  CSimulationContourDlg* contour_ = nullptr;
  QComboBox *printers_ = nullptr, *resolutions_ = nullptr, *spots_ = nullptr;
  QLabel *unit_ = nullptr, *highResolution_ = nullptr, *status_ = nullptr, *differences_ = nullptr;
  QLabel *customerName_ = nullptr, *simulationName_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* tree_ = nullptr;
  QPushButton *apply_ = nullptr, *applyAll_ = nullptr, *save_ = nullptr, *close_ = nullptr;
  QTimer* timer_ = nullptr;
  controls::unitproxy::CUnitProxy* unitProxy_ = nullptr;
  QPixmap matchPicture_, noMatchPicture_;
  std::unique_ptr<ISimulationProcessLibrary> library_;
};

// The differences from the stored process, one line per set bit.
class CValidityListDlg : public dialogs::CVeyraCenteredDialog {
 public:
  static constexpr int kTemplate = 310, kText = 313;
  CValidityListDlg(const QString& lines, std::uint64_t flags, QWidget* parent);
  QString text() const;

 private:
  QPlainTextEdit* text_;
};

}  // namespace veyra::outputparams
