/*
 * Checks the patch search, the download, the signature check and the update command of the frame
 * against a local HTTP server that serves a folder filled by the test. Data runs from files
 * written under a server root, through that server, into the functions under test, and comes back
 * as returned URLs, logged requests, downloaded files or recorded message numbers. The signed
 * tests need the digests written before the signature is made, and both made anew when a signed
 * file changes on purpose. The command tests also share process-wide state, namely registry
 * values, the text manager and the update environment, so their fixtures set it up before a test
 * and undo it afterwards.
 */
#include "app/shell/frame/help/update_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "funclib/design_utils/version_info.h"
#include "platform/registry.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/http_folder_server.h"
#include "testsupport/temp_env.h"
#include "testsupport/text_manager_stub.h"

namespace veyra::shell {
namespace {

// Creates the parent folders first and truncates an existing file, so a test can replace what its
// fixture wrote. A failed open ends this helper only; the calling test goes on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The size counts 16-bit units, hence two bytes for each: "<p>" becomes 6 bytes. They are in the
// machine's byte order and carry no byte order mark, so a reader has to recognise the encoding
// without one.
QByteArray utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// A server root with the released list location; each patch level's folder gets its readme.
class PatchList : public ::testing::Test {
 protected:
  QString root = veyra::test::freshDir(QStringLiteral("server"));
  // The level is padded to two digits, so 5 gives the folder 3.60.05 and 10 gives 3.60.10. The
  // first arg call fills both text places at once and leaves the level's place for the second.
  void patch(int level, const QByteArray& readme, const QString& list = QStringLiteral("Patches")) {
    writeFile(QStringLiteral("%1/DIZOvuridiz/%2/Weftorane 3.60.%3/Readme.htm")
                  .arg(root, list)
                  .arg(level, 2, 10, QLatin1Char('0')),
              readme);
  }
};

// An offered patch must be above the installed level and its readme must name that level. With 4
// installed, 10, 9 and 8 do not name it and 5 does; with 9 installed, readme 10 names 10 and 11
// but not 9, so nothing is offered.
TEST_F(PatchList, TheLastOccurrenceWhoseReadmeNamesTheInstalledLevelIsOffered) {
  patch(5, "<p>applied on Weftorane 04</p>");
  patch(8, "<p>To be applied on Weftorane 3.60 patch 05, 06 or 07!</p>");  // ANSI, "or" separates
  patch(9, utf16(QStringLiteral("<p>applied on Weftorane 08</p>")));       // UTF-16
  patch(10, "<p>applied on Weftorane 10<br>11</p>");
  veyra::test::HttpFolderServer http(root);
  PatchServer server;
  const QString base = patchListUrl(http.url(), false);
  struct Case {
    int installed;
    int offered;  // 0: none
  };
  // Installed 10 yields none although readme 10 names 10, because no higher folder exists.
  // Installed 3 yields 8: the one 3 in that readme is the first digit of 3.60.
  const Case cases[] = {{7, 8}, {5, 8}, {6, 8}, {3, 8}, {8, 9}, {4, 5}, {9, 0}, {10, 0}, {2, 0}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installed);
    EXPECT_EQ(FindNewerPatch(server, base, c.installed), c.offered ? patchFolderUrl(base, c.offered) : QString());
  }
  // For level 7: 10 and 9 are read and refused, 8 is accepted and 5 never looked at.
  const qsizetype before = http.requests().size();
  FindNewerPatch(server, base, 7);
  EXPECT_EQ(http.requests().mid(before),
            QStringList({QStringLiteral("/DIZOvuridiz/Patches"),
                         QStringLiteral("/DIZOvuridiz/Patches/Weftorane 3.60.10/Readme.htm"),
                         QStringLiteral("/DIZOvuridiz/Patches/Weftorane 3.60.09/Readme.htm"),
                         QStringLiteral("/DIZOvuridiz/Patches/Weftorane 3.60.08/Readme.htm")}));
}

// The patch lies in the unreleased folder alone. The same level 7 therefore finds 8 with the flag
// set and gets an empty result without it, which shows that the two locations are not mixed.
TEST_F(PatchList, TheUnreleasedLocationServesThePatchTest) {
  patch(8, "applied on Weftorane 07", QStringLiteral("Unreleased Patches"));
  veyra::test::HttpFolderServer http(root);
  PatchServer server;
  EXPECT_EQ(FindNewerPatch(server, patchListUrl(http.url(), true), 7),
            patchFolderUrl(patchListUrl(http.url(), true), 8));
  EXPECT_EQ(FindNewerPatch(server, patchListUrl(http.url(), false), 7), QString());
}

TEST_F(PatchList, AListOrReadmeBeyondTheReadLimitIsNoPatch) {
  // The matching text stands at the very front, so a reader that merely cut the answer at the
  // limit would still find 07. Expecting no patch requires an oversized answer to be dropped as a
  // whole.
  patch(8, "applied on Weftorane 07 " + QByteArray(PatchServer::kReadLimit, ' '));
  veyra::test::HttpFolderServer http(root);
  PatchServer server;
  EXPECT_EQ(FindNewerPatch(server, patchListUrl(http.url(), false), 7), QString());
  // The limit is inclusive: one byte more gives no value, while exactly kReadLimit bytes come back
  // complete.
  writeFile(root + QStringLiteral("/big"), QByteArray(PatchServer::kReadLimit + 1, 'x'));
  EXPECT_EQ(server.read(QUrl(http.url() + QStringLiteral("big"))), std::nullopt);
  writeFile(root + QStringLiteral("/fits"), QByteArray(PatchServer::kReadLimit, 'x'));
  EXPECT_EQ(server.read(QUrl(http.url() + QStringLiteral("fits")))->size(), PatchServer::kReadLimit);
}

// Scheme and host both count. The loopback is accepted over plain HTTP as IPv4, as a name and as
// IPv6, but not over ftp, and a private network address is not loopback.
TEST(PatchServerAddress, HttpsAnywhereAndPlainHttpOnlyOnTheLoopback) {
  const std::pair<const char*, bool> cases[] = {{"https://patches.example.com/", true},
                                                {"http://127.0.0.1:8080/", true},
                                                {"http://localhost/", true},
                                                {"http://[::1]/", true},
                                                {"http://example.com/", false},
                                                {"http://10.0.0.1/", false},
                                                {"ftp://127.0.0.1/", false},
                                                {"file:///etc/passwd", false},
                                                {"", false}};
  for (const auto& [url, allowed] : cases)
    EXPECT_EQ(serverAddressAllowed(QUrl(QString::fromLatin1(url))), allowed) << url;
  PatchServer server;
  // The address rule holds for a direct read too, not just for callers that ask
  // serverAddressAllowed first.
  EXPECT_EQ(server.read(QUrl(QStringLiteral("http://192.0.2.1/list"))), std::nullopt);
}

TEST_F(PatchList, ARedirectIsFollowedOnlyToAnAllowedAddress) {
  writeFile(root + QStringLiteral("/list"), "3.60.08");
  // The server answers a request for "moved" with a redirect to the target written in
  // moved.redirect. A relative target stays on the loopback server and is followed; the absolute
  // one in away.redirect leads off it over plain HTTP and gives no value.
  writeFile(root + QStringLiteral("/moved.redirect"), "/list");
  writeFile(root + QStringLiteral("/away.redirect"), "http://192.0.2.1/list");
  veyra::test::HttpFolderServer http(root);
  PatchServer server;
  EXPECT_EQ(server.read(QUrl(http.url() + QStringLiteral("moved"))), QByteArray("3.60.08"));
  EXPECT_EQ(server.read(QUrl(http.url() + QStringLiteral("away"))), std::nullopt);
}

// A patch folder signed with a key of the test's own (made with gpg in a private home).
class SignedPatch : public ::testing::Test {
 protected:
  // The order matters: the key comes before the exported keyring, the three patch files before
  // their digests, and the digests before the signature. A skip returns while home is still empty,
  // which tells TearDown that no agent was started.
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("gpg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gpgv")).isEmpty())
      GTEST_SKIP() << "gpg or gpgv is not installed";
    // A short home: gpg's agent puts its sockets there, and an address holds 107 bytes.
    ASSERT_TRUE(gnupg.isValid());
    home = gnupg.path();
    // Owner-only rights, as gpg warns about a home that others can enter.
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    gpg({QStringLiteral("--quick-gen-key"), QStringLiteral("Veyra Test <patch@example.org>"), QStringLiteral("default"),
         QStringLiteral("sign"), QStringLiteral("never")});
    keyring = home + QStringLiteral("/shipped.gpg");
    // Without an armor option the export is binary, the form gpgv reads as a keyring.
    writeFile(keyring, gpg({QStringLiteral("--export")}));
    writeFile(folder + QStringLiteral("/Patch.zip"), "archive bytes");
    // The script leaves a marker beside itself, so a run of the installer shows up as a file in
    // the folder it was started from.
    writeFile(folder + QStringLiteral("/PatchSetup"), "#!/bin/sh\necho installed > \"$(dirname \"$0\")/marker\"\n");
    writeFile(folder + QStringLiteral("/Readme.htm"), "applied on Weftorane 07");
    // The signature covers this digest text and not the files themselves. A changed archive is
    // therefore caught through its digest.
    writeFile(folder + QStringLiteral("/digests"), patchDigests(folder));
    resign();
  }
  // The agent gpg started ends with the test, not with the machine. It leaves a moment after it is
  // told to and may still write into its home then, so the home is removed only once it has gone.
  void TearDown() override {
    if (home.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("gpgconf")).isEmpty()) return;
    // The process id has to be asked for before the kill, since afterwards nobody answers. The
    // no-autostart option keeps the question itself from starting an agent.
    const QString answer = QString::fromLatin1(
        tool(QStringLiteral("gpg-connect-agent"),
             {QStringLiteral("--no-autostart"), QStringLiteral("getinfo pid"), QStringLiteral("/bye")}));
    tool(QStringLiteral("gpgconf"), {QStringLiteral("--kill"), QStringLiteral("gpg-agent")});
    // A running agent replies with a data line such as "D 4711", from which /proc/4711 is built.
    // Without that line there is no process to wait for.
    if (!answer.startsWith(QStringLiteral("D "))) return;
    const QString proc = QStringLiteral("/proc/") + answer.section(u'\n', 0, 0).mid(2).trimmed();
    // Waits at most 200 times 50 ms, about 10 seconds, and stops as soon as the process entry is
    // gone.
    for (int i = 0; i < 200 && QFileInfo::exists(proc); ++i) QThread::msleep(50);
  }
  // Has to follow each rewrite of the digests. The --yes option that gpg() adds lets it replace
  // the earlier Patch.sig.
  void resign() {
    gpg({QStringLiteral("--detach-sign"), QStringLiteral("-o"), folder + QStringLiteral("/Patch.sig"),
         folder + QStringLiteral("/digests")});
  }
  // Batch mode, an empty passphrase and loopback pinentry keep gpg from waiting for input that no
  // one would give. A failing run is reported as a test failure.
  QByteArray gpg(const QStringList& args) {
    return tool(QStringLiteral("gpg"),
                QStringList{QStringLiteral("--batch"), QStringLiteral("--yes"), QStringLiteral("--passphrase"),
                            QString(), QStringLiteral("--pinentry-mode"), QStringLiteral("loopback")} +
                    args,
                true);
  }
  // Runs one of gpg's tools in the test's own home and gives what it printed.
  QByteArray tool(const QString& program, const QStringList& args, bool mustSucceed = false) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps keys and agent out of the home of the user who runs the tests.
    env.insert(QStringLiteral("GNUPGHOME"), home);
    p.setProcessEnvironment(env);
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    // Uses EXPECT because ASSERT needs a void function. The clean-up calls leave the flag off, so
    // their exit code does not matter.
    if (mustSucceed) {
      EXPECT_TRUE(finished);
      EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    return p.readAllStandardOutput();
  }
  QString root = veyra::test::freshDir(QStringLiteral("server"));
  // Built from root, so it must stay declared after it: members are initialised in declaration
  // order.
  QString folder = root + QStringLiteral("/DIZOvuridiz/Patches/Weftorane 3.60.08");
  QString keyring;
  QTemporaryDir gnupg{QDir::tempPath() + QStringLiteral("/g-XXXXXX")};
  QString home;
};

