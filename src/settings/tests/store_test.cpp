// The store object: creation, identity, first run, upgrades, persistence across
// processes and the notifications.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "framework/interfaces/cam_settings.h"
#include "framework/interfaces/device_settings.h"
#include "framework/interfaces/edit_settings.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/interfaces/plugin_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "services/observer/observer_service.h"
#include "services/service_registry/service_registry.h"
#include "store_fixture.h"

using veyra::observer::CObserverService;

namespace veyra::settings::test {
namespace {

// A section name with the version a current store writes into it.
struct Section {
  const char* name;
  DWORD version;
};
// A change to a section's version in the store has to be repeated here, or the first-run test
// fails.
constexpr Section kSections[] = {
    {"Plott Output Parameter", 210}, {"Engrave Output Parameter", 350}, {"General Settings", 361},
    {"Memory Settings", 300},        {"PlugIn Settings", 100},          {"Device Settings", 100},
    {"Edit Settings", 360},          {"Print Header Settings", 362},    {"CAMDevice", 360}};

// Nothing is seeded, so what is read back are the defaults. The test needs a registry without
// these sections; otherwise it would check an upgrade instead.
TEST(SettingsStore, FirstRunWritesEverySectionWithItsVersionAndDefaults) {
  ASSERT_TRUE(createStore());
  for (const Section& s : kSections) EXPECT_EQ(storedDword(s.name, "Version"), s.version) << s.name;
  EXPECT_EQ(storedString("Engrave Output Parameter", "DefaultScreenCircumferences"),
            "574 640 668 688 716 726 801 819 914 923 1017 1028 1065 1143 1168 ");
  EXPECT_EQ(storedDword("Plott Output Parameter", "Output Device"), 0u);
  EXPECT_EQ(storedString("Plott Output Parameter", "Witdh"), "0");
  // Value names must match to the character, here with a blank at the end and further down with
  // two blanks before "brush". Under another spelling the helper would find nothing and return its
  // marker for a missing value.
  EXPECT_EQ(storedString("General Settings", "Default OutputDevice Name "), "Generic");
  EXPECT_EQ(storedDword("Edit Settings", "Tangent pen map mode for  brush"), 1u);
  EXPECT_EQ(storedDword("Edit Settings", "Fill cotour color"), 0xFFFFFFFFu);
  EXPECT_EQ(storedString("PlugIn Settings", "PlugInIDs"), "");
  EXPECT_EQ(storedDword("PlugIn Settings", "OutgoingCOMCallTimeOut"), 600u);
  // These are the digits of the float nearest to 0.6, not of the double. trimmed() takes off any
  // blanks the archiver pads numbers with.
  EXPECT_EQ(storedString("Memory Settings", "MemIncreasePowerValue").trimmed(), "0.60000002384185791016");
}

TEST(SettingsStore, SettingsInterfacesAreOneObjectAndOnlyAfterCreate) {
  ComPtr<IVeyraCreate> create;
  ASSERT_EQ(CoCreateInstance(kStoreClass, nullptr, CLSCTX_INPROC_SERVER, iid_of<IVeyraCreate>(),
                             reinterpret_cast<void**>(&create)),
            S_OK);
  // The pointer starts as a non-null dummy, so the nullptr check proves that a refused query
  // clears it. It is a raw pointer because a ComPtr would try to release the dummy.
  IEditSettings* early = reinterpret_cast<IEditSettings*>(0x1);
  EXPECT_EQ(create->QueryInterface(iid_of<IEditSettings>(), reinterpret_cast<void**>(&early)), E_NOINTERFACE);
  EXPECT_EQ(early, nullptr);
  unsigned char record[8] = {};
  ASSERT_EQ(create->Create(record, 8), S_OK);
  // Create() works once per object; a second call is refused and the object stays usable, as the
  // queries below show.
  EXPECT_EQ(create->Create(record, 8), E_UNEXPECTED);

  const ComPtr<IGeneralSettings> general = create.As<IGeneralSettings>();
  const ComPtr<ICAMSettings> cam = as<ICAMSettings>(general);
  ASSERT_TRUE(cam);
  const ComPtr<IUnknown> viaCam = cam.As<IUnknown>();
  // COM identity: asking for IUnknown through different interfaces of one object must give the
  // same pointer.
  EXPECT_EQ(viaCam.Get(), create.As<IUnknown>().Get());
  // The queries start from the CAM interface, not from the one that created the store, so they
  // show that the other groups can be reached from a group as well.
  for (const IID& iid : {iid_of<IMemorySettings>(), iid_of<IPlugInSettings>(), iid_of<IDeviceSettings>(),
                         iid_of<IEditSettings>(), iid_of<IPrintHeaderSettings>(), iid_of<IEndlessOutputParamReg>(),
                         iid_of<INoneEndlessOutputParamReg>(), iid_of<IQVError>(), iid_of<IObserving>()}) {
    ComPtr<IUnknown> p;
    EXPECT_EQ(cam->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
  }
}

TEST(SettingsStore, AChangeIsReadByAFreshProcessAndDestroyingWritesNothing) {
  {
    const ComPtr<IGeneralSettings> store = createStore();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->SetUnit(LengthUnit_inch), S_OK);
    // This setter succeeds without saving. The 0 is lost when the store is released, and the
    // registry keeps the 2 written by the first run.
    ASSERT_EQ(as<IMemorySettings>(store)->SetPasteDialogSizeMode(0), S_OK);  // member only
  }
  EXPECT_EQ(storedDword("General Settings", "Unit"), 2u);
  EXPECT_EQ(storedDword("Memory Settings", "Minimize paste dialog"), 2u);
  // A value changed by hand meanwhile is overwritten by the next save of its section.
  storeDword("General Settings", "After Comma", 5);
  const ComPtr<IGeneralSettings> again = createStore();
  _ELengthUnit unit{};
  again->GetUnit(&unit);
  EXPECT_EQ(unit, LengthUnit_inch);
  // The store took over 5 when it was created and does not notice the 7. Saving the unit writes
  // the whole section from memory, so 5 comes back.
  storeDword("General Settings", "After Comma", 7);
  again->SetUnit(LengthUnit_mm);
  EXPECT_EQ(storedDword("General Settings", "After Comma"), 5u);
}

TEST(SettingsStore, ASaveTheFileCannotTakeIsWrittenByTheNextOne) {
  const ComPtr<IGeneralSettings> store = createStore();
  ASSERT_TRUE(store);
  // A folder where the registry file was: the hive cannot be written for now.
  const QString path = hive().filePath();
  // A folder with the file's name makes each write fail, whatever rights the user running the test
  // has.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkdir(path));
  QStringList logged;
  const auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& t) { logged << t; });
  // Counts only warnings about this very file. The path is escaped because characters such as dots
  // have a meaning of their own in a regular expression.
  const auto warnings = [&] {
    return logged.filter(QRegularExpression("^Warning: .*" + QRegularExpression::escape(path) + ".* not be written"))
        .size();
  };
  // The setter reports success although nothing reached the disk: the new value holds in memory,
  // and the warning is the only sign of the failed write.
  EXPECT_EQ(store->SetUnit(LengthUnit_inch), S_OK);
  _ELengthUnit unit{};
  store->GetUnit(&unit);
  EXPECT_EQ(unit, LengthUnit_inch);
  EXPECT_EQ(warnings(), 1) << "the lost write leaves a trace";

