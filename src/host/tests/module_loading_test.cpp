// The module manager over the plug-in registrar and the project's test plug-in libraries.
#include <QDir>

#include "framework/interfaces/plugin_kinds.h"
#include "host/error_numbers.h"
#include "host_fixture.h"
#include "platform/plugin_registrar.h"
#include "testsupport/plugins/test_plugin_ids.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::hosttest {
namespace module_loading_test {
namespace {

constexpr CLSID kCommand = GUID::parse(HOSTTEST_COMMAND_CLSID);
constexpr CLSID kFilter = GUID::parse(HOSTTEST_IMPORT_FILTER_CLSID);
constexpr CLSID kPen = GUID::parse(HOSTTEST_EDIT_TOOL_CLSID);

class ModuleLoadingTest : public HostFixture {
 protected:
  // Runs once before the first test of the suite, so the directory is in the environment when
  // SetUp creates a module manager.
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(HOSTTEST_PLUGIN_DIR)); }

  void SetUp() override {
    HostFixture::SetUp();
    ASSERT_EQ(createInstance<IModuleMgr>(host::CLSID_ModuleMgr, mgr.ReleaseAndGetAddressOf()), S_OK);
    // The directory holds broken libraries, so even a load that keeps the good plug-ins answers
    // E_FAIL. The record is fetched at once and kept in loadError, because lastError removes it
    // from the manager.
    ASSERT_EQ(mgr->LoadPlugIns(), E_FAIL);
    loadError = lastError(mgr.Get());
  }

  int indexOf(int moduleNr) {
    // No expected index is -9, so a call that leaves the index unwritten is noticed.
    int index = -9;
    EXPECT_EQ(mgr->GetModuleIndex(moduleNr, &index), S_OK);
    return index;
  }

  ComPtr<IModuleMgr> mgr;
  _QVComError loadError{};
};

