// The stored record of a container: round trips, the byte layouts, older records, and
// damaged files, which fail with an error and never read past what the file holds.
#include <gtest/gtest.h>

#include <QFile>
#include <random>

#include "document/models/error_numbers.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "geometry/lines/error_numbers.h"
#include "model_fixture.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/error_numbers.h"
#include "testsupport/settings_stubs.h"

namespace veyra::models::test::container_format_test {
namespace {

// A design of three screens saved whole, then loaded into a new container.
struct Saved {
  // The design has 12 lines of 6 pixels; x counts the lines and y the pixels in a line.
  Saved() : d(12, 6) {
    auto c = d.container(3);  // small cache: most lines come from the temporary file
    unsigned short i = 0;
    c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &i, 0);
    c->AddModel(PixmapType_L12Expanded, ModelType_Screen, 0, &i, 0);
    c->AddModel(PixmapType_L08Compressed, ModelType_Mask, 0, &i, 0);
    for (int x = 0; x < 12; ++x) {
      stamp(c.get(), 0, x, x % 6, 10 + x);
      stamp(c.get(), 1, x, 5 - x % 6, 1000 + x);
    }
    // A removed model keeps its property record but has no line table, which the size check in the
    // first test counts on.
    c->RemoveModel(2);
    path = d.saveAsNewDesignFile(c.get());
  }
  // The number of models must be set before the load and includes the removed one, hence 3. The
  // result goes to loaded for the test to check, so that tests of damaged files can use this too.
  CFinalDestroyPtr<IImageModelContainer> load(unsigned short models = 3) {
    auto c = d.container(4, LoadModelMode_Min);
    c->SetNrOfModels(models);
    const HRESULT hr = tagOf(c.get())->LoadTagObjFrom_COM(d.pattern->design.get(), 0);
    loaded = hr;
    return c;
  }
  Design d;
  QString path;
  HRESULT loaded = E_FAIL;
};

TEST(ContainerFormat, ASavedPackageComesBackWithEveryEdit) {
  Saved s;
  auto c = s.load();
  ASSERT_EQ(s.loaded, S_OK);
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(pixel(c.get(), 0, x, x % 6), 10u + x);
    EXPECT_EQ(pixel(c.get(), 1, x, 5 - x % 6), 1000u + x);
  }
  unsigned short n = 0;
  c->GetNrOfStoredLineTables(&n);
  EXPECT_EQ(n, 2);  // the removed mask has none
  // Head, offset field, data, description block, two tables, two flag rows.
  const QByteArray bytes = fileBytes(s.path);
  std::uint64_t D = 0;
  // The description position follows the 14-byte head, and memcpy reads it from that unaligned
  // place.
  std::memcpy(&D, bytes.constData() + 14, 8);
  // 46 + 54 + 288 + 6 = 394 bytes. A table takes 12 bytes a line, 8 for the position and 4 for the
  // length; the properties count three models, the tables two.
  const std::uint64_t tail = 46 + 18 * 3 + 2 * 12 * 12 + 3 + 3;
  EXPECT_EQ(D + tail, static_cast<std::uint64_t>(bytes.size()));
  // The first flag row has 1 for the two models with tables and 0 for the removed one.
  EXPECT_EQ(bytes.right(6), QByteArray::fromHex("010100"
                                                "000000"));
}

