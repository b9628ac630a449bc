#include "settings/plugin_settings_group_p.h"

#include <algorithm>

#include "settings/int_list_p.h"
#include "settings/value_codec_p.h"

namespace veyra::settings {

void CPlugInSettings::Load(CRegistryArchiver& a) {
  if (version() >= 100) {
    loadValue(a, QStringLiteral("NrOfPlugInToolbars"), toolbars_);
    int count = 0;
    a.LoadValueInt(QStringLiteral("NrOfPlugIns"), count);
    QString text;
    a.LoadValueString(QStringLiteral("PlugInIDs"), text);
    ids_ = parseIntList(text, count, kPlugInIdLimit);
    loadValue(a, QStringLiteral("OutgoingCOMCallTimeOut"), timeOut_);
  }
  adoptCurrentVersion();
}

void CPlugInSettings::Save(CRegistryArchiver& a) {
  saveValue(a, QStringLiteral("NrOfPlugInToolbars"), toolbars_);
  a.SaveValueInt(QStringLiteral("NrOfPlugIns"), static_cast<int>(ids_.size()));
  a.SaveValueString(QStringLiteral("PlugInIDs"), formatIntList(ids_));
  saveValue(a, QStringLiteral("OutgoingCOMCallTimeOut"), timeOut_);
}

HRESULT CPlugInSettings::GetNrOfPlugIns(unsigned int* u_puiNrOfPlugIns) {
  return guarded(__LINE__, [&] { return copyOut(u_puiNrOfPlugIns, static_cast<unsigned int>(ids_.size())); });
}

HRESULT CPlugInSettings::SetNrOfPlugIns(unsigned int u_uiNrOfPlugIns) {
  return guarded(__LINE__, [&] {
    ids_.resize(u_uiNrOfPlugIns, 0);
    saveGroup();
  });
}

// Its one caller empties the list right afterwards; the list stays as it is.
HRESULT CPlugInSettings::SetDefaultNrOfPlugIns() {
  return guarded(__LINE__, [&] { saveGroup(); });
}

HRESULT CPlugInSettings::GetPlugInIDs(unsigned int u_uiNrOfPlugIns, int* u_puiPlugInIDs) {
  return guarded(__LINE__, [&]() -> HRESULT {
    const std::size_t n = std::min<std::size_t>(u_uiNrOfPlugIns, ids_.size());
    if (n > 0 && !u_puiPlugInIDs) return E_POINTER;
    std::copy_n(ids_.begin(), n, u_puiPlugInIDs);
    return S_OK;
  });
}

HRESULT CPlugInSettings::SetPlugInIDs(unsigned int u_uiNrOfPlugIns, int* u_puiPlugInIDs) {
  return guarded(__LINE__, [&]() -> HRESULT {
    if (u_uiNrOfPlugIns > 0 && !u_puiPlugInIDs) return E_POINTER;
    ids_.assign(u_puiPlugInIDs, u_puiPlugInIDs + u_uiNrOfPlugIns);
    saveGroup();
    return S_OK;
  });
}

}  // namespace veyra::settings