TEST_F(ModuleLoadingTest, TheTestPlugInsAreListedWithTheirNumbersKindsAndDescriptions) {
  // Some libraries are broken on purpose: the load reports it and keeps the good ones.
  EXPECT_EQ(loadError.inErrNumber, host::err::PlugInsFailed);

  int modules = 0, loaded = 0;
  ASSERT_EQ(mgr->GetNrOfModules(&modules), S_OK);
  ASSERT_EQ(mgr->GetNrOfLoadedModules(&loaded), S_OK);
  EXPECT_EQ(modules, 4);  // the command, the failing factory and the two twins
  EXPECT_EQ(loaded, 2);   // the command and the first twin

  const int index = indexOf(kHostTestCommandNr);
  // Negative indices mean "not found" or a special module; the description queries below need a
  // place in the module list.
  ASSERT_GE(index, 0);
  QString menu, toolTip, status;
  short toolbar = -9;
  QImage icon;
  int nr = 0;
  ASSERT_EQ(mgr->GetModuleDesc(index, &menu, &toolbar, &toolTip, &status, &icon, &nr), S_OK);
  EXPECT_EQ(menu, "&Sharpen");
  EXPECT_EQ(toolTip, "Sharpen");
  EXPECT_EQ(status, "Sharpens the design");
  EXPECT_EQ(nr, kHostTestCommandNr);
  EXPECT_FALSE(icon.isNull());
  QString toolbarName;
  // The toolbar index from the description is resolved through the toolbar table, which checks
  // that the two agree.
  ASSERT_EQ(mgr->GetToolbarName(toolbar, &toolbarName), S_OK);
  EXPECT_EQ(toolbarName, "&Filters");
  GUID clsid{};
  ASSERT_EQ(mgr->GetModuleCLSID(index, &clsid), S_OK);
  EXPECT_EQ(clsid, kCommand);

  int startup = 0;
  ASSERT_EQ(mgr->GetStartupModule(&startup), S_OK);
  EXPECT_EQ(startup, kHostTestCommandNr);
  ComPtr<IStartupModule> startupItf;
  ASSERT_EQ(mgr->GetStartupModuleInterface(startupItf.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_TRUE(startupItf);

  QString suffixes;
  ASSERT_EQ(mgr->GetImportSuffixes(&suffixes), S_OK);
  EXPECT_TRUE(suffixes.contains("*.tiff"));
  // The list was checked for *.tiff; the lookup uses the other suffix, *.tif, and must lead to the
  // filter's class id.
  ASSERT_EQ(mgr->GetImportFilterCLSID("*.tif", &clsid), S_OK);
  EXPECT_EQ(clsid, kFilter);
  char flags = 0;
  ASSERT_EQ(mgr->GetModuleFlags(4102, &flags), S_OK);
  // Only the lowest bit is compared. For the import command, 4102, it is set once an import filter
  // is listed.
  EXPECT_EQ(flags & 1, 1);

  int devices = 0;
  ASSERT_EQ(mgr->GetNrOfCAMDevices(&devices), S_OK);
  // Three substitute devices take the indices 0 to 2, so the test library's laser is the fourth,
  // at index 3.
  ASSERT_EQ(devices, 4);
  QString name;
  ASSERT_EQ(mgr->GetCAMDeviceName(3, &name), S_OK);
  EXPECT_EQ(name, "Test Laser");

  int edits = 0, editIndex = -9;
  ASSERT_EQ(mgr->GetNrOfEditPlugIns(&edits), S_OK);
  EXPECT_EQ(edits, 1);
  // Edit plug-ins have an index range of their own: the number leads to index 0, which then gives
  // tooltip and class id, while availability is asked by number again.
  ASSERT_EQ(mgr->GetEditPlugInIndex(kHostTestEditToolNr, &editIndex), S_OK);
  ASSERT_EQ(editIndex, 0);
  ASSERT_EQ(mgr->GetEditPlugInToolTip(0, &toolTip), S_OK);
  EXPECT_EQ(toolTip, "Pen");
  ASSERT_EQ(mgr->GetEditPlugInCLSID(0, &clsid), S_OK);
  EXPECT_EQ(clsid, kPen);
  char available = 0;
  ASSERT_EQ(mgr->IsEditPlugInAvailable(kHostTestEditToolNr, &available), S_OK);
  EXPECT_EQ(available, 1);
}

TEST_F(ModuleLoadingTest, BrokenLibrariesAreLoggedWithTheirPathAndReasonAndSkipped) {
  // The expected paths are compared as text, so they are built from the directory with links and
  // relative parts resolved.
  const QString dir = QDir(QStringLiteral(HOSTTEST_PLUGIN_DIR)).canonicalPath();
  // The registrar logs the library without entry once, at its scan; the module manager
  // logs the rest at every load.
  EXPECT_TRUE(PluginRegistrar::instance().loadedLibraries().contains(dir + "/host_test_no_entry.so"));
  // The logger is a member of the fixture and new for each test; these lines therefore come from
  // the load in SetUp.
  EXPECT_TRUE(logged("Error: Creation of PlugIn CLSID=" HOSTTEST_FAILING_CLSID ", ProgID=HostTest.Failing.1 failed !"));
  EXPECT_TRUE(logged(dir + "/host_test_broken_factory.so"));
  EXPECT_TRUE(logged("\"Gadget\""));
  EXPECT_TRUE(logged(dir + "/host_test_unknown_kind.so"));
  EXPECT_TRUE(logged("claims the module number 4160"));

  // The twin that lost keeps a record without plug-in and no number of its own.
  const int twin = indexOf(kHostTestTwinNr);
  ASSERT_GE(twin, 0);
  QString toolTip;
  ASSERT_EQ(mgr->GetModuleDesc(twin, nullptr, nullptr, &toolTip, nullptr, nullptr, nullptr), S_OK);
  // The test does not fix the order in which the twins are loaded, so either may have won the
  // number.
  EXPECT_TRUE(toolTip == "TwinA" || toolTip == "TwinB");
}

TEST_F(ModuleLoadingTest, AConnectedPlugInHasTheHostObjectsAdvisedAndAFreedEntryIsReused) {
  ASSERT_TRUE(CFakeHostAccess::last && CFakeCommandMgr::last && CFakeStorage::last);
  // The counts are taken after the load, so references the manager already holds are part of the
  // baseline and only connections change the difference.
  const ULONG hostRefs = CFakeHostAccess::last->refCount();
  const ULONG storageRefs = CFakeStorage::last->refCount();
  const auto create = [] { return createInstance<IVeyraCommand>(kCommand); };
  const ComPtr<IVeyraCommand> first = create(), second = create(), third = create();
  ASSERT_TRUE(first && second && third);

  int a = -1, b = -1, c = -1;
  ASSERT_EQ(mgr->ConnectPlugIn(first.Get(), &a), S_OK);
  ASSERT_EQ(mgr->ConnectPlugIn(second.Get(), &b), S_OK);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  // Each connection holds one reference to the host access and two to the storage object: two
  // connections give +2 and +4.
  EXPECT_EQ(CFakeHostAccess::last->refCount(), hostRefs + 2);
  EXPECT_EQ(CFakeStorage::last->refCount(), storageRefs + 4);  // parameters and undo data

  ASSERT_EQ(mgr->DisconnectPlugIn(a), S_OK);
  EXPECT_EQ(CFakeHostAccess::last->refCount(), hostRefs + 1);
  ASSERT_EQ(mgr->ConnectPlugIn(third.Get(), &c), S_OK);
  // Index 0 was freed by the disconnect and is given out again, instead of the list growing to
  // index 2.
  EXPECT_EQ(c, 0);

  // Index 7 was never given out. The additional info of the record names the operation that
  // failed, here disconnecting and below connecting.
  EXPECT_EQ(mgr->DisconnectPlugIn(7), E_FAIL);
  const _QVComError error = lastError(mgr.Get());
  EXPECT_EQ(error.inErrNumber, host::err::IndexOutOfRange);
  EXPECT_EQ(error.ainAdditionalInfo[0], host::kInfoDisconnect);

  EXPECT_EQ(mgr->ConnectPlugIn(nullptr, &c), E_FAIL);
  const _QVComError connectError = lastError(mgr.Get());
  EXPECT_EQ(connectError.inErrNumber, CVeyraException::NullPointer);
  EXPECT_EQ(connectError.ainAdditionalInfo[0], host::kInfoConnect);

  ASSERT_EQ(mgr->DisconnectPlugIn(b), S_OK);
  ASSERT_EQ(mgr->DisconnectPlugIn(c), S_OK);
  // Back at the baseline: the connections have returned their references, and the two failed calls
  // above have left none behind.
  EXPECT_EQ(CFakeHostAccess::last->refCount(), hostRefs);
}

TEST_F(ModuleLoadingTest, TheFinalReleaseTellsTheObserversAndLetsTheOwnedObjectsGo) {
  // Events of the load are dropped first, so the destroy event found below must come from the
  // release.
  observer->events.clear();
  mgr = nullptr;
  EXPECT_NE(std::ranges::find(observer->events, ObserverEvent_Destroy), observer->events.end());
  // The fakes clear their last pointer in the destructor, so null shows that the object is really
  // gone and not just released once.
  EXPECT_EQ(CFakeHostAccess::last, nullptr);
  EXPECT_EQ(CFakeCommandMgr::last, nullptr);
  EXPECT_EQ(CFakeStorage::last, nullptr);
}

// The time registration the loader creates learns every loaded plug-in's tooltip and number
// once; one that refuses ends the loading.
class TimeRegisteredLoading : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // This fixture does not derive from ModuleLoadingTest and has to set the plug-in directory
    // itself.
    qputenv("VEYRA_PLUGIN_DIR", QByteArray(HOSTTEST_PLUGIN_DIR));
    // The factory looks up recorder when it is called, so a test can exchange the fake between two
    // loads without registering again. A recorder must be set before LoadPlugIns asks for the
    // class.
    ClassTable::instance().registerClass({CLSID_TimeRegistration,
                                          QStringLiteral("TimeRegistration"),
                                          {},
                                          {},
                                          [](REFIID riid, void** ppv) { return recorder->QueryInterface(riid, ppv); },
                                          {}});
  }
  void TearDown() override {
    // The class table is shared by the whole process; an entry left here would still be found by
    // later tests.
    ClassTable::instance().unregisterClass(CLSID_TimeRegistration);
    HostFixture::TearDown();
  }
  static inline ComPtr<test::CFakeTimeReg> recorder;
};