TEST(ContainerFormat, SavedLinesKeepTheLastFullSaveWhileTheModelChanges) {
  Saved s;
  auto c = s.load();
  ASSERT_EQ(s.loaded, S_OK);
  // These stamps hit the same pixels as the saved ones, so a read that mixed up saved and current
  // lines could not pass.
  for (int x = 0; x < 12; ++x) {
    stamp(c.get(), 0, x, x % 6, 200);
    stamp(c.get(), 1, x, 5 - x % 6, 3000);
  }
  for (unsigned short m : {0, 1}) {
    ComPtr<IImageModel> model;
    c->GetImageModel(model.ReleaseAndGetAddressOf(), m);
    ILineData* lines = nullptr;
    ASSERT_EQ(model->ReadSavedLines(3, 4, &lines), S_OK);
    ComPtr<ILineData> hold;
    // Attach takes over the reference that ReadSavedLines handed out, without adding one.
    hold.Attach(lines);
    for (int k = 0; k < 4; ++k) {
      const int x = 3 + k;
      ComPtr<ILineData> line;
      ASSERT_EQ(lines->GetSiblingLine(line.ReleaseAndGetAddressOf(), k), S_OK);
      unsigned v = 0;
      line->GetPixel(m == 0 ? x % 6 : 5 - x % 6, &v);
      EXPECT_EQ(v, m == 0 ? 10u + x : 1000u + x) << m << " " << x;
    }
    EXPECT_EQ(pixel(c.get(), m, 3, m == 0 ? 3 : 2), m == 0 ? 200u : 3000u);
  }
  // A model never saved reads as its fill colour.
  unsigned short fresh = 0;
  // The 7 is the fill colour that the saved line has to show below.
  ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 7, &fresh, 0), S_OK);
  ComPtr<IImageModel> model;
  c->GetImageModel(model.ReleaseAndGetAddressOf(), fresh);
  ILineData* line = nullptr;
  ASSERT_EQ(model->ReadSavedLines(0, 1, &line), S_OK);
  unsigned v = 0;
  line->GetPixel(2, &v);
  line->Release();
  EXPECT_EQ(v, 7u);
}

// A save of a loaded package takes each line from where it is: unchanged in the design
// file (copied as it lies, in runs broken by the changed lines), changed in the temporary
// file, or changed in the cache.
TEST(ContainerFormat, ASaveOfALoadedPackageKeepsEveryLineWhereverItLies) {
  Saved s;
  {
    // This container ends with its block, so the checks below read from a second one that has just
    // the saved file to go by.
    auto c = s.load();
    ASSERT_EQ(s.loaded, S_OK);
    stamp(c.get(), 0, 1, 0, 201);
    stamp(c.get(), 1, 9, 0, 3009);
    // Twelve lines pass through a cache made for fewer, which pushes the earlier changes out to
    // the temporary file.
    for (int x = 0; x < 12; ++x) pixel(c.get(), 0, x, 0);  // the changed lines leave the cache
    stamp(c.get(), 0, 10, 0, 210);                         // and this one stays changed in it
    s.d.saveAsNewDesignFile(c.get());
  }
  auto c = s.load();
  ASSERT_EQ(s.loaded, S_OK);
  // The edits went to pixel 0, while the first stamps of the edited lines lie at pixels 1 and 4 in
  // model 0 and at pixel 2 in model 1. Both must survive on the same line.
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(pixel(c.get(), 0, x, x % 6), 10u + x) << x;
    EXPECT_EQ(pixel(c.get(), 1, x, 5 - x % 6), 1000u + x) << x;
  }
  EXPECT_EQ(pixel(c.get(), 0, 1, 0), 201u);
  EXPECT_EQ(pixel(c.get(), 0, 10, 0), 210u);
  EXPECT_EQ(pixel(c.get(), 1, 9, 0), 3009u);
}