// The download leaves PatchSetup without the execute right and verifyPatch grants it. A runnable
// installer is thus the sign that the check has passed.
TEST_F(SignedPatch, GoodFilesLandInTheFolderVerifyAndTheInstallerBecomesRunnable) {
  veyra::test::HttpFolderServer http(root);
  PatchServer server;
  const QString local = veyra::test::freshDir(QStringLiteral("download"));
  ASSERT_TRUE(DownloadPatchFiles(server, patchFolderUrl(patchListUrl(http.url(), false), 8), local));
  for (const char* name : kPatchFiles) EXPECT_TRUE(QFile::exists(local + u'/' + QLatin1String(name))) << name;
  EXPECT_FALSE(QFileInfo(local + QStringLiteral("/PatchSetup")).isExecutable());
  ASSERT_TRUE(verifyPatch(local, keyring));
  EXPECT_TRUE(QFileInfo(local + QStringLiteral("/PatchSetup")).isExecutable());
}

TEST_F(SignedPatch, AFlippedByteOrAMissingSignatureDoesNotVerify) {
  veyra::test::HttpFolderServer http(root);
  PatchServer server;
  const QString local = veyra::test::freshDir(QStringLiteral("download"));
  // The new content has the same length as the signed one, so size cannot give it away. Digests
  // and signature stay as SetUp made them; the download still succeeds because it does not judge
  // content.
  writeFile(folder + QStringLiteral("/Patch.zip"), "archive bytez");
  ASSERT_TRUE(DownloadPatchFiles(server, patchFolderUrl(patchListUrl(http.url(), false), 8), local));
  EXPECT_FALSE(verifyPatch(local, keyring));
  EXPECT_FALSE(QFileInfo(local + QStringLiteral("/PatchSetup")).isExecutable());

  // With one file gone from the server the download reports failure, and the folder it leaves
  // behind does not verify either.
  QFile::remove(folder + QStringLiteral("/Patch.sig"));
  const QString again = veyra::test::freshDir(QStringLiteral("again"));
  EXPECT_FALSE(DownloadPatchFiles(server, patchFolderUrl(patchListUrl(http.url(), false), 8), again));
  EXPECT_FALSE(verifyPatch(again, keyring));
  EXPECT_FALSE(verifyPatch(local, root + QStringLiteral("/no-keyring.gpg")));
}

