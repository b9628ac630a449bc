/*
 * Checks the stored form of the colour information by saving it to bytes, examining or altering
 * them at fixed places, and loading them into another design. A record starts with a head of 14
 * bytes, holding the tag at 0, the version at 4 and the body size at 6; the body follows and
 * stores the positions of the child records counted from the start of the bytes. The helper struct
 * owns a design and offers saving, full loading and fast loading. Further tests cover damaged
 * records, two older forms and the XML export.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "color_info_fixture.h"
#include "document/designdata/error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/tag_object.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "tagfile/xml_archiver.h"
#include "testsupport/record_bytes.h"

using namespace veyra::test;

using namespace hueledger_test;
namespace err = veyra::designdata::err;

namespace {

// Copies the bytes because the place need not be aligned for a 64-bit read. Nothing checks the
// range, so callers make sure first that the bytes are long enough.
std::uint64_t u64At(const QByteArray& b, int at) {
  std::uint64_t v = 0;
  std::memcpy(&v, b.constData() + at, 8);
  return v;
}
unsigned short u16At(const QByteArray& b, int at) {
  unsigned short v = 0;
  std::memcpy(&v, b.constData() + at, 2);
  return v;
}
// QByteArray shares its data between copies, and the non-const data() separates them first, so
// writing into a copy leaves the original bytes unchanged.
void putU16(QByteArray& b, int at, unsigned short v) { std::memcpy(b.data() + at, &v, 2); }

// A design with its colour information, made the way the design makes it.
struct Design {
  Design() {
    d->addPackages(2);
    d->createColorInfo();
    info = d->colorInfo.Get();
    // A second interface of the same object: info changes the contents, tag saves and loads them.
    queryInterface(info, &tag);
  }
  // Called while the design is still held, since the members are released only after this body.
  ~Design() { info->Destroy(); }
  void screens(int n) {
    for (int i = 0; i < n; ++i) {
      ComPtr<IBaseColor> c = createInstance<IBaseColor>(CLSID_BaseColor);
      c->SetXYZ(float(10 * (i + 1)), 20, 30);
      ASSERT_EQ(info->AddScreen(HalftoneMode_256, c.Get(), 0, 0, 1, 0, -1, 1, 0, CMYKProperty_None, 0), S_OK);
    }
  }
  QByteArray saved(_EVersionToSave v = VersionToSave_Current) {
    // A failed save is reported here but does not stop the test, so tests that read at fixed
    // places check the size first.
    return written(true, [&](CBinFileArchiver* a) { EXPECT_EQ(tag->SaveTagObj_COM(a, v), S_OK) << lastError(info); });
  }
  // Loads bytes into this design's colour information; the archive stands for the design file.
  HRESULT load(const QByteArray& bytes, bool fast = false, bool designFile = true) {
    // Stays a failure unless the reading callback runs and replaces it.
    HRESULT hr = E_FAIL;
    reading(bytes, true, [&](CBinFileArchiver* a) {
      // The design hands this pointer out through GetArchiver. If it is the archive being read,
      // the load counts as one from the design file; null makes it a load from another archive,
      // which treats picture states differently.
      d->mainArchiver = designFile ? a : nullptr;
      hr = fast ? tag->FastLoadTagObj_COM(a) : tag->LoadTagObj_COM(a);
      d->mainArchiver = nullptr;
    });
    return hr;
  }
  // Takes the getter as a member pointer, so one helper serves those getters that only fill in a
  // number.
  unsigned short count(HRESULT (IColorInfo::*get)(unsigned short*)) {
    unsigned short n = 0;
    (info->*get)(&n);
    return n;
  }
  std::vector<_UIModelProperties> pictures() {
    unsigned short n = 0;
    _UIModelProperties* p = nullptr;
    info->GetPictureProperties(&n, &p);
    // The array belongs to the caller and is copied before it is freed; an empty list gives an
    // empty vector.
    std::vector<_UIModelProperties> out(p, p + n);
    CoTaskMemFree(p);
    return out;
  }
  QString colorwayName(unsigned short nr) {
    ComPtr<IColorwayHeader> h;
    // The text stands for a colorway that cannot be fetched, as after a fast load, and so differs
    // from an empty name.
    if (FAILED(info->GetColorwayHeader(nr, h.ReleaseAndGetAddressOf()))) return QStringLiteral("<none>");
    QString n;
    h->GetName(&n);
    return n;
  }

  ComPtr<CInfoDesign> d = makeComObject<CInfoDesign>();
  IColorInfo* info = nullptr;
  ComPtr<ITagObject> tag;
};

TEST(ColorInfoStored, ANewColourInformationWritesABareBodyAndOneColorway) {
  Design design;
  const QByteArray bytes = design.saved();
  ASSERT_GE(bytes.size(), 14 + 32);
  EXPECT_EQ(u16At(bytes, 0), 16584);
  EXPECT_EQ(u16At(bytes, 4), 101);
  EXPECT_EQ(u64At(bytes, 6), 32u);        // the body alone
  EXPECT_EQ(u16At(bytes, 14 + 2), 1);     // one colorway
  EXPECT_EQ(u64At(bytes, 14 + 6), 0u);    // no screen header
  // 14 bytes of head and 32 of body put the next record at 46.
  EXPECT_EQ(u64At(bytes, 14 + 14), 46u);  // colorway 0 right behind the body
  EXPECT_EQ(u64At(bytes, 14 + 22), 0u);   // no mask header
  EXPECT_EQ(u16At(bytes, 46), 17089);
  std::uint64_t deep = 0;
  design.tag->GetDeepSavedBytes_COM(&deep, VersionToSave_Current);
  // The deep size leaves out the record's own head of 14 bytes but includes the children, so
  // adding 14 gives the whole length.
  EXPECT_EQ(deep + 14, std::uint64_t(bytes.size()));
}

TEST(ColorInfoStored, StoredPositionsPointAtTheHeadsOfTheChildren) {
  Design design;
  design.screens(3);
  ASSERT_EQ(design.info->AddColorway(QStringLiteral("two")), S_OK);
  ASSERT_EQ(design.info->AddMask(ModelType_Mask, 0, -1, 0), S_OK);
  const QByteArray bytes = design.saved();
  const std::uint64_t screens = u64At(bytes, 14 + 6), colorway = u64At(bytes, 14 + 14), masks = u64At(bytes, 14 + 22);
  EXPECT_EQ(screens, 46u);
  // Checked before the tag is read at this position, which would otherwise lie outside the bytes.
  ASSERT_LT(masks, std::uint64_t(bytes.size()));
  EXPECT_EQ(u16At(bytes, int(screens)), 17084);
  EXPECT_EQ(u16At(bytes, int(colorway)), 17089);
  EXPECT_EQ(u16At(bytes, int(masks)), 17094);
  // Colorway 0's next position is the head of colorway 1, whose next position is 0.
  ComPtr<IColorwayHeader> first, second;
  design.info->GetColorwayHeader(0, first.ReleaseAndGetAddressOf());
  design.info->GetColorwayHeader(1, second.ReleaseAndGetAddressOf());
  // The start values are the opposite of what is expected, so a getter that writes nothing makes a
  // check fail.
  std::uint64_t next = 0, last = 1;
  // The positions are known only after the save above, which gives every colorway its place.
  first->GetOffsetToNextColorway(&next);
  second->GetOffsetToNextColorway(&last);
  EXPECT_EQ(u16At(bytes, int(next)), 17089);
  EXPECT_GT(next, colorway);
  EXPECT_EQ(last, 0u);
  std::uint64_t deep = 0;
  design.tag->GetDeepSavedBytes_COM(&deep, VersionToSave_Current);
  EXPECT_EQ(deep + 14, std::uint64_t(bytes.size()));
}

TEST(ColorInfoStored, SavedLoadedAndFastLoadedGiveTheSameObjects) {
  Design design;
  design.screens(3);
  ASSERT_EQ(design.info->AddColorway(QStringLiteral("Second")), S_OK);
  ASSERT_EQ(design.info->AddMask(ModelType_Mask, 0, -1, 0), S_OK);
  ASSERT_EQ(design.info->SetCurrentColorway(1, 0), S_OK);
  // Neither state is On, so the change made by loading from the design file can be seen in both.
  ASSERT_EQ(design.info->AddPictureProperties({2, SelectStatus_Ignore, SelectStatus_Off}), S_OK);
  const QByteArray bytes = design.saved();

  Design back;
  ASSERT_EQ(back.load(bytes), S_OK) << describe(back.info);
  EXPECT_EQ(back.count(&IColorInfo::GetNumberOfColorways), 2);
  EXPECT_EQ(back.count(&IColorInfo::GetCurrentColorway), 1);
  EXPECT_EQ(back.count(&IColorInfo::GetNumberOfMasks), 1);
  unsigned short screens = 0;
  back.info->GetNumberOfScreens(0, &screens);
  EXPECT_EQ(screens, 3);
  EXPECT_EQ(back.colorwayName(1), QStringLiteral("Second"));
  // Read from the design file, a picture is selected and an ignored one visible.
  const auto pictures = back.pictures();
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].usPackageNr, 2);
  EXPECT_EQ(pictures[0].eToggleStatus, SelectStatus_On);
  EXPECT_EQ(pictures[0].eSelectedStatus, SelectStatus_On);
  // Saved again, it gives the same bytes.
  EXPECT_EQ(back.saved().toHex().toStdString(),
            written(true,
                    [&](CBinFileArchiver* a) {
                      // The loaded copy now holds On for both states, so the source gets the same
                      // before the two saves are compared. The list is emptied first because a
                      // package can be listed only once.
                      design.info->SetPictureProperties(0, nullptr);
                      design.info->AddPictureProperties({2, SelectStatus_On, SelectStatus_On});
                      design.tag->SaveTagObj_COM(a, VersionToSave_Current);
                    })
                .toHex()
                .toStdString());

  Design other;
  ASSERT_EQ(other.load(bytes, false, false), S_OK);
  EXPECT_EQ(other.pictures()[0].eToggleStatus, SelectStatus_Ignore);  // another archive keeps them
  EXPECT_EQ(other.pictures()[0].eSelectedStatus, SelectStatus_Off);

  Design fast;
  // A fast load brings the counts, the current colorway's number and the screens, but no colorway
  // objects and no mask header.
  ASSERT_EQ(fast.load(bytes, true), S_OK) << lastError(fast.info);
  EXPECT_EQ(fast.count(&IColorInfo::GetNumberOfColorways), 2);
  EXPECT_EQ(fast.count(&IColorInfo::GetCurrentColorway), 1);
  fast.info->GetNumberOfScreens(0, &screens);
  EXPECT_EQ(screens, 3);
  EXPECT_EQ(fast.colorwayName(0), QStringLiteral("<none>"));
  ComPtr<IMaskInfoHeader> masks;
  fast.info->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf());
  EXPECT_FALSE(masks);
}

TEST(ColorInfoStored, DamagedOrNewerRecordsAreRefused) {
  Design source;
  source.screens(1);
  ASSERT_EQ(source.info->AddColorway(QStringLiteral("two")), S_OK);
  const QByteArray good = source.saved();
  // The source has two colorways, so a stored count of 3, 1 or 0 disagrees with the chain, and a
  // current number of 2 is one past the last. A picture entry takes 10 bytes, so 5000 of them
  // reach far beyond the body.
  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
    int error;
  } cases[] = {
      {"a newer version", [](QByteArray& b) { putU16(b, 4, 1000); }, veyra::tagfile::err::TagVersionTooNew},
      {"more colorways than the chain", [](QByteArray& b) { putU16(b, 14 + 2, 3); }, err::ColorwayOutOfRange},
      {"fewer colorways than the chain", [](QByteArray& b) { putU16(b, 14 + 2, 1); }, err::ColorwayOutOfRange},
      {"no colorway", [](QByteArray& b) { putU16(b, 14 + 2, 0); }, err::ColorwayOutOfRange},
      {"a current colorway past the end", [](QByteArray& b) { putU16(b, 14 + 4, 2); }, err::ColorwayOutOfRange},
      {"picture entries past the body", [](QByteArray& b) { putU16(b, 14 + 30, 5000); }, err::CountBeyondRecord},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = good;
    c.damage(bytes);
    Design back;
    EXPECT_EQ(back.load(bytes), E_FAIL);
    EXPECT_EQ(lastError(back.info), c.error) << describe(back.info);
  }
}

TEST(ColorInfoStored, AVersion100BodyHasNoPictures) {
  Design source;
  // The colorway keeps its place (its records are chained by position): two spare bytes
  // stand where the newer body has its picture count.
  const QByteArray colorway = source.saved().mid(14 + 32);
  Bytes b(true);
  // The size of 30 is three 16-bit and three 64-bit values, 6 + 24. The final 16-bit zero is the
  // spare pair outside the body, which keeps the colorway at 46.
  b.head(16584, 0, 100, 30).u16(0).u16(1).u16(0).u64(0).u64(14 + 32).u64(0).u16(0);
  QByteArray bytes = b.data() + colorway;
  Design back;
  // Gives the target a picture beforehand, so the empty list after loading shows that old entries
  // are dropped.
  back.info->AddPictureProperties({3, SelectStatus_On, SelectStatus_On});
  ASSERT_EQ(back.load(bytes), S_OK) << describe(back.info);
  EXPECT_TRUE(back.pictures().empty());
  short version = 0;
  back.tag->GetVersion_COM(&version);
  EXPECT_EQ(version, 101);
}

TEST(ColorInfoStored, ARepeatedPackageRebuildsThePictureListBeforeTheSizeIsTaken) {
  Design design;
  // Package 1 really has a picture, so a list rebuilt from the containers has exactly one entry.
  design.d->containers[1]->picture = true;
  _UIModelProperties twice[] = {{1, SelectStatus_Off, SelectStatus_Off}, {1, SelectStatus_On, SelectStatus_Off}};
  ASSERT_EQ(design.info->SetPictureProperties(2, twice), S_OK);
  const QByteArray bytes = design.saved();
  // The body is 32 bytes and 10 for the single entry; with both entries still counted it would be
  // 52.
  EXPECT_EQ(u64At(bytes, 6), 42u);
  EXPECT_EQ(u16At(bytes, 14 + 30), 1);
  EXPECT_EQ(u16At(bytes, 14 + 32), 1);
}

TEST(ColorInfoStored, TheOldFormWritesAtMostAHundredColorways) {
  Design design;
  ASSERT_EQ(design.info->SetNumberOfColorways(120), S_OK);
  // The old form keeps colorways 0 to 99, so the current number 110 is written as 99, the last one
  // kept.
  ASSERT_EQ(design.info->SetCurrentColorway(110, 0), S_OK);
  const QByteArray bytes = design.saved(VersionToSave_3_00);
  ASSERT_GE(bytes.size(), 46);
  EXPECT_EQ(u16At(bytes, 14 + 2), 100);
  EXPECT_EQ(u16At(bytes, 14 + 4), 99);
  std::uint64_t deep = 0;
  // The size has to be asked for the same version as was saved, because the current form would
  // count all 120 colorways.
  design.tag->GetDeepSavedBytes_COM(&deep, VersionToSave_3_00);
  EXPECT_EQ(deep + 14, std::uint64_t(bytes.size()));
}

TEST(ColorInfoStored, TheXmlExportIsWellFormedAndOnlyWrittenWhenAsked) {
  Design design;
  design.screens(2);
  ComPtr<IColorwayHeader> first;
  design.info->GetColorwayHeader(0, first.ReleaseAndGetAddressOf());
  // The name has a letter outside ASCII and an ampersand, so the export must both write UTF-8 and
  // escape the character as an entity.
  first->SetName(QStringLiteral("Grün & Blau"));
  auto exported = [&](std::vector<_XMLTagID> ids) {
    const QString path = tempFile("xml");
    {
      // The inner block ends the archiver's life before the path is returned, so the file is
      // closed when a test opens it.
      CXMLFileArchiver a;
      a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
      EXPECT_EQ(design.tag->ExtractAsTagXML_COM(&a, static_cast<unsigned short>(ids.size()), ids.data()), S_OK);
      a.Close();
    }
    return path;
  };
  // Without 16584, the colour information's own tag, in the list, its element is not written, even
  // though a colorway's tag is asked for.
  QFile none(exported({{17089, 10}}));
  ASSERT_TRUE(none.open(QIODevice::ReadOnly));
  EXPECT_FALSE(none.readAll().contains("<ColorInfo>"));

  const QString path = exported({{16584, 0}, {17089, 10}, {17084, 0}});
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  const int start = xml.indexOf("<ColorInfo>\n");
  ASSERT_GE(start, 0) << xml.toStdString();
  EXPECT_TRUE(xml.endsWith("</ColorInfo>\n")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<NumberOfColorways>1</NumberOfColorways>\n"));
  EXPECT_TRUE(xml.contains("<CurrentColorway>0</CurrentColorway>\n"));
  EXPECT_TRUE(xml.contains(QStringLiteral("Grün &amp; Blau").toUtf8()));
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  // Ends the test at once, so checks that need no xmllint have to stand above this line.
  if (xmllint.isEmpty()) GTEST_SKIP() << "xmllint is not installed";
  QProcess p;
  p.start(xmllint, {QStringLiteral("--noout"), path});
  ASSERT_TRUE(p.waitForFinished());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace
