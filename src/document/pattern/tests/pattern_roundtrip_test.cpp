// A full design saved here reads back whole in another process, also after a save under
// another name, and its file holds the records of the design file's layout.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/child_process.h"
#include "testsupport/settings_3_00_fake.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pattern_roundtrip_test {

namespace {

using veyra::test::DesignRecord;
using veyra::test::DesignSnapshot;

QString envPath(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Run as a child by the round trip: opens the design the parent saved and writes down what it holds.
TEST(DesignRoundTripChild, OpensTheDesignAndWritesItsSnapshot) {
  const QString design = envPath("VEYRA_ROUNDTRIP_DESIGN");
  if (design.isEmpty()) GTEST_SKIP() << "runs as the child of the round trip";
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(design), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  const QString out = envPath("VEYRA_ROUNDTRIP_SNAPSHOT");
  veyra::test::writeSnapshot(out, veyra::test::snapshotDesign(d.Get(), out + QStringLiteral(".scratch")));
  EXPECT_EQ(d->CloseFile(0), S_OK);
  d->Destroy();
}

class DesignRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { dir = veyra::test::freshDir(QStringLiteral("roundtrip")); }

  DesignSnapshot openedElsewhere(const QString& design) {
    const QString out = dir + QStringLiteral("/child.snapshot");
    QFile::remove(out);
    QString output;
    EXPECT_TRUE(veyra::test::runTestChild(
        QStringLiteral("DesignRoundTripChild.*"),
        {{QStringLiteral("VEYRA_ROUNDTRIP_DESIGN"), design}, {QStringLiteral("VEYRA_ROUNDTRIP_SNAPSHOT"), out}},
        &output))
        << output.toStdString();
    return veyra::test::readSnapshot(out);
  }

  // The 3.00 copy of a design; only the copy reads the settings of the old form.
  HRESULT copy3_00(IPattern* d, const QString& name) {
    auto settings = makeComObject<veyra::test::CFake3_00Settings>();
    settings->dir = dir + QLatin1Char('/');
    DllGetVeyraRegistry(settings->real.ReleaseAndGetAddressOf(), true);
    DllSetVeyraRegistry(settings.Get());
    const HRESULT copied = d->SaveFileAs_3_00(name);
    DllSetVeyraRegistry(settings->real.Get());
    return copied;
  }

  QString dir;
};

TEST_F(DesignRoundTrip, EveryPartAndPixelReadsBackInAnotherProcessAlsoAfterSaveAs) {
  const QString first = dir + QStringLiteral("/D.ziz"), second = dir + QStringLiteral("/E.ziz");
  DesignSnapshot saved, savedAs;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(first, {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    saved = veyra::test::snapshotDesign(d.Get(), dir + QStringLiteral("/scratch"));
    ASSERT_EQ(d->SaveFile(second), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    savedAs = veyra::test::snapshotDesign(d.Get(), dir + QStringLiteral("/scratch"));
    ASSERT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
  EXPECT_EQ(veyra::test::snapshotDifferences(saved, savedAs), QStringList());
  // Three packages' worth of models at least: background, two screens, mask, picture, a second package.
  ASSERT_GE(saved.size(), 16);
  // A colour of a colour book the other process cannot consult keeps its key.
  const QByteArray book(reinterpret_cast<const char*>(u"Fab 2"), 10);
  EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const QByteArray& r) { return r.contains(book); }));
  for (const QString& file : {first, second}) {
    SCOPED_TRACE(file.toStdString());
    const DesignSnapshot read = openedElsewhere(file);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(veyra::test::snapshotDifferences(saved, read), QStringList());
  }
}

// The quick mask is stored as a mask and comes back as the quick mask: saved and reopened
// twice, the design holds it once, and no ordinary mask beside it.
TEST_F(DesignRoundTrip, AQuickMaskSavedAndReopenedTwiceIsOneQuickMask) {
  const QString path = dir + QStringLiteral("/Q.ziz");
  const auto masks = [](IPattern* d) {
    ComPtr<IMaskInfoHeader> header;
    unsigned short ordinary = 0, alpha = 0;
    EXPECT_EQ(d->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
    if (header) {
      EXPECT_EQ(header->GetNrOfMasks(&ordinary, &alpha), S_OK);
    }
    return ordinary;
  };
  const auto quickMask = [](IPattern* d) {
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IImageModel> m;
    short index = -1;
    if (c) {
      EXPECT_EQ(c->GetQuickMask(m.ReleaseAndGetAddressOf(), &index), S_OK);
    }
    return index;
  };
  short made = -1;
  unsigned short ordinary = 0;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
    ComPtr<IColorInfo> info;
    ASSERT_EQ(d->GetColorInfo(info.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(info->AddMask(ModelType_QuickMask, 0, -1, 0), S_OK) << veyra::test::errorText(info.Get()).toStdString();
    made = quickMask(d.Get());
    ordinary = masks(d.Get());
    ASSERT_GE(made, 0);
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    info.Reset();
    d->CloseFile(0);
    d->Destroy();
  }
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(testing::Message() << "reopened " << round << " times");
    ComPtr<IPattern> d;
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(d->SetName(path), S_OK);
    ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    EXPECT_EQ(quickMask(d.Get()), made);
    EXPECT_EQ(masks(d.Get()), ordinary);
    ASSERT_EQ(d->SetModifiedFlag(1), S_OK);
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->CloseFile(0);
    d->Destroy();
  }
}

// A command's temporary copy, taken out again, leaves no entry behind in the saved file: the
// reopened package holds the models it held before.
TEST_F(DesignRoundTrip, ATemporaryModelTakenOutLeavesNoEntryInTheSavedFile) {
  const QString path = dir + QStringLiteral("/T.ziz");
  const auto models = [](IPattern* d) {
    ComPtr<IImageModelContainer> c;
    unsigned short n = 0;
    EXPECT_EQ(d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    if (c) {
      EXPECT_EQ(c->GetNrOfModels(&n), S_OK);
    }
    return n;
  };
  unsigned short before = 0;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
    before = models(d.Get());
    ComPtr<IImageModelContainer> c;
    ASSERT_EQ(d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf()), S_OK);
    unsigned short copy = 0;
    ASSERT_EQ(c->AddTemporaryModel(PixmapType_L08Compressed, ModelType_Screen, &copy), S_OK)
        << veyra::test::errorText(c.Get()).toStdString();
    ASSERT_EQ(c->RemoveTemporaryModel(copy), S_OK) << veyra::test::errorText(c.Get()).toStdString();
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    EXPECT_EQ(models(d.Get()), before);
    d->CloseFile(0);
    d->Destroy();
  }
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(d->SetName(path), S_OK);
  ASSERT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  EXPECT_EQ(models(d.Get()), before);
  d->CloseFile(0);
  d->Destroy();
}

TEST_F(DesignRoundTrip, TheSavedFileHoldsEveryPartsRecordWithItsIdsAndVersion) {
  const QString path = dir + QStringLiteral("/D.ziz");
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->CloseFile(0);
    d->Destroy();
  }
  const std::vector<DesignRecord> records = veyra::test::designRecords(path);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().end, static_cast<std::uint64_t>(QFile(path).size()));
  struct Expected {
    const char* part;
    short mainID, subID, version;
  };
  // In the order the design file is written; the colour information's own records follow it.
  const Expected parts[] = {
      {"raw data", 16984, 0, 102},         {"comments", 16984, 20, 102},       {"colour information", 16584, 0, 101},
      {"container header", 16904, 0, 107}, {"annotation list", 21384, 0, 501}, {"vector list", 21884, 0, 503},
      {"embedded objects", 24384, 0, 100}, {"overview", 17784, 0, 101},        {"auto cut", 17384, 0, 100},
      {"profile", 23384, 0, 112},
  };
  std::size_t from = 0;
  for (const Expected& e : parts) {
    SCOPED_TRACE(e.part);
    const auto it = std::find_if(records.begin() + static_cast<std::ptrdiff_t>(from), records.end(),
                                 [&](const DesignRecord& r) { return r.mainID == e.mainID && r.subID == e.subID; });
    ASSERT_NE(it, records.end()) << "not found in its place";
    EXPECT_EQ(it->version, e.version);
    from = static_cast<std::size_t>(it - records.begin()) + 1;
  }
}

