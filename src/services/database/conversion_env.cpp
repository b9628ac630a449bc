#include "conversion_env_p.h"

#include "db_location.h"
#include "framework/interfaces/cam_device.h"
#include "framework/veyra_exception.h"
#include "services/presker/service_registry.h"

namespace veyra::sysdb {
namespace {

class TextManagerPeer final : public MessagePeer {
 public:
  explicit TextManagerPeer(ComPtr<ITextManager> tm) : tm_(std::move(tm)) {}
  int askYesNo(int questionNr) override {
    VEYRA_CHECK(tm_->SetQuestionDialog(questionNr, MB_YESNO), tm_.Get());
    int result = -1;
    VEYRA_CHECK(tm_->GetResult(&result), tm_.Get());
    return result;
  }
  void question(int questionNr, const QString& text, unsigned int type) override {
    VEYRA_CHECK(tm_->SetQuestionDialogEx(questionNr, text, type), tm_.Get());
  }
  void info(int infoNr) override { VEYRA_CHECK(tm_->SetInfoDialog(infoNr), tm_.Get()); }

 private:
  ComPtr<ITextManager> tm_;
};

// The output devices the module manager found when it loaded the plug-ins.
class ModuleMgrDevicePeer final : public OutputDevicePeer {
 public:
  explicit ModuleMgrDevicePeer(ComPtr<IModuleMgr> mgr) : mgr_(std::move(mgr)) {}
  ComPtr<IUnknown> selectedOutputDevice() override {
    ComPtr<ICAMDeviceForCAD> device;
    VEYRA_CHECK(mgr_->GetCAMDeviceForCAD(device.ReleaseAndGetAddressOf()), mgr_.Get());
    return device;
  }
  int outputDeviceCount() override {
    int count = 0;
    VEYRA_CHECK(mgr_->GetNrOfCAMDevices(&count), mgr_.Get());
    return count;
  }
  QString outputDeviceName(int index) override {
    QString name;
    VEYRA_CHECK(mgr_->GetCAMDeviceName(index, &name), mgr_.Get());
    return name;
  }

 private:
  ComPtr<IModuleMgr> mgr_;
};

QString settingsDir(HRESULT (IGeneralSettings::*getter)(QString*)) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  if (!settings) return {};
  QString dir;
  VEYRA_CHECK((settings.Get()->*getter)(&dir), settings.Get());
  return dir;
}

}  // namespace

QString joinDataPath(const QString& dir, const QString& fileName) {
  if (dir.isEmpty() || dir.endsWith(u'/') || dir.endsWith(u'\\')) return dir + fileName;
  return dir + u'/' + fileName;
}

ConversionEnv systemConversionEnv() {
  ConversionEnv env;
  env.connectionString = [] { return DllGetDBConnectionString(); };
  env.infoMgmtDataDir = [] { return settingsDir(&IGeneralSettings::GetInfoMgmtDataDir); };
  env.dataDir = [] { return settingsDir(&IGeneralSettings::GetDataDir); };
  ComPtr<ITextManager> tm;
  DllGetLexivar(tm.ReleaseAndGetAddressOf(), false);
  if (tm) env.messages = std::make_shared<TextManagerPeer>(std::move(tm));
  ComPtr<IModuleMgr> mgr;
  DllGetModuleMgr(mgr.ReleaseAndGetAddressOf());
  if (mgr) env.outputDevices = std::make_shared<ModuleMgrDevicePeer>(std::move(mgr));
  return env;
}

}  // namespace veyra::sysdb
