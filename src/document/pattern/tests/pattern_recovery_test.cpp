// A design whose program died while it ran opens again from the files it left behind, with
// the changeable parts its last SaveVariableTags wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "document/models/tag_object_frame.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/color_info.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "testsupport/child_process.h"
#include "testsupport/overview_stub.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pattern_recovery_test {

namespace {

using veyra::test::DesignSnapshot;

// The design file and its companions as a dead process leaves them: copied while open.
void copyAsLeftBehind(IPattern* d, const QString& toDir) {
  QString design, tmp, tag;
  ASSERT_EQ(d->GetName(&design), S_OK);
  ASSERT_EQ(d->GetTmpFileName(&tmp), S_OK);
  ASSERT_EQ(d->GetTagFileName(&tag), S_OK);
  for (const QString& f : {design, tmp, tag}) {
    ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
    ASSERT_TRUE(QFile::copy(f, toDir + QLatin1Char('/') + QFileInfo(f).fileName())) << f.toStdString();
  }
}

// The lines of the saved version are still in the cache when the run ends, so they come
// back from the design file; the comments come from the tag companion.
TEST(DesignRecovery, ADesignLeftBehindAfterSavingItsTagsOpensWithTheirLastState) {
  const QString dir = veyra::test::freshDir(QStringLiteral("recovery"));
  const QString left = dir + QStringLiteral("/left");
  ASSERT_TRUE(QDir().mkpath(left));
  DesignSnapshot saved;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(dir + QStringLiteral("/D.ziz"), {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    saved = veyra::test::snapshotPixels(d.Get());
    veyra::test::restampDesign(d.Get(), 2);
    ASSERT_EQ(d->SaveVariableTags(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    copyAsLeftBehind(d.Get(), left);
    ASSERT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(left + QStringLiteral("/D.ziz")), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(veyra::test::snapshotDifferences(saved, veyra::test::snapshotPixels(d.Get())), QStringList());
  EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(2));
  char modified = 0;
  ASSERT_EQ(d->GetModifiedFlag(&modified), S_OK);
  EXPECT_TRUE(modified);
  EXPECT_EQ(d->CloseFile(0), S_OK);
  d->Destroy();
}

// An overview whose record fails: the save fails after the lines were written.
class CFailingOverviewRecord : public ComObject<CFailingOverviewRecord, veyra::test::OverviewStub, CQVErrorImpl,
                                                CTagObjectFrame<CFailingOverviewRecord>> {
 public:
  CFailingOverviewRecord() : ComObject(veyra::pattern::kOverviewRecord.mainID, 0, 100) {}
  void SaveAsTagObj(CBinFileArchiver*) override { VEYRA_THROW(CVeyraException::Unexpected); }
  void LoadAsTagObj(CBinFileArchiver*) override {}
  std::uint64_t GetSavedBytes() override {
    SetLength(0);
    return 0;
  }
};

// The design at path opens with these pixels and the comments of this version.
void expectOpensAs(const QString& path, const DesignSnapshot& pixels, unsigned version) {
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(path), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(veyra::test::snapshotDifferences(pixels, veyra::test::snapshotPixels(d.Get())), QStringList());
  EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(version));
  EXPECT_EQ(d->CloseFile(0), S_OK);
  d->Destroy();
}

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A design larger than its cache, with a screen added and every line changed, so that its
// lines lie in the cache, in the temporary companion and in the design file: a save that
// fails after writing them keeps the previous file and every edit; the next save keeps
// them too, and the design opens again as edited.
TEST(DesignRecovery, ASaveFailingAfterTheLinesKeepsTheFileAndTheEditsForTheNextSave) {
  const QString dir = veyra::test::freshDir(QStringLiteral("recovery-failed-save"));
  const QString path = dir + QStringLiteral("/D.ziz");
  ComPtr<IPattern> d = veyra::test::buildDesign(path, {800, 400, false, 1});
  ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  const QByteArray before = contentOf(path);
  ComPtr<IColorInfo> info;
  ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(info->AddScreenAndForceCompressMode(HalftoneMode_256, nullptr, 0, 0, 1, 0, -1, 1, 0,
                                                CompressMode_Compressed, CMYKProperty_None, 0),
            S_OK);
  info.Reset();
  veyra::test::restampDesign(d.Get(), 2);
  QString tmp;
  ASSERT_EQ(d->GetTmpFileName(&tmp), S_OK);
  ASSERT_GT(QFileInfo(tmp).size(), 0) << "the fixture must send changed lines to the temporary companion";
  const DesignSnapshot edited = veyra::test::snapshotPixels(d.Get());
  ComPtr<IOverview> overview;
  ASSERT_EQ(d->GetOverview(overview.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetOverview(makeComObject<CFailingOverviewRecord>().Get()), S_OK);
  EXPECT_EQ(d->SaveFile(QString()), E_FAIL);
  EXPECT_EQ(contentOf(path), before);
  EXPECT_EQ(veyra::test::snapshotDifferences(edited, veyra::test::snapshotPixels(d.Get())), QStringList());
  ASSERT_EQ(d->SetOverview(overview.Get()), S_OK);
  ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(veyra::test::snapshotDifferences(edited, veyra::test::snapshotPixels(d.Get())), QStringList());
  ASSERT_EQ(d->CloseFile(0), S_OK);
  d->Destroy();
  expectOpensAs(path, edited, 2);
}

// Saves one after another leave the tag companion empty; tags written between two saves are
// emptied by the second, so a design left behind after it opens as that save wrote it.
TEST(DesignRecovery, EverySaveLeavesTheTagCompanionEmptyEvenAfterTagsWereWritten) {
  const QString dir = veyra::test::freshDir(QStringLiteral("recovery-saves"));
  const QString left = dir + QStringLiteral("/left");
  ASSERT_TRUE(QDir().mkpath(left));
  DesignSnapshot saved;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(dir + QStringLiteral("/D.ziz"), {});
    QString tag;
    ASSERT_EQ(d->GetTagFileName(&tag), S_OK);
    for (int save = 0; save < 2; ++save) {
      ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
      EXPECT_EQ(QFileInfo(tag).size(), 0) << "save " << save;
    }
    veyra::test::restampDesign(d.Get(), 3);
    ASSERT_EQ(d->SaveVariableTags(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    ASSERT_GT(QFileInfo(tag).size(), 0);
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    EXPECT_EQ(QFileInfo(tag).size(), 0) << "the tags written since the last save are emptied";
    saved = veyra::test::snapshotPixels(d.Get());
    copyAsLeftBehind(d.Get(), left);
    ASSERT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
  expectOpensAs(left + QStringLiteral("/D.ziz"), saved, 3);
}

// Run as a child: opens the design with a cache of a single line, so that every changed line
// goes to the temporary companion, changes every line, and waits to be killed. With
// VEYRA_RUN_TAGS it writes its tags after the first change and changes every line again,
// so the lines the tags point at are given up while the tags still name them.
TEST(DesignRunChild, ChangesLinesUntilKilled) {
  const QString path = QString::fromLocal8Bit(qgetenv("VEYRA_RUN_DESIGN"));
  if (path.isEmpty()) GTEST_SKIP() << "runs as the child of the run test";
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(path), S_OK);
  ASSERT_EQ(d->OpenFileWithVariableModelSize(PatternAccess_ReadWrite, LoadModelMode_Min), S_OK)
      << veyra::test::errorText(d.Get()).toStdString();
  veyra::test::restampDesign(d.Get(), 2);
  if (!qgetenv("VEYRA_RUN_TAGS").isEmpty()) {
    ASSERT_EQ(d->SaveVariableTags(), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    veyra::test::restampDesign(d.Get(), 3);
  }
  std::fputs("changed\n", stdout);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::hours(1));
}

class DesignRun : public ::testing::Test {
 protected:
  void SetUp() override {
    path = veyra::test::freshDir(QStringLiteral("run")) + QStringLiteral("/D.ziz");
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {300, 200, false, 1});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    for (unsigned int v : {1u, 2u}) {
      veyra::test::restampDesign(d.Get(), v);
      stamped[v] = veyra::test::snapshotPixels(d.Get());
    }
    d->CloseFile(0);
    d->Destroy();
  }

  // Runs the child until it has changed its lines, then kills it.
  void runAndKill(bool writeTags) {
    std::vector<std::pair<QString, QString>> env{{QStringLiteral("VEYRA_RUN_DESIGN"), path}};
    if (writeTags) env.emplace_back(QStringLiteral("VEYRA_RUN_TAGS"), QStringLiteral("1"));
    QProcess child;
    veyra::test::startTestChild(child, QStringLiteral("DesignRunChild.*"), env);
    QByteArray out;
    while (!out.contains("changed\n")) {
      ASSERT_TRUE(child.waitForReadyRead(120000)) << (out + child.readAllStandardError()).toStdString();
      out += child.readAllStandardOutput();
    }
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(60000));
  }

  ComPtr<IPattern> open() {
    ComPtr<IPattern> d;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(d->SetName(path), S_OK);
    const HRESULT hr = d->OpenFile(PatternAccess_ReadWrite);
    EXPECT_EQ(hr, S_OK) << veyra::test::errorText(d.Get()).toStdString();
    if (SUCCEEDED(hr)) return d;
    d->Destroy();
    return {};
  }

  static void close(ComPtr<IPattern>& d) {
    d->CloseFile(0);
    d->Destroy();
  }

  QString path;
  DesignSnapshot stamped[3];
};

// The lines of one model in a snapshot, line by line (after the model's 24-byte shape).
QList<QByteArray> linesOf(const QByteArray& model, int height) {
  QList<QByteArray> lines;
  for (qsizetype at = 24; at + 4 * height <= model.size(); at += 4 * height) lines << model.mid(at, 4 * height);
  return lines;
}

TEST_F(DesignRun, AKilledRunOpensAgainWithWhatItsFilesDescribe) {
  {
    SCOPED_TRACE("lines changed, no tags written: the design as saved");
    runAndKill(false);
    ComPtr<IPattern> d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(veyra::test::snapshotDifferences(stamped[1], veyra::test::snapshotPixels(d.Get())), QStringList());
    EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(1));
    close(d);
  }
  {
    // Every line is the saved one or the one the tags were written with: none of the lines
    // changed after them, and nothing that is no line at all.
    SCOPED_TRACE("lines changed again after the tags: the state of the tags");
    runAndKill(true);
    ComPtr<IPattern> d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(2));
    const DesignSnapshot now = veyra::test::snapshotPixels(d.Get());
    ASSERT_EQ(now.keys(), stamped[2].keys());
    int fromTags = 0;
    for (const QString& model : now.keys()) {
      if (!model.startsWith(QStringLiteral("package"))) continue;
      const int h = 200;
      const auto got = linesOf(now[model], h), saved = linesOf(stamped[1][model], h);
      const auto tags = linesOf(stamped[2][model], h);
      ASSERT_EQ(got.size(), saved.size()) << model.toStdString();
      for (qsizetype x = 0; x < got.size(); ++x) {
        EXPECT_TRUE(got[x] == saved[x] || got[x] == tags[x]) << model.toStdString() << " line " << x;
        if (got[x] != saved[x]) ++fromTags;
      }
    }
    EXPECT_GT(fromTags, 0);
    close(d);
  }
}

// Companions that do not fit the design file are set aside beside it, whole, and logged;
// the design opens as it was saved.
TEST_F(DesignRun, CompanionsThatDoNotFitTheDesignAreSetAsideAndTheDesignOpensAsSaved) {
  const struct {
    const char* what;
    const char* companion;
    qint64 (*cutTo)(qint64 size);
  } cases[] = {
      {"the tag companion ends inside a record", ".tag", [](qint64 n) { return n - 5; }},
      {"the lines lie beyond the temporary companion", ".tmp", [](qint64 n) { return n / 4; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runAndKill(true);
    QFile damaged(path + QLatin1String(c.companion));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    ASSERT_GT(damaged.size(), 16);
    ASSERT_TRUE(damaged.resize(c.cutTo(damaged.size())));
    damaged.close();
    QMap<QString, QByteArray> left;
    for (const char* name : {".tag", ".tmp"}) {
      QFile f(path + QLatin1String(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      left.insert(QLatin1String(name), f.readAll());
    }
    QStringList logged;
    const auto previous =
        veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { logged << text; });
    ComPtr<IPattern> d = open();
    veyra::setPlatformLogHandler(previous);
    ASSERT_TRUE(d);
    EXPECT_EQ(veyra::test::snapshotDifferences(stamped[1], veyra::test::snapshotPixels(d.Get())), QStringList());
    EXPECT_EQ(veyra::test::designText(d.Get()), veyra::test::versionMarker(1));
    EXPECT_TRUE(logged.filter(QStringLiteral("set aside")).size() == 1) << logged.join('\n').toStdString();
    for (const auto& [name, bytes] : left.asKeyValueRange()) {
      QFile aside(path + name + QStringLiteral(".aside1"));
      ASSERT_TRUE(aside.open(QIODevice::ReadOnly)) << aside.fileName().toStdString();
      EXPECT_EQ(aside.readAll(), bytes) << name.toStdString();
      aside.close();
      aside.remove();
    }
    close(d);
  }
}

}  // namespace

}  // namespace pattern_recovery_test
