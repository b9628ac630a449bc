/*
 * Tests Registry, a tree of keys and typed values kept in an INI file. Changes are made in memory
 * and reach the file on flush or when the object ends; a flush also takes in what other processes
 * wrote. The tests therefore write through one object and read through a second, a child process
 * or the raw text. Each works in a fresh folder of its own, apart from the look at the two
 * standard hives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <thread>

#include "platform/log_hook.h"
#include "platform/registry.h"
#include "testsupport/temp_env.h"

using veyra::Registry;
using veyra::RegValue;

namespace {

const QString kEdit = QStringLiteral("software\\TrevoZul\\Weftorane\\Edit");

// A file that cannot be opened reads as an empty text.
QString readText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Names and values that the INI form has to escape one way or another.
struct Sample {
  const char* name;
  RegValue value;
};
// The pairs lie close together on purpose: the default value beside one named "@", "Name" beside
// "name", and strings that look like the file's own dword, hex and sz forms. Each must come back
// under its own name with its own kind.
std::vector<Sample> samples() {
  return {
      {"", RegValue::string("default")},
      {"@", RegValue::string("a value named at")},
      {"Name", RegValue::string("upper")},
      {"name", RegValue::string("lower")},
      {"Edit Mode", RegValue::dword(10)},
      {"Max", RegValue::dword(0xFFFFFFFFu)},
      {"100% / a\\b", RegValue::string("odd name")},
      {"Blob", RegValue::binary(QByteArray("\x0a\x0b\x00\xff", 4))},
      {"Empty blob", RegValue::binary({})},
      {"Empty", RegValue::string("")},
      {"Looks typed", RegValue::string("dword:0000000a")},
      {"Looks hex", RegValue::string("hex:0a,0b")},
      {"Looks escaped", RegValue::string("sz:x")},
      {"Tricky text", RegValue::string(" lead, comma; semi = \"quote\"\n@at \u00e9\u4e2d ")},
  };
}

void expectSamples(const Registry& reg) {
  for (const auto& s : samples()) {
    auto v = reg.value(kEdit, QString::fromUtf8(s.name));
    // Stops this helper at the first missing value, before the optional is dereferenced below.
    ASSERT_TRUE(v) << s.name;
    EXPECT_EQ(v->type(), s.value.type()) << s.name;
    EXPECT_EQ(*v, s.value) << s.name;
  }
}

}  // namespace

TEST(Registry, EveryKindAndNameRoundTripsThroughTheFile) {
  // The test never makes the folder "sub", so the flush has to.
  const QString path = veyra::test::freshDir("reg_roundtrip") + "/sub/registry.ini";
  {
    Registry reg(path);
    for (const auto& s : samples())
      ASSERT_EQ(reg.setValue(kEdit, QString::fromUtf8(s.name), s.value), ERROR_SUCCESS) << s.name;
    expectSamples(reg);  // before the file is written
    ASSERT_EQ(reg.flush(), ERROR_SUCCESS);
  }
  // A new object has only the file to go by, so this pass checks what was really written.
  Registry reopened(path);
  expectSamples(reopened);
  QStringList names = reopened.valueNames(kEdit);
  // Both lists are sorted, so the test does not depend on the order in which names are returned.
  names.sort();
  QStringList expected;
  for (const auto& s : samples()) expected << QString::fromUtf8(s.name);
  expected.sort();
  EXPECT_EQ(names, expected);

  // The file reads like a registry export.
  const QString text = readText(path);
  // The value 10 is written as eight hexadecimal digits, 0000000a.
  EXPECT_TRUE(text.contains("=dword:0000000a")) << text.toStdString();
  EXPECT_TRUE(text.contains("hex:0a,0b,00,ff")) << text.toStdString();
  EXPECT_TRUE(text.contains("=upper")) << text.toStdString();
  // A string that begins like a typed value gets the prefix sz:, without which it would be read
  // back as a number.
  EXPECT_TRUE(text.contains("sz:dword:0000000a")) << text.toStdString();
}

TEST(Registry, ValuesAreCaseSensitiveAndReplaceTheirKind) {
  Registry reg(veyra::test::freshDir("reg_kinds") + "/r.ini");
  ASSERT_EQ(reg.setDword(kEdit, "Mode", 3), ERROR_SUCCESS);
  // A name holds one value of one kind, so the string takes the number's place.
  ASSERT_EQ(reg.setString(kEdit, "Mode", "three"), ERROR_SUCCESS);
  EXPECT_EQ(reg.value(kEdit, "Mode"), RegValue::string("three"));
  EXPECT_FALSE(reg.value(kEdit, "mode"));
  EXPECT_FALSE(reg.value(kEdit.toLower(), "Mode"));
  EXPECT_FALSE(reg.keyExists(kEdit.toUpper()));
  EXPECT_FALSE(reg.value(kEdit, "Missing"));
  EXPECT_FALSE(reg.value("software\\Nowhere", "Mode"));
}

TEST(Registry, KeysExistEmptyAndSurviveLosingTheirLastValueOrSubKey) {
  Registry reg(veyra::test::freshDir("reg_keys") + "/r.ini");
  // The empty path is the root, which exists even in a hive without any keys.
  EXPECT_TRUE(reg.keyExists(""));
  EXPECT_FALSE(reg.keyExists("a"));
  ASSERT_EQ(reg.createKey("a\\b\\c"), ERROR_SUCCESS);
  // Creating a key that is already there is a success, not an error.
  EXPECT_EQ(reg.createKey("a\\b\\c"), ERROR_SUCCESS);
  // Parents come into being with the key, and a single backslash at either end of a path is
  // ignored.
  for (const char* k : {"a", "a\\b", "a\\b\\c", "\\a\\b\\"}) EXPECT_TRUE(reg.keyExists(k)) << k;
  EXPECT_TRUE(reg.valueNames("a\\b\\c").isEmpty());
  EXPECT_EQ(reg.subKeys("a"), QStringList{"b"});
  EXPECT_EQ(reg.subKeys(""), QStringList{"a"});

  // Deleting does not reach down: a key with sub-keys is refused and left whole.
  EXPECT_EQ(reg.deleteKey("a\\b"), ERROR_ACCESS_DENIED);  // has a sub-key
  EXPECT_TRUE(reg.keyExists("a\\b\\c"));
  EXPECT_EQ(reg.deleteKey("a\\b\\c"), ERROR_SUCCESS);
  EXPECT_FALSE(reg.keyExists("a\\b\\c"));
  EXPECT_TRUE(reg.keyExists("a\\b"));
  EXPECT_EQ(reg.deleteKey("a\\b\\c"), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(reg.setDword("a\\b", "only", 1), ERROR_SUCCESS);
  // Taking away the last value leaves the key itself, now empty.
  EXPECT_EQ(reg.deleteValue("a\\b", "only"), ERROR_SUCCESS);
  EXPECT_EQ(reg.deleteValue("a\\b", "only"), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(reg.keyExists("a\\b"));
  EXPECT_TRUE(reg.valueNames("a\\b").isEmpty());

  // A doubled backslash would mean a key with an empty name, so the path is refused both inside
  // and at the start.
  for (const char* bad : {"a\\\\b", "\\\\x"}) {
    EXPECT_EQ(reg.createKey(bad), ERROR_INVALID_PARAMETER) << bad;
    EXPECT_EQ(reg.setDword(bad, "x", 1), ERROR_INVALID_PARAMETER) << bad;
  }
  EXPECT_EQ(reg.deleteKey(""), ERROR_INVALID_PARAMETER);
}

TEST(Registry, AValueNamedLikeASubKeyIsAnotherThing) {
  Registry reg(veyra::test::freshDir("reg_clash") + "/r.ini");
  // Below "k" there is now a value "Edit" and a sub-key "Edit", and next to the default value a
  // sub-key "@". The rest of the test deletes one of each pair and checks that the other stays.
  ASSERT_EQ(reg.setString("k", "Edit", "value"), ERROR_SUCCESS);
  ASSERT_EQ(reg.setDword("k\\Edit", "inner", 5), ERROR_SUCCESS);
  ASSERT_EQ(reg.setString("k", "", "default"), ERROR_SUCCESS);
  ASSERT_EQ(reg.createKey("k\\@"), ERROR_SUCCESS);
  ASSERT_EQ(reg.createKey("k\\100% sure"), ERROR_SUCCESS);
  QStringList keys = reg.subKeys("k");
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"100% sure", "@", "Edit"}));
  EXPECT_EQ(reg.deleteKey("k\\100% sure"), ERROR_SUCCESS);

  EXPECT_EQ(reg.deleteValue("k", "Edit"), ERROR_SUCCESS);
  EXPECT_EQ(reg.value("k\\Edit", "inner"), RegValue::dword(5));

  ASSERT_EQ(reg.setString("k", "Edit", "again"), ERROR_SUCCESS);
  EXPECT_EQ(reg.deleteValue("k\\Edit", "inner"), ERROR_SUCCESS);
  // The sub-key can go because its only value was deleted first; the value of the same name must
  // survive it.
  EXPECT_EQ(reg.deleteKey("k\\Edit"), ERROR_SUCCESS);
  EXPECT_EQ(reg.value("k", "Edit"), RegValue::string("again"));

  EXPECT_EQ(reg.deleteKey("k\\@"), ERROR_SUCCESS);
  EXPECT_EQ(reg.value("k", ""), RegValue::string("default"));
  EXPECT_TRUE(reg.subKeys("k").isEmpty());
}

TEST(Registry, TheMachineHiveIsReadOnlyAndReadsAHandWrittenExport) {
  const QString path = veyra::test::freshDir("reg_machine") + "/machine.ini";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The text mixes good lines with three bad ones: a dword that is not hexadecimal, one with nine
  // digits where eight fit, and bytes written with a single digit. The last section puts part of
  // the key path into the value's name.
  f.write(
      "[software\\TrevoZul\\Veyra]\n"
      "@=default\n"
      "Install%20Dir=/opt/veyra\n"
      "Version=dword:00000102\n"
      "Key=hex:01,02,ab\n"
      "Broken=dword:xyz\n"
      "TooLong=dword:123456789\n"
      "BadHex=hex:1,2\n"
      "[software]\n"
      "TrevoZul\\Other\\Name=other\n");
  f.close();
  // Kept to show at the end that neither the refused changes nor the flush touched the file.
  const QByteArray before = readText(path).toUtf8();

  QStringList logged;
  auto previous =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& t) { logged << t; });
  {
    Registry reg(path, Registry::Access::ReadOnly);
    const QString key = "software\\TrevoZul\\Veyra";
    EXPECT_EQ(reg.value(key, ""), RegValue::string("default"));
    EXPECT_EQ(reg.value(key, "Install Dir"), RegValue::string("/opt/veyra"));
    // The line stands under [software], yet "TrevoZul\Other\Name" is split at its last backslash,
    // giving the key software\TrevoZul\Other and the value Name.
    EXPECT_EQ(reg.value("software\\TrevoZul\\Other", "Name"), RegValue::string("other"));
    EXPECT_EQ(reg.subKeys("software\\TrevoZul"), (QStringList{"Other", "Veyra"}));
    EXPECT_EQ(reg.value(key, "Version"), RegValue::dword(0x102));
    EXPECT_EQ(reg.value(key, "Key"), RegValue::binary(QByteArray("\x01\x02\xab")));
    for (const char* bad : {"Broken", "TooLong", "BadHex"}) EXPECT_FALSE(reg.value(key, bad)) << bad;

    EXPECT_EQ(reg.setDword(key, "Version", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(reg.createKey("x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(reg.deleteValue(key, "Install Dir"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(reg.deleteKey(key), ERROR_ACCESS_DENIED);
    // With nothing to write, flushing a read-only hive is a success.
    EXPECT_EQ(reg.flush(), ERROR_SUCCESS);
  }
  veyra::setPlatformLogHandler(previous);
  EXPECT_EQ(readText(path).toUtf8(), before);
  // One warning for each malformed line, though the hive was read from several times.
  ASSERT_EQ(logged.size(), 3);
  EXPECT_TRUE(logged[0].startsWith("Warning: ")) << logged[0].toStdString();
  EXPECT_TRUE(logged[0].contains("Broken") && logged[0].contains(path)) << logged[0].toStdString();
}

TEST(Registry, HivesLiveInTheConfigFolderAndBesideTheProgram) {
  EXPECT_EQ(Registry::currentUser().filePath(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/TrevoZul/registry.ini");
  EXPECT_FALSE(Registry::currentUser().isReadOnly());
  EXPECT_TRUE(Registry::localMachine().isReadOnly());
  EXPECT_TRUE(Registry::localMachine().filePath().endsWith("/share/veyra/machine.ini"));
  EXPECT_EQ(Registry::localMachine().setDword("x", "y", 1), ERROR_ACCESS_DENIED);
}

TEST(Registry, ConcurrentWritersAndReadersLoseNothing) {
  const QString path = veyra::test::freshDir("reg_threads") + "/r.ini";
  Registry reg(path);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&reg, t] {
      // Every thread has its own key, so a value read back can only be the one this thread has
      // just set.
      const QString key = QString("load\\t%1").arg(t);
      for (DWORD i = 0; i < 200; ++i) {
        reg.setDword(key, QString::number(i), i);
        if (reg.value(key, QString::number(i)) != RegValue::dword(i)) ADD_FAILURE() << "lost " << i;
        // Flushes at 0, 50, 100 and 150 fall between the other threads' changes, which must not
        // get lost while the file is written and taken in again.
        if (i % 50 == 0) reg.flush();
      }
    });
  for (auto& th : threads) th.join();
  ASSERT_EQ(reg.flush(), ERROR_SUCCESS);
  Registry reopened(path);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(reopened.valueNames(QString("load\\t%1").arg(t)).size(), 200) << t;
}

// Run as a child process by the next test: reads what the parent wrote, writes an answer.
TEST(RegistryChild, ReadsAndAnswers) {
  const QByteArray path = qgetenv("VEYRA_REGISTRY_CHILD_FILE");
  // In an ordinary run the variable is not set and the test skips itself.
  if (path.isEmpty()) GTEST_SKIP() << "runs as the child of AnotherProcessSeesFlushedValues";
  Registry reg(QString::fromUtf8(path));
  expectSamples(reg);
  // There is no flush here: the parent finds the answer only if the hive writes it when it ends.
  ASSERT_EQ(reg.setDword("child", "answer", 42), ERROR_SUCCESS);
}

TEST(Registry, AnotherProcessSeesFlushedValues) {
  const QString path = veyra::test::freshDir("reg_process") + "/r.ini";
  Registry reg(path);
  for (const auto& s : samples()) reg.setValue(kEdit, QString::fromUtf8(s.name), s.value);
  // Has to come before the child starts, since the child sees only what is in the file.
  ASSERT_EQ(reg.flush(), ERROR_SUCCESS);

  QProcess child;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("VEYRA_REGISTRY_CHILD_FILE", path);
  child.setProcessEnvironment(env);
  // Starts this same test program again, with the filter narrowing it to the child's test.
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RegistryChild.ReadsAndAnswers"});
  ASSERT_TRUE(child.waitForFinished(60000));
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

  EXPECT_FALSE(reg.value("child", "answer"));  // not taken in before a flush
  // The parent has changed nothing since its last flush, yet this call must still read the file
  // and take in the child's value.
  ASSERT_EQ(reg.flush(), ERROR_SUCCESS);
  EXPECT_EQ(reg.value("child", "answer"), RegValue::dword(42));
}

// Keeps every log text while it lives.
class LogCapture {
 public:
  LogCapture()
      : previous_(
            veyra::setPlatformLogHandler([this](veyra::LogLevel, const char*, int, const QString& t) { lines << t; })) {
  }
  ~LogCapture() { veyra::setPlatformLogHandler(previous_); }
  int countContaining(const QString& part) const {
    int n = 0;
    for (const QString& l : lines) n += l.contains(part);
    return n;
  }
  // Declared before previous_, so the list already exists when the handler is installed.
  QStringList lines;

 private:
  veyra::PlatformLogHandler previous_;
};

TEST(Registry, AFailedFlushDoesNotStickAndLosesNothing) {
  const QString path = veyra::test::freshDir("flush") + "/hive.ini";
  QDir().mkpath(path);  // a folder where the file belongs: the write must fail
  LogCapture log;
  Registry hive(path);
  ASSERT_EQ(hive.setDword(kEdit, "Before", 1), ERROR_SUCCESS);
  EXPECT_NE(hive.flush(), ERROR_SUCCESS);
  // The second attempt reports its failure to the caller as well; only the log keeps quiet.
  EXPECT_NE(hive.flush(), ERROR_SUCCESS);
  const QString notWritten = "Warning: The registry file \"" + path + "\" could not be written";
  EXPECT_EQ(log.countContaining(notWritten), 1) << "one warning for the failed writes until one succeeds";
  ASSERT_TRUE(QDir(path).removeRecursively());
  ASSERT_EQ(hive.setString(kEdit, "After", "two"), ERROR_SUCCESS);
  EXPECT_EQ(hive.flush(), ERROR_SUCCESS) << "the earlier failure is not reported again";
  EXPECT_EQ(log.countContaining(notWritten), 1);
  // Swaps the good file for a folder, so the next write fails, and the values already saved are
  // now gone from the disk too.
  ASSERT_TRUE(QFile::remove(path) && QDir().mkpath(path));
  ASSERT_EQ(hive.setString(kEdit, "Third", "three"), ERROR_SUCCESS);
  EXPECT_NE(hive.flush(), ERROR_SUCCESS);
  EXPECT_EQ(log.countContaining(notWritten), 2) << "a failure after a good write is told again";
  ASSERT_TRUE(QDir(path).removeRecursively());
  // Nothing was set since the failed flush, so this succeeds usefully only if the unsaved state is
  // still pending. It must bring back Before and After as well, since their file was removed
  // above.
  EXPECT_EQ(hive.flush(), ERROR_SUCCESS);
  Registry reread(path);
  EXPECT_EQ(reread.value(kEdit, "Before"), RegValue::dword(1)) << "what failed to reach the file is kept";
  EXPECT_EQ(reread.value(kEdit, "After"), RegValue::string("two"));
}

TEST(Registry, TheLastWriteOfAHiveThatFailsIsLogged) {
  const QString path = veyra::test::freshDir("exit") + "/hive.ini";
  QDir().mkpath(path);
  LogCapture log;
  {
    // The inner block ends the hive without a flush, so the write happens in its destructor, where
    // a log message is the only way to tell of the failure.
    Registry hive(path);
    ASSERT_EQ(hive.setDword(kEdit, "Unsaved", 1), ERROR_SUCCESS);
  }
  EXPECT_EQ(log.countContaining("\"" + path + "\" could not be written"), 1);
}

TEST(Registry, OpeningRemovesOnlyStaleTemporariesOfItsOwnFile) {
  struct Leftover {
    const char* name;
    // Whether the file's time is set back an hour before the hive is opened.
    bool old;
    // What opening for writing should do with it; a read-only hive leaves every file alone.
    bool removed;
  };
  const Leftover leftovers[] = {
      {"hive.ini.Ab12Cd", true, true},    // a writer died an hour ago
      {"hive.ini.Xy34Zw", false, false},  // a live writer's temporary
      {"hive.ini.lock", true, false},     // QSettings' lock file
      {"hive.ini.bak", true, false},     {"other.ini.Ab12Cd", true, false},
  };
  for (const Registry::Access access : {Registry::Access::ReadOnly, Registry::Access::ReadWrite}) {
    const QString dir = veyra::test::freshDir("temporaries");
    for (const Leftover& l : leftovers) {
      QFile f(dir + "/" + l.name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("[partial");
      // Written out before the time is set back, as a buffered write at closing would make the
      // file look new again.
      f.flush();
      if (l.old) {
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
      }
    }
    LogCapture log;
    // Opening alone does the cleaning: no value is read or set before the files are checked.
    Registry hive(dir + "/hive.ini", access);
    for (const Leftover& l : leftovers) {
      const bool expectRemoved = l.removed && access == Registry::Access::ReadWrite;
      EXPECT_EQ(QFile::exists(dir + "/" + l.name), !expectRemoved) << l.name;
    }
  }
}