TEST_F(DesignRoundTrip, TheFullDesignExtractsToWellFormedXml) {
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
  const QString path = dir + QStringLiteral("/D.ziz"), xml = dir + QStringLiteral("/D.xml");
  ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
  ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
  // Every record the saved file holds is asked for (read from a copy: the design holds its file).
  const QString copy = dir + QStringLiteral("/copy.ziz");
  ASSERT_TRUE(QFile::copy(path, copy));
  std::vector<_XMLTagID> ids;
  for (const DesignRecord& r : veyra::test::designRecords(copy)) {
    const short main = r.mainID;
    if (std::none_of(ids.begin(), ids.end(),
                     [&](const _XMLTagID& t) { return t.shMainID == main && t.shSubID == r.subID; }))
      ids.push_back({main, r.subID});
  }
  ASSERT_EQ(d->ExtractXML(xml, static_cast<unsigned short>(ids.size()), ids.data()), S_OK)
      << veyra::test::errorText(d.Get()).toStdString();
  d->CloseFile(0);
  d->Destroy();
  QProcess lint;
  lint.start(xmllint, {QStringLiteral("--noout"), xml});
  ASSERT_TRUE(lint.waitForFinished(30000));
  EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
  QFile f(xml);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("<RawData>"));
  // A colorway's name outside ASCII and with markup characters survives as characters.
  EXPECT_TRUE(text.contains("<Name>\xC3\x89t\xC3\xA9 &amp; Nuit</Name>"));
}

