#pragma once
// What the simulation parameter window and its process library (the tree of stored
// processes, control 301, and the actions on it) ask of each other. The window owns its
// values and controls; the library owns the tree, the database work and its questions. The
// library is made by makeSimulationProcessLibrary (in grellow_processes) with the window as
// its host; the window calls it from its own handlers, on the user-interface thread only.
#include <QString>
#include <memory>

#include "framework/interfaces/output_param_records.h"

class QWidget;

namespace veyra::outputparams {

// The values of one simulation process as the window shows and the store keeps them.
struct SimulationProcessValues {
  QString printer;                          // the printer entry's text: the store's output device
  double resolution = 0;                    // dots per inch of the selected resolution entry
  int spotSizeFactor = 1;                   // 1 to 8: the selected spot size entry + 1
  char approved = 0;                        // as loaded, saved back unchanged
  _SimpleSimulationParameterStruct values;  // the graph with its leading 0, as the pages give it

  bool operator==(const SimulationProcessValues&) const = default;
};

// The window's side.
class ISimulationProcessHost {
 public:
  virtual QWidget* hostWindow() = 0;
  // The values of the controls now.
  virtual SimulationProcessValues CurrentValues() const = 0;
  // Unsaved changes in the window or in one of its pages; ClearModified clears them all.
  virtual bool IsModified() const = 0;
  virtual void ClearModified() = 0;
  // The names of the loaded process (empty: none).
  virtual QString LoadedCustomer() const = 0;
  virtual QString LoadedSimulation() const = 0;
  virtual void SetLoadedNames(const QString& customer, const QString& simulation) = 0;
  // A stored process's values into the window: the pages, the printer, resolution and spot
  // size (warning 43, no match and no loaded names when the printer or resolution is not
  // here), the status, the names with tree selection, and the preview.
  virtual void ShowProcessValues(const QString& customer, const QString& simulation,
                                 const SimulationProcessValues& stored) = 0;
  // The status and the difference marker against the stored process, no preview scheduled.
  virtual void CheckAgainstProcessQuietly() = 0;

 protected:
  ~ISimulationProcessHost() = default;
};

// The library's side.
class ISimulationProcessLibrary {
 public:
  virtual ~ISimulationProcessLibrary() = default;
  // The tree (control 301), a child of the host's window; buttons of the library beside it,
  // or null.
  virtual QWidget* tree() = 0;
  virtual QWidget* buttons() { return nullptr; }
  // Every customer with its processes, from the store.
  virtual void RebuildProcessTree() = 0;
  // The stored process's values into the host (ShowProcessValues).
  virtual void LoadProcess(const QString& customer, const QString& simulation) = 0;
  // The host's values stored under the name: 0 saved, −1 not.
  virtual int SaveProcess(const QString& customer, const QString& simulation) = 0;
  // Selects the process's item; false (and no selection) when the tree does not hold it.
  virtual bool SelectProcess(const QString& customer, const QString& simulation) = 0;
  virtual void ClearSelection() = 0;
};

std::unique_ptr<ISimulationProcessLibrary> makeSimulationProcessLibrary(ISimulationProcessHost& host, QWidget* parent);

}  // namespace veyra::outputparams