// A line the load did not read that lies beyond the file fails the save, which names it.
TEST(ContainerFormat, ASaveOfALineLyingBeyondTheFileFailsAndNamesTheLine) {
  Saved s;
  QByteArray bytes = fileBytes(s.path);
  std::uint64_t D = 0;
  std::memcpy(&D, bytes.constData() + 14, 8);
  const std::uint64_t tables = D + 46 + 18 * 3;
  bytes.replace(static_cast<int>(tables + 8 * 11), 8, QByteArray::fromHex("00ffffff00000000"));
  writeFile(s.path, bytes);
  s.d.openDesignFile(s.path);
  auto c = s.load();
  ASSERT_EQ(s.loaded, S_OK) << lastError(c.get());
  CBinFileArchiver out;
  out.Open(s.d.dir + QStringLiteral("/again.ziz"), FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_EQ(tagOf(c.get())->SaveTagObj_COM(&out, VersionToSave_Current), E_FAIL);
  QString text;
  EXPECT_EQ(lastError(c.get(), &text), err::DamagedLine);
  // The blank after the number makes sure that the whole number is compared.
  EXPECT_TRUE(text.startsWith("line 11 ")) << text.toStdString();
}

TEST(ContainerFormat, DamagedRecordsFailWithAnErrorAndReadNothingBeyondTheFile) {
  Saved s;
  const QByteArray good = fileBytes(s.path);
  std::uint64_t D = 0;
  std::memcpy(&D, good.constData() + 14, 8);
  const std::uint64_t tables = D + 46 + 18 * 3;
  // Overwrites as many bytes as it is given in a fresh copy, so the file keeps its length and each
  // case has a single damage.
  auto patched = [&](std::uint64_t at, const QByteArray& with) {
    QByteArray b = good;
    b.replace(static_cast<int>(at), with.size(), with);
    return b;
  };
  // The second case points at byte 4, inside the 14-byte head. The cut file ends in the third
  // position of the first table. The last case changes the first length, which follows twelve
  // 8-byte positions, to 255 bytes for a line of 6 pixels.
  const struct {
    const char* what;
    QByteArray bytes;
    int error;
  } cases[] = {
      {"description offset past the end", patched(14, QByteArray::fromHex("ffffffff00000000")),
       veyra::tagfile::err::TagBeyondFile},
      {"description offset inside the head", patched(14, QByteArray::fromHex("0400000000000000")),
       veyra::tagfile::err::TagBeyondFile},
      {"file cut inside the tables", good.left(static_cast<int>(tables + 20)), veyra::tagfile::err::TagBeyondFile},
      {"line position beyond the file", patched(tables, QByteArray::fromHex("00ffffff00000000")), err::DamagedLine},
      {"line length beyond the model", patched(tables + 12 * 8, QByteArray::fromHex("ff000000")), err::DamagedLine},
  };
  // Each case loads into a new container, so no error or line of the case before can carry over.
  for (const auto& k : cases) {
    writeFile(s.path, k.bytes);
    s.d.openDesignFile(s.path);
    auto c = s.load();
    EXPECT_EQ(s.loaded, E_FAIL) << k.what;
    QString text;
    EXPECT_EQ(lastError(c.get(), &text), k.error) << k.what;
    if (k.error == err::DamagedLine) {
      EXPECT_TRUE(text.startsWith("line ")) << k.what;
    }
  }
}

TEST(ContainerFormat, ADamagedLineFailsItsOwnReadAndThePackageStillOpens) {
  Saved s;
  QByteArray bytes = fileBytes(s.path);
  // Byte 22 is the first one behind the 14-byte head and the 8-byte description position.
  bytes[22] = 0x7F;  // the first header of line 0 of model 0: a run past its 6 pixels
  writeFile(s.path, bytes);
  s.d.openDesignFile(s.path);
  auto c = s.load();
  // The load succeeds because the run is found to be too long only when the line itself is read.
  ASSERT_EQ(s.loaded, S_OK) << lastError(c.get());
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), 0);
  unsigned v = 0;
  EXPECT_EQ(m->GetColorFromPosition(0, 0, &v), E_FAIL);
  // The error is recorded on the model that was asked, not on the container.
  EXPECT_EQ(lastError(m.Get()), veyra::lines::err::RunLength);
  for (int x = 1; x < 12; ++x) EXPECT_EQ(pixel(c.get(), 0, x, x % 6), 10u + x);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(pixel(c.get(), 1, x, 5 - x % 6), 1000u + x);
}

namespace {
// The user's check-lines setting switched on: every line is checked as it is written.
class CheckingLines : public ComObject<CheckingLines, veyra::test::GeneralSettingsStub> {
 public:
  HRESULT GetCheckLine(char* on) override { return *on = 1, S_OK; }
};
}  // namespace

TEST(ContainerFormat, PicturePixelsOfAnyFourBytesAreSavedCheckedAndOpenAgain) {
  ComPtr<CheckingLines> settings = makeComObject<CheckingLines>();
  // Set before the design and its containers are made, so the setting is in force for the save and
  // for the load.
  DllSetVeyraRegistry(settings.Get());
  Design d(12, 6);
  std::vector<unsigned> px(12 * 6);
  // A fixed seed gives the same pixels on each run.
  std::mt19937 rng(36);
  for (auto& v : px) v = static_cast<unsigned>(rng());
  // One pixel is sure to have its top byte at 0xFF: the value is 0xFF336699.
  px[0] = 0xFF000000u | 0x336699u;
  {
    auto c = d.container(3);
    unsigned short i = 0;
    ASSERT_EQ(c->AddModel(PixmapType_TrCCompressed, ModelType_Picture, 0xFFFFFF, &i, 0), S_OK);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 6; ++y) stamp(c.get(), 0, x, y, px[x * 6 + y]);
    d.saveAsNewDesignFile(c.get());
  }
  auto back = d.container(3, LoadModelMode_Min);
  back->SetNrOfModels(1);
  ASSERT_EQ(tagOf(back.get())->LoadTagObjFrom_COM(d.pattern->design.get(), 0), S_OK) << lastError(back.get());
  // All 32 bits are compared, the top byte included.
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 6; ++y) EXPECT_EQ(pixel(back.get(), 0, x, y), px[x * 6 + y]) << x << " " << y;
  // The registry is global; left in place, it would switch line checking on for the tests that
  // follow.
  DllReleaseVeyraRegistry();
}

