// The copy of a design in the 3.00 form: its records, its header mark, what it gives the
// design's own tags, and that neither a failed copy nor a close loses a good file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <tuple>
#include <vector>

#include "document/pattern/error_numbers.h"
#include "framework/interfaces/auto_cut_tag.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/polygon_tag.h"
#include "pattern_file_fixture.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/header_archiver.h"
#include "tagfile/tag_file_object.h"
#include "testsupport/settings_stubs.h"

namespace {

using veyra::test::Design;
using veyra::test::g_failColorInfoSave;
using veyra::test::lastError;
using veyra::test::lastErrorNumber;

// The tests hand this path out as the monitor profile and also compare the file's bytes with what
// a design holds, so the profile has to be installed on the machine that runs them.
const QString kSrgb = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");

// Stands in for the application's settings while a test runs. The getters read the public fields
// at the time of the call, so a test steers the next save or close by assigning a field, without
// installing the object again.
class CFake3_00Settings : public ComObject<CFake3_00Settings, veyra::test::GeneralSettingsStub> {
 public:
  char copy = 0, deleteCurrent = 0;
  QString dir, monitorProfile = kSrgb;
  HRESULT Get3_00Flag(char* v) override { return *v = copy, S_OK; }
  HRESULT Get_3_00_Dir(QString* v) override { return *v = dir, S_OK; }
  HRESULT GetDelete_3_50_File(char* v) override { return *v = deleteCurrent, S_OK; }
  HRESULT GetMonitorProfileString(QString* v) override { return *v = monitorProfile, S_OK; }
  // The memory settings the image models read come from the real store.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    // A query for the memory settings leaves this object and returns an interface of the real
    // store. Until SetUp has filled `real`, the query falls through to the normal lookup.
    if (riid == iid_of<IMemorySettings>() && real) return real->QueryInterface(riid, ppv);
    return ComObject::QueryInterface(riid, ppv);
  }
  // The store that was installed before the fake. It answers the forwarded queries, and TearDown
  // installs it again.
  ComPtr<IGeneralSettings> real;
};

// The identifying part of a record's head, in file order. A 64-bit length flag stays set in
// `main`, since the reader does not mask it out.
struct Record {
  short main, sub, version;
  bool operator==(const Record&) const = default;
};

// Lets gtest print a record as, for example, "16984/20 v104" when a comparison of record lists
// fails.
std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << r.main << "/" << r.sub << " v" << r.version;
}

// The records of a design file as the tag reader finds them, each checked to lie inside it.
std::vector<Record> recordsOf(const QString& path) {
  // Walks the file from head to head. A head is three 2-byte values and a length: 6 + 4 = 10
  // bytes, or 6 + 8 = 14 when the flag in `main` announces a 64-bit length. The length counts the
  // body alone, so a record at 200 with a 4-byte length of 50 is followed by one at 260.
  CHeaderBinFileArchiver a;
  a.Open(path, FileService_File64, 0x20);
  std::vector<Record> out;
  const std::uint64_t length = a.GetLength();
  std::uint64_t at = a.GetOffsetToFirstTag();
  while (at < length) {
    // The body is never read, so the position has to be set anew for each record from the running
    // offset.
    a.Seek(static_cast<std::int64_t>(at), 0);
    Record r{};
    a.LoadValue(r.main);
    a.LoadValue(r.sub);
    a.LoadValue(r.version);
    std::uint64_t body = 0, head = 10;
    if (r.main & CTagFileObject::kLength64Flag) {
      unsigned long long n = 0;
      a.LoadValue(n);
      body = n;
      head = 14;
    } else {
      unsigned int n = 0;
      a.LoadValue(n);
      body = n;
    }
    // This check does not stop the walk: a record that runs past the end is reported, still
    // listed, and then ends the loop because `at` is no longer below the length. An empty body
    // still advances by the size of the head.
    EXPECT_LE(at + head + body, length) << r;
    out.push_back(r);
    at += head + body;
  }
  return out;
}

