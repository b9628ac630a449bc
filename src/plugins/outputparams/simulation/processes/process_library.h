#pragma once
// The simulation process library of the simulation parameter window: it fills the process
// tree from the simulation-process store and answers the tree's requests (select, load, save,
// delete, name check, import, export), loading stored values into the window and saving the
// window's values through the window's host side.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "plugins/outputparams/simulation/simulation_process_library.h"
#include "process_requests.h"
#include "process_tree.h"

struct ISimulatorAccess;

namespace veyra::outputparams {

class CSimulationProcessLibrary final : public ISimulationProcessLibrary, public SimulationProcessOwner {
 public:
  CSimulationProcessLibrary(ISimulationProcessHost& host, QWidget* treeParent);
  ~CSimulationProcessLibrary() override;

  QWidget* tree() override { return tree_; }
  CSimulationProcessTreeCtrl* processTree() const { return tree_; }
  void RebuildProcessTree() override;
  void LoadProcess(const QString& customer, const QString& simulation) override;
  int SaveProcess(const QString& customer, const QString& simulation) override;
  bool SelectProcess(const QString& customer, const QString& simulation) override;
  void ClearSelection() override;

  // Each file in turn, then the tree rebuilt and its first customer selected.
  void ImportFiles(const QStringList& files);
  // One file: 0 imported; 2 cancelled; -1 and other values not imported (nothing of it stored).
  int ImportFile(const QString& file);

  // The file choice (open: several files joined by "|"; else one) and the name asked for an
  // imported process that exists; tests put their own in place of the selection dialog and
  // of the name dialog. An empty choice or no name is Cancel.
  std::function<QString(bool open)> chooseFiles;
  std::function<std::optional<QString>()> askName;

  int OnSelect(const SimProcRequest& r) override;
  int OnDelete(const SimProcRequest& r) override;
  int OnLoad(const SimProcRequest& r) override;
  int OnGetId(const SimProcRequest& r) override;
  int OnSave(const SimProcRequest& r) override;
  int OnImport(const SimProcRequest& r) override;
  int OnCheckName(const SimProcRequest& r) override;
  int OnRefresh(const SimProcRequest& r) override;
  int OnExport(const SimProcRequest& r) override;

 private:
  struct Planned;
  int select(const SimProcRequest& r);
  int remove(const SimProcRequest& r);
  int plan(ISimulatorAccess* store, const QString& file, std::vector<Planned>* out, QString* summary);
  void runPlan(ISimulatorAccess* store, const QString& file, const std::vector<Planned>& work);
  // False when the user keeps what another workstation stored since the process was loaded
  // (the window then shows it) or cancels; true when the window's values may be stored.
  bool mayOverwrite(ISimulatorAccess* store, const QString& customer, const QString& simulation);
  // Selects the process the window shows (or nothing) after a selection that was refused.
  void selectShown();

  // The process as it was loaded or last stored, to tell a save that another workstation
  // changed it since.
  struct Loaded {
    QString customer, simulation;
    SimulationProcessValues values;
  };
  std::optional<Loaded> loaded_;

  ISimulationProcessHost& host_;
  CSimulationProcessTreeCtrl* tree_;
};

// The selection dialog's file choice for the library (the data folder, "XLM").
QString chooseSimulationFiles(bool open);
// The name dialog, empty at its start; no name after Cancel.
std::optional<QString> askImportName(QWidget* parent);

}  // namespace veyra::outputparams
