#pragma once
// The simulation parameter window of one screen: the proof printer with its resolution and
// spot size, the raster and contour simulation pages, the customers' stored simulation
// processes and whether the values match the loaded one. While shown it lends the view's
// pipeline the values being edited, so the simulation display modes preview them; Apply hands
// them to the colour-information command, which writes the screen.
#include <QLabel>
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
#include "plugins/outputparams/grellow/simulation_process_library.h"
#include "ui/dialogs/resizing_dialog.h"

class QComboBox;

namespace veyra::outputparams {

class CSimulationParameterDialog : public dialogs::CVeyraCenteredResizingDialog, public ISimulationProcessHost {
 public:
  static constexpr int kTemplate = 303;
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
  void ReleaseAll();

  // The preview's values (the pipeline's raster simulation preprocessor).
  IRasterSimulationPreprocessor* preprocessor() const;

  short screen() const { return screen_; }
  QWidget* control(int id) const;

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

 private:
  void build();
  void enableEditing(bool on);

  ComPtr<IColorInfoModifierCB> callback_;
  ComPtr<IPattern> design_;
  ComPtr<IRenderPipeline> pipeline_;
  ComPtr<IRasterSimulationPreprocessor> preview_;
  short screen_ = -1;
  QString customer_, simulation_;
  bool modified_ = false;

  QComboBox *printers_ = nullptr, *resolutions_ = nullptr, *spots_ = nullptr;
  QLabel *unit_ = nullptr, *highResolution_ = nullptr, *status_ = nullptr, *differences_ = nullptr;
  QLabel *customerName_ = nullptr, *simulationName_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* tree_ = nullptr;
  QPushButton *apply_ = nullptr, *applyAll_ = nullptr, *save_ = nullptr, *close_ = nullptr;
  std::unique_ptr<ISimulationProcessLibrary> library_;
};

}  // namespace veyra::outputparams
