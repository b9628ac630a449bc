// The container header in the design file: the byte layout, save and load round trips of
// packages and pixels, writing directly into the file, and damaged tables that fail with an
// error and lose nothing.
#include <gtest/gtest.h>

#include <QtEndian>

#include "document/models/error_numbers.h"
#include "header_fixture.h"
#include "model_fixture.h"
#include "platform/com_object.h"

namespace veyra::models::test::container_header_format_test {
namespace {

// Reads a little-endian value straight from the file's bytes at an absolute position, so the tests
// don't depend on the host's byte order. Nothing checks the range: pos + sizeof(T) has to lie
// inside b. The bytes 01 00 at position 16 give 1 as std::uint16_t.
template <class T>
T at(const QByteArray& b, qsizetype pos) {
  return qFromLittleEndian<T>(b.constData() + pos);
}

// A design of three packages with pixels in every one, renamed, reordered and flagged.
struct ThreePackages {
  // Checks in here are EXPECT and not ASSERT, because ASSERT returns from the function and a
  // constructor can't hold that return. Package 0 starts without models, so its screen gets index
  // 0; the two added packages bring a picture as model 0.
  ThreePackages() : d(16, 6) {
    h = d.makeHeader();
    auto c0 = containerOf(h.get(), 0);
    c0->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &screen, 0);
    EXPECT_EQ(h->AddImageModelContainer(QStringLiteral("second"), QStringLiteral("pic"), 0, 0, 0, 0, 0, 0,
                                        CompressMode_Compressed),
              S_OK);
    EXPECT_EQ(h->AddImageModelContainer(QStringLiteral("third"), QStringLiteral("pic"), 0, 0, 0, 0, 0, 0,
                                        CompressMode_Expanded),
              S_OK);
    // Value and row depend on the line, the package and the model, so a swapped line or package
    // shows up as a wrong pixel. For x = 7, package 0 gets 27 in row 1, package 1 gets 0x00102037
    // in row 4 and package 2 gets 0x00ABCDE8 in row 2.
    for (int x = 0; x < 16; ++x) {
      stamp(c0.Get(), screen, x, x % 6, 20 + x);
      stamp(containerOf(h.get(), 1).Get(), 0, x, 5 - x % 6, 0x00102030u + x);
      stamp(containerOf(h.get(), 2).Get(), 0, x, 2, 0x00ABCDEFu - x);
    }
    // Turns the display positions of packages 0, 1, 2 from 0, 1, 2 into 1, 2, 0. With position and
    // number different, a save that mixes them up can't pass.
    h->ChangePackageSequence(2, 0);
    h->SetBackgroundFlag(1, 0, 0);
  }
  // A 3.00 copy lists the packages in their order and holds only the models of that form.
  void expectSame(IImageModelContainerHeader* o, bool release300 = false) {
    // A failing ASSERT in this helper leaves the helper and not the test that called it; the test
    // runs on, but is marked as failed.
    unsigned short n = 0;
    o->GetNrOfPackages(&n);
    ASSERT_EQ(n, 3);
    for (unsigned short p = 0; p < 3; ++p) {
      // The two results start with different values, so a pair of getters that write nothing can't
      // compare as equal. The flags and their 0 and 1 below work the same way.
      unsigned short a = 0, b = 1;
      h->GetPackagePosition(p, &a);
      o->GetPackagePosition(p, &b);
      EXPECT_EQ(release300 ? p : a, b) << p;
      EXPECT_EQ(nameOf(h.get(), p), nameOf(o, p));
      char fa = 0, fb = 1;
      h->GetBackgroundFlag(p, &fa);
      o->GetBackgroundFlag(p, &fb);
      EXPECT_EQ(fa, fb) << p;
      unsigned short ma = 0, mb = 0;
      ASSERT_TRUE(containerOf(o, p)) << p;
      // The 3.00 form drops ordinary masks, so its count is held against what the source reports
      // for that form and not against all its models.
      if (release300)
        containerOf(h.get(), p)->GetNrOfModels3_00(&ma);
      else
        containerOf(h.get(), p)->GetNrOfModels(&ma);
      containerOf(o, p)->GetNrOfModels(&mb);
      EXPECT_EQ(ma, mb) << p;
    }
    // The pixels are compared with the formulas of the constructor and not with h, so the header h
    // itself can also be passed in and checked for losses.
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(pixel(containerOf(o, 0).Get(), screen, x, x % 6), 20u + x);
      EXPECT_EQ(pixel(containerOf(o, 1).Get(), 0, x, 5 - x % 6), 0x00102030u + x);
      EXPECT_EQ(pixel(containerOf(o, 2).Get(), 0, x, 2), 0x00ABCDEFu - x);
    }
  }
  // Declared before h, because members are destroyed in reverse order: the header has to go while
  // its design still exists.
  HeaderDesign d;
  CFinalDestroyPtr<IImageModelContainerHeader> h;
  unsigned short screen = 0;
};

