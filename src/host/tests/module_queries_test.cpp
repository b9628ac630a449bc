// The module manager's tables and queries over a fixed list of in-process classes.
#include <array>

#include "framework/interfaces/cam_settings.h"
#include "framework/interfaces/filter_desc.h"
#include "framework/interfaces/plugin_kinds.h"
#include "framework/interfaces/plugin_settings.h"
#include "host/error_numbers.h"
#include "host/plugin_source_p.h"
#include "host_fixture.h"
#include "platform/com_object.h"

namespace veyra::hosttest {
namespace module_queries_test {
namespace {

// Descriptions of the table commands, set by each test before it loads.
std::array<ModuleDesc, 4> g_descs{};

// registerFake builds its factory from the type alone, so each class id in kTable needs a type of
// its own; N supplies it.
template <int N>
class CTableCommand : public TestCommand<CTableCommand<N>> {
 public:
  // A reference, so what a test writes to g_descs[N] is what the command describes itself with.
  static inline ModuleDesc& kDesc = g_descs[N];
};

constexpr std::array<CLSID, 4> kTable{
    GUID::parse("{1C0E7B10-0000-4000-8000-000000000001}"), GUID::parse("{1C0E7B10-0000-4000-8000-000000000002}"),
    GUID::parse("{1C0E7B10-0000-4000-8000-000000000003}"), GUID::parse("{1C0E7B10-0000-4000-8000-000000000004}")};
// Never registered, so creating it fails; the tests list it as the plug-in that can't be loaded.
constexpr CLSID kUnregistered = GUID::parse("{1C0E7B10-0000-4000-8000-0000000000FF}");
constexpr CLSID kTiff = GUID::parse("{1C0E7B10-0000-4000-8000-000000000010}");
constexpr CLSID kLaser = GUID::parse("{1C0E7B10-0000-4000-8000-000000000020}");

class CTiffFilter : public ComObject<CTiffFilter, IImportFilterDesc> {
 public:
  // Reports one suffix, ended by a bar. Lookups ask for "*.tif" without the bar.
  HRESULT GetModuleDesc(int* n, QString* suffixes) override {
    *n = 1;
    *suffixes = QStringLiteral("*.tif|");
    return S_OK;
  }
};

// A device that finds its hardware.
class CConnectedLaser : public ComObject<CConnectedLaser, ICAMDevice> {
 public:
  HRESULT GetDeviceName(QString* name) override {
    *name = QStringLiteral("Laser");
    return S_OK;
  }
  // Succeeds in every mode, whereas the substitutes accept only the CAD emulation mode; this is
  // what makes the laser count as connected hardware.
  HRESULT InitConnection(_EInitConnectionMode, IVeyraFirmwareCB*) override { return S_OK; }
  HRESULT ExitConnection() override {
    ++exits;
    return S_OK;
  }
  // Static, so it can still be read after the device is gone; a test has to reset it before
  // counting.
  static inline int exits = 0;
};

class FixedSource final : public host::PlugInSource {
 public:
  std::map<int, std::vector<CLSID>> kinds;
  // A kind the test has not filled gets an empty list from operator[], so the manager simply finds
  // no classes of it.
  std::vector<CLSID> classesOfKind(int kind) override { return kinds[kind]; }
};

class ModuleQueriesTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // Done for each test, because the class table outlives the fixture and a test may have taken
    // classes out.
    registerFake<CTableCommand<0>>(kTable[0]);
    registerFake<CTableCommand<1>>(kTable[1]);
    registerFake<CTableCommand<2>>(kTable[2]);
    registerFake<CTableCommand<3>>(kTable[3]);
    registerFake<CTiffFilter>(kTiff);
    registerFake<CConnectedLaser>(kLaser);
    // The descriptions are global; without the reset a test would see those of the one before.
    g_descs = {};
  }

  // Creates a module manager over the source and loads it; answers the load's result.
  HRESULT load() {
    // An earlier manager is released first, so a second load() in one test builds new tables,
    // while the shared source keeps whatever lists the test has set.
    EXPECT_EQ(host::createModuleMgr(source, mgr.ReleaseAndGetAddressOf()), S_OK);
    return mgr->LoadPlugIns();
  }
  // Reading the record removes it, so ask once for each failure.
  int errorNr() { return lastError(mgr.Get()).inErrNumber; }

