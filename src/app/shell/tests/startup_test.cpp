// Start-up and shut-down of the workstation in the test process: the services in their
// order, everything withdrawn afterwards, and each cause that ends start-up.
#include <QDir>
#include <QFile>

#include "app_fixture.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/color_clipboard.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/color_set.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/font_manager.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/logger.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/time_registration.h"
#include "framework/interfaces/trash.h"
#include "framework/interfaces/veyra_create.h"
#include "funclib/design_utils/version_info.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"

namespace startup_test {

using namespace veyra;
using namespace veyra::shelltest;

namespace {

// How many of the services are published now, each fetched as a component fetches it.
struct Published {
  QStringList present;
  QStringList absent;
};

// Puts the name in exactly one of the two lists, depending on whether the getter delivered a
// pointer. T is named at the call, so a getter for another interface does not compile.
template <class T>
void fetch(Published& p, const char* name, void (*get)(T**)) {
  // Released when the function returns, so the count itself keeps no service alive.
  ComPtr<T> s;
  get(s.ReleaseAndGetAddressOf());
  (s ? p.present : p.absent) << QLatin1String(name);
}

// Keeps no reference beyond its return and can therefore be called both while the program runs and
// after it has stopped. The lists follow the order of the calls below, not the order in which the
// services start.
Published publishedServices() {
  Published p;
  fetch<IObserver>(p, "observer", &DllGetObserver);
  fetch<ILogger>(p, "logger", &DllGetLogger);
  fetch<IMemMgr>(p, "memory manager", &DllGetMemMgr);
  fetch<IModuleMgr>(p, "module manager", &DllGetModuleMgr);
  fetch<IColorPicker>(p, "colour picker", &DllGetColorPicker);
  fetch<ISpectroPhotoMeter>(p, "spectrophotometer", &DllGetLumetra);
  fetch<IBrushletMgr>(p, "paint-cursor manager", &DllGetBrushletMgr);
  fetch<IProgress>(p, "progress manager", &DllGetFenwarp);
  fetch<IFontManager>(p, "font manager", &DllGetFontMgr);
  fetch<ICoordPool>(p, "coordinate pool", &DllGetCoordPool);
  fetch<ITimeRegistration>(p, "time registration", &DllGetTimeReg);
  fetch<ITrash>(p, "trash", &DllGetTrash);
  fetch<IProtectMarkClipboard>(p, "protect-mark clipboard", &DllGetProtectMarkClipboard);
  fetch<IColorClipboard>(p, "colour clipboard", &DllGetColorClipboard);
  fetch<IColorViewManager>(p, "colour view manager", &DllGetColorViewManager);
  fetch<IColorSet>(p, "colour set", &DllGetColorSet);
  fetch<ICalibrator>(p, "calibrator", &DllGetCalibrator);
  fetch<ISimulatorAccess>(p, "simulator access", &DllGetSimulatorAccess);
  // This getter and the one for the settings take a second argument and do not fit the function
  // pointer of fetch. It is false here, where the start-up fixture passes true to obtain the
  // settings: the query is also made after shut-down, when both are expected to be absent.
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  (texts ? p.present : p.absent) << QStringLiteral("text manager");
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  (settings ? p.present : p.absent) << QStringLiteral("settings");
  return p;
}

using StartUp = AppTest;

// Checks three things in turn: the services while the program runs, their absence after stop(),
// and the log for the order in which they came up. The log is read after stop() because its last
// line is written at the end of shut-down.
TEST_F(StartUp, PublishesTheServicesInTableOrderAndWithdrawsEveryOneAtShutDown) {
  ASSERT_TRUE(start()) << logText();
  const Published running = publishedServices();
  // Not the full set that publishedServices asks for: the colour picker, the spectrophotometer,
  // the time registration and the simulator access are not required here. After shut-down those
  // must be absent as well.
  for (const char* name :
       {"observer", "logger", "memory manager", "module manager", "progress manager", "font manager", "coordinate pool",
        "trash", "protect-mark clipboard", "calibrator", "colour set", "text manager", "settings",
        "paint-cursor manager", "colour clipboard", "colour view manager"})
    EXPECT_TRUE(running.present.contains(QLatin1String(name))) << name;
  ASSERT_TRUE(app->mainWindow());
  EXPECT_TRUE(app->mainWindow()->isVisible());
  stop();

  // Compared with an empty list instead of testing isEmpty(), so that a failure prints the names
  // of the services left over.
  EXPECT_EQ(publishedServices().present, QStringList());
  const QStringList lines = log();
  // first() and last() must not be called on an empty list, so the test ends here if nothing was
  // logged.
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().contains(QStringLiteral("--- Weftorane Version 3.60/00 started ---"))) << logText();
  EXPECT_TRUE(lines.last().contains(QStringLiteral("--- Weftorane terminated successfully ---"))) << logText();
  // The rows of the service table, in their order; the services of components that are not
  // part of the program yet are logged as not installed in their place.
  int at = 0;
  for (const char* text :
       {"Success: Logging mechanism started !", "Success: Text manager mechanism started !",
        "Success: Font manager mechanism started !", "Success: Observer mechanism started !",
        "Success: Calibrator creation started !", "Success: SimulatorAccess creation started !",
        "Success: ColorSet creation succeeded !", "Success: Coordinate pool created !",
        "Success: Fenwarp creation started !", "Success: BrushletMgr creation started !",
        "Success: Memory manager mechanism started !", "Info: Time Registration plugin not installed !",
        "Success: ColorClipboard creation started !", "Success: ColorPicker creation started !"}) {
    // The position of the last hit goes into the next search, which makes this a check of the
    // order and not just of the presence of the texts.
    const int found = lineWith(lines, QLatin1String(text), at);
    EXPECT_GE(found, 0) << text << "\n" << logText();
    // A text that is not found leaves the position alone, so one missing row is reported by itself
    // and the rows after it are still looked for.
    if (found >= 0) at = found;
  }
}

TEST_F(StartUp, ASecondStartEndsWithItsMessageAndLeavesTheRunningInstanceAlone) {
  ASSERT_TRUE(start());
  // A second application object in the same process plays the part of a second start while the
  // fixture's own is still running.
  app::CVeyraApp second;
  EXPECT_FALSE(second.initInstance());
  EXPECT_TRUE(second.isSecondInstance());
  // Called although initInstance refused, since the way out after a refusal must leave the first
  // instance's services published.
  second.exitInstance();
  EXPECT_TRUE(noted_contains(QStringLiteral("(Number: 61490)")));
  // The second instance released nothing of the first.
  EXPECT_TRUE(publishedServices().present.contains(QStringLiteral("module manager")));
}

// A settings store that starts but cannot name a log file.
class CLoglessSettings : public ComObject<CLoglessSettings, IVeyraCreate, test::GeneralSettingsStub> {
 public:
  // Succeeds whatever data it gets, which carries start-up past the settings store. The case
  // therefore ends at logging, with 61463 and not 61462.
  HRESULT Create(unsigned char*, unsigned int) override { return S_OK; }
  // The comma expression writes the out value first and then returns S_OK; the next method works
  // the same way.
  HRESULT GetRenderingIntent(int* intent) override { return *intent = 0, S_OK; }
  HRESULT GetMonitorProfileString(QString* profile) override { return profile->clear(), S_OK; }
};

TEST_F(StartUp, EachCauseThatEndsStartUpGivesItsMessage) {
  // Each case replaces one class by a factory that fails or gives a crippled object, and names a
  // part of the message expected from it. The kind is empty for the first three cases and names
  // the plug-in kind for the output devices.
  const struct Case {
    const char* name;
    CLSID clsid;
    ClassFactoryFn factory;
    QString kind;
    QString message;
  } cases[] = {
      {"settings store", CLSID_VeyraRegistry, &failingFactory, {}, QStringLiteral("(Number: 61462)")},
      {"logging",
       CLSID_VeyraRegistry,
       [](REFIID riid, void** ppv) { return createComObject<CLoglessSettings>(riid, ppv); },
       {},
       QStringLiteral("(Number: 61463)")},
      {"a registered service that fails",
       GUID::parse("{6DB54BC6-5260-4C31-B8FC-32E67D5A75D6}"),
       &failingFactory,
       {},
       QStringLiteral("For detailed error information have a look at ")},
      {"output devices", GUID::parse("{5C0B0D7E-3A53-4F0E-9B0E-38E6A0C1D601}"), &failingFactory,
       QStringLiteral("CAMDevice"), QStringLiteral("(Number: 6022)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a message left by an earlier case could satisfy the check of the present one.
    noted.clear();
    {
      // The inner block ends the replacement before the next case installs its own; two cases
      // replace the same class, CLSID_VeyraRegistry.
      ReplacedClass replaced(c.clsid, c.factory, c.kind);
      app = std::make_unique<app::CVeyraApp>();
      // run() is used here and not start(), because the exit code kStartupEnded is part of what is
      // checked.
      EXPECT_EQ(app->run(), app::CVeyraApp::kStartupEnded);
    }
    EXPECT_TRUE(noted_contains(c.message)) << noted.join(u'\n').toStdString();
    // Services that were up before the cause struck must be withdrawn too, so an ended start-up
    // leaves the same empty list as a normal shut-down.
    EXPECT_EQ(publishedServices().present, QStringList());
  }
  // Text 46 names the log file.
  EXPECT_TRUE(noted_contains(defaultLogName()));
}

TEST_F(StartUp, AnOlderPatchOverNewerSoftwareEndsStartUpWithError5520) {
  const QString dir = test::freshDir(QStringLiteral("install"));
  QFile list(dir + QStringLiteral("/Patch.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // The newer patch 05 stands first and the older 04 after it. The last line gives the version,
  // which is why the log is expected to name 3.60/04 although 3.60/05 was installed before.
  list.write("3.60/05 #\r\n3.60/04 #\r\n");
  // Closing writes out the buffered text, so the file is complete when start-up reads it.
  list.close();
  // Static, so that the accessor's lambda can read it without a capture. It is assigned in a
  // statement of its own because a static initialiser would run only once, even if the test is
  // repeated in one process.
  static QString installDir;
  installDir = dir;
  SetAppDirectoryAccessor([](CVeyraAppItf*) { return installDir; });
  // Only the address is used, as an application pointer that is not null. The accessor ignores its
  // argument; nothing may read through this pointer, as there is no such object behind it.
  int stand = 0;
  DllSetVeyraAppItf(reinterpret_cast<CVeyraAppItf*>(&stand));
  const bool started = start();
  // Both registrations are undone before anything is checked and before stop(), so the address of
  // the local variable does not outlive its use.
  DllSetVeyraAppItf(nullptr);
  SetAppDirectoryAccessor(nullptr);
  EXPECT_FALSE(started);
  stop();
  EXPECT_TRUE(noted_contains(QStringLiteral("Error: This is a instable software configuration")));
  EXPECT_TRUE(noted_contains(QStringLiteral("(Number: 5520)"))) << noted.join(u'\n').toStdString();
  EXPECT_GE(lineWith(log(), QStringLiteral("--- Weftorane Version 3.60/04 started")), 0) << logText();
}

TEST_F(StartUp, PlugInsThatFailToLoadAreReportedAndStartUpGoesOn) {
  // The counterpart to the output devices above: a failing plug-in of the kind Function is told to
  // the user with number 4570, but start() still succeeds.
  ReplacedClass failing(GUID::parse("{5C0B0D7E-3A53-4F0E-9B0E-38E6A0C1D602}"), &failingFactory,
                        QStringLiteral("Function"));
  ASSERT_TRUE(start()) << noted.join(u'\n').toStdString();
  EXPECT_TRUE(noted_contains(QStringLiteral("(Number: 4570)"))) << noted.join(u'\n').toStdString();
}

}  // namespace

}  // namespace startup_test