// The information messages the command showed.
class InfoTexts : public ComObject<InfoTexts, veyra::test::TextManagerStub> {
 public:
  std::vector<int> infos;
  HRESULT SetInfoDialog(int n) override {
    infos.push_back(n);
    return S_OK;
  }
};

// Agrees to every confirmation and records what it was asked and told.
class AnsweringTexts : public ComObject<AnsweringTexts, veyra::test::TextManagerStub> {
 public:
  std::vector<int> confirmations, errors;
  HRESULT SetInfoDialog(int) override { return S_OK; }
  HRESULT SetConfirmationDialog(int n) override {
    confirmations.push_back(n);
    return S_OK;
  }
  // Answers 1 to whichever question was asked last, so the command goes on past a confirmation.
  HRESULT GetResult(int* r) override {
    *r = 1;
    return S_OK;
  }
  HRESULT SetErrorDialog(int n) override {
    errors.push_back(n);
    return S_OK;
  }
};

class CheckForUpdate : public PatchList {
 protected:
  // Clears both values first, so that settings left in the registry cannot decide the outcome of a
  // test.
  void SetUp() override {
    DllSetLexivar(texts.Get());
    Registry::currentUser().deleteValue(key, QStringLiteral("Server"));
    Registry::currentUser().deleteValue(key, QStringLiteral("Enabled"));
  }
  void TearDown() override {
    // SetUp is reused to delete the values again. It also installs the text object once more, so
    // the reset to null has to come after it, while the object still exists.
    SetUp();
    DllSetLexivar(nullptr);
  }
  const QString key = QStringLiteral("software\\TrevoZul\\Weftorane\\Update");
  ComPtr<InfoTexts> texts = makeComObject<InfoTexts>();
};