  // With the folder gone the path is free again, and the next save can create the file anew.
  ASSERT_TRUE(QDir().rmdir(path));
  ASSERT_EQ(as<ICAMSettings>(store)->SetCreateTiffOutputFile(1), S_OK);  // another section
  veyra::setPlatformLogHandler(previous);
  // The count is still 1, so the second save went through without a warning. The unit from the
  // failed save must now be in the file next to the CAM flag.
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(storedDword("General Settings", "Unit"), 2u);
  EXPECT_EQ(storedDword("CAMDevice", "CreateTiffOutputFile"), 1u);
}

TEST(SettingsStore, OlderSectionsKeepNewerDefaultsAndAreRewrittenInTheCurrentVersion) {
  storeDword("Edit Settings", "Version", 300);
  storeDword("Edit Settings", "Opacity", 33);
  storeDword("Edit Settings", "Change color contrast", 7);
  // 999 is above the current 360, so this section comes from a newer version. The service mode
  // 12345 is not today's stamp, which is why the grant ends up as 0.
  storeDword("CAMDevice", "Version", 999);
  storeDword("CAMDevice", "Service mode", 12345);
  storeDword("PlugIn Settings", "Version", 90);
  storeDword("PlugIn Settings", "NrOfPlugInToolbars", 4);
  const ComPtr<IGeneralSettings> store = createStore();
  ASSERT_TRUE(store);
  const ComPtr<IEditSettings> edit = as<IEditSettings>(store);
  unsigned int opacity = 0, contrast = 0;
  edit->GetOpacity(&opacity);
  edit->GetChangeColorContrast(&contrast);
  EXPECT_EQ(opacity, 33u);
  // Version 300 is too old for its contrast to be read, so the 7 gives way to the default 200,
  // which is also written back. The opacity of 33 is accepted from the same section.
  EXPECT_EQ(contrast, 200u);
  EXPECT_EQ(storedDword("Edit Settings", "Version"), 360u);
  EXPECT_EQ(storedDword("Edit Settings", "Change color contrast"), 200u);
  // A newer section is read, then re-written; an expired service grant is dropped.
  EXPECT_EQ(storedDword("CAMDevice", "Version"), 360u);
  EXPECT_EQ(storedDword("CAMDevice", "Service mode"), 0u);
  // The plug-in group neither reads nor re-writes a section of another version.
  unsigned int toolbars = 9;
  as<IPlugInSettings>(store)->GetNrOfPlugInToolbars(&toolbars);
  // The stored 4 is ignored because version 90 is not the 100 this group expects; the 9 shows that
  // the getter wrote the 0.
  EXPECT_EQ(toolbars, 0u);
  EXPECT_EQ(storedDword("PlugIn Settings", "Version"), 90u);
}