  std::shared_ptr<FixedSource> source = std::make_shared<FixedSource>();
  ComPtr<IModuleMgr> mgr;
};

TEST_F(ModuleQueriesTest, ToolbarsJoinSpellingsThatDifferOnlyByTheAcceleratorMark) {
  // The first field is the module number, the third the toolbar and the last the sequence number
  // that orders the list. Blur and Sharpen name the same toolbar, one without and one with the
  // mark; NONE asks for no toolbar.
  g_descs[0] = {4101, "&Blur", "Filters", "Blur", "", 3};
  g_descs[1] = {4103, "Sharpen", "&Filters", "Sharpen", "", 1};
  g_descs[2] = {4104, "Hidden", "NONE", "Hidden", "", 2};
  source->kinds[PlugInKind_Function] = {kTable[0], kTable[1], kTable[2], kUnregistered};
  ASSERT_EQ(load(), E_FAIL);  // the unregistered class
  EXPECT_EQ(errorNr(), host::err::PlugInsFailed);

  int modules = 0, loaded = 0;
  mgr->GetNrOfModules(&modules);
  mgr->GetNrOfLoadedModules(&loaded);
  // The class that failed still takes a place in the list: four records, three of them with a
  // plug-in.
  EXPECT_EQ(modules, 4);
  EXPECT_EQ(loaded, 3);

  short toolbars = 0;
  ASSERT_EQ(mgr->GetNrOfToolbars(&toolbars), S_OK);
  ASSERT_EQ(toolbars, 1);
  QString name;
  ASSERT_EQ(mgr->GetToolbarName(0, &name), S_OK);
  EXPECT_EQ(name, "&Filters");
  // The two spellings left one toolbar, so index 1 is already past the end.
  EXPECT_EQ(mgr->GetToolbarName(1, &name), E_FAIL);
  EXPECT_EQ(errorNr(), host::err::IndexOutOfRange);

  // Sorted by sequence number: the record without plug-in (0), Sharpen, Hidden, Blur.
  struct Row {
    int moduleNr;
    short toolbar;
  };
  // The failed class answers number 0 and no toolbar. Of the two that named the toolbar, only
  // Sharpen, whose spelling is the kept one, is expected to answer its index 0; Blur answers -1,
  // as Hidden does.
  const Row rows[] = {{0, -1}, {4103, 0}, {4104, -1}, {4101, -1}};
  for (int i = 0; i < 4; ++i) {
    short toolbar = -9;
    int nr = -9;
    ASSERT_EQ(mgr->GetModuleDesc(i, nullptr, &toolbar, nullptr, nullptr, nullptr, &nr), S_OK);
    EXPECT_EQ(nr, rows[i].moduleNr) << i;
    EXPECT_EQ(toolbar, rows[i].toolbar) << i;
  }
  EXPECT_EQ(mgr->GetModuleDesc(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(errorNr(), host::err::IndexOutOfRange);

  short buttons = 0;
  ASSERT_EQ(mgr->GetNrOfToolbarButtons(0, &buttons), S_OK);
  // Agrees with the rows above: Sharpen is the one module with toolbar index 0.
  EXPECT_EQ(buttons, 1);
  QString toolTip;
  int nr = 0;
  ASSERT_EQ(mgr->GetToolbarButtonDesc(0, 0, nullptr, &toolTip, nullptr, nullptr, &nr), S_OK);
  EXPECT_EQ(nr, 4103);
  EXPECT_EQ(toolTip, "Sharpen");
  // A button index past the end is no error, unlike a toolbar or module index: the call succeeds
  // with number 0 and an empty tooltip. Both variables still hold Sharpen's values, so the call
  // has to overwrite them.
  ASSERT_EQ(mgr->GetToolbarButtonDesc(0, 1, nullptr, &toolTip, nullptr, nullptr, &nr), S_OK);
  EXPECT_EQ(nr, 0);
  EXPECT_TRUE(toolTip.isEmpty());
}

TEST_F(ModuleQueriesTest, ModuleNumbersAndIndicesMapBothWaysWithTheSpecialModules) {
  g_descs[0] = {4105, "&Blur", "NONE", "", "", 1};
  source->kinds[PlugInKind_Function] = {kTable[0]};
  ASSERT_EQ(load(), S_OK);

  struct Case {
    int moduleNr;
    int index;
  };
  // The ordinary module has a place in the list, 4102 has the special index -2, and the other
  // numbers answer -1, still with S_OK.
  for (const Case& c : {Case{4105, 0}, {4102, -2}, {4120, -1}, {4096, -1}, {4217, -1}, {4097, -1}}) {
    int index = -9;
    ASSERT_EQ(mgr->GetModuleIndex(c.moduleNr, &index), S_OK);
    EXPECT_EQ(index, c.index) << c.moduleNr;
  }
  // The way back knows one more special index: -3 leads to 4120, although 4120 itself answered -1
  // above.
  for (const Case& c : {Case{4105, 0}, {4102, -2}, {4120, -3}}) {
    int nr = -9;
    ASSERT_EQ(mgr->GetModuleNrOfIndex(c.index, &nr), S_OK);
    EXPECT_EQ(nr, c.moduleNr) << c.index;
  }
  int nr = 0;
  // Only one module is loaded, so index 1 is the first one out of range.
  EXPECT_EQ(mgr->GetModuleNrOfIndex(1, &nr), E_FAIL);
  EXPECT_EQ(errorNr(), host::err::IndexOutOfRange);

  char flag = 0;
  // 4096 has flags although it has no index.
  ASSERT_EQ(mgr->GetModuleFlags(4096, &flag), S_OK);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(mgr->GetModuleFlags(4102, &flag), S_OK);
  EXPECT_EQ(flag, 0);  // no import filter was listed
  ASSERT_EQ(mgr->IsModuleSupportingNoSrcFile(4096, &flag), S_OK);
  EXPECT_EQ(flag, 0);

  QString menu;
  ASSERT_EQ(mgr->GetModuleMenuName(0, &menu), S_OK);
  // The description says "&Blur"; the menu name comes without the accelerator mark.
  EXPECT_EQ(menu, "Blur");
  ASSERT_EQ(mgr->GetModuleMenuName(-3, &menu), S_OK);
  EXPECT_EQ(menu, "Export");
  GUID clsid{};
  ASSERT_EQ(mgr->GetModuleCLSID(-2, &clsid), S_OK);
  EXPECT_EQ(clsid, host::CLSID_ImportCommand);

  // The running command's module comes through the command manager.
  ASSERT_TRUE(CFakeCommandMgr::last);
  // Command 7 runs module index 0 and command 8 the special index -2. The manager must turn these
  // into 4105 and 4102; for the unlisted command 9 the fake answers -1, which stays -1.
  CFakeCommandMgr::last->moduleIndexOfCmd = {{7, 0}, {8, -2}};
  // Here the field index holds a command id, not a module index.
  for (const Case& c : {Case{4105, 7}, {4102, 8}, {-1, 9}}) {
    ASSERT_EQ(mgr->GetModuleNrOfCommand(c.index, &nr), S_OK);
    EXPECT_EQ(nr, c.moduleNr) << c.index;
  }
  int count = 0;
  EXPECT_EQ(mgr->GetNrOfModules(nullptr), E_FAIL);
  EXPECT_EQ(errorNr(), CVeyraException::NullPointer);
  EXPECT_EQ(mgr->GetNrOfLoadedModules(&count), S_OK);
}

TEST_F(ModuleQueriesTest, AFailedImportFilterKeepsItsPlaceSoSuffixLookupsStayRight) {
  // The failing class comes first on purpose. If its place were dropped, the filter behind it
  // would move from 1 to 0 and a lookup by position could name the wrong class.
  source->kinds[PlugInKind_ImportFilter] = {kUnregistered, kTiff};
  ASSERT_EQ(load(), E_FAIL);
  EXPECT_EQ(errorNr(), host::err::PlugInsFailed);
  GUID clsid{};
  ASSERT_EQ(mgr->GetImportFilterCLSID("*.tif", &clsid), S_OK);
  EXPECT_EQ(clsid, kTiff);
  ASSERT_EQ(mgr->GetImportFilterCLSID("*.bmp", &clsid), S_OK);
  // No loaded filter offers *.bmp; the query still succeeds and answers the placeholder class id.
  EXPECT_EQ(clsid, host::kFailedFilterPlaceholder);
  char flag = 0;
  ASSERT_EQ(mgr->GetModuleFlags(4102, &flag), S_OK);
  EXPECT_EQ(flag, 1);
}

TEST_F(ModuleQueriesTest, WithoutTheImportCommandNoFilterIsListed) {
  // Lasts beyond this test, but registerHostFakes in the next SetUp puts the class back.
  ClassTable::instance().unregisterClass(host::CLSID_ImportCommand);
  source->kinds[PlugInKind_ImportFilter] = {kTiff};
  ASSERT_EQ(load(), E_FAIL);
  EXPECT_TRUE(
      logged("Error: Creation of Import PlugIn CLSID={03FBB023-51A4-11D4-9351-00D0B73F5F86}, ProgID=? failed !"));
  // The text and the flag below start with the opposite of the expected result, so a query that
  // writes nothing fails the test.
  QString suffixes = "x";
  ASSERT_EQ(mgr->GetImportSuffixes(&suffixes), S_OK);
  EXPECT_TRUE(suffixes.isEmpty());
  char flag = 1;
  ASSERT_EQ(mgr->GetModuleFlags(4102, &flag), S_OK);
  EXPECT_EQ(flag, 0);
}

TEST_F(ModuleQueriesTest, FiltersAreReadInBatchesOfAHundred) {
  struct Case {
    int filters;
    int commandsCreated;
  };
  // One import command is created for each batch begun: 100 filters fit one, the 101st needs a
  // second, and without filters none is created.
  for (const Case c : {Case{100, 1}, {101, 2}, {0, 0}}) {
    // The same class id is repeated; each repetition counts as a filter of its own.
    source->kinds[PlugInKind_ImportFilter].assign(c.filters, kTiff);
    // The counter is static and would otherwise add up over the loads.
    CFakeImportCommand::created = 0;
    ASSERT_EQ(load(), S_OK);
    EXPECT_EQ(CFakeImportCommand::created, c.commandsCreated) << c.filters;
  }
}

TEST_F(ModuleQueriesTest, WithoutHardwareTheSubstitutesAndTheConfiguredDeviceAreUsed) {
  const ComPtr<ICAMSettings> cam = settings.As<ICAMSettings>();
  ASSERT_TRUE(cam);
  struct Case {
    unsigned int emulation;
    const char* configured;
    const char* logLine;
    const char* current;
  };
  // The first two cases differ in emulation level and log line, and both end with the configured
  // device. The third names a device that doesn't exist and falls back to Generic.
  const Case cases[] = {
      {0, "Endless", "Info: No CAM hardware connected, running in CAD mode.", "Endless"},
      {1, "Finite", "Error: Can not EMULATE CAM hardware for a 'generic' device !", "Finite"},
      {0, "Nowhere", "Info: No CAM hardware connected, running in CAD mode.", "Generic"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(cam->SetEmulationLevel(c.emulation), S_OK);
    // Level and device are set before the load, which chooses the current device from them.
    ASSERT_EQ(settings->SetOutputDevice(c.configured), S_OK);
    ASSERT_EQ(load(), S_OK);
    EXPECT_TRUE(logged(c.logLine)) << c.configured;
    int devices = 0;
    mgr->GetNrOfCAMDevices(&devices);
    EXPECT_EQ(devices, 3);
    ComPtr<ICAMDeviceForCAD> cad;
    ASSERT_EQ(mgr->GetCAMDeviceForCAD(cad.ReleaseAndGetAddressOf()), S_OK);
    QString name;
    cad->GetDeviceName(&name);
    EXPECT_EQ(name, c.current);
    ComPtr<ICAMDevice> device;
    ASSERT_EQ(mgr->GetCAMDevice(device.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_FALSE(device);  // a substitute drives no hardware
  }
  // A null name is answered with E_POINTER here, where GetNrOfModules answers E_FAIL and leaves an
  // error record.
  EXPECT_EQ(mgr->GetCAMDeviceName(0, nullptr), E_POINTER);
}

TEST_F(ModuleQueriesTest, SelectingTheCurrentDeviceAgainTellsNobody) {
  // Makes Generic the current device after the load, so selecting it below changes nothing.
  ASSERT_EQ(settings->SetOutputDevice("Generic"), S_OK);
  ASSERT_EQ(load(), S_OK);
  // Leaves only what the selections cause; the later comparison expects exactly one event.
  observer->events.clear();
  ASSERT_EQ(mgr->SelectCAMDevice("Generic"), S_OK);
  EXPECT_TRUE(observer->events.empty());
  ASSERT_EQ(mgr->SelectCAMDevice("Endless"), S_OK);
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>{ObserverEvent_ActiveCAMDeviceChanged});
  EXPECT_EQ(mgr->SelectCAMDevice("generic"), E_FAIL);  // names compare exactly
  EXPECT_EQ(errorNr(), host::err::UnknownName);
}

TEST_F(ModuleQueriesTest, ADeviceThatFindsItsHardwareBecomesTheConnectedOneAndIsClosedAtTheEnd) {
  source->kinds[PlugInKind_CAMDevice] = {kLaser};
  ASSERT_EQ(load(), S_OK);
  int connected = -1;
  ASSERT_EQ(mgr->GetConnectedCAMDeviceIndex(&connected), S_OK);
  // The plug-in device follows the three substitutes at 0 to 2.
  EXPECT_EQ(connected, 3);
  QString stored;
  settings->GetOutputDevice(&stored);
  // The load itself has stored the connected device as the output device; the test set none.
  EXPECT_EQ(stored, "Laser");
  ComPtr<ICAMDevice> device;
  ASSERT_EQ(mgr->GetCAMDevice(device.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(device);
  // Counting starts only now, so the single exit expected below belongs to the manager's end.
  CConnectedLaser::exits = 0;
  // The test gives up its own reference first, leaving the manager to close the connection when it
  // goes.
  device = nullptr;
  mgr = nullptr;
  EXPECT_EQ(CConnectedLaser::exits, 1);
}

// The substitute devices are not part of the program yet: one that is not installed keeps
// its place in the list and the load goes on; one that is installed and fails fails it.
TEST_F(ModuleQueriesTest, AMissingSubstituteDeviceKeepsItsPlaceAndAFailingOneFailsTheLoad) {
  ClassTable::instance().unregisterClass(host::CLSID_FakeEndlessOutputDevice);
  ASSERT_EQ(load(), S_OK);
  EXPECT_TRUE(
      logged("Info: The substitute output device CLSID={1F2D1647-7243-471D-A131-C7AD5BB6A378}, ProgID=? is "
             "not installed !"));
  int devices = 0;
  mgr->GetNrOfCAMDevices(&devices);
  // Two substitutes exist, yet the count stays 3, so devices behind the missing one keep their
  // indices.
  EXPECT_EQ(devices, 3);

  // Now the class is found in the table but its factory fails, which is the case that must fail
  // the whole load.
  ClassTable::instance().registerClass({host::CLSID_FakeEndlessOutputDevice,
                                        {},
                                        {},
                                        {},
                                        [](REFIID, void** ppv) {
                                          *ppv = nullptr;
                                          return E_FAIL;
                                        },
                                        {}});
  ASSERT_EQ(load(), E_FAIL);
  EXPECT_EQ(errorNr(), host::err::OutputDeviceFailed);
  EXPECT_TRUE(logged("Error: Creation of CAM-Device CLSID={1F2D1647-7243-471D-A131-C7AD5BB6A378}, ProgID=? failed !"));
}

TEST_F(ModuleQueriesTest, NewPlugInsAreThoseTheLastRunDidNotStore) {
  g_descs[0] = {4105, "A", "NONE", "", "", 1};
  g_descs[1] = {4106, "B", "NONE", "", "", 2};
  source->kinds[PlugInKind_Function] = {kTable[0], kTable[1]};
  const ComPtr<IPlugInSettings> plugIns = settings.As<IPlugInSettings>();
  // Only 4105 is stored as known, so 4106 is the new one; its higher sequence number puts it at
  // index 1 of the module list.
  int known[] = {4105};
  ASSERT_EQ(plugIns->SetPlugInIDs(1, known), S_OK);
  ASSERT_EQ(load(), S_OK);
  int count = 0, index = -9;
  ASSERT_EQ(mgr->GetNrOfNewPlugIns(&count), S_OK);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(mgr->GetNewPlugInIndex(0, &index), S_OK);
  EXPECT_EQ(index, 1);

  ASSERT_EQ(mgr->StoreKnownPlugIns(), S_OK);
  // The new manager shares nothing with the first but the source and the settings, so the stored
  // numbers must have come through the settings.
  ASSERT_EQ(load(), S_OK);
  ASSERT_EQ(mgr->GetNrOfNewPlugIns(&count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(ModuleQueriesTest, TheOwnedObjectsAreInitialisedWithEachOther) {
  ASSERT_EQ(load(), S_OK);
  ASSERT_TRUE(CFakeCommandMgr::last && CFakeHostAccess::last && CFakeStorage::last);
  EXPECT_EQ(CFakeCommandMgr::last->initModuleMgr, mgr.Get());
  // The fake inherits IUnknown through both storage interfaces, so the cast has to name one of
  // them; a direct cast would be ambiguous.
  EXPECT_EQ(CFakeCommandMgr::last->initStorage,
            static_cast<IUnknown*>(static_cast<IParameterStoragePoint*>(CFakeStorage::last)));
  EXPECT_EQ(CFakeHostAccess::last->initWith, static_cast<IAdminCmdMgr*>(CFakeCommandMgr::last));
  // One load looks the module indices up exactly once.
  EXPECT_EQ(CFakeCommandMgr::last->moduleIndicesLookedUp, 1);

  const ComPtr<IModuleMgrCmdRelease> release = mgr.As<IModuleMgrCmdRelease>();
  ASSERT_TRUE(release);
  // The manager passes the release on to its command manager with the id unchanged.
  ASSERT_EQ(release->ReleaseCmd(12), S_OK);
  EXPECT_EQ(CFakeCommandMgr::last->released, std::vector<unsigned int>{12});
}

TEST_F(ModuleQueriesTest, WithoutHostAccessAndCommandManagerThePlugInsStillLoadAndConnect) {
  // Storage stays registered, so connecting still has one host object to advise.
  ClassTable::instance().unregisterClass(host::CLSID_HostAccess);
  ClassTable::instance().unregisterClass(host::CLSID_CommandMgr);
  g_descs[0] = {4105, "A", "NONE", "", "", 1};
  source->kinds[PlugInKind_Function] = {kTable[0]};
  ASSERT_EQ(load(), S_OK);
  EXPECT_TRUE(logged("The host access ({93A9E624-04A0-11D4-8252-00508B03223A}) is not registered"));
  ComPtr<IAdminCmdMgr> cmdMgr;
  // A missing command manager is a null result, not an error.
  ASSERT_EQ(mgr->GetCommandMgr(cmdMgr.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_FALSE(cmdMgr);
  int nr = 0;
  ASSERT_EQ(mgr->GetModuleNrOfCommand(3, &nr), S_OK);
  // With nobody to map command ids, the answer is the same -1 as for an unknown command.
  EXPECT_EQ(nr, -1);

  const ComPtr<IVeyraCommand> plugIn = createInstance<IVeyraCommand>(kTable[0]);
  const ULONG storageRefs = CFakeStorage::last->refCount();
  int connection = -1;
  ASSERT_EQ(mgr->ConnectPlugIn(plugIn.Get(), &connection), S_OK);
  // One reference for each of the two storage interfaces, as with a complete host; the disconnect
  // must return both.
  EXPECT_EQ(CFakeStorage::last->refCount(), storageRefs + 2);
  ASSERT_EQ(mgr->DisconnectPlugIn(connection), S_OK);
  EXPECT_EQ(CFakeStorage::last->refCount(), storageRefs);
}

}  // namespace
}  // namespace module_queries_test
}  // namespace veyra::hosttest
