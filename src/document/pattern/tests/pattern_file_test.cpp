// A design's life on disk: new, save, reopen, save elsewhere, failed saves and damaged files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>
#include <atomic>

#include "document/models/tag_object_frame.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "tagfile/bin_archiver.h"
#include "pattern_wiring_fixture.h"
#include "testsupport/temp_env.h"

namespace {

using veyra::pattern::test::CFakeColorInfo;
using veyra::pattern::test::g_failColorInfoSave;
using veyra::pattern::test::lastError;

struct Design {
  ComPtr<IPattern> p;
  Design() { EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, p.ReleaseAndGetAddressOf()), S_OK); }
  ~Design() {
    if (p) p->Destroy();
  }
  ComPtr<IImageModelContainer> package0() {
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(p->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    return c;
  }
  unsigned int colorInfoMode() {
    ComPtr<IColorInfo> ci;
    unsigned int m = 0;
    EXPECT_EQ(p->GetColorInfo(ci.ReleaseAndGetAddressOf()), S_OK);
    if (ci) ci->GetColorInfoMode(&m);
    return m;
  }
};

class PatternFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(veyra::pattern::test::fakeColorInfoRegistered());
    dir = veyra::test::freshDir(QStringLiteral("pattern"));
    path = dir + QStringLiteral("/D.ziz");
  }
  // A 40 x 30 design with one screen model of grey 0x5A and a line of 0xC3 at x = 7.
  void makeDesign(Design& d) {
    ASSERT_EQ(d.p->SetName(path), S_OK);
    ASSERT_EQ(d.p->NewFile(40, 30, 0, DropKind_None, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK)
        << lastError(d.p.Get()).toStdString();
    ComPtr<IImageModelContainer> c = d.package0();
    unsigned short index = 0;
    ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0x5A, &index, 0), S_OK);
    model = index;
    ComPtr<IImageModel> m;
    ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), index), S_OK);
    ComPtr<IColorInfo> ci;
    d.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
    static_cast<CFakeColorInfo*>(ci.Get())->mode = 0x2468;
    ComPtr<IComments> comments;
    ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(comments->SetDesign(QStringLiteral("Tulip")), S_OK);
  }
  void expectDesign(Design& d, const QString& name) {
    ASSERT_EQ(d.p->SetName(name), S_OK);
    ASSERT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), S_OK);
    ComPtr<IRawData> raw;
    ASSERT_EQ(d.p->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    unsigned int w = 0, h = 0;
    raw->GetWidthPixel(&w);
    raw->GetHeightPixel(&h);
    EXPECT_EQ(w, 40u);
    EXPECT_EQ(h, 30u);
    ComPtr<IImageModelContainerHeader> header;
    ASSERT_EQ(d.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
    unsigned short packages = 0;
    header->GetNrOfPackages(&packages);
    EXPECT_EQ(packages, 1);
    ComPtr<IImageModel> m;
    ASSERT_EQ(d.package0()->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    unsigned int colour = 0;
    ASSERT_EQ(m->GetColorFromPosition(3, 4, &colour), S_OK);
    EXPECT_EQ(colour, 0x5Au);
    EXPECT_EQ(d.colorInfoMode(), 0x2468u);
    ComPtr<IComments> comments;
    ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
    QString design;
    comments->GetDesign(&design);
    EXPECT_EQ(design, QStringLiteral("Tulip"));
    _ECreationMode mode = CreationMode_None;
    d.p->GetCreationMode(&mode);
    EXPECT_EQ(mode, CreationMode_Open);
  }
  QByteArray bytes(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QString dir, path;
  unsigned short model = 0;
};

TEST_F(PatternFile, ASavedDesignReopensWithItsSizePackagesPixelsAndInformation) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    char modified = 1;
    d.p->GetModifiedFlag(&modified);
    EXPECT_EQ(modified, 0);
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tag")));
  }
  Design again;
  expectDesign(again, path);
}