TEST(SettingsStore, TheEmulationLevelIsOneValueOfBothGroups) {
  storeDword("CAMDevice", "Version", 360);
  storeDword("CAMDevice", "EmulationLevel", 3);
  // No "Device Settings" yet: its first-run save must not undo the CAM level.
  const ComPtr<IGeneralSettings> store = createStore();
  const ComPtr<IDeviceSettings> device = as<IDeviceSettings>(store);
  const ComPtr<ICAMSettings> cam = as<ICAMSettings>(store);
  int level = 0;
  device->GetEmulateDevice(&level);
  // The 3 was seeded only in the CAM section, yet the device interface returns it. Below, a level
  // set through the device interface is seen by the CAM interface in the same way.
  EXPECT_EQ(level, 3);
  ASSERT_EQ(device->SetEmulateDevice(5), S_OK);
  unsigned int camLevel = 0;
  cam->GetEmulationLevel(&camLevel);
  EXPECT_EQ(camLevel, 5u);
  cam->SetCreateTiffOutputFile(1);  // a save of the CAM group keeps the shared level
  EXPECT_EQ(storedDword("CAMDevice", "EmulationLevel"), 5u);
}

// Gives each test a store with an observer service in place and a sink that records what is
// delivered. gtest calls TearDown() even after a failed ASSERT in SetUp(), so the service is taken
// out again in that case too.
class StoreNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = makeComObject<CObserverService>();
    DllSetObserver(service_.Get());
    store_ = createStore();
    ASSERT_TRUE(store_);
    sink_ = makeComObject<CRecordingSink>();
    // The sink is added after the store has been created, so nothing the first run does can appear
    // among its events.
    ASSERT_EQ(as<IObserving>(store_)->AddObserver(sink_.Get()), S_OK);
  }
  void TearDown() override {
    // The store goes first, so it does not outlive the observer service it was created with.
    // Releasing the service also keeps it from reaching tests that run without one.
    store_ = {};
    DllReleaseObserver();
  }

  ComPtr<CObserverService> service_;
  ComPtr<IGeneralSettings> store_;
  ComPtr<CRecordingSink> sink_;
};