// Pins the byte layout with fixed numbers. The tag head takes bytes 0 to 13 and the body 5232
// bytes from 14, so the next tag has to start at 5246. The size check first makes sure that the
// reads below stay inside the file.
TEST(ContainerHeaderFormat, OnePackageIsFollowedDirectlyByItsContainerTag) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader();
  const QByteArray b = fileBytes(d.saveAsNewDesignFile(h.get()));
  ASSERT_GT(b.size(), 14 + 5232 + 14);
  EXPECT_EQ(at<std::uint64_t>(b, 6), 5232u);  // the body length in the tag head
  EXPECT_EQ(at<std::uint16_t>(b, 14), 0);     // no background package
  EXPECT_EQ(at<std::uint16_t>(b, 16), 1);
  // The table starts at byte 18, and an entry begins with its container's offset, counted from the
  // start of the file: 14 + 5232 = 5246 for the first package.
  EXPECT_EQ(at<std::uint64_t>(b, 18), 14u + 5232u);
  EXPECT_EQ(at<std::int16_t>(b, 14 + 5232), kContainerMainID);
  // Entries beyond the packages in use: offset 0, no models, position i, name i + 1.
  const qsizetype e5 = 18 + 52 * 5;
  // Entry 5 starts at 18 + 260 = 278: 8 bytes of offset, 2 of model count, 2 of position, then the
  // name in 16-bit characters. Counting from 0, its position is 5 and its name "6".
  EXPECT_EQ(at<std::uint64_t>(b, e5), 0u);
  EXPECT_EQ(at<std::uint16_t>(b, e5 + 8), 0);
  EXPECT_EQ(at<std::int16_t>(b, e5 + 10), 5);
  EXPECT_EQ(at<std::uint16_t>(b, e5 + 12), '6');
  // The container's first line position is 22 bytes into its tag.
  std::uint64_t offset = 0;
  // Saving also updates the table in memory, so the header has to report the offset that was
  // written to the file.
  h->GetPackageOffset(0, &offset);
  EXPECT_EQ(offset, 14u + 5232u);
}

TEST(ContainerHeaderFormat, SavingAndLoadingGivesTheSamePackagesAndPixels) {
  ThreePackages s;
  s.d.saveAsNewDesignFile(s.h.get());
  // A fresh set of peers before the load, so that the pictures recorded there come from loading
  // and not from building the source. Package 0 holds just a screen, which is why 1 and 2 are
  // expected below.
  s.d.pattern->peers = makeComObject<CFakeDesignPeers>();
  auto loaded = s.d.makeHeader();
  ASSERT_EQ(tagOf(loaded.get())->LoadTagObjFrom_COM(s.d.pattern->design.get(), 0), S_OK);
  s.expectSame(loaded.get());
  short version = 0;
  loaded->GetFileVersion(&version);
  EXPECT_EQ(version, kHeaderVersion);
  // The colour information learns which packages have pictures.
  EXPECT_EQ(s.d.pattern->peers->pictures, (std::vector<unsigned short>{1, 2}));
  // A second load into the same header replaces its packages.
  ASSERT_EQ(tagOf(loaded.get())->LoadTagObjFrom_COM(s.d.pattern->design.get(), 0), S_OK);
  s.expectSame(loaded.get());
}