TEST_F(TimeRegisteredLoading, EveryLoadedPlugInIsNamedOnceAndARefusalEndsTheLoading) {
  recorder = makeComObject<test::CFakeTimeReg>();
  ComPtr<IModuleMgr> mgr;
  ASSERT_EQ(createInstance<IModuleMgr>(host::CLSID_ModuleMgr, mgr.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(mgr->LoadPlugIns(), E_FAIL);  // the broken test libraries
  EXPECT_EQ(lastError(mgr.Get()).inErrNumber, host::err::PlugInsFailed);
  QStringList named(recorder->moduleWork.begin(), recorder->moduleWork.end());
  // Sorting makes the check independent of the load order; "name Sharpen" comes before both "name
  // Twin" spellings.
  named.sort();
  ASSERT_EQ(named.size(), 2) << named.join(", ").toStdString();  // the command, the twin that kept its number
  EXPECT_EQ(named[0], QStringLiteral("name Sharpen %1").arg(kHostTestCommandNr));
  EXPECT_TRUE(named[1] == QStringLiteral("name TwinA %1").arg(kHostTestTwinNr) ||
              named[1] == QStringLiteral("name TwinB %1").arg(kHostTestTwinNr))
      << named[1].toStdString();

  recorder = makeComObject<test::CFakeTimeReg>();
  recorder->moduleAnswer = E_ACCESSDENIED;
  // Reusing mgr releases the first manager, so the refusal meets a load that starts anew.
  ASSERT_EQ(createInstance<IModuleMgr>(host::CLSID_ModuleMgr, mgr.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(mgr->LoadPlugIns(), E_FAIL);
  // The broken libraries alone would give PlugInsFailed; another number shows that the refusal
  // ended the load.
  EXPECT_NE(lastError(mgr.Get()).inErrNumber, host::err::PlugInsFailed);
  // The refused plug-in is recorded before the answer is given, and no second one follows.
  EXPECT_EQ(recorder->moduleWork.size(), 1u);
  // The pointer is static and would otherwise keep the fake alive after the test.
  recorder = nullptr;
}

// No fixture is needed, since only the class table is asked and no manager is created.
TEST(ModuleMgrRegistration, BothProgIdsNameTheModuleManagerAndTheVersionIndependentOneLeadsToTheVersionedOne) {
  for (const char* progId : {"Tamblin.ModuleMgr", "Tamblin.ModuleMgr.1"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(QString::fromLatin1(progId), &clsid), S_OK) << progId;
    EXPECT_EQ(clsid, host::CLSID_ModuleMgr);
  }
  const auto info = ClassTable::instance().find(host::CLSID_ModuleMgr);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->versionIndependentProgId, "Tamblin.ModuleMgr");
  EXPECT_EQ(info->progId, "Tamblin.ModuleMgr.1");
}

}  // namespace
}  // namespace module_loading_test
}  // namespace veyra::hosttest
