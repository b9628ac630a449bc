// The module manager's answers about single modules, filters and edit plug-ins.
#include "error_numbers.h"
#include "framework/interfaces/pattern.h"
#include "host_classes_p.h"
#include "module_mgr_p.h"

namespace veyra::host {
namespace {

constexpr int kApplicationModuleNr = 4096;
constexpr int kImportIndex = -2;
constexpr int kExportIndex = -3;

template <class T>
void put(T* out, const T& value) {
  if (out) *out = value;
}

// The identifier of the first filter whose suffix text contains text.
CLSID filterFor(const FilterList& list, const QString& text) {
  for (std::size_t i = 0; i < list.suffixes.size(); ++i)
    if (list.suffixes[i].contains(text)) return list.ids[i];
  return kFailedFilterPlaceholder;
}

QString joined(const FilterList& list) {
  QString all;
  for (const QString& s : list.suffixes) all += s;
  return all;
}

}  // namespace

const ModuleRecord& CModuleMgr::record(int index, int errorOutside) const {
  if (index < 0 || index >= static_cast<int>(modules_.size())) VEYRA_THROW(errorOutside);
  return modules_[index];
}

const EditPlugInRecord& CModuleMgr::editRecord(int index) const {
  if (index < 0 || index >= static_cast<int>(editPlugIns_.size())) VEYRA_THROW(err::IndexOutOfRange);
  return editPlugIns_[index];
}

void CModuleMgr::describe(const ModuleRecord& r, QString* menuName, QString* toolTip, QString* statusText, QImage* icon,
                          int* moduleNr) const {
  const bool loaded = r.loaded();
  put(menuName, loaded ? r.menuName : QString());
  put(toolTip, loaded ? r.toolTip : QString());
  put(statusText, loaded ? r.statusText : QString());
  put(icon, loaded ? r.icon : QImage());
  put(moduleNr, loaded ? r.moduleNr : 0);
}

HRESULT CModuleMgr::GetNrOfLoadedModules(int* u_pinNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinNr);
  if (!loadedCount_) loadedCount_ = static_cast<int>(std::ranges::count_if(modules_, &ModuleRecord::loaded));
  *u_pinNr = *loadedCount_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetNrOfModules(int* u_pinNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinNr);
  *u_pinNr = static_cast<int>(modules_.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleDesc(int u_inIndex, QString* u_pbstrMenuName, short* u_psToolbar, QString* u_pbstrToolTip,
                                  QString* u_pbstrStatusText, QImage* u_pIcon, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  buildToolbars();
  const ModuleRecord& r = record(u_inIndex, err::IndexOutOfRange);
  describe(r, u_pbstrMenuName, u_pbstrToolTip, u_pbstrStatusText, u_pIcon, u_pinModuleNr);
  put(u_psToolbar, r.loaded() ? r.toolbarIndex : static_cast<short>(-1));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetToolbarButtonDesc(short u_sToolbar, short u_sPosition, QString* u_pbstrMenuName,
                                         QString* u_pbstrToolTip, QString* u_pbstrStatusText, QImage* u_pIcon,
                                         int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  buildToolbars();
  static const ModuleRecord none;
  const auto found = std::ranges::find_if(modules_, [&](const ModuleRecord& r) {
    return r.loaded() && r.toolbarIndex == u_sToolbar && r.toolbarPosition == u_sPosition;
  });
  describe(found == modules_.end() ? none : *found, u_pbstrMenuName, u_pbstrToolTip, u_pbstrStatusText, u_pIcon,
           u_pinModuleNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetPlugInContextMenu(int u_inIndex, QMenu** u_ppMenu, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  put<QMenu*>(u_ppMenu, nullptr);
  put(u_pinModuleNr, 0);
  if (u_inIndex < 0 || u_inIndex >= static_cast<int>(modules_.size()) || !modules_[u_inIndex].loaded()) return S_OK;
  const ModuleRecord& r = modules_[u_inIndex];
  if (u_ppMenu) VEYRA_CHECK(r.plugIn->GetModuleContextMenu(u_ppMenu), r.plugIn.Get());
  put(u_pinModuleNr, r.moduleNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetEditPlugInContextMenu(int u_inEditIndex, QMenu** u_ppMenu, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  put<QMenu*>(u_ppMenu, nullptr);
  put(u_pinModuleNr, 0);
  if (u_inEditIndex < 0 || u_inEditIndex >= static_cast<int>(editPlugIns_.size()) ||
      !editPlugIns_[u_inEditIndex].loaded())
    return S_OK;
  const EditPlugInRecord& r = editPlugIns_[u_inEditIndex];
  if (u_ppMenu) VEYRA_CHECK(r.plugIn->GetModuleContextMenu(u_ppMenu), r.plugIn.Get());
  put(u_pinModuleNr, r.moduleNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleCLSID(int u_inIndex, GUID* u_pCLSID) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pCLSID);
  if (u_inIndex == kImportIndex)
    *u_pCLSID = CLSID_ImportCommand;
  else if (u_inIndex == kExportIndex)
    *u_pCLSID = CLSID_ExportCommand;
  else
    *u_pCLSID = record(u_inIndex, err::IndexOutOfRange).clsid;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleMenuName(int u_inIndex, QString* u_pbstrMenuName) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pbstrMenuName);
  QString name = u_inIndex == kImportIndex   ? QStringLiteral("Import")
                 : u_inIndex == kExportIndex ? QStringLiteral("Export")
                                             : record(u_inIndex, CVeyraException::Unexpected).menuName;
  *u_pbstrMenuName = name.remove(u'&');
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleFlags(int u_inModuleNr, char* u_pcFlags) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pcFlags);
  bool available = false;
  if (u_inModuleNr == kApplicationModuleNr) {
    available = true;
  } else {
    const int index = moduleIndexOf(u_inModuleNr);
    available = index == kImportIndex   ? import_.available
                : index == kExportIndex ? export_.available
                : index < 0             ? false
                                        : modules_[index].loaded();
  }
  *u_pcFlags = available ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleIndex(int u_inModuleNr, int* u_pinIndex) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinIndex);
  *u_pinIndex = moduleIndexOf(u_inModuleNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleNrOfIndex(int u_inIndex, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinModuleNr);
  *u_pinModuleNr = u_inIndex == kImportIndex   ? kImportModuleNr
                   : u_inIndex == kExportIndex ? kExportModuleNr
                                               : record(u_inIndex, err::IndexOutOfRange).moduleNr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleNrOfCommand(unsigned int u_uiCmdID, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinModuleNr);
  int index = -1;
  if (cmdMgr_) VEYRA_CHECK(cmdMgr_->GetModuleIndexOfCmd(u_uiCmdID, &index), cmdMgr_.Get());
  *u_pinModuleNr = index == -1             ? -1
                   : index == kImportIndex ? kImportModuleNr
                   : index == kExportIndex ? kExportModuleNr
                                           : record(index, CVeyraException::Unexpected).moduleNr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetImportSuffixes(QString* u_pbstrSuffixes) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pbstrSuffixes);
  *u_pbstrSuffixes = joined(import_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetExportSuffixes(QString* u_pbstrSuffixes) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pbstrSuffixes);
  *u_pbstrSuffixes = joined(export_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetImportFilterCLSID(const QString& u_bstrText, GUID* u_pCLSID) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pCLSID);
  *u_pCLSID = filterFor(import_, u_bstrText);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetExportFilterCLSID(const QString& u_bstrText, GUID* u_pCLSID) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pCLSID);
  *u_pCLSID = filterFor(export_, u_bstrText);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetNrOfEditPlugIns(int* u_pinNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinNr);
  *u_pinNr = static_cast<int>(editPlugIns_.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetNrOfLoadedEditPlugIns(int* u_pinNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinNr);
  if (!loadedEditCount_)
    loadedEditCount_ = static_cast<int>(std::ranges::count_if(editPlugIns_, &EditPlugInRecord::loaded));
  *u_pinNr = *loadedEditCount_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetEditPlugInDesc(int u_inEditIndex, QString* u_pbstrToolTip, QString* u_pbstrStatusText,
                                      QImage* u_pIcon, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  const EditPlugInRecord& r = editRecord(u_inEditIndex);
  const bool loaded = r.loaded();
  put(u_pbstrToolTip, loaded ? r.toolTip : QString());
  put(u_pbstrStatusText, loaded ? r.statusText : QString());
  put(u_pIcon, loaded ? r.icon : QImage());
  put(u_pinModuleNr, loaded ? r.moduleNr : 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetEditPlugInIndex(int u_inModuleNr, int* u_pinEditIndex) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinEditIndex);
  *u_pinEditIndex = editIndexOf(u_inModuleNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetEditPlugInModuleNr(int u_inEditIndex, int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinModuleNr);
  *u_pinModuleNr = editRecord(u_inEditIndex).moduleNr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::IsEditPlugInAvailable(int u_inModuleNr, char* u_pboAvailable) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pboAvailable);
  const int index = editIndexOf(u_inModuleNr);
  *u_pboAvailable = index >= 0 && editPlugIns_[index].loaded() ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetEditPlugInCLSID(int u_inEditIndex, GUID* u_pCLSID) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pCLSID);
  *u_pCLSID = editRecord(u_inEditIndex).clsid;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetEditPlugInToolTip(int u_inEditIndex, QString* u_pbstrToolTip) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pbstrToolTip);
  if (u_inEditIndex < 0 || u_inEditIndex >= static_cast<int>(editPlugIns_.size()))
    VEYRA_THROW(CVeyraException::Unexpected);
  *u_pbstrToolTip = editPlugIns_[u_inEditIndex].toolTip;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModuleColorInfoMode(int u_inIndex, _EColorInfoMode* u_peMode) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_peMode);
  *u_peMode = u_inIndex == kImportIndex || u_inIndex == kExportIndex
                  ? ColorInfoMode_Plugin
                  : record(u_inIndex, CVeyraException::Unexpected).colorInfoMode;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetModulePatternAllowed(int u_inIndex, IPattern* u_pPattern, _EPatternAllowed* u_peAllowed) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_peAllowed);
  if (u_inIndex == kImportIndex || u_inIndex == kExportIndex) {
    *u_peAllowed = PatternAllowed_True;
    return S_OK;
  }
  const ModuleRecord& r = record(u_inIndex, CVeyraException::Unexpected);
  if (!r.loaded()) VEYRA_THROW(CVeyraException::Unexpected);
  _EPatternAllowed allowed = PatternAllowed_True;
  if (u_pPattern) {
    unsigned short package = 0;
    VEYRA_CHECK(u_pPattern->GetCurrentPackage(&package), u_pPattern);
    VEYRA_CHECK(r.plugIn->IsPackageAllowed(package, &allowed), r.plugIn.Get());
  }
  if (allowed == PatternAllowed_True) VEYRA_CHECK(r.plugIn->IsThisPatternAllowed(u_pPattern, &allowed), r.plugIn.Get());
  *u_peAllowed = allowed;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::IsModuleSupportingNoSrcFile(int u_inModuleNr, char* u_pboSupporting) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pboSupporting);
  const int index = u_inModuleNr == kApplicationModuleNr ? -1 : moduleIndexOf(u_inModuleNr);
  *u_pboSupporting = index >= 0 ? modules_[index].noSrcFile : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetStartupModule(int* u_pinModuleNr) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_pinModuleNr);
  *u_pinModuleNr = startupModule_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModuleMgr::GetStartupModuleInterface(IStartupModule** u_ppStartup) {
  VEYRA_COM_TRY
  const auto held = lockState();
  VEYRA_REQUIRE_OUT(u_ppStartup);
  *u_ppStartup = nullptr;
  if (startupInterfaceModule_ == 0) return S_OK;
  const int index = moduleIndexOf(startupInterfaceModule_);
  if (index >= 0 && modules_[index].loaded()) queryInterface(modules_[index].plugIn.Get(), u_ppStartup);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::host