// Three states give message 57: neither value set, an address without the switch, and the switch
// without an address. In the second the server could be reached, yet its log must stay empty.
TEST_F(CheckForUpdate, SwitchedOffOrWithoutAnAddressItSaysSoAndAsksNoServer) {
  veyra::test::HttpFolderServer http(root);
  CMainFrame frame(CMainFrame::Options{});
  ASSERT_TRUE(frame.handlesCommand(cmd::CheckForUpdate));
  frame.onCommand(cmd::CheckForUpdate);  // nothing set: off by default
  Registry::currentUser().setString(key, QStringLiteral("Server"), http.url());
  frame.onCommand(cmd::CheckForUpdate);
  Registry::currentUser().setDword(key, QStringLiteral("Enabled"), 1);
  Registry::currentUser().deleteValue(key, QStringLiteral("Server"));
  frame.onCommand(cmd::CheckForUpdate);
  EXPECT_EQ(texts->infos, std::vector<int>({57, 57, 57}));
  EXPECT_TRUE(http.requests().isEmpty());

  // Switched on with an address and no patch there: the list is asked for, then 50.
  Registry::currentUser().setString(key, QStringLiteral("Server"), http.url());
  texts->infos.clear();
  frame.onCommand(cmd::CheckForUpdate);
  EXPECT_EQ(texts->infos, std::vector<int>({55, 50}));
  EXPECT_EQ(http.requests(), QStringList({QStringLiteral("/DIZOvuridiz/Patches")}));
}

