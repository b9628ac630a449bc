// The library's exchange files: export of a process, a customer or everything, and the import
// of simulation files, each file as a whole: listed and asked about first, then stored, and
// taken back when a process of it cannot be stored.
#include <QScopeGuard>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "library_texts.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "process_library.h"
#include "services/service_registry/service_registry.h"
#include "store_calls.h"
#include "ui/dialogs/name_input_dlg.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::outputparams {
namespace {

constexpr unsigned long kImportFlags = OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;  // 516
constexpr unsigned long kExportFlags = OFN_HIDEREADONLY;                         // 4
constexpr unsigned int kFailedFile = 0x30;                                       // MB_ICONEXCLAMATION
// With No as the default button, pressing Enter at once does not overwrite the stored process.
constexpr unsigned int kReplaceQuestion = 291;  // MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2
// One import parses its file once per process: beyond this many a file is refused unread.
constexpr int kMostProcessesAFile = 1000;

// Empty when there are no settings; a failing read of the directory throws.
QString dataDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) VEYRA_CHECK(settings->GetDataDir(&dir), settings.Get());
  return dir;
}

// A stored process as it was before an import replaced it.
struct Snapshot {
  QString device, deviceName;
  float res = 0, widening = 0, angle = 0, size = 0;
  int pointSize = 0, randomLow = 0, randomHigh = 0;
  char approved = 0, structure = 0, contour = 0;
  _ERasterMode mode = RasterMode_CrossLine;
  unsigned char level = 0;
  std::vector<unsigned short> curve;
};

// The store hands the curve over in COM task memory, so it is copied into the vector and freed
// here. The snapshot then owns everything it holds.
Snapshot snapshotOf(ISimulatorAccess* store, const QString& customer, const QString& name) {
  Snapshot s;
  unsigned short* curve = nullptr;
  unsigned int n = 0;
  VEYRA_CHECK(store->GetPropertiesOfSimulation(customer, name, &s.device, &s.deviceName, &s.res, &s.pointSize,
                                               &s.approved, &s.structure, &s.randomLow, &s.randomHigh, &s.contour,
                                               &s.widening, &s.angle, &s.size, &s.mode, &s.level, &curve, &n),
              store);
  s.curve.assign(curve, curve + n);
  CoTaskMemFree(curve);
  return s;
}

// The result is dropped because this runs while an import is being undone, where a further
// exception could end the program and would keep the remaining entries from being restored.
void restore(ISimulatorAccess* store, const QString& customer, const QString& name, const Snapshot& s) {
  (void)store->SaveSimulation(customer, name, QStringLiteral(" "), s.device, s.deviceName, s.angle, s.size, s.mode,
                              s.level, s.res, s.pointSize, s.approved, s.structure, s.randomLow, s.randomHigh,
                              s.contour, s.widening, s.curve.data(), unsigned(s.curve.size()));
}

}  // namespace

// One process of a file to store: its customer, its name in the file and the name it takes.
struct CSimulationProcessLibrary::Planned {
  // The two names differ only when the user chose another one for a process that already existed.
  // The flag below refers to the name taken, not to the one in the file.
  QString customer, name, as;
  bool replaces = false;
};

// No value means the user cancelled, while an empty name is still returned; plan tells the two
// apart and asks again for the empty one.
std::optional<QString> askImportName(QWidget* parent) {
  dialogs::CNameInputDlg ask(QString(), parent);
  ask.exec();
  if (ask.resultCode() != 0) return std::nullopt;
  return ask.name();
}

