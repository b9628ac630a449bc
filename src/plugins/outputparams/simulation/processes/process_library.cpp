/*
 * Each request from the tree runs under a guard that turns a failure into -1, reads or writes the
 * simulation-process store, and passes values to and from the window through the host. The member
 * loaded_ ties the requests together: it holds the stored values of the process last loaded or
 * saved, so that a later save can tell whether the store has changed since. Selecting may first
 * save the changed values into the process selected before, then loads the clicked one. Selecting
 * and deleting go by the tree's current selection as well as by the request, so the tree must have
 * the item selected before it asks.
 */
#include "process_library.h"

#include <QScopeGuard>
#include <algorithm>

#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "library_texts.h"
#include "platform/memory.h"
#include "store_calls.h"

namespace veyra::outputparams {
namespace {

constexpr std::size_t kSavedGraphValues = 256;

// A handler's work under the catch: a failure is shown and answers -1.
template <class Body>
int guarded(int line, Body&& body) {
  int result = -1;
  handlerGuard(VEYRA_SOURCE_FILE, line, [&] { result = body(); });
  return result;
}

// A graph of fewer than 256 values is saved as 0 followed by 255 times its last value.
std::vector<unsigned short> savedGraph(const std::vector<unsigned short>& graph) {
  if (graph.size() >= kSavedGraphValues) return graph;
  // The values {5, 9, 12} become 0 followed by 255 times 12, and an empty graph becomes 256 zeros.
  // A graph of 256 values or more passes unchanged and is not cut.
  std::vector<unsigned short> out(kSavedGraphValues, graph.empty() ? 0 : graph.back());
  out[0] = 0;
  return out;
}

// The stored values of a process as the window shows them.
SimulationProcessValues readProcess(ISimulatorAccess* store, const QString& customer, const QString& simulation) {
  SimulationProcessValues v;
  _SimpleSimulationParameterStruct& p = v.values;
  QString deviceName;
  float resolution = 0, widening = 0, angle = 0, size = 0;
  unsigned char level = 0;
  unsigned short* curve = nullptr;
  unsigned int count = 0;
  VEYRA_CHECK(store->GetPropertiesOfSimulation(customer, simulation, &v.printer, &deviceName, &resolution,
                                               &v.spotSizeFactor, &v.approved, &p.boSimStructure, &p.inSimRandomLow,
                                               &p.inSimRandomHigh, &p.boSimContour, &widening, &angle, &size,
                                               &p.eSimRasterMode, &level, &curve, &count),
              store);
  // The store hands over the curve as its own allocation: it is copied into the vector first and
  // then released with the COM allocator.
  p.graph.assign(curve, curve + count);
  CoTaskMemFree(curve);
  v.resolution = resolution;
  p.dbSimContourValue = widening;
  p.dbSimRasterAngle = angle;
  p.dbSimRasterLines = size;
  p.dbSimRasterLevel = level;
  return v;
}

}  // namespace

std::unique_ptr<ISimulationProcessLibrary> makeSimulationProcessLibrary(ISimulationProcessHost& host, QWidget* parent) {
  return std::make_unique<CSimulationProcessLibrary>(host, parent);
}

CSimulationProcessLibrary::CSimulationProcessLibrary(ISimulationProcessHost& host, QWidget* treeParent)
    : chooseFiles(chooseSimulationFiles),
      askName([&host] { return askImportName(host.hostWindow()); }),
      host_(host),
      tree_(new CSimulationProcessTreeCtrl(this, treeParent)) {}

CSimulationProcessLibrary::~CSimulationProcessLibrary() = default;

void CSimulationProcessLibrary::RebuildProcessTree() {
  const ComPtr<ISimulatorAccess> store = publishedStore();
  QStringList customers;
  unsigned int n = 0;
  VEYRA_CHECK(store->GetAllCustomers(&customers, &n), store.Get());
  // Cleared only after the customers have been fetched, so a failure to list them leaves the old
  // tree standing. Clearing deletes the items, so a QTreeWidgetItem pointer kept from before a
  // rebuild must not be used after it.
  tree_->clear();
  for (const QString& customer : customers) {
    QTreeWidgetItem* item = tree_->insertCustomer(customer);
    for (const QString& name : processesOf(store.Get(), customer)) tree_->insertProcess(item, name);
  }
}

void CSimulationProcessLibrary::LoadProcess(const QString& customer, const QString& simulation) {
  // The read finishes before loaded_ is assigned. If it fails, loaded_ still names the process the
  // window shows, which selectShown() relies on.
  loaded_ = Loaded{customer, simulation, readProcess(publishedStore().Get(), customer, simulation)};
  host_.ShowProcessValues(customer, simulation, loaded_->values);
}

bool CSimulationProcessLibrary::mayOverwrite(ISimulatorAccess* store, const QString& customer,
                                             const QString& simulation) {
  // Only a save into the loaded process can be compared with what was loaded; for other names the
  // answer is true without a question.
  if (!loaded_ || loaded_->customer != customer || loaded_->simulation != simulation) return true;
  const bool gone = !processExists(store, customer, simulation);
  if (!gone && readProcess(store, customer, simulation) == loaded_->values) return true;
  const int answer =
      dialogs::askQuestion(gone ? msg::DeletedElsewhere : msg::ChangedElsewhere, simulation, MB_YESNOCANCEL);
  // No drops the window's changes in favour of the store, Yes stores them over it. Cancel changes
  // nothing here and still answers false, so the window keeps its changes unsaved.
  if (answer == IDNO && gone) {
    // The changes go with the process; the tree shows what is stored.
    loaded_.reset();
    host_.ClearModified();
    RebuildProcessTree();
  } else if (answer == IDNO) {
    LoadProcess(customer, simulation);
    host_.ClearModified();
  }
  return answer == IDYES;
}

bool CSimulationProcessLibrary::SelectProcess(const QString& customer, const QString& simulation) {
  return tree_->SelectProcess(customer, simulation);
}

void CSimulationProcessLibrary::ClearSelection() { tree_->ClearSelection(); }

int CSimulationProcessLibrary::SaveProcess(const QString& customer, const QString& simulation) {
  // Taken before anything else, because the read-only branch below loads the stored values over
  // those in the window.
  const SimulationProcessValues v = host_.CurrentValues();
  const _SimpleSimulationParameterStruct& p = v.values;
  host_.SetLoadedNames(customer, simulation);
  if (customer.isEmpty() || simulation.isEmpty()) return -1;
  const ComPtr<ISimulatorAccess> store = publishedStore();
  if (readOnlyStatus(store.Get(), customer, simulation) >= 1) {
    dialogs::showInfo(msg::SaveReadOnly);
    LoadProcess(customer, simulation);
    return -1;
  }
  if (!mayOverwrite(store.Get(), customer, simulation)) return -1;
  const std::vector<unsigned short> graph = savedGraph(p.graph);
  // Limited before the cast, since converting a double outside the target's range is undefined:
  // 300 is stored as 255, -3 as 0, and 12.7 as 12.
  const auto level = static_cast<unsigned char>(std::clamp(p.dbSimRasterLevel, 0.0, 255.0));
  // The store's error 30 counts as saved.
  tolerating(err::CountsAsSaved, [&] {
    VEYRA_CHECK(
        store->SaveSimulation(customer, simulation, QString(), v.printer, QString(), float(p.dbSimRasterAngle),
                              float(p.dbSimRasterLines), p.eSimRasterMode, level, float(v.resolution), v.spotSizeFactor,
                              v.approved, p.boSimStructure, p.inSimRandomLow, p.inSimRandomHigh, p.boSimContour,
                              float(p.dbSimContourValue), graph.data(), unsigned(graph.size())),
        store.Get());
  });
  // Read back rather than copied from v: the store got floats, a whole-number level and a graph
  // filled up to 256 values. A double 0.1 returns as about 0.1000000015, so keeping v would make
  // the next save look like a change made elsewhere.
  loaded_ = Loaded{customer, simulation, readProcess(store.Get(), customer, simulation)};
  host_.ClearModified();
  host_.CheckAgainstProcessQuietly();
  return 0;
}

void CSimulationProcessLibrary::selectShown() {
  // The names in the window follow the tree: both go to the loaded process, or both are emptied
  // when there is none or the tree no longer has it.
  if (loaded_ && tree_->SelectProcess(loaded_->customer, loaded_->simulation)) {
    host_.SetLoadedNames(loaded_->customer, loaded_->simulation);
    return;
  }
  tree_->ClearSelection();
  host_.SetLoadedNames(QString(), QString());
}

int CSimulationProcessLibrary::select(const SimProcRequest& r) {
  if (tree_->GetSelectionKind() != CSimulationProcessTreeCtrl::Process) return 0;
  // A load that fails, or a failed save of the changes, leaves the selection and the names
  // the window saves under on the process it shows: a Save never stores its values under
  // the clicked one.
  bool done = false;
  const auto keepShown = qScopeGuard([&] {
    if (!done) selectShown();
  });
  // Answering no goes on to the load below, which replaces the changed values.
  if (host_.IsModified() && dialogs::askYes(msg::SaveChanges)) {
    const SimProcRequest& previous = tree_->previousProcess();
    // Without a process to save the changes into, they stay in the dialog unloaded over.
    if (previous.customer.isEmpty() || previous.name.isEmpty()) return done = true, 0;
    SaveProcess(previous.customer, previous.name);
  }
  // Set after the save above, because SaveProcess() puts the names of the previous process into
  // the window.
  host_.SetLoadedNames(r.customer, r.name);
  // Looked up only now, after a possible save. A process that is in the tree but not in the store
  // is created from the window's current values.
  if (processExists(publishedStore().Get(), r.customer, r.name))
    LoadProcess(r.customer, r.name);
  else
    SaveProcess(r.customer, r.name);
  done = true;
  return 0;
}

int CSimulationProcessLibrary::remove(const SimProcRequest& r) {
  const ComPtr<ISimulatorAccess> store = publishedStore();
  // The selection decides between process and customer, the request only supplies the names; a
  // caller must select the item it wants deleted.
  switch (tree_->GetSelectionKind()) {
    case CSimulationProcessTreeCtrl::Process:
      if (readOnlyStatus(store.Get(), r.customer, r.name) == 1) {
        dialogs::showInfo(msg::RemoveReadOnly);
        return -1;
      }
      // Only the store is changed here. The tree item stays until the caller removes it, unlike
      // the customer case, which rebuilds the whole tree.
      VEYRA_CHECK(store->RemoveSimulation(r.customer, r.name), store.Get());
      return 0;
    case CSimulationProcessTreeCtrl::CustomerWithProcesses:
    case CSimulationProcessTreeCtrl::CustomerAlone:
      if (!deleteCustomerAsked(store.Get(), r.customer)) return -1;
      RebuildProcessTree();
      return 0;
    default: dialogs::showInfo(msg::NothingDeletable); return -1;
  }
}

int CSimulationProcessLibrary::OnSelect(const SimProcRequest& r) {
  return guarded(__LINE__, [&] { return select(r); });
}

int CSimulationProcessLibrary::OnDelete(const SimProcRequest& r) {
  return guarded(__LINE__, [&] { return remove(r); });
}

int CSimulationProcessLibrary::OnLoad(const SimProcRequest& r) {
  return guarded(__LINE__, [&] { return LoadProcess(r.customer, r.name), 0; });
}

int CSimulationProcessLibrary::OnGetId(const SimProcRequest& r) {
  return guarded(__LINE__, [&] {
    const ComPtr<ISimulatorAccess> store = publishedStore();
    int id = -1;
    VEYRA_CHECK(store->GetSimulationId(r.customer, r.name, &id), store.Get());
    return id;
  });
}

int CSimulationProcessLibrary::OnSave(const SimProcRequest& r) {
  return guarded(__LINE__, [&] { return SaveProcess(r.customer, r.name); });
}

int CSimulationProcessLibrary::OnCheckName(const SimProcRequest& r) {
  return guarded(__LINE__, [&] {
    if (!processExists(publishedStore().Get(), r.customer, r.name)) return 0;
    dialogs::showInfo(msg::NameTaken);
    // Puts the user back into the editor of the item whose name was refused; without an edited
    // item the call does nothing.
    tree_->TreeCtrlStartLabelEdit(tree_->editedItem());
    return -1;
  });
}

int CSimulationProcessLibrary::OnRefresh(const SimProcRequest& r) {
  if (r.third != QLatin1String(kRefreshAfterFailure)) {
    guarded(__LINE__, [&] { return RebuildProcessTree(), 1; });
    return 1;
  }
  // The tree calls this from inside its own catch block after it has shown the first failure, so a
  // second one is caught here and must not leave.
  try {
    RebuildProcessTree();
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The simulation process tree was not filled again"));
  }
  return 1;
}

}  // namespace veyra::outputparams
