// The three substitute output devices, created by class id as the module manager creates
// them: what each answers, what it refuses, and what it writes where.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/qstring_print.h"

namespace fake_output_device_test {

namespace {

// Checks three substitute devices directly through their interfaces, then through the real module
// manager. One table row holds what sets a device apart: class id, registered name, device name,
// output type and whether the pulse length can be adjusted. The first tests loop over the rows or
// pick one by index, and create a fresh device each time. The fixture at the end instead stores a
// device name in the settings, loads the plug-ins and asks the manager which device it offers for
// CAD use and which as hardware.
struct Substitute {
  CLSID clsid;
  const char* progId;
  const char* name;
  _ETypeOfOutputDevice type;
  char pulseAdjustable;
};
// The order counts: later tests take a row by its index, 0 for Generic, 1 for Endless and 2 for
// Finite. Moving a row changes which device they create, and with it the name or the limits they
// expect.
const Substitute kSubstitutes[] = {
    {GUID::parse("{DB74FC1C-CE51-4041-B86A-2389713CD9C9}"), "Brevannic.FakeGenericOutputDeviceForCADSetup.1", "Generic",
     TypeOfOutputDevice_Both, 1},
    {GUID::parse("{1F2D1647-7243-471D-A131-C7AD5BB6A378}"), "Brevannic.FakeEndlessOutputDeviceForCADSetup.1", "Endless",
     TypeOfOutputDevice_Endless, 1},
    {GUID::parse("{12132406-3855-4405-A85E-975D5F42BB02}"), "Brevannic.FakeNoneEndlessOutputDeviceForCADSetup.1",
     "Finite", TypeOfOutputDevice_NoneEndless, 0},
};

// The result can be null when the class cannot be created, so the tests assert it before the first
// call.
ComPtr<ICAMDevice> create(const Substitute& s) { return createInstance<ICAMDevice>(s.clsid); }

TEST(SubstituteOutputDevices, EachAnswersItsNameTypeAndRecords) {
  for (const Substitute& s : kSubstitutes) {
    SCOPED_TRACE(s.name);
    const ComPtr<ICAMDevice> device = create(s);
    ASSERT_TRUE(device);
    const std::optional<veyra::ClassInfo> info = veyra::ClassTable::instance().find(s.clsid);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->progId, QLatin1String(s.progId));
    QString name;
    ASSERT_EQ(device->GetDeviceName(&name), S_OK);
    EXPECT_EQ(name, QLatin1String(s.name));
    _ETypeOfOutputDevice type{};
    ASSERT_EQ(device->GetTypeOfOutputDevice(&type), S_OK);
    EXPECT_EQ(type, s.type);

    _SystemInfo sys;  // stale values of the caller's are replaced
    sys.bstrType = QStringLiteral("stale");
    sys.bstrFirmware = QStringLiteral("stale too");
    sys.uiLettersInFirstColor = 9;
    ASSERT_EQ(device->GetSystemInfo(&sys), S_OK);
    EXPECT_EQ(sys.usVersion, 100);
    EXPECT_EQ(sys.usSize, 48);
    EXPECT_EQ(sys.eType, DeviceType_Fake);
    EXPECT_EQ(sys.eSubType, DeviceSubType_SingleBeam);
    EXPECT_EQ(sys.eTypeOfOutput, s.type);
    EXPECT_EQ(sys.uiLettersInFirstColor, 0u);
    EXPECT_EQ(sys.crNameColor0, 0x000089E6u);  // red 230, green 137, blue 0
    // Packed like the colour above, with red in the lowest byte: red 2, green 3, blue 7.
    EXPECT_EQ(sys.crNameColor1, 0x00070302u);
    for (char flag : {sys.boSupportsCombinedModes, sys.boSupportsInvert, sys.boSupportsAM, sys.boSupportsOnFlyRastering,
                      sys.boSupportsOnFlyRasteringForAM, sys.boSupportsOnFlyDotGenerating, sys.boSupportsScreens,
                      sys.boSupportsSleeves, sys.boSupportsPlates})
      EXPECT_EQ(flag, 1);
    EXPECT_EQ(sys.bstrType, QLatin1String(s.name));
    EXPECT_EQ(sys.bstrFirmware, QLatin1String(s.name));

    // The laser interface is asked of the device itself, so one object has to answer for both the
    // CAM device and its laser.
    const ComPtr<IModulatedLaserForCAD> laser = device.As<IModulatedLaserForCAD>();
    ASSERT_TRUE(laser);
    _AOMLaserState state;
    ASSERT_EQ(laser->GetStatus(3, &state), S_OK);  // whatever the channel
    EXPECT_EQ(state.usVersion, 100);
    EXPECT_EQ(state.usSize, 72);
    EXPECT_EQ(state.bstrLaserType, QStringLiteral("Unspecified"));
    // The one laser flag that differs between the devices: 0 for Finite, 1 for the other two. The
    // flags in the loop below are 1 for all three.
    EXPECT_EQ(state.boPulsLengthAdjustable, s.pulseAdjustable);
    for (char flag : {state.boPowerAdjustable, state.boFocusAdjustable, state.boFocusUserAdjustable,
                      state.boSupportsMaterials, state.boSupportsAnalog, state.boSupportsDigital})
      EXPECT_EQ(flag, 1);
    EXPECT_EQ(state.dbPower, 0.0);
    EXPECT_EQ(state.puiAdditionalInfo, nullptr);
  }
}

TEST(SubstituteOutputDevices, TheyConnectOnlyForCadAndRefuseHardwareWork) {
  for (const Substitute& s : kSubstitutes) {
    SCOPED_TRACE(s.name);
    const ComPtr<ICAMDevice> device = create(s);
    ASSERT_TRUE(device);
    // Both modes that may reach for hardware are refused, and the CAD emulation mode is accepted
    // on the same object afterwards, so a refusal must not leave the device unusable.
    EXPECT_EQ(device->InitConnection(InitConnectionMode_ConnectToRealHardware, nullptr), E_UNEXPECTED);
    EXPECT_EQ(device->InitConnection(InitConnectionMode_ConnectIfNoHardwareEmulation, nullptr), E_UNEXPECTED);
    EXPECT_EQ(device->InitConnection(InitConnectionMode_EmulateHardwareForCAD, nullptr), S_OK);
    _EHardwareFirmwareStatus status = static_cast<_EHardwareFirmwareStatus>(7);
    EXPECT_EQ(device->IsHardwareAndFirmwareRevisionOK(&status), S_OK);
    EXPECT_EQ(status, HardwareFirmwareStatus_OK);
    // Neither 5 is a value the test expects a device to report. They are markers that would change
    // if a refused call wrote to its output.
    char ready = 5;
    unsigned int queue = 5;
    CLSID gui{};
    // The braced list makes all eleven calls, in order, before the loop checks the first result. A
    // failing check therefore does not keep the later calls from running.
    for (const HRESULT hr :
         {device->ExitConnection(), device->Reset(), device->Pause(), device->Stop(), device->Startup(),
          device->ShutDown(), device->IsReady(&ready), device->GetOutputDataQueueSize(&queue),
          device->GetCLSIDForGUI(&gui), device->SetCircumference(640), device->OnEngraveTestPattern()})
      EXPECT_EQ(hr, E_NOTIMPL);
    EXPECT_EQ(ready, 5);  // nothing written
    EXPECT_EQ(queue, 5u);
  }
}

TEST(SubstituteOutputDevices, CapabilitiesAreWrittenOnlyWhereAsked) {
  const ComPtr<ICAMDevice> device = create(kSubstitutes[1]);
  ASSERT_TRUE(device);
  // Each output is optional: with nine null pointers the call still succeeds, so the device has to
  // test a pointer before it writes through it.
  EXPECT_EQ(
      device->GetDeviceCapabilities(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      S_OK);
  // Starting from -1 shows that the value was really written. The circumference is the seventh
  // output, and 2400 appears again in the seventh place of the full list below.
  double circumference = -1;
  EXPECT_EQ(device->GetDeviceCapabilities(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &circumference, nullptr,
                                          nullptr),
            S_OK);
  EXPECT_EQ(circumference, 2400.0);
  double d[9];
  ASSERT_EQ(device->GetDeviceCapabilities(&d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[8]), S_OK);
  EXPECT_EQ(std::vector<double>(d, d + 9), (std::vector<double>{100, 2400, 100, 6000, 0, 0, 2400, 6000, 3}));
  double h[5];
  ASSERT_EQ(device->GetHeadCapabilities(&h[0], &h[1], &h[2], &h[3], &h[4]), S_OK);
  EXPECT_EQ(std::vector<double>(h, h + 5), (std::vector<double>{10, 500, 0, 5100, 100}));
  double focusMax = -1;
  ASSERT_EQ(device->GetHeadCapabilities(nullptr, &focusMax, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(focusMax, 500.0);
  double r[4];
  ASSERT_EQ(device->GetDrumCapabilities(&r[0], &r[1], &r[2], &r[3]), S_OK);
  EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 25, 0, 2400}));
}

// The values handed in (33, 80 and 50) all differ from those expected back (0, 60 and 100), so a
// device that kept what it was given would fail here. The set call still reports success.
TEST(SubstituteOutputDevices, DutyCyclesAre101ZerosWhateverWasSet) {
  const ComPtr<IModulatedLaserForCAD> laser = createInstance<IModulatedLaserForCAD>(kSubstitutes[0].clsid);
  ASSERT_TRUE(laser);
  const std::vector<unsigned short> given(101, 33);
  EXPECT_EQ(laser->SetDutyCycleArray(101, given.data(), 80, 50.0), S_OK);
  unsigned int n = 0;
  unsigned short* cycles = nullptr;
  unsigned short max = 0;
  double rate = 0;
  ASSERT_EQ(laser->GetDutyCycleArray(&n, &cycles, &max, &rate), S_OK);
  // Asserted before the range below is built, since that reads n entries through this pointer.
  ASSERT_TRUE(cycles);
  EXPECT_EQ(n, 101u);
  EXPECT_EQ(std::vector<unsigned short>(cycles, cycles + n), std::vector<unsigned short>(101, 0));
  EXPECT_EQ(max, 60);
  EXPECT_EQ(rate, 100.0);
  // The device allocates the array and the caller owns it, so it is freed here with the COM task
  // allocator.
  CoTaskMemFree(cycles);
}

TEST(SubstituteOutputDevices, AddRefDeviceKeepsTheDeviceAliveUntilReleaseDevice) {
  ICAMDevice* raw = nullptr;
  // A raw pointer, because the test counts references by hand. Creation gives one, AddRefDevice
  // makes it two, and Release returns the 1 that is left.
  ASSERT_EQ(createInstance<ICAMDevice>(kSubstitutes[2].clsid, &raw), S_OK);
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->AddRefDevice(), S_OK);
  EXPECT_EQ(raw->Release(), 1u);  // the caller's last reference: the device's own stays
  QString name;
  EXPECT_EQ(raw->GetDeviceName(&name), S_OK);
  EXPECT_EQ(name, QStringLiteral("Finite"));
  // This gives up the last reference, so raw must not be used after it.
  EXPECT_EQ(raw->ReleaseDevice(), S_OK);
}

}  // namespace

