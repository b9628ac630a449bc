/*
 * Scans a folder holding a good library, one without the entry function and a file that is no
 * library, then creates objects from what was registered. The registrar and the class table are
 * process-wide, so the classes stay registered after the scan. Log handlers are put in place
 * around a scan and taken out before the checks, because they write into a local list.
 */
#include <gtest/gtest.h>

#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/plugin_registrar.h"
#include "plugins/test_plugin_iface.h"
#include "testsupport/temp_env.h"

using veyra::PluginRegistrar;

TEST(PluginRegistrar, RegistersTheGoodPluginAndLogsAndSkipsTheBrokenOnes) {
  // Each run starts from a registrar that has scanned nothing (the test may be repeated).
  PluginRegistrar::instance().forgetScansForTests();
  const QString folder = QStringLiteral(VEYRA_TEST_PLUGIN_DIR);
  QStringList logged;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& t) { logged << t; });
  const int added = PluginRegistrar::instance().scan(folder);
  EXPECT_EQ(PluginRegistrar::instance().scan(folder), 0);  // nothing is loaded twice
  veyra::setPlatformLogHandler(previous);

  // The good library lists three classes, but the one with the null id is refused, and the two
  // broken files add none.
  EXPECT_EQ(added, 2);
  const QString good = folder + "/platform_test_good_plugin.so";
  const QString noEntry = folder + "/platform_test_no_entry_plugin.so";
  const QString notElf = folder + "/x.so";
  // Asks for one message that is an error and names both the file and the reason, so texts spread
  // over several messages do not count.
  auto loggedAbout = [&](const QString& path, const char* what) {
    return std::ranges::any_of(
        logged, [&](const QString& t) { return t.startsWith("Error: ") && t.contains(path) && t.contains(what); });
  };
  EXPECT_TRUE(loggedAbout(noEntry, "veyra_plugin_classes")) << logged.join('\n').toStdString();
  EXPECT_TRUE(loggedAbout(notElf, "cannot be loaded")) << logged.join('\n').toStdString();
  EXPECT_TRUE(loggedAbout(good, "no class id")) << logged.join('\n').toStdString();

  constexpr CLSID greeter = GUID::parse(TEST_PLUGIN_GREETER_CLSID);
  constexpr CLSID second = GUID::parse(TEST_PLUGIN_SECOND_CLSID);
  ComPtr<ITestPluginGreeter> g = createInstance<ITestPluginGreeter>(greeter);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->Greet(), 7);

  CLSID byProgId{};
  ASSERT_EQ(CLSIDFromProgID("Test.PluginGreeter", &byProgId), S_OK);
  EXPECT_EQ(byProgId, greeter);
  ASSERT_EQ(CLSIDFromProgID("Test.PluginSecond.1", &byProgId), S_OK);
  // The two classes answer 7 and 8, which shows that the ProgID led to the second class and not to
  // the first.
  EXPECT_EQ(createInstance<ITestPluginGreeter>(byProgId)->Greet(), 8);

  // The comparison is of whole lists, so the order counts too: it is the order of the entries in
  // the plug-in.
  EXPECT_EQ(PluginRegistrar::instance().classesOfKind("Test greeting"), (std::vector<CLSID>{greeter, second}));
  // The class table remembers which library a class came from, by its full path.
  EXPECT_EQ(veyra::ClassTable::instance().find(greeter)->origin, good);
  EXPECT_TRUE(PluginRegistrar::instance().loadedLibraries().contains(good));
}

TEST(PluginRegistrar, DefaultFolderFollowsTheEnvironment) {
  const QByteArray saved = qgetenv("VEYRA_PLUGIN_DIR");
  qputenv("VEYRA_PLUGIN_DIR", "/some/where");
  EXPECT_EQ(PluginRegistrar::defaultFolder(), "/some/where");
  qunsetenv("VEYRA_PLUGIN_DIR");
  EXPECT_TRUE(PluginRegistrar::defaultFolder().endsWith("/lib/veyra/plugins"));
  // The path must come out resolved, without parent-folder steps left in it.
  EXPECT_FALSE(PluginRegistrar::defaultFolder().contains(".."));
  // A null array means the variable was not set at all, in which case it stays unset; one set to
  // an empty text is put back as such.
  if (!saved.isNull()) qputenv("VEYRA_PLUGIN_DIR", saved);
}

TEST(PluginRegistrar, AMissingFolderIsLoggedNotFatal) {
  QStringList logged;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& t) { logged << t; });
  // Nothing creates the folder "none" under the fresh one, so the scan finds no such place and
  // adds no classes.
  EXPECT_EQ(PluginRegistrar::instance().scan(veyra::test::freshDir("plugins") + "/none"), 0);
  veyra::setPlatformLogHandler(previous);
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged[0].startsWith("Warning: "));
}
