// The general settings: directory defaults, the product default file, display lists,
// confirmation flags and the switches with rules of their own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "services/service_registry/process_values.h"
#include "settings/default_paths.h"
#include "settings/display_info.h"
#include "settings/general_settings_group_p.h"
#include "store_fixture.h"
#include "testsupport/temp_env.h"

namespace veyra::settings::test {
namespace general_settings_test {
namespace {

// The file is closed when f leaves scope, so its text is complete before the caller creates the
// store. A failed ASSERT_TRUE leaves only this helper, not the calling test.
void writeProductDefaults(const QString& dir, const QByteArray& text) {
  QFile f(dir + "/WeftoraneDefault.ini");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  setApplicationDirOverride(dir);
}

TEST(GeneralSettings, PatternDirectoriesComeFromTheProductDefaultFile) {
  const QString app = veyra::test::freshDir("app");
  const QString designs = veyra::test::freshDir("designs");
  // The comment line, lower-case names, indentation and quotes are deliberate input:
  // readProfileString skips the first, compares names without case, trims blanks and strips one
  // pair of quotes.
  writeProductDefaults(app, "; shop defaults\n[general settings]\n  pattern dir = \"" + designs.toUtf8() + "\"\n");
  const ComPtr<IGeneralSettings> store = createStore();
  ASSERT_TRUE(store);
  EXPECT_EQ(storedString("General Settings", "Pattern Dir"), designs);
  EXPECT_EQ(storedString("General Settings", "3_00_Dir"), designs + "/3_00/");
  EXPECT_TRUE(QDir(designs + "/3_00").exists());
  EXPECT_TRUE(QDir(designs + "/Clipboard").exists());
  // The getter completes the directory, and the completed form is written next time.
  QString dir;
  store->GetPatternDir(&dir);
  EXPECT_EQ(dir, designs + "/");
  // Changing the unit has nothing to do with directories; it serves because a setter rewrites the
  // whole section, which carries the completed directory with it.
  store->SetUnit(LengthUnit_mm);
  EXPECT_EQ(storedString("General Settings", "Pattern Dir"), designs + "/");
  // Without the file the built-in folder is the default.
  setApplicationDirOverride(veyra::test::freshDir("elsewhere"));
  // The same store answers differently after the override changes, so the default is worked out at
  // the time of the call and not kept from creation.
  store->GetDefaultPatternDir(&dir);
  EXPECT_EQ(dir, builtInPatternDir());
}

TEST(GeneralSettings, FileDefaultsFollowTheCurrentDirectories) {
  const ComPtr<IGeneralSettings> store = createStore();
  QString text;
  store->GetUserImageFile(&text);
  EXPECT_EQ(text, defaultDataDir() + "UserImages.bmp");
  // Moving the data directory changes what the default getters answer, while the image file
  // already in use keeps its old path.
  store->SetDataDir("/srv/data");
  store->GetDefaultUserImageFile(&text);
  EXPECT_EQ(text, "/srv/data/UserImages.bmp");
  store->GetUserImageFile(&text);
  EXPECT_EQ(text, defaultDataDir() + "UserImages.bmp");
  store->GetDefaultCMYKProfileString(&text);
  EXPECT_EQ(text, "/srv/data/CMYK Trevo Pigment.icm");
  // Applying the default stores the bare file name, whereas the default getter returns it with the
  // data directory in front.
  store->SetDefaultCMYKProfileString();
  store->GetCMYKProfileString(&text);
  EXPECT_EQ(text, "CMYK Trevo Pigment.icm");
  // With no temporary directory the log name stands alone, without a leading slash.
  store->SetTempDir("");
  store->GetDefaultLogName(&text);
  EXPECT_EQ(text, "WeftoraneLog.log");
  store->SetDefaultMonitorProfileString();
  store->GetMonitorProfileString(&text);
  EXPECT_EQ(text, "Monitor.icm");
  store->GetDefaultMonitorProfileString(&text);
  // This answer depends on the machine having no Monitor.icm in /srv/data and on no display
  // profile being reported.
  EXPECT_EQ(text, "/usr/share/color/icc/colord/sRGB.icc");
}

TEST(GeneralSettings, ArchiveLinkFollowsTheLanguage) {
  const ComPtr<IGeneralSettings> store = createStore();
  QString dataDir = defaultDataDir();
  // The default directory ends in a slash and the expected links add their own, so one is removed
  // to avoid a double slash.
  dataDir.chop(1);
  QString link;
  store->GetLoomvaleServerName(&link);
  EXPECT_EQ(link, "file://" + dataDir + "/Loomvale_En_US.htm");
  store->SetLanguage(7, 1);
  store->GetDefaultLoomvaleServerName(&link);
  EXPECT_EQ(link, "file://" + dataDir + "/Loomvale_De_DE.htm");
  // Language 7 has a page for sublanguage 1 only as far as tested here: 2 gives an empty link
  // rather than falling back to English.
  store->SetLanguage(7, 2);
  store->GetDefaultLoomvaleServerName(&link);
  EXPECT_EQ(link, "");
}

TEST(GeneralSettings, RenderingIntentSetsTheProcessWideIntents) {
  const ComPtr<IGeneralSettings> store = createStore();
  // One setter moves both the rendering and the proof intent, which are process-wide and so are
  // not reset by emptying the registry between tests.
  store->SetRenderingIntent(3);
  EXPECT_EQ(DllGetRenderingIntent(), 3);
  EXPECT_EQ(DllGetProofRenderingIntent(), 3);
  int intent = -1;
  store->GetDefaultRenderingIntent(&intent);
  EXPECT_EQ(intent, 0);
  // The default that is applied is 1, while the default reported just above is 0; the test holds
  // both numbers.
  store->SetDefaultRenderingIntent();
  store->GetRenderingIntent(&intent);
  EXPECT_EQ(intent, 1);
  EXPECT_EQ(DllGetProofRenderingIntent(), 1);
}

TEST(GeneralSettings, SwitchesWithRulesOfTheirOwn) {
  const ComPtr<IGeneralSettings> store = createStore();
  // 9 is neither on nor off, so a getter that failed to write its result would show up.
  char flag = 9;
  unsigned int time = 0;
  // The getter reports the switch as off although 1 was passed and stored; only the time comes
  // back as set.
  store->SetAutoSaveStatus(1, 5);
  store->GetAutoSaveStatus(&flag, &time);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(time, 5u);
  EXPECT_EQ(storedDword("General Settings", "Use auto save"), 1u);

  store->SetPPEditable(0);
  store->GetPPEditable(&flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(storedDword("General Settings", "PP Flags"), 0u);

  int threads = 0;
  // The limit acts on reading: 100 goes to the registry unchanged and the getter answers 64.
  store->SetNrOfThreads(100);
  store->GetNrOfThreads(&threads);
  EXPECT_EQ(threads, 64);
  EXPECT_EQ(storedDword("General Settings", "Number Of Threads"), 100u);

  QString text;
  // Written with number 5 and read with 2, the same text comes back, so these numbers do not
  // select separate entries.
  store->SetImportParameter("rot", 5);
  store->GetImportParameter(&text, 2);
  EXPECT_EQ(text, "rot");
  store->SetDefaultOutputDevice();
  store->GetOutputDevice(&text);
  EXPECT_EQ(text, "");
  store->SetLineColor(0xFF00);
  EXPECT_EQ(storedDword("General Settings", "Line Color"), 65280u);
}

// Stands in for the module manager: it accepts a single name and hands out no object even on
// success.
HRESULT refuseUnknownDevice(const QString& name, IUnknown** source) {
  *source = nullptr;
  return name == "Rotary 7" ? S_OK : E_FAIL;
}

TEST(GeneralSettings, OutputDeviceIsStoredOnlyWhenTheModuleManagerTakesIt) {
  setCamDeviceSelector(&refuseUnknownDevice);
  const ComPtr<IGeneralSettings> store = createStore();
  EXPECT_EQ(store->SetOutputDevice("Rotary 7"), S_OK);
  EXPECT_EQ(store->SetOutputDevice("Unknown"), E_FAIL);
  // The refused name has not replaced the accepted one. The blank at the end of the value name
  // belongs to it; without it the lookup would miss.
  EXPECT_EQ(storedString("General Settings", "Default OutputDevice Name "), "Rotary 7");
  // The selector is a plain function pointer that outlasts the store, so it is taken out again for
  // the tests that follow.
  setCamDeviceSelector(nullptr);
}

TEST(GeneralSettings, StoredCountsBeyondTheListsAreNotTrusted) {
  // With a version present the start-up load reads the section instead of overwriting it with
  // defaults, so values must be stored before createStore.
  storeDword("General Settings", "Version", 361);
  storeDword("General Settings", "NrOfOverlayFactors", 100);
  storeString("General Settings", "OverlayFactor0", "77");
  // As a signed int this is -2147483648; the test expects such a count to be treated as an empty
  // list.
  storeDword("General Settings", "NrOfOverlayFactorsReactive", 0x80000000);
  storeDword("General Settings", "Configuration numbers", 5000000);
  storeString("General Settings", "Configuration Status", "1101");
  storeDword("General Settings", "DualHead Monitor", 9);
  const ComPtr<IGeneralSettings> store = createStore();
  ASSERT_TRUE(store);
  double factors[100] = {};
  int actual = 0;
  store->GetOverlayFactors(100, &actual, factors);
  EXPECT_EQ(actual, kOverlayFactorCapacity);
  EXPECT_EQ(factors[0], 77.0);
  // Only factor 0 was stored, so factor 7 still has its default even though the stored count
  // claimed 100.
  EXPECT_EQ(factors[7], 0.16);
  store->SetOverlayType(1);
  store->GetOverlayFactors(100, &actual, factors);
  EXPECT_EQ(actual, 0);
  unsigned int count = 0;
  store->GetNrOfConfigurations(&count);
  EXPECT_EQ(count, kConfirmationFlagLimit);
  char flag = 9;
  store->GetConfiguration(2, &flag);
  // Flags are numbered from 0: in "1101" number 2 is the single 0 and number 3 the final 1.
  EXPECT_EQ(flag, 0);
  store->GetConfiguration(3, &flag);
  EXPECT_EQ(flag, 1);
  int x, y, w, h;
  // The stored monitor number 9 lies beyond the monitors present, which gives an error instead of
  // a position.
  EXPECT_EQ(store->GetMonitorPosition(&x, &y, &w, &h), E_INVALIDARG);
}

TEST(GeneralSettings, ConfirmationFlagsFollowTheCountAndOldSectionsGetForty) {
  const ComPtr<IGeneralSettings> store = createStore();
  store->SetConfiguration(3, 0);
  store->SetNrOfConfigurations(42);
  EXPECT_EQ(storedDword("General Settings", "Configuration numbers"), 42u);
  // Four flags, with number 3 cleared, and 38 more set make up the new count of 42.
  EXPECT_EQ(storedString("General Settings", "Configuration Status"), "1110" + QString(38, '1'));
  // Number 50 lies past the 42 flags; the call succeeds and the text checked below shows no trace
  // of it.
  EXPECT_EQ(store->SetConfiguration(50, 0), S_OK);
  store->SetNrOfConfigurations(10);
  EXPECT_EQ(storedString("General Settings", "Configuration Status"), "1110111111");
}

// The stored version decides what is read: the four flags are taken over and the count grows to
// 40, but the CMYK profile is ignored and keeps its default. The section is then rewritten as
// version 361.
TEST(GeneralSettings, SectionOfVersion300KeepsLaterDefaultsAndFortyFlags) {
  storeDword("General Settings", "Version", 300);
  storeDword("General Settings", "Configuration numbers", 4);
  storeString("General Settings", "Configuration Status", "0111");
  storeString("General Settings", "CMYK Profile", "/other.icc");
  const ComPtr<IGeneralSettings> store = createStore();
  unsigned int count = 0;
  store->GetNrOfConfigurations(&count);
  EXPECT_EQ(count, 40u);
  char flag = 1;
  store->GetConfiguration(0, &flag);
  EXPECT_EQ(flag, 0);
  QString profile;
  store->GetCMYKProfileString(&profile);
  EXPECT_EQ(profile, defaultDataDir() + "CMYK Trevo Pigment.icm");
  EXPECT_EQ(storedDword("General Settings", "Version"), 361u);
}

TEST(DisplayInfo, AMonitorWiderThanTwiceItsHeightCountsAsTwo) {
  // 3840 exceeds twice 1024, so the screen is cut at 1920. Rectangles hold left, top, right and
  // bottom edges, not sizes.
  EXPECT_EQ(splitWideMonitors({{0, 0, 3840, 1024}}),
            (std::vector<MonitorRect>{{0, 0, 1920, 1024}, {1920, 0, 3840, 1024}}));
  // 2048 is exactly twice 1024 and stays whole; the comparison is strict.
  EXPECT_EQ(splitWideMonitors({{0, 0, 2048, 1024}}).size(), 1u);
}

DisplayInfo twoMonitors() {
  DisplayInfo d;
  d.monitors = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  return d;
}

TEST(DisplayInfo, MonitorPositionsComeFromTheProbedList) {
  // Set before the store is created, so that a probe made during creation already sees both
  // monitors.
  setDisplayProbe(&twoMonitors);
  const ComPtr<IGeneralSettings> store = createStore();
  char dual = 0;
  store->IsDualHead(&dual);
  EXPECT_EQ(dual, 1);
  store->SetDualHeadMonitorForView(1);
  int x, y, w, h;
  ASSERT_EQ(store->GetMonitorPositionForView(&x, &y, &w, &h), S_OK);
  EXPECT_EQ(x, 1920);
  // The width is the difference of the edges, 3200 - 1920.
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 1024);
  setDisplayProbe(nullptr);
}

DisplayInfo withProfile() {
  DisplayInfo d;
  d.monitors = {{0, 0, 1024, 640}};
  d.monitorProfiles = {"/run/monitor-0.icc"};
  d.iccProfilePath = "/run/monitor-0.icc";
  return d;
}

// The display's own profile first, then the data folder's "Monitor.icm", then sRGB.
TEST(DisplayInfo, TheMonitorProfileIsTheDisplaysOwnElseTheDataFoldersElseSrgb) {
  // The slash is added because the file name is appended directly to this text below.
  const QString data = veyra::test::freshDir("monitor-data") + "/";
  setDisplayProbe(&withProfile);
  ComPtr<IGeneralSettings> store = createStore();
  QString text;
  store->GetMonitorProfileString(&text);
  EXPECT_EQ(text, "/run/monitor-0.icc");
  // Without the probe there is no display profile left, so the default getter has to go on to the
  // data folder and then to sRGB.
  setDisplayProbe(nullptr);
  store->SetDataDir(data);
  store->GetDefaultMonitorProfileString(&text);
  EXPECT_EQ(text, "/usr/share/color/icc/colord/sRGB.icc");
  // The file is left empty: its presence alone is enough to change the answer.
  QFile installed(data + "Monitor.icm");
  ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
  installed.close();
  store->GetDefaultMonitorProfileString(&text);
  EXPECT_EQ(text, data + "Monitor.icm");
}

}  // namespace
}  // namespace general_settings_test
}  // namespace veyra::settings::test