class PatternSave3_00 : public veyra::test::PatternFile {
 protected:
  void SetUp() override {
    PatternFile::SetUp();
    settings = makeComObject<CFake3_00Settings>();
    // The trailing slash matters here, because the tests build the name of a copy by appending the
    // file name directly to this string.
    settings->dir = dir + QStringLiteral("/old/");
    ASSERT_TRUE(QDir().mkpath(settings->dir));
    // The default polygon takes its corners from the application's coordinate pool.
    ComPtr<ICoordPool> pool = createInstance<ICoordPool>(CLSID_CoordPool);
    ASSERT_TRUE(pool);
    DllSetCoordPool(pool.Get());
    // The real store has to be fetched before the fake is installed. In the other order `real`
    // would be the fake itself, and a query for the memory settings would call itself without end.
    DllGetVeyraRegistry(settings->real.ReleaseAndGetAddressOf(), true);
    DllSetVeyraRegistry(settings.Get());
    copyPath = dir + QStringLiteral("/C.ziz");
  }
  void TearDown() override {
    DllSetVeyraRegistry(settings->real.Get());
    DllReleaseCoordPool(true);
    // Clears the shared failure switch even if a test stopped early, so that the saves of later
    // tests do not fail with it.
    g_failColorInfoSave = false;
  }
  // Looks for *.new files directly in the test folder, where `copyPath` lies. The listing does not
  // descend, so the /old/ folder is not covered.
  QStringList leftovers() const { return QDir(dir).entryList({QStringLiteral("*.new")}, QDir::Files); }

  ComPtr<CFake3_00Settings> settings;
  QString copyPath;
};

TEST_F(PatternSave3_00, TheCopyHoldsTheRecordsOfTheOldFormInItsOrderAndReopensWithTheSameDesign) {
  {
    // The inner scope ends this design before the copy is read, so the checks below work on what
    // reached the disk and the copy is reopened with no other design of this test alive.
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFileAs_3_00(copyPath), S_OK) << lastError(d.p.Get()).toStdString();
    char open = 0;
    d.p->IsArchiverOpen(&open);
    EXPECT_EQ(open, 1);  // the design keeps its own files
  }
  const QByteArray file = bytes(copyPath);
  ASSERT_GT(file.size(), 112);
  // The explicit length of 10 keeps the zero byte inside the text: eight visible characters, a
  // zero, then the "s" that sets this form apart from a plain 3.60 header.
  EXPECT_EQ(file.mid(14, 10), QByteArray(" 3.60/00\0s", 10));
  // The polygon tag and the vector object list have no record in the old form.
  const std::vector<Record> expected = {
      {16904, 0, 106}, {16894, 0, 103}, {16984, 0, 101}, {17784, 0, 101}, {16984, 20, 104},
      {21384, 0, 100}, {24384, 0, 100}, {16584, 0, 101}, {17384, 0, 100}, {23384, 0, 100},
  };
  EXPECT_EQ(recordsOf(copyPath), expected);
  Design again;
  expectDesign(again, copyPath);
}