// The 3.00 copy holds the first package's own models: those read back whole elsewhere.
TEST_F(DesignRoundTrip, TheFirstPackageReadsBackFromThe3_00CopyInAnotherProcess) {
  const QString path = dir + QStringLiteral("/D.ziz"), old = dir + QStringLiteral("/C.ziz");
  DesignSnapshot saved;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    ASSERT_EQ(copy3_00(d.Get(), old), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    saved = veyra::test::snapshotPixels(d.Get());
    d->CloseFile(0);
    d->Destroy();
  }
  const DesignSnapshot read = openedElsewhere(old);
  // The old form leaves out what it cannot hold (12-bit screens, virtual models), so the
  // models it keeps may have moved up; each must be one of the design's, pixel for pixel.
  const auto firstPackage = [](const DesignSnapshot& s) {
    QList<QByteArray> models;
    for (auto it = s.begin(); it != s.end(); ++it)
      if (it.key().startsWith(QStringLiteral("package 0 model"))) models << it.value();
    return models;
  };
  const QList<QByteArray> designModels = firstPackage(saved), copyModels = firstPackage(read);
  EXPECT_GE(copyModels.size(), 3);  // background, screen, mask, picture: what the old form holds
  // A virtual screen whose screen is real in package 1 stands in as an empty 8-bit screen.
  int standIns = 0;
  for (const QByteArray& m : copyModels) {
    const bool empty8Bit =
        m.left(8) == QByteArray::fromHex("0000000100000000") && m.mid(24).count('\0') == m.size() - 24;
    if (empty8Bit && !designModels.contains(m)) {
      ++standIns;
      continue;
    }
    EXPECT_TRUE(designModels.contains(m)) << m.left(24).toHex().toStdString();
  }
  EXPECT_EQ(standIns, 1);
}

