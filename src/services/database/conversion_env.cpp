/*
 * Connects the conversion to the running program's components. Each adapter class holds a
 * reference to one component interface and forwards calls to it, with VEYRA_CHECK turning failed
 * results into exceptions. systemConversionEnv asks for each component once and wraps those it
 * gets, leaving the peer null for the rest. The connection string and the folders are stored as
 * functions instead, so they are looked up at each call and follow later changes.
 */
#include "conversion_env_p.h"

#include "db_location.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "services/service_registry/service_registry.h"

namespace veyra::sysdb {
namespace {

// Shares ownership of the text manager, so the interface stays valid as long as the peer does.
class TextManagerPeer final : public MessagePeer {
 public:
  explicit TextManagerPeer(ComPtr<ITextManager> tm) : tm_(std::move(tm)) {}
  int askYesNo(int questionNr) override {
    // The dialog call has to come first, since GetResult fetches the answer in a separate step.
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
    // The typed pointer is converted to IUnknown on return, so callers have to query for the
    // device interface they need.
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

// The published calibration database.
class CalibratorPeer final : public CalibrationPeer {
 public:
  explicit CalibratorPeer(ComPtr<ICalibrator> c) : c_(std::move(c)) {}
  QStringList customerNamesFromXMLFile(const QString& file) override {
    QStringList names;
    // The interface wants a place for the count, but the list carries its own size, so the number
    // is dropped.
    unsigned int count = 0;
    VEYRA_CHECK(c_->GetCustomerNamesFromXMLFile(file, &count, &names), c_.Get());
    return names;
  }
  QStringList calibNamesFromXMLFile(const QString& file, const QString& customer) override {
    QStringList names;
    unsigned int count = 0;
    VEYRA_CHECK(c_->GetCalibNamesFromXMLFile(file, customer, &count, &names), c_.Get());
    return names;
  }
  bool calibrationExists(const QString& customer, const QString& calibration) override {
    // The component reports a char flag; any non-zero value counts as existing.
    char exists = 0;
    VEYRA_CHECK(c_->CalibrationExists(customer, calibration, &exists), c_.Get());
    return exists != 0;
  }
  void importCalibrationSingle(const QString& customer, const QString& calibration, const QString& newName,
                               const QString& file) override {
    VEYRA_CHECK(c_->ImportCalibrationSingle(customer, calibration, newName, file), c_.Get());
  }
  // Inside the step's transaction, which the calibration database's write joins.
  void calcAndStoreInterpolationAxisRelations(int materialId) override {
    // This calculation belongs to another interface, which is queried from the calibrator at each
    // call. If the calibrator does not offer it, the check throws. The warning number is received
    // but not passed on, so only a failed result reaches the caller.
    ComPtr<IDovovIdazurator> materials;
    VEYRA_CHECK(queryInterface(c_.Get(), materials.ReleaseAndGetAddressOf()), c_.Get());
    int warning = 0;
    VEYRA_CHECK(materials->CalcAndStoreInterpolationAxisRelations(materialId, &warning), materials.Get());
  }

 private:
  ComPtr<ICalibrator> c_;
};

// Forwards book deletion and import unchanged. The two are separate calls, so a caller replacing a
// book has to order them itself.
class ColorSetPeer final : public ColourBookPeer {
 public:
  explicit ColorSetPeer(ComPtr<IColorSet> set) : set_(std::move(set)) {}
  void deleteColorBook(const QString& name) override { VEYRA_CHECK(set_->DeleteColorBook(name), set_.Get()); }
  void importXMLColorBook(const QString& file, const QString& bookName, const QString& newName) override {
    VEYRA_CHECK(set_->ImportXMLColorBook(file, bookName, newName), set_.Get());
  }

 private:
  ComPtr<IColorSet> set_;
};

// Reads one folder from the settings store; the member pointer selects which getter is called, so
// both folders share the same handling. A missing store gives an empty string and not an
// exception, while a getter that fails does throw.
QString settingsDir(HRESULT (IGeneralSettings::*getter)(QString*)) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  if (!settings) return {};
  QString dir;
  // The inner parentheses are required, because a call binds tighter than ->*.
  VEYRA_CHECK((settings.Get()->*getter)(&dir), settings.Get());
  return dir;
}

}  // namespace

// Adds a '/' only where no separator is present: "/data" and "a.db" give "/data/a.db", and
// "/data/" gives the same. A trailing backslash also counts as a separator. An empty folder yields
// the bare file name, which then is relative to the working directory.
QString joinDataPath(const QString& dir, const QString& fileName) {
  if (dir.isEmpty() || dir.endsWith(u'/') || dir.endsWith(u'\\')) return dir + fileName;
  return dir + u'/' + fileName;
}

ConversionEnv systemConversionEnv() {
  ConversionEnv env;
  // The lambdas capture nothing, so the environment can be copied and kept beyond this function.
  env.connectionString = [] { return DllGetDBConnectionString(); };
  env.infoMgmtDataDir = [] { return settingsDir(&IGeneralSettings::GetInfoMgmtDataDir); };
  env.dataDir = [] { return settingsDir(&IGeneralSettings::GetDataDir); };
  ComPtr<ITextManager> tm;
  DllGetLexivar(tm.ReleaseAndGetAddressOf(), false);
  // The reference moves into the peer, so tm must not be used after this line. The same holds for
  // the three components below.
  if (tm) env.messages = std::make_shared<TextManagerPeer>(std::move(tm));
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  if (calibrator) env.calibrator = std::make_shared<CalibratorPeer>(std::move(calibrator));
  ComPtr<IColorSet> books;
  DllGetColorSet(books.ReleaseAndGetAddressOf());
  if (books) env.colourBooks = std::make_shared<ColorSetPeer>(std::move(books));
  ComPtr<IModuleMgr> mgr;
  DllGetModuleMgr(mgr.ReleaseAndGetAddressOf());
  // Wrapping the module manager does not ask for a device yet; that happens when
  // selectedOutputDevice is called.
  if (mgr) env.outputDevices = std::make_shared<ModuleMgrDevicePeer>(std::move(mgr));
  return env;
}

}  // namespace veyra::sysdb
