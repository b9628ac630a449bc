// The lists the module manager derives from its tables on first use: toolbars, the
// module number lookups and the plug-ins new since the last run.
#include <QSet>

#include "error_numbers.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/out_param.h"
#include "module_mgr_p.h"
#include "services/service_registry/service_registry.h"

namespace veyra::host {
namespace {

constexpr int kFirstModuleNr = 4097;
constexpr int kNrOfModuleNrs = 120;  // 4097 to 4216
constexpr int kFirstEditModuleNr = 4597;
constexpr int kNrOfEditModuleNrs = 223;  // 4597 to 4819

QString withoutMarks(QString name) { return name.remove(u'&'); }

ComPtr<IPlugInSettings> plugInSettings() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  if (!settings) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IPlugInSettings> group;
  VEYRA_CHECK(queryInterface(settings.Get(), group.ReleaseAndGetAddressOf()), settings.Get());
  return group;
}

}  // namespace

template <class F>
HRESULT CModuleMgr::onLists(int line, F&& f) {
  return comGuard(*this, VEYRA_SOURCE_FILE, line, [&] {
    const auto held = lockState();
    f();
  });
}

const std::vector<QString>& CModuleMgr::toolbars() {
  buildToolbars();
  return *toolbars_;
}

const std::vector<int>& CModuleMgr::newPlugIns() {
  buildNewPlugIns();
  return *newPlugIns_;
}

void CModuleMgr::buildToolbars() {
  if (toolbars_) return;
  std::vector<QString> names;
  for (const ModuleRecord& r : modules_) {
    if (r.toolbarName == QLatin1String("NONE") || !r.loaded()) continue;
    const QString plain = withoutMarks(r.toolbarName);
    const auto found = std::ranges::find_if(names, [&](const QString& n) { return withoutMarks(n) == plain; });
    // A spelling with an accelerator mark wins over one without.
    if (found == names.end())
      names.push_back(r.toolbarName);
    else if (!found->contains(u'&'))
      *found = r.toolbarName;
  }
  for (ModuleRecord& r : modules_) {
    if (r.loaded()) {
      const auto exact = std::ranges::find(names, r.toolbarName);
      r.toolbarIndex = exact == names.end() ? -1 : static_cast<short>(exact - names.begin());
    }
    r.toolbarName.clear();
  }
  toolbars_ = std::move(names);
}

HRESULT CModuleMgr::GetNrOfToolbars(short* u_psNr) {
  return onLists(__LINE__, [&] { put(u_psNr, static_cast<short>(toolbars().size())); });
}

HRESULT CModuleMgr::GetToolbarName(short u_sIndex, QString* u_pbstrName) {
  VEYRA_COM_TRY
  const auto held = lockState();
  buildToolbars();
  if (u_sIndex < 0 || u_sIndex >= static_cast<int>(toolbars_->size())) VEYRA_THROW(err::IndexOutOfRange);
  if (u_pbstrName) *u_pbstrName = (*toolbars_)[u_sIndex];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetNrOfToolbarButtons(short u_sToolbar, short* u_psNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_psNr);
  buildToolbars();
  short count = 0;
  for (ModuleRecord& r : modules_)
    if (r.loaded() && r.toolbarIndex == u_sToolbar) r.toolbarPosition = count++;
  *u_psNr = count;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

int CModuleMgr::moduleIndexOf(int moduleNr) {
  if (!moduleIndexTable_) {
    std::vector<int> table(kNrOfModuleNrs, -1);
    for (int i = 0; i < kNrOfModuleNrs; ++i) {
      const int nr = kFirstModuleNr + i;
      if (nr == kImportModuleNr) {
        table[i] = -2;
      } else if (nr != kExportModuleNr) {
        const auto found = std::ranges::find(modules_, nr, &ModuleRecord::moduleNr);
        if (found != modules_.end()) table[i] = static_cast<int>(found - modules_.begin());
      }
    }
    moduleIndexTable_ = std::move(table);
  }
  const int at = moduleNr - kFirstModuleNr;
  return at < 0 || at >= kNrOfModuleNrs ? -1 : (*moduleIndexTable_)[at];
}

int CModuleMgr::editIndexOf(int moduleNr) {
  if (!editIndexTable_) {
    std::vector<int> table(kNrOfEditModuleNrs, -1);
    for (int i = 0; i < kNrOfEditModuleNrs; ++i) {
      const auto found = std::ranges::find(editPlugIns_, kFirstEditModuleNr + i, &EditPlugInRecord::moduleNr);
      if (found != editPlugIns_.end()) table[i] = static_cast<int>(found - editPlugIns_.begin());
    }
    editIndexTable_ = std::move(table);
  }
  const int at = moduleNr - kFirstEditModuleNr;
  return at < 0 || at >= kNrOfEditModuleNrs ? -1 : (*editIndexTable_)[at];
}

void CModuleMgr::buildNewPlugIns() {
  if (newPlugIns_) return;
  std::vector<int> fresh;
  if (!modules_.empty()) {
    const ComPtr<IPlugInSettings> settings = plugInSettings();
    unsigned int count = 0;
    VEYRA_CHECK(settings->GetNrOfPlugIns(&count), settings.Get());
    std::vector<int> known(count);
    if (count) VEYRA_CHECK(settings->GetPlugInIDs(count, known.data()), settings.Get());
    const QSet<int> knownSet(known.begin(), known.end());
    for (std::size_t i = 0; i < modules_.size(); ++i)
      if (modules_[i].loaded() && !knownSet.contains(modules_[i].moduleNr)) fresh.push_back(static_cast<int>(i));
  }
  newPlugIns_ = std::move(fresh);
}

HRESULT CModuleMgr::GetNrOfNewPlugIns(int* u_pinNr) {
  return onLists(__LINE__, [&] { put(u_pinNr, static_cast<int>(newPlugIns().size())); });
}

HRESULT CModuleMgr::GetNewPlugInIndex(int u_inI, int* u_pinIndex) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinIndex);
  buildNewPlugIns();
  if (u_inI < 0 || u_inI >= static_cast<int>(newPlugIns_->size())) VEYRA_THROW(CVeyraException::Unexpected);
  *u_pinIndex = (*newPlugIns_)[u_inI];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::StoreKnownPlugIns() {
  VEYRA_COM_TRY
  const auto held = lockState();
  std::vector<int> numbers;
  for (const ModuleRecord& r : modules_)
    if (r.loaded()) numbers.push_back(r.moduleNr);
  const ComPtr<IPlugInSettings> settings = plugInSettings();
  if (numbers.empty())
    VEYRA_CHECK(settings->SetNrOfPlugIns(0), settings.Get());
  else
    VEYRA_CHECK(settings->SetPlugInIDs(static_cast<unsigned int>(numbers.size()), numbers.data()), settings.Get());
  if (!newPlugIns_) newPlugIns_.emplace();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::host