TEST(ContainerFormat, AStoredModelCountThatDoesNotMatchTheTablesIsRefused) {
  Saved s;
  // The file holds three models. A fourth moves the expected start of the tables by 18 bytes, into
  // the stored ones.
  auto c = s.load(4);
  EXPECT_EQ(s.loaded, E_FAIL);
  const int e = lastError(c.get());
  // Either error will do: the test fixes that the load is refused, not which check refuses it.
  EXPECT_TRUE(e == err::ModelOutOfRange || e == veyra::tagfile::err::TagBeyondFile) << e;
}

TEST(ContainerFormat, LineTablesHoldPositionsThenLengthsAndMarkTheTemporaryFile) {
  Design d(3, 4);
  auto c = d.container(1);
  unsigned short i = 0;
  c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &i, 0);
  stamp(c.get(), 0, 0, 0, 1);
  pixel(c.get(), 0, 1, 0);  // line 0 goes to the temporary file, at 1
  const QString path = d.dir + "/table.bin";
  {
    // The archiver closes at the end of the block, before the file is read back.
    CBinFileArchiver a;
    a.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    Design::impl(c.get())->state().savingBitmap = false;
    Design::impl(c.get())->model(0)->SaveLineInfo(&a);
  }
  EXPECT_EQ(fileBytes(path), QByteArray::fromHex("0100000000000080"
                                                 "0000000000000000"
                                                 "0000000000000000"
                                                 "04000000"
                                                 "04000000"
                                                 "04000000"));
}

// The one-model record of older files, byte by byte: main id 500, 32-bit length.
QByteArray singleModelRecord(short subID, const QByteArray& body) {
  // The head takes 10 bytes: main id 500 (f4 01), sub id, version 100 (64 00) and a length that
  // counts the body alone. A sub id of 10 is written as 0a 00.
  QByteArray head = QByteArray::fromHex("f401");
  head.append(char(subID & 0xFF)).append(char(subID >> 8)).append(QByteArray::fromHex("6400"));
  const quint32 n = static_cast<quint32>(body.size());
  head.append(reinterpret_cast<const char*>(&n), 4);
  return head + body;
}

TEST(ContainerFormat, OlderOneModelRecordsLoadAndAreSavedInTheCurrentForm) {
  const struct {
    short subID;
    QByteArray body;
    unsigned line1pixel2;
  } cases[] = {
      // Expanded 8-bit: the lines alone, 3 lines of 4 pixels.
      {0,
       QByteArray::fromHex("01020304"
                           "05060708"
                           "090a0b0c"),
       7},
      // Compressed 8-bit: table (3 positions, 3 lengths, relative to the table), then lines.
      {10,
       QByteArray::fromHex("18000000"
                           "1a000000"
                           "1c000000"
                           "02000000"
                           "02000000"
                           "02000000"
                           "0011"
                           "0022"
                           "0033"),
       0x22},
  };
  for (const auto& k : cases) {
    Design d(3, 4);
    writeFile(d.dir + "/old.ziz", singleModelRecord(k.subID, k.body));
    d.openDesignFile(d.dir + "/old.ziz");
    auto c = d.container(3, LoadModelMode_Min);
    auto t = tagOf(c.get());
    // A new container looks for its own main id, so the older one is set first. The -1 for sub id
    // and version lets both forms of the list through.
    t->SetMainID_COM(500);
    ASSERT_EQ(t->LookForAndLoad_COM(d.pattern->design.get(), 500, -1, -1), S_OK) << k.subID;
    EXPECT_EQ(pixel(c.get(), 0, 1, 2), k.line1pixel2);
    stamp(c.get(), 0, 2, 1, 99);
    d.saveAsNewDesignFile(c.get());
    short mainID = 0;
    t->GetMainID_COM(&mainID);
    // Saving has replaced the id 500 set above with that of the current form.
    EXPECT_EQ(mainID, 16894);
    auto back = d.container(3, LoadModelMode_Min);
    // The current form needs the number of models beforehand, which the older record did not.
    back->SetNrOfModels(1);
    ASSERT_EQ(tagOf(back.get())->LoadTagObjFrom_COM(d.pattern->design.get(), 0), S_OK) << k.subID;
    EXPECT_EQ(pixel(back.get(), 0, 1, 2), k.line1pixel2);
    EXPECT_EQ(pixel(back.get(), 0, 2, 1), 99u);
  }
}