namespace {

// The real module manager, over an empty plug-in folder: the substitutes head its list, no
// hardware answers, and the device the settings name is the one CAD use gets.
class SubstitutesInTheModuleManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugins.isValid());
    // Set before load() creates the manager, so that the plug-in search sees the empty folder and
    // not an installed one.
    qputenv("VEYRA_PLUGIN_DIR", plugins.path().toUtf8());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    // The handler captures this fixture and writes to its log, so it must not stay installed once
    // the fixture is gone. TearDown puts the previous one back.
    previous = veyra::setPlatformLogHandler([this](veyra::LogLevel, const char*, int, const QString& t) { log << t; });
  }
  void TearDown() override {
    // The manager goes first, while the handler is still in place, so lines logged during its
    // release still reach the fixture's log.
    mgr = nullptr;
    veyra::setPlatformLogHandler(previous);
  }
  // An ASSERT in here ends this helper and not the test that called it. The captured log is
  // printed when loading fails.
  void load() {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(QStringLiteral("Tamblin.ModuleMgr.1"), &clsid), S_OK);
    ASSERT_EQ(createInstance<IModuleMgr>(clsid, mgr.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(mgr->LoadPlugIns(), S_OK) << log.join(u'\n').toStdString();
  }

  // Members are destroyed in reverse order, so the temporary folder, declared first, outlives the
  // settings and the manager.
  QTemporaryDir plugins;
  ComPtr<IGeneralSettings> settings;
  ComPtr<IModuleMgr> mgr;
  QStringList log;
  veyra::PlatformLogHandler previous = nullptr;
};