TEST_F(StoreNotifications, PenMappingsAnnounceEachSetOnceWithTheNewMode) {
  const ComPtr<IEditSettings> edit = as<IEditSettings>(store_);
  ASSERT_EQ(edit->SetBrushSizeMapping(WacomPenMapMode_Tilt), S_OK);
  // Setting the same mode again is announced again: two calls give two events, unlike the colour
  // space and archive flag below.
  ASSERT_EQ(edit->SetBrushSizeMapping(WacomPenMapMode_Tilt), S_OK);
  EXPECT_EQ(storedDword("Edit Settings", "Tangent pen map mode for  brush"), 3u);
  // The events are counted straight after the calls, so this relies on delivery being finished
  // when a setter returns.
  ASSERT_EQ(sink_->events.size(), 2u);
  EXPECT_EQ(sink_->events[0].reason, ObserverEvent_PressureMappingModeChanged);
  // The data is the mode as four bytes, low byte first. The explicit length is needed because
  // QByteArray would otherwise end at the first zero byte.
  EXPECT_EQ(sink_->events[0].data, QByteArray("\x03\x00\x00\x00", 4));
  edit->SetOpacity(10);  // no other edit setting is announced
  EXPECT_EQ(sink_->events.size(), 2u);
}

TEST_F(StoreNotifications, ColourSpaceAndArchiveFlagAnnounceOnlyChanges) {
  // RGB and 1 are what a new store already holds, so neither call is a change and the sink stays
  // empty.
  store_->SetRenderingColorSpace(RenderingColorSpace_RGB);
  store_->SetUseLoomvaleFlag(1);
  EXPECT_TRUE(sink_->events.empty());
  ASSERT_EQ(store_->SetRenderingColorSpace(RenderingColorSpace_LAB), S_OK);
  ASSERT_EQ(store_->SetUseLoomvaleFlag(0), S_OK);
  ASSERT_EQ(sink_->events.size(), 2u);
  EXPECT_EQ(sink_->events[0].reason, ObserverEvent_RenderingColorSpaceChanged);
  EXPECT_EQ(sink_->events[0].data, QByteArray("\x01\x00\x00\x00", 4));
  EXPECT_EQ(sink_->events[1].reason, ObserverEvent_LoomvaleFlagChanged);
  // The flag travels as a single byte, not as four like the colour space. Without the length of 1
  // the expected array would be empty.
  EXPECT_EQ(sink_->events[1].data, QByteArray("\x00", 1));
  EXPECT_EQ(storedDword("General Settings", "Render Color Space"), 1u);
  EXPECT_EQ(storedDword("General Settings", "Use Loomvale"), 0u);
}

// No observer service is set here. Having nobody to tell must not turn a saved change into an
// error, and Wheel is stored as 2.
TEST(SettingsStoreWithoutObserver, PenMappingIsSavedAndSucceeds) {
  const ComPtr<IGeneralSettings> store = createStore();
  EXPECT_EQ(as<IEditSettings>(store)->SetHairBrushOpacityMapping(WacomPenMapMode_Wheel), S_OK);
  EXPECT_EQ(storedDword("Edit Settings", "Normal pen map mode for hair brush"), 2u);
}

}  // namespace
}  // namespace veyra::settings::test