// Older colour records: the colour 8 bits higher, in colour information 30 as XYZ bytes.
TEST(ContainerFormat, OlderColourLinesAreReadByTheirColourInformation) {
  veyra::colour_conversion::DisplaySettings display;
  display.monitorProfile = QString::fromUtf8(veyra::colour_conversion::kDefaultMonitorProfile);
  CCM_Initialize(display);
  // Releases the colour conversion however the test ends. The deleter ignores its pointer;
  // &display is there because a unique_ptr holding null would not call it.
  const std::unique_ptr<void, void (*)(void*)> release(&display, [](void*) { CCM_ReleaseAll(); });
  QByteArray body;
  for (int i = 0; i < 12; ++i) {
    const quint32 v = (0x40u + i) << 24 | 0x80u << 16 | 0xC0u << 8;  // bytes Z, Y, X above the low byte
    body.append(reinterpret_cast<const char*>(&v), 4);
  }
  // Bytes are scaled from 0..255 to 0..32768 with the fraction dropped: 0x46 is 70 and gives 8995,
  // 0x80 gives 16448 and 0xC0 gives 24672.
  unsigned short xyz[3] = {static_cast<unsigned short>((0x40 + 6) * 32768 / 255),
                           static_cast<unsigned short>(0x80 * 32768 / 255),
                           static_cast<unsigned short>(0xC0 * 32768 / 255)};
  std::uint32_t bgra = 0;
  XYZToBGRA(xyz, reinterpret_cast<unsigned char*>(&bgra), 1);
  const struct {
    short type;
    unsigned expected;
    HRESULT hr;
  } cases[] = {{20, (0x40u + 6) << 16 | 0x80u << 8 | 0xC0u, S_OK}, {30, bgra, S_OK}, {25, 0, E_FAIL}};
  for (const auto& k : cases) {
    Design d(3, 4);
    writeFile(d.dir + "/old.ziz", singleModelRecord(40, body));
    d.openDesignFile(d.dir + "/old.ziz");
    auto c = d.container(3, LoadModelMode_Min);
    // The type is set before the load, which depends on it: the same bytes give two different
    // colours for 20 and 30 and an error for 25.
    c->SetColorInfoType(k.type);
    auto t = tagOf(c.get());
    t->SetMainID_COM(500);
    const HRESULT loaded = t->LookForAndLoad_COM(d.pattern->design.get(), 500, -1, -1);
    EXPECT_EQ(loaded, k.hr) << k.type;
    if (FAILED(loaded)) {
      QString why;
      EXPECT_EQ(lastError(c.get(), &why), err::UnknownColorInfoType) << why.toStdString();
      continue;
    }
    // Just the 24 colour bits are compared; the top byte is left open.
    EXPECT_EQ(pixel(c.get(), 0, 1, 2) & 0xFFFFFFu, k.expected & 0xFFFFFFu) << k.type;
  }
}

TEST(ContainerFormat, AnUnknownOneModelFormIsRefused) {
  Design d(3, 4);
  // Twelve bytes would fit 3 lines of 4 one-byte pixels, so it is the sub id 60 that gets the
  // record refused, not its size.
  writeFile(d.dir + "/old.ziz", singleModelRecord(60, QByteArray(12, 0)));
  d.openDesignFile(d.dir + "/old.ziz");
  auto c = d.container(3, LoadModelMode_Min);
  auto t = tagOf(c.get());
  t->SetMainID_COM(500);
  EXPECT_EQ(t->LookForAndLoad_COM(d.pattern->design.get(), 500, -1, -1), E_FAIL);
  EXPECT_EQ(lastError(c.get()), err::PixelTypeNotValid);
}

}  // namespace
}  // namespace veyra::models::test::container_format_test