QString chooseSimulationFiles(bool open) {
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // The save dialog takes a type's extension from its description.
  const QString filter = open ? QObject::tr("Simulation files (*.xml)\n*.xml\nAll files\n*\n")  // string 62583
                              : QObject::tr("Simulation files (*.xml)\n*.xml\n");
  const QString title = open ? QObject::tr("Import simulation processes")   // string 62507
                             : QObject::tr("Export simulation processes");  // string 62584
  // Stays 0 when nothing is picked, and the caller then gets an empty string. Several picked files
  // arrive in one string, which OnImport splits at the bars.
  long chosen = 0;
  QString files;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(open ? 1 : 0, 0, dataDir(), QStringLiteral("XLM"), filter, title,
                                   open ? kImportFlags : kExportFlags, &chosen, &files, &import, &exportParameters),
              dialog.Get());
  return chosen ? files : QString();
}

int CSimulationProcessLibrary::OnExport(const SimProcRequest& r) {
  // Set to 0 only as the last step, so an exception stopped by the guard leaves -1. A cancelled
  // file choice is not a failure and also returns 0.
  int result = -1;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QString file = chooseFiles ? chooseFiles(false) : QString();
    if (!file.isEmpty()) {
      const ComPtr<ISimulatorAccess> store = publishedStore();
      VEYRA_CHECK(store->ExportSimulations(r.customer, r.name, file), store.Get());
    }
    result = 0;
  });
  return result;
}

int CSimulationProcessLibrary::OnImport(const SimProcRequest&) {
  int result = -1;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const QString chosen = chooseFiles ? chooseFiles(true) : QString();
    if (!chosen.isEmpty()) ImportFiles(chosen.split(QLatin1Char('|'), Qt::SkipEmptyParts));
    result = 0;
  });
  return result;
}

// Files are independent: one that fails or is cancelled is reported, and the next is still tried.
void CSimulationProcessLibrary::ImportFiles(const QStringList& files) {
  for (const QString& file : files)
    if (ImportFile(file) != 0)
      dialogs::askCustom(dialogs::textOf(msg::WarningTitle),
                         dialogs::textWith(msg::FileNotImported, file, kMostMessageCharacters), kFailedFile, IDCANCEL);
  // Rebuilt once more under its own guard, so that the tree also matches the store after a file
  // that failed, and an error here does not skip the selection below.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { RebuildProcessTree(); });
  if (tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
}

int CSimulationProcessLibrary::ImportFile(const QString& file) {
  int result = -1;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<ISimulatorAccess> store = publishedStore();
    std::vector<Planned> work;
    QString summary;
    result = plan(store.Get(), file, &work, &summary);
    if (result != 0) return;
    // plan has just set 0; going back to -1 makes an exception from the import or the rebuild
    // count as a failure.
    result = -1;
    runPlan(store.Get(), file, work);
    tree_->setToolTip(summary.trimmed());
    RebuildProcessTree();
    result = 0;
  });
  return result;
}

