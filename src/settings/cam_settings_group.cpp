#include "settings/cam_settings_group_p.h"

#include <QDate>

#include "settings/value_codec_p.h"

namespace veyra::settings {
namespace {
constexpr unsigned int kStampMask = 0x5A3C96E1u;
}

int serviceAccessStamp(int year, int month, int day) {
  const unsigned int dayNumber = static_cast<unsigned int>(year * 10000 + month * 100 + day);
  return static_cast<int>(dayNumber ^ kStampMask);
}

int serviceAccessStampToday() {
  const QDate today = QDate::currentDate();
  return serviceAccessStamp(today.year(), today.month(), today.day());
}

void CCAMSettings::Load(CRegistryArchiver& a) {
  if (version() >= 350) {
    loadValue(a, QStringLiteral("InitializeDefaultParams"), initDefaults_);
    loadValue(a, QStringLiteral("EmulationLevel"), owner().emulationLevel());
    loadValue(a, QStringLiteral("CreateTiffOutputFile"), createTiff_);
    loadValue(a, QStringLiteral("TiffOutputFilePath"), tiffPath_);
    loadValue(a, QStringLiteral("TiffOutputFileName"), tiffName_);
  }
  if (version() >= 360) loadValue(a, QStringLiteral("Service mode"), serviceStamp_);
  // A grant of an earlier day has expired.
  if (serviceStamp_ != serviceAccessStampToday()) serviceStamp_ = 0;
  upgradeIfOld();
}

void CCAMSettings::Save(CRegistryArchiver& a) {
  saveValue(a, QStringLiteral("InitializeDefaultParams"), initDefaults_);
  saveValue(a, QStringLiteral("EmulationLevel"), owner().emulationLevel());
  saveValue(a, QStringLiteral("CreateTiffOutputFile"), createTiff_);
  saveValue(a, QStringLiteral("TiffOutputFilePath"), tiffPath_);
  saveValue(a, QStringLiteral("TiffOutputFileName"), tiffName_);
  saveValue(a, QStringLiteral("Service mode"), serviceStamp_);
}

HRESULT CCAMSettings::SetTiffOutputFile(const QString& path, const QString& name) {
  const HRESULT hr = setAndSave(__LINE__, tiffPath_, path);
  if (FAILED(hr)) return hr;
  return setAndSave(__LINE__, tiffName_, name);
}

HRESULT CCAMSettings::GetTiffOutputFile(QString* path, QString* name) {
  return guarded(__LINE__, [&] {
    if (path) *path = tiffPath_;
    if (name) *name = tiffName_;
  });
}

HRESULT CCAMSettings::SetGrantServiceAccess(char u_boServiceAccess) {
  return setAndSave(__LINE__, serviceStamp_, u_boServiceAccess ? serviceAccessStampToday() : 0);
}

HRESULT CCAMSettings::GetGrantServiceAccess(char* u_pboServiceAccess) {
  if (!u_pboServiceAccess) return S_OK;
  return guarded(__LINE__,
                 [&] { *u_pboServiceAccess = char(serviceStamp_ != 0 && serviceStamp_ == serviceAccessStampToday()); });
}

}  // namespace veyra::settings