TEST(ContainerHeaderFormat, TheFormOfRelease300KeepsPackagesAndPixelsAndDropsOrdinaryMasks) {
  ThreePackages s;
  unsigned short mask = 0;
  // Gives package 0 a second model next to its screen. The 3.00 form leaves the mask out, so one
  // model is expected after loading.
  ASSERT_EQ(containerOf(s.h.get(), 0)->AddModel(PixmapType_L08Expanded, ModelType_Mask, 0, &mask, 0), S_OK);
  const QByteArray b = fileBytes(s.d.saveAsNewDesignFile(s.h.get(), VersionToSave_3_00));
  EXPECT_EQ(at<std::int16_t>(b, 4), 106);                // the header's 3.00 version
  // The body of this form grows by 17 bytes with each saved package: 5213 + 51 = 5264 for three
  // packages, and 5247 for the two in the next test.
  EXPECT_EQ(at<std::uint64_t>(b, 6), 5213u + 17u * 3u);  // no line-table counts
  auto loaded = s.d.makeHeader();
  ASSERT_EQ(tagOf(loaded.get())->LoadTagObjFrom_COM(s.d.pattern->design.get(), 0), S_OK);
  unsigned short models = 0;
  containerOf(loaded.get(), 0)->GetNrOfModels(&models);
  EXPECT_EQ(models, 1);
  // The source has the positions 1, 2, 0, but the copy is expected to have 0, 1, 2: this form
  // doesn't carry the display order over. Names, flags and pixels still have to match by package
  // number.
  s.expectSame(loaded.get(), true);
  short version = 0;
  loaded->GetFileVersion(&version);
  EXPECT_EQ(version, 106);
}