// Only reads the store and asks the user. Returns 0 when every process has a decision, 2 when the
// replace question is cancelled, -1 when the name prompt is, and otherwise the store's own result;
// any result but S_OK stops it, success codes included.
int CSimulationProcessLibrary::plan(ISimulatorAccess* store, const QString& file, std::vector<Planned>* out,
                                    QString* summary) {
  QStringList customers;
  unsigned int n = 0;
  if (const HRESULT hr = store->GetCustomerNamesFromXMLFile(file, &n, &customers); hr != S_OK) return int(hr);
  // Every list first: a file the store cannot list whole, or one too large, stores nothing.
  std::vector<QStringList> names(std::size_t(customers.size()));
  qsizetype total = 0;
  for (qsizetype i = 0; i < customers.size(); ++i) {
    if (const HRESULT hr = store->GetSimulationNamesFromXMLFile(file, customers[i], &n, &names[std::size_t(i)]);
        hr != S_OK)
      return int(hr);
    total += names[std::size_t(i)].size();
  }
  // Exactly 1000 processes pass. Two customers with 600 and 401 make 1001, and the file is refused
  // before the first question is asked.
  if (total > kMostProcessesAFile)
    VEYRA_THROW_TEXT(err::FileNotReadable, QStringLiteral("%1: %2 simulation processes; one import takes at most %3.")
                                               .arg(file)
                                               .arg(total)
                                               .arg(kMostProcessesAFile));
  for (qsizetype i = 0; i < customers.size(); ++i) {
    const QString& customer = customers[i];
    *summary += customer + QLatin1Char('\n');
    for (const QString& name : names[std::size_t(i)]) {
      Planned p{customer, name, name, false};
      if (processExists(store, customer, name)) {
        // Yes keeps the name and replaces, No leads to another name, and Cancel gives up the whole
        // file, including the processes already decided.
        const int answer = dialogs::askCustom(dialogs::textOf(msg::QuestionTitle),
                                              dialogs::textWith(msg::ReplaceProcess, name, kMostMessageCharacters),
                                              kReplaceQuestion, IDCANCEL);
        if (answer == IDCANCEL) return 2;
        if (answer == IDYES) {
          p.replaces = true;
        } else {
          std::optional<QString> other;
          do {
            other = askName ? askName() : std::nullopt;
            if (!other) return -1;
          } while (other->isEmpty());
          p.as = *other;
          // The new name can be in use as well, so it is looked up again; runPlan then keeps a
          // snapshot of what is stored there.
          p.replaces = processExists(store, customer, p.as);
        }
      }
      out->push_back(p);
      *summary += QStringLiteral("   ") + name + QLatin1Char('\n');
    }
  }
  return 0;
}

// Works in three steps: record the state before, arm the undo, then import one by one. Either
// every process of the file ends up stored or the undo runs.
void CSimulationProcessLibrary::runPlan(ISimulatorAccess* store, const QString& file,
                                        const std::vector<Planned>& work) {
  // What the file replaces is kept until the whole file is stored, so that a process of it the
  // store refuses takes every other one back.
  std::vector<std::pair<const Planned*, Snapshot>> replaced;
  QStringList newCustomers;
  for (const Planned& p : work) {
    // Has to happen before the first import overwrites anything. The pointer into work stays valid
    // because the list is constant and does not grow.
    if (p.replaces) replaced.emplace_back(&p, snapshotOf(store, p.customer, p.as));
    // Asked before importing, since afterwards a customer made by the import could not be told
    // from an older one. The list check keeps a customer with several processes from being entered
    // twice.
    if (!newCustomers.contains(p.customer) && !customerExists(store, p.customer)) newCustomers << p.customer;
  }
  std::size_t done = 0;
  // Undoes in order: added processes, replaced ones, then new customers. If the third of five
  // imports fails, done is 2, so only the first two can be removed, while every snapshot is
  // written back, even where nothing was overwritten yet. Results are ignored so that one failing
  // step does not stop the others.
  auto takeBack = qScopeGuard([&] {
    for (std::size_t i = 0; i < done; ++i)
      if (!work[i].replaces) (void)store->RemoveSimulation(work[i].customer, work[i].as);
    for (const auto& entry : replaced) restore(store, entry.first->customer, entry.first->as, entry.second);
    for (const QString& customer : newCustomers) (void)store->DeleteCustomer(customer);
  });
  // Declared after the guard and so destroyed before it: the wait cursor ends before the undo
  // starts.
  const widgets::WaitCursor wait;
  for (const Planned& p : work) {
    const HRESULT hr = store->ImportSimulationSingle(p.customer, p.name, p.as, file);
    if (hr != S_OK) {
      // A real error code is raised with the store as its source. A result of -1, or a success
      // code other than S_OK, is reported as an error about the file instead.
      if (FAILED(hr) && hr != HRESULT(-1)) MakeException(hr, store, VEYRA_SOURCE_FILE, __LINE__);
      VEYRA_THROW_TEXT(err::FileNotReadable, file);
    }
    ++done;
  }
  // Reached only when every import returned S_OK; leaving the function earlier by an exception
  // runs the undo.
  takeBack.dismiss();
}

}  // namespace veyra::outputparams