TEST_F(SubstitutesInTheModuleManager, CadModeUsesTheDeviceTheSettingsName) {
  // The name is stored before load(), so the manager finds it when it chooses the CAD device.
  ASSERT_EQ(settings->SetOutputDevice(QStringLiteral("Endless")), S_OK);
  load();
  EXPECT_TRUE(log.contains(QStringLiteral("Info: No CAM hardware connected, running in CAD mode.")))
      << log.join(u'\n').toStdString();
  EXPECT_TRUE(log.filter(QStringLiteral("not installed")).isEmpty()) << log.join(u'\n').toStdString();
  int n = 0;
  ASSERT_EQ(mgr->GetNrOfCAMDevices(&n), S_OK);
  // The loop below reads entries 0 to 2, so fewer than three must stop the test. More are allowed,
  // as only the head of the list is compared.
  ASSERT_GE(n, 3);
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    QString name;
    mgr->GetCAMDeviceName(i, &name);
    names << name;
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("Generic"), QStringLiteral("Endless"), QStringLiteral("Finite")}));
  ComPtr<ICAMDeviceForCAD> cad;
  ASSERT_EQ(mgr->GetCAMDeviceForCAD(cad.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(cad);
  _ETypeOfOutputDevice type{};
  ASSERT_EQ(cad->GetTypeOfOutputDevice(&type), S_OK);
  // Endless is second in the list, so a manager that simply took the first entry would answer
  // Generic, whose type is Both, and fail here.
  EXPECT_EQ(type, TypeOfOutputDevice_Endless);
  ComPtr<ICAMDevice> hardware;
  ASSERT_EQ(mgr->GetCAMDevice(hardware.ReleaseAndGetAddressOf()), S_OK);
  // Having no hardware is not an error: the call returns S_OK and leaves the pointer null.
  EXPECT_FALSE(hardware);
}

}  // namespace

}  // namespace fake_output_device_test