TEST(ContainerHeaderFormat, TheFormOfRelease300LeavesVirtualPackagesOut) {
  ThreePackages s;
  // Marks package 1 as virtual, so packages 0 and 2 are written and the latter is loaded as
  // package 1.
  s.d.pattern->virtualPackages = {false, true, false};
  const QByteArray b = fileBytes(s.d.saveAsNewDesignFile(s.h.get(), VersionToSave_3_00));
  EXPECT_EQ(at<std::uint64_t>(b, 6), 5213u + 17u * 2u);
  // Cleared before loading, since the list goes by package number: its entry 1 would otherwise
  // stand for the loaded package 1, which was package 2 in the source.
  s.d.pattern->virtualPackages.clear();
  auto loaded = s.d.makeHeader();
  ASSERT_EQ(tagOf(loaded.get())->LoadTagObjFrom_COM(s.d.pattern->design.get(), 0), S_OK);
  unsigned short n = 0;
  loaded->GetNrOfPackages(&n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(nameOf(loaded.get(), 1), nameOf(s.h.get(), 2));
  unsigned short pos = 9;
  loaded->GetPackagePosition(1, &pos);
  EXPECT_EQ(pos, 1);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(pixel(containerOf(loaded.get(), 1).Get(), 0, x, 2), 0x00ABCDEFu - x);
}

TEST(ContainerHeaderFormat, SavingEmptiesThePackageHistory) {
  ThreePackages s;
  // The two additions in the constructor left entries. Without this check an always empty history
  // would pass the test.
  EXPECT_FALSE(HeaderDesign::impl(s.h.get())->history().entries().empty());
  s.d.saveAsNewDesignFile(s.h.get());
  EXPECT_TRUE(HeaderDesign::impl(s.h.get())->history().entries().empty());
}

TEST(ContainerHeaderFormat, ADamagedTableFailsAndTheHeaderKeepsWhatItHad) {
  ThreePackages s;
  const QString path = s.d.saveAsNewDesignFile(s.h.get());
  const QByteArray good = fileBytes(path);
  struct Case {
    const char* what;
    qsizetype pos;
    std::uint16_t value;
  };
  // A case overwrites 16 bits of the good file. Bytes 14 and 16 are the background and ordinary
  // package counts, and the table has 100 entries, so 101 is one too many. The last case hits the
  // two highest bytes of entry 1's 64-bit offset, which puts it far beyond the end of the file.
  const Case cases[] = {
      {"no ordinary package", 16, 0},
      {"more packages than the table holds", 16, 101},
      {"two background packages", 14, 2},
      {"a table entry beyond the file", 18 + 52 + 6, 0x7FFF},
  };
  for (const Case& c : cases) {
    // Every case starts from a new copy of the good bytes, so the damages don't add up and the
    // error belongs to one field.
    QByteArray bad = good;
    qToLittleEndian<std::uint16_t>(c.value, bad.data() + c.pos);
    const QString badPath = s.d.dir + QStringLiteral("/bad.ziz");
    writeFile(badPath, bad);
    s.d.openDesignFile(badPath);
    EXPECT_EQ(tagOf(s.h.get())->LoadTagObjFrom_COM(s.d.pattern->design.get(), 0), E_FAIL) << c.what;
    EXPECT_EQ(lastError(s.h.get()), err::DamagedPackageTable) << c.what;
    // Nothing lost: the lines were read from the good file into the models before.
    s.d.openDesignFile(path);
    // The header is compared with itself here, so the package count of three and the pixel
    // formulas are what would reveal a loss.
    s.expectSame(s.h.get());
  }
}

// The design writes each package directly behind the header; the header's second write
// records where each one ended up.
TEST(ContainerHeaderFormat, WritingDirectlyRecordsTheContainersFinalPlaces) {
  HeaderDesign d(8, 4);
  auto h = d.makeHeader(LoadModelMode_Min, true);
  unsigned short i = 0;
  ASSERT_EQ(containerOf(h.get(), 0)->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0), S_OK);
  ASSERT_EQ(
      h->AddImageModelContainer(QStringLiteral("b"), QStringLiteral("b"), 0, 0, 0, 0, 0, 0, CompressMode_Compressed),
      S_OK);
  const QString path = d.dir + QStringLiteral("/direct.ziz");
  // The archive is reopened on a new, empty file in read and write mode, because finishing the
  // packages goes back to a header that is already written.
  d.pattern->design->Close();
  d.pattern->design->Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  CBinFileArchiver* a = d.pattern->design.get();
  d.pattern->overview = new CFakeOverview;
  ASSERT_EQ(h->StartProcessingAllPackages(), S_OK);
  std::uint64_t places[2] = {};
  // The order matters: start a package, fill its lines, end it, then take the position for the
  // next one. The values don't overlap, 1 to 8 in package 0 and 31 to 38 in package 1, so
  // exchanged containers would be noticed.
  for (unsigned short p = 0; p < 2; ++p) {
    places[p] = a->GetPosition();
    const auto c = containerOf(h.get(), p);
    ASSERT_EQ(c->StartProcessingPackage(), S_OK);
    for (int x = 0; x < 8; ++x) stamp(c.Get(), 0, x, x % 4, 30u * p + x + 1);
    ASSERT_EQ(c->EndProcessingPackage(), S_OK);
  }
  // Ending all packages rewrites the header near the start of the file and then has to return to
  // the end, or whatever is written next would land on the containers.
  const std::uint64_t end = a->GetPosition();
  ASSERT_EQ(h->EndProcessingAllPackages(), S_OK);
  EXPECT_EQ(a->GetPosition(), end);
  EXPECT_EQ(d.pattern->overview->refreshed, 1);
  // An overview that cannot be made is only logged: the design file stands without it.
  d.pattern->overview->answer = E_FAIL;
  // No package is processed in this second pass, so the places from the first one have to survive
  // the rewriting of the header; they are read back from the file below.
  ASSERT_EQ(h->StartProcessingAllPackages(), S_OK);
  ASSERT_EQ(h->EndProcessingAllPackages(), S_OK);
  EXPECT_EQ(d.pattern->overview->refreshed, 2);
  // Closed before the bytes are read, so that nothing is left in the archive's buffer.
  a->Close();
  const QByteArray b = fileBytes(path);
  EXPECT_EQ(at<std::uint64_t>(b, 18), places[0]);
  EXPECT_EQ(at<std::uint64_t>(b, 18 + 52), places[1]);
  d.openDesignFile(path);
  auto loaded = d.makeHeader(LoadModelMode_Full);
  ASSERT_EQ(tagOf(loaded.get())->LoadTagObjFrom_COM(d.pattern->design.get(), 0), S_OK);
  EXPECT_EQ(nameOf(loaded.get(), 1), QStringLiteral("b"));
  for (unsigned short p = 0; p < 2; ++p)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(containerOf(loaded.get(), p).Get(), 0, x, x % 4), 30u * p + x + 1);
}

}  // namespace
}  // namespace veyra::models::test::container_header_format_test