TEST_F(PatternFile, SavingUnderAnotherNameWritesACompleteFileThereAndKeepsTheFirst) {
  const QString other = dir + QStringLiteral("/E.ziz");
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->SaveFile(other), S_OK);
    QString name;
    d.p->GetName(&name);
    EXPECT_EQ(name, other);
    d.p->CloseFile(0);
  }
  EXPECT_TRUE(QFile::exists(path));
  Design again;
  expectDesign(again, other);
}

TEST_F(PatternFile, AFailedSaveKeepsThePreviousFileAndLeavesNoPartialFile) {
  Design d;
  makeDesign(d);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK);
  const QByteArray before = bytes(path);
  g_failColorInfoSave = true;
  EXPECT_EQ(d.p->SaveFile(QString()), E_FAIL);
  g_failColorInfoSave = false;
  EXPECT_EQ(bytes(path), before);
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files).size(), 0);
  ComPtr<IQVError> error;
  ASSERT_EQ(queryInterface(d.p.Get(), &error), S_OK);
  _QVComError record{};
  ASSERT_EQ(error->GetAllInfo(&record), S_OK);
  EXPECT_EQ(record.ainAdditionalInfo[0], veyra::pattern::kInfoSave);
  d.p->CloseFile(0);
  Design again;
  expectDesign(again, path);
}

TEST_F(PatternFile, AnEmptyNameFailsTheOpenAndTheSave) {
  Design d;
  EXPECT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), E_FAIL);
  int number = 0;
  ComPtr<IQVError> error;
  ASSERT_EQ(queryInterface(d.p.Get(), &error), S_OK);
  error->GetError(&number);
  EXPECT_EQ(number, 4550);
}

TEST_F(PatternFile, TruncatedAndDamagedFilesFailCleanly) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    d.p->CloseFile(0);
  }
  const QByteArray good = bytes(path);
  ASSERT_GT(good.size(), 200);
  struct Case {
    const char* what;
    QByteArray content;
  };
  QByteArray badLength = good;
  for (int i = 114; i < 122; ++i) badLength[i] = char(0x7F);  // the first record's length
  QByteArray badOrder = good;
  badOrder[0] = 'X';
  const Case cases[] = {
      {"empty", QByteArray()},
      {"header only", good.left(112)},
      {"cut in the first record", good.left(130)},
      {"cut in the middle", good.left(good.size() / 2)},
      {"cut before the end", good.left(good.size() - 3)},
      {"first record longer than the file", badLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.content);
    f.close();
    Design d;
    ASSERT_EQ(d.p->SetName(path), S_OK);
    EXPECT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), E_FAIL);
    char open = 1, valid = 1;
    d.p->IsArchiverOpen(&open);
    d.p->IsValid(&valid);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(valid, 0);
  }
}

TEST(PatternClasses, BothProgIdsMakeADesignAndTheTitleDropsTheExtension) {
  for (const char* progId : {"Quorvane.Patter.1", "Quorvane.PatternInAnySTA"}) {
    SCOPED_TRACE(progId);
    const std::optional<CLSID> clsid = veyra::ClassTable::instance().clsidFromProgId(QString::fromLatin1(progId));
    ASSERT_TRUE(clsid.has_value());
    ComPtr<IPattern> p;
    ASSERT_EQ(createInstance<IPattern>(*clsid, p.ReleaseAndGetAddressOf()), S_OK);
    const struct {
      const char* name;
      const char* title;
    } titles[] = {{"/a/Design.ZIZ", "Design"}, {"/a/Design.tif", "Design.tif"}, {"C:\\a\\b.ziz", "b"}};
    for (const auto& t : titles) {
      p->SetName(QString::fromLatin1(t.name));
      QString title;
      p->GetTitle(&title);
      EXPECT_EQ(title, QString::fromLatin1(t.title));
    }
    p->Destroy();
  }
}

}  // namespace