TEST_F(PatternSave3_00, TheCopyGivesTheDesignItsDefaultPolygonAutoCutAndMonitorProfile) {
  Design d;
  makeDesign(d);
  ASSERT_EQ(d.p->SaveFileAs_3_00(copyPath), S_OK) << lastError(d.p.Get()).toStdString();
  ComPtr<IPolygonTag> polygonTag;
  ASSERT_EQ(d.p->GetPolygonTag(polygonTag.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<ICoordPolygon> polygon;
  ASSERT_EQ(polygonTag->GetPolygon(polygon.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(polygon);
  int points = 0;
  polygon->GetNrOfPoints(&points);
  EXPECT_EQ(points, 4);
  ComPtr<IAutoCutTag> autoCut;
  ASSERT_EQ(d.p->GetAutoCutTag(autoCut.ReleaseAndGetAddressOf()), S_OK);
  double w = 0, h = 0;
  autoCut->GetWidthmm(&w);
  autoCut->GetHeightmm(&h);
  EXPECT_DOUBLE_EQ(w, 20.0);  // 40 pixels at 2 pixels per millimetre
  EXPECT_DOUBLE_EQ(h, 15.0);
  ComPtr<IZizEmbeddedProfile> profile;
  ASSERT_EQ(d.p->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  ASSERT_EQ(profile->GetProfileBuffer(&buffer, &size), S_OK);
  // QByteArray copies the bytes here, so the buffer, which the caller owns, can be freed before
  // the comparisons.
  const QByteArray held(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  CoTaskMemFree(buffer);
  EXPECT_EQ(held, bytes(kSrgb));
  EXPECT_TRUE(bytes(copyPath).contains(held));
}

TEST_F(PatternSave3_00, TheProfileStaysAsItIsForPrintingToTiffAndAMissingMonitorProfileFailsTheCopy) {
  struct Case {
    const char* what;
    char printTiff;
    QString monitor;
    HRESULT result;
  };
  const Case cases[] = {
      {"print to TIFF", 1, kSrgb, S_OK},
      {"print to TIFF without a monitor profile", 1, QStringLiteral("/nonexistent/monitor.icc"), S_OK},
      {"missing monitor profile", 0, QStringLiteral("/nonexistent/monitor.icc"), E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first two cases leave a copy behind. Without this removal the last case, which expects
    // no file, would find theirs.
    QFile::remove(copyPath);
    settings->monitorProfile = c.monitor;
    Design d;
    makeDesign(d);
    d.p->SetPrintTiffFlag(c.printTiff);
    EXPECT_EQ(d.p->SaveFileAs_3_00(copyPath), c.result);
    ComPtr<IZizEmbeddedProfile> profile;
    ASSERT_EQ(d.p->GetProfile(profile.ReleaseAndGetAddressOf()), S_OK);
    unsigned char* buffer = nullptr;
    unsigned int size = 0;
    profile->GetProfileBuffer(&buffer, &size);
    CoTaskMemFree(buffer);
    // Holds for the failing case too: a copy that is refused over the monitor profile must not
    // leave a profile in the design.
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(QFile::exists(copyPath), c.result == S_OK);
    if (c.result != S_OK) {
      EXPECT_EQ(lastErrorNumber(d.p.Get()), 4160);
    }
    EXPECT_TRUE(leftovers().isEmpty());
    d.p->CloseFile(0);
  }
}

TEST_F(PatternSave3_00, ADesignWithoutPixelsOfItsOwnInPackageZeroMakesNoFile) {
  Design d;
  // The design is built with NewFile alone instead of makeDesign. The copy must be refused with
  // its own error number and leave neither a target nor a *.new file.
  ASSERT_EQ(d.p->SetName(path), S_OK);
  ASSERT_EQ(d.p->NewFile(40, 30, 0, DropKind_None, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK);
  EXPECT_EQ(d.p->SaveFileAs_3_00(copyPath), E_FAIL);
  EXPECT_EQ(lastErrorNumber(d.p.Get()), veyra::pattern::err::GroupTreeBeyondRecord);
  EXPECT_FALSE(QFile::exists(copyPath));
  EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(PatternSave3_00, AFailedCopyLeavesThePreviousCopyAndTheDesignFileAsTheyWere) {
  Design d;
  makeDesign(d);
  ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
  ASSERT_EQ(d.p->SaveFileAs_3_00(copyPath), S_OK) << lastError(d.p.Get()).toStdString();
  // Whole contents are kept for comparison, because a file that was cut short or partly
  // overwritten would still pass a test for existence.
  const QByteArray design = bytes(path), copy = bytes(copyPath);
  g_failColorInfoSave = true;
  EXPECT_EQ(d.p->SaveFileAs_3_00(copyPath), E_FAIL);
  g_failColorInfoSave = false;
  EXPECT_EQ(bytes(copyPath), copy);
  EXPECT_EQ(bytes(path), design);
  EXPECT_TRUE(leftovers().isEmpty());
}

// With the copy setting on, a save also writes <folder>/D_3_00.ziz; the close deletes the
// design file only after a copy of its last save was written whole.
TEST_F(PatternSave3_00, TheCloseDeletesTheDesignFileOnlyAfterACompleteCopyOfTheLastSave) {
  struct Case {
    const char* what;
    bool lastCopyFails;
    bool designFileKept;
  };
  const Case cases[] = {{"complete copy", false, false}, {"last copy failed", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings->copy = 1;
    settings->deleteCurrent = 1;
    // Set again in each pass, since the failing case points the folder elsewhere.
    settings->dir = dir + QStringLiteral("/old/");
    const QString copy = settings->dir + QStringLiteral("D_3_00.ziz");
    // Removes the copy of the pass before, so that the check after the save sees this pass's own
    // copy.
    QFile::remove(copy);
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFile(QString()), S_OK) << lastError(d.p.Get()).toStdString();
    EXPECT_TRUE(QFile::exists(copy));
    if (c.lastCopyFails) {
      // A folder in the copy's place cannot be replaced.
      settings->dir = dir + QStringLiteral("/bad/");
      ASSERT_TRUE(QDir().mkpath(settings->dir + QStringLiteral("D_3_00.ziz")));
      // The failed copy becomes the result of the whole save. The close must then keep the design
      // file, although the earlier save left a complete copy in /old/: the last save is the one
      // that counts.
      EXPECT_EQ(d.p->SaveFile(QString()), E_FAIL);
    }
    ASSERT_EQ(d.p->CloseFile(0), S_OK);
    EXPECT_EQ(QFile::exists(path), c.designFileKept);
    EXPECT_TRUE(QFile::exists(copy));
    if (c.designFileKept) {
      Design again;
      expectDesign(again, path);
    }
  }
}

}  // namespace

namespace {

// A file whose header names 3.00 or an older release, or carries the mark of the 3.00 form,
// stays when it is closed, whatever the copy setting says; a file of the current release goes.
TEST_F(PatternSave3_00, TheCloseNeverDeletesAFileOf3_00OrOlder) {
  {
    Design d;
    makeDesign(d);
    ASSERT_EQ(d.p->SaveFileAs_3_00(copyPath), S_OK) << lastError(d.p.Get()).toStdString();
  }
  const QByteArray written = bytes(copyPath);
  ASSERT_EQ(written.mid(14, 10), QByteArray(" 3.60/00\0s", 10));
  // The first and fifth rows both read 3.60/00 and differ in the tenth byte alone: with "s" the
  // file is kept, with zero it is deleted. Each text is given with its length of 10 because the
  // zero bytes belong to it.
  const struct {
    const char* what;
    QByteArray version;
    bool kept;
  } cases[] = {
      {"as the 3.00 copy writes it", written.mid(14, 10), true},
      {"3.00", QByteArray(" 3.00/00\0\0", 10), true},
      {"2.50", QByteArray(" 2.50/00\0\0", 10), true},
      {"1.10", QByteArray(" 1.10\0\0\0\0\0", 10), true},
      {"3.60", QByteArray(" 3.60/00\0\0", 10), false},
      {"3.50", QByteArray(" 3.50/00\0\0", 10), false},
  };
  // With both settings on, a close after a successful copy deletes the design file, so the version
  // text is what decides between the rows.
  settings->copy = 1;
  settings->deleteCurrent = 1;
  const QString name = dir + QStringLiteral("/V.ziz");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(name);
    QByteArray file = written;
    // Ten bytes replace ten, so nothing behind the header text moves and the record offsets stay
    // valid.
    file.replace(14, 10, c.version);
    QFile out(name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(file), file.size());
    // Closing flushes the data to disk before the design opens the file by name.
    out.close();
    Design d;
    ASSERT_EQ(d.p->SetName(name), S_OK);
    ASSERT_EQ(d.p->OpenFile(PatternAccess_ReadWrite), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_EQ(d.p->SaveFileAs(name), S_OK) << lastError(d.p.Get()).toStdString();
    ASSERT_TRUE(QFile::exists(settings->dir + QStringLiteral("V_3_00.ziz")));
    ASSERT_EQ(d.p->CloseFile(1), S_OK);
    EXPECT_EQ(QFile::exists(name), c.kept);
    if (c.kept) {
      // Surviving is not enough: saving the file under its own name and closing it must leave
      // every byte as it was, the old version text included.
      EXPECT_EQ(bytes(name), file);
    }
  }
}

}  // namespace