// The whole command against a signed patch: the user agrees twice and picks a folder.
class CheckForUpdateSigned : public SignedPatch {
 protected:
  void SetUp() override {
    SignedPatch::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be tested here before
    // keyring and folder are used.
    if (IsSkipped()) return;
    program() = veyra::test::freshDir(QStringLiteral("program"));
    // Puts the installed level at 7, the one the readme of folder 3.60.08 names.
    writeFile(program() + QStringLiteral("/Patch.txt"), "3.60/7 #x#\n");
    // The pointer really leads to a QString and must not be used as an application object. The
    // accessor set next ignores its argument and returns program().
    DllSetVeyraAppItf(reinterpret_cast<CVeyraAppItf*>(&program()));
    SetAppDirectoryAccessor([](CVeyraAppItf*) { return program(); });
    DllSetLexivar(texts.Get());
    Registry::currentUser().setDword(key, QStringLiteral("Enabled"), 1);
    saved = updateEnvironment();
    // The folder choice returns the download folder without showing a dialog, and the test's own
    // keyring takes the place of the usual one. The lambda holds this fixture, so TearDown must
    // put the saved environment back.
    updateEnvironment() = {[this](QWidget*, const QString&, const QString&) { return local; }, keyring};
  }
  void TearDown() override {
    // After a skip nothing was saved, and restoring would install an empty environment.
    if (IsSkipped()) return;
    updateEnvironment() = saved;
    Registry::currentUser().deleteValue(key, QStringLiteral("Server"));
    Registry::currentUser().deleteValue(key, QStringLiteral("Enabled"));
    DllSetLexivar(nullptr);
    SetAppDirectoryAccessor(nullptr);
    DllSetVeyraAppItf(nullptr);
    SignedPatch::TearDown();
  }
  // Static, so the captureless accessor can reach it and the pointer handed out in SetUp outlives
  // the fixture object.
  static QString& program() {
    static QString p;
    return p;
  }
  // Runs the command in a shown frame; true when the frame closed afterwards.
  bool runClosesTheFrame(const QString& server) {
    Registry::currentUser().setString(key, QStringLiteral("Server"), server);
    CMainFrame frame(CMainFrame::Options{});
    frame.show();
    frame.onCommand(cmd::CheckForUpdate);
    for (int i = 0; i < 100 && frame.isVisible(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !frame.isVisible();
  }
  // The installer is a process of its own and may write after the frame has closed, so the file is
  // looked for during up to 5 seconds.
  bool markerWritten() {
    for (int i = 0; i < 50; ++i) {
      if (QFile::exists(local + QStringLiteral("/marker"))) return true;
      QThread::msleep(100);
    }
    return false;
  }
  const QString key = QStringLiteral("software\\TrevoZul\\Weftorane\\Update");
  ComPtr<AnsweringTexts> texts = makeComObject<AnsweringTexts>();
  QString local = veyra::test::freshDir(QStringLiteral("download"));
  UpdateEnvironment saved;
};

TEST_F(CheckForUpdateSigned, AVerifiedPatchRunsItsInstallerWithTheSwitchAndTheFrameCloses) {
  // This installer writes its first argument into the marker, which lets the test read the switch
  // it was started with. Being a changed file, it needs new digests and then a new signature.
  writeFile(folder + QStringLiteral("/PatchSetup"), "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/marker\"\n");
  writeFile(folder + QStringLiteral("/digests"), patchDigests(folder));
  resign();
  veyra::test::HttpFolderServer http(root);
  EXPECT_TRUE(runClosesTheFrame(http.url()));
  // Question 25 comes after the signature check: the test with the altered archive below gets 24
  // alone.
  EXPECT_EQ(texts->confirmations, std::vector<int>({24, 25}));
  ASSERT_TRUE(markerWritten());
  QFile marker(local + QStringLiteral("/marker"));
  ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
  EXPECT_EQ(marker.readAll(), QByteArray("/wtac\n"));
  EXPECT_TRUE(texts->errors.empty());
}

TEST_F(CheckForUpdateSigned, APatchThatDoesNotVerifyRunsNothingTellsItAndTheFrameStillCloses) {
  // Changed after signing and not signed again, so the files download but the check fails. The
  // command then reports 6100, does not ask 25 and leaves the installer without the execute right.
  writeFile(folder + QStringLiteral("/Patch.zip"), "archive bytez");
  veyra::test::HttpFolderServer http(root);
  EXPECT_TRUE(runClosesTheFrame(http.url()));
  EXPECT_EQ(texts->errors, std::vector<int>({6100}));
  EXPECT_EQ(texts->confirmations, std::vector<int>({24}));
  EXPECT_FALSE(QFile::exists(local + QStringLiteral("/marker")));
  EXPECT_FALSE(QFileInfo(local + QStringLiteral("/PatchSetup")).isExecutable());
}

}  // namespace
}  // namespace veyra::shell