// A design whose package 0 holds a screen, an ordinary mask and then the virtual model of a
// screen of package 1 (the test design): the copy drops the mask, holds an empty stand-in
// for the virtual model, and every screen's package table names a screen the copy holds.
TEST_F(DesignRoundTrip, EveryScreenOfThe3_00CopyNamesAScreenTheCopyHolds) {
  const QString path = dir + QStringLiteral("/D.ziz"), old = dir + QStringLiteral("/C.ziz");
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    ASSERT_EQ(copy3_00(d.Get(), old), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->CloseFile(0);
    d->Destroy();
  }
  ComPtr<IPattern> c;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, c.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(c->SetName(old), S_OK);
  ASSERT_EQ(c->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(c.Get()).toStdString();
  ComPtr<IScreenInfoHeader> header;
  ComPtr<IScreenInfo> screens;
  ASSERT_EQ(c->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(c->GetScreenInfo(screens.ReleaseAndGetAddressOf()), S_OK);
  unsigned short packages = 0, count = 0;
  ASSERT_EQ(c->GetNrOfPackages(&packages), S_OK);
  ASSERT_EQ(packages, 2);
  ASSERT_EQ(header->GetNrOfScreens(0, &count), S_OK);
  EXPECT_EQ(count, 4);  // every screen of the design is real somewhere
  int inSecond = 0;
  for (unsigned short s = 0; s < count; ++s) {
    for (unsigned short p = 0; p < packages; ++p) {
      short position = -1;
      ASSERT_EQ(screens->GetImageModelPosition(s, p, &position), S_OK);
      // Each screen but the background has its model in package 0, the stand-in included.
      if (p == 0) {
        EXPECT_EQ(position >= 0, s > 0) << "screen " << s;
      }
      if (position < 0) continue;
      SCOPED_TRACE(testing::Message() << "screen " << s << " package " << p << " model " << position);
      ComPtr<IImageModelContainer> container;
      ASSERT_EQ(c->GetImageModelContainer(p, container.ReleaseAndGetAddressOf()), S_OK);
      unsigned short n = 0;
      _ModelProperties* props = nullptr;
      ASSERT_EQ(container->GetModelsProperties(&n, &props), S_OK);
      ASSERT_LT(position, n);
      EXPECT_EQ(props[position].usModelType, ModelType_Screen);
      CoTaskMemFree(props);
      if (p == 1) ++inSecond;
    }
  }
  EXPECT_EQ(inSecond, 1);  // the screen of package 1
  c->CloseFile(0);
  c->Destroy();
}

// Closing a design ends its colour information whole: nothing else still holds it or its
// screens, which would keep them (and the design) alive.
// Nor any vector object: not the design's, not its preview's copies, not those its maker
// handed to the list.
TEST_F(DesignRoundTrip, ClosingTheDesignLeavesNoPartHeldElsewhere) {
  QStringList warnings;
  const auto previous = veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) {
    if (text.contains(QStringLiteral("outstanding reference"))) warnings << text;
  });
  const unsigned int liveBefore = veyra::test::liveTestVectorObjects();
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(dir + QStringLiteral("/D.ziz"), {});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    ComPtr<IPattern> preview;
    ASSERT_EQ(d->CreatePreview(preview.ReleaseAndGetAddressOf(), 0, 0, 24, 16, 12, 8), S_OK)
        << veyra::test::errorText(d.Get()).toStdString();
    EXPECT_GT(veyra::test::liveTestVectorObjects(), liveBefore);
    preview->CloseFile(0);
    preview->Destroy();
    d->CloseFile(0);
    d->Destroy();
  }
  veyra::setPlatformLogHandler(previous);
  EXPECT_EQ(warnings, QStringList());
  EXPECT_EQ(veyra::test::liveTestVectorObjects(), liveBefore);
}

}  // namespace

}  // namespace pattern_roundtrip_test
