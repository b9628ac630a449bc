// Previews and clones of a design: what they copy from the source, their names and files,
// and that the source stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <set>

#include "document/models/tag_object_frame.h"
#include "document/pattern/error_numbers.h"
#include "document/pattern/pattern_p.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_info_stub.h"
#include "testsupport/display_env.h"
#include "testsupport/overview_stub.h"
#include "testsupport/settings_stubs.h"
#include "testsupport/temp_env.h"

namespace {

using veyra::pattern::CPattern;

// Runs while the program starts, so the environment is known to the test framework before the
// first test. The framework owns the object and deletes it.
const auto* const g_display = ::testing::AddGlobalTestEnvironment(new veyra::test::DisplayEnvironment);

// A colour information that keeps one number and hands it to its clones.
class CCloneableColorInfo : public ComObject<CCloneableColorInfo, veyra::test::ColorInfoStub, IVeyraCreate,
                                             CQVErrorImpl, CTagObjectFrame<CCloneableColorInfo>> {
 public:
  CCloneableColorInfo() : ComObject(veyra::pattern::kColorInfoRecord.mainID, 0, 100) {}
  HRESULT Create(unsigned char*, unsigned int) override { return S_OK; }
  HRESULT GetColorInfoMode(unsigned int* m) override {
    *m = mode;
    return S_OK;
  }
  HRESULT GetCurrentColorway(unsigned short* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetColorwayHeader(unsigned short, IColorwayHeader**) override { return E_NOTIMPL; }
  // No screens of its own: every package has the background alone.
  HRESULT GetScreenInfoHeader(IScreenInfoHeader** h) override { return *h = nullptr, S_OK; }
  HRESULT GetNumberOfScreens(unsigned short, unsigned short* n) override { return *n = 1, S_OK; }
  // Screens, masks and picture properties are accepted and dropped, so these calls succeed without
  // this class having to model them.
  HRESULT AddScreenAndForceCompressMode(_EHalftoneMode, IBaseColor*, unsigned int, unsigned short, char, unsigned short,
                                        int, char, char, _ECompressMode, _ECMYKProperty, char) override {
    return S_OK;
  }
  HRESULT AddMask(_EModelType, unsigned int, short, char) override { return S_OK; }
  HRESULT SetPictureProperties(unsigned short, _UIModelProperties*) override { return S_OK; }
  // The clone takes over mode and remembers the design it was made for, which lets a test check
  // both. Detach hands the only reference to the caller.
  HRESULT Clone(IColorInfo** out, IPattern* design) override {
    auto c = makeComObject<CCloneableColorInfo>();
    c->mode = mode;
    c->design = design;
    *out = c.Detach();
    return S_OK;
  }
  // Saving, loading and GetSavedBytes belong together: the one value written is four bytes long,
  // so the length has to change with anything added here.
  void SaveAsTagObj(CBinFileArchiver* a) override { a->SaveValue(mode); }
  void LoadAsTagObj(CBinFileArchiver* a) override { a->LoadValue(mode); }
  std::uint64_t GetSavedBytes() override {
    SetLength(4);
    return 4;
  }
  unsigned int mode = 0;
  // A plain pointer that holds no reference. It is only compared with the clone's address and must
  // not be used to reach the design.
  IPattern* design = nullptr;
};

// Registers the class above under the design's colour information class before any test runs. The
// casts to CCloneableColorInfo in the tests depend on this, and SetUp checks that it worked.
const bool g_registered = veyra::ClassTable::instance().registerClass(
    {veyra::pattern::kColorInfoClass,
     QStringLiteral("Test.ColorInfo.1"),
     QStringLiteral("Test.ColorInfo"),
     QString(),
     [](REFIID riid, void** ppv) { return makeComObject<CCloneableColorInfo>()->QueryInterface(riid, ppv); },
     {}});

// An overview whose record fails to be written while fail is set; saved after the packages.
class CFailingOverview
    : public ComObject<CFailingOverview, veyra::test::OverviewStub, CQVErrorImpl, CTagObjectFrame<CFailingOverview>> {
 public:
  CFailingOverview() : ComObject(veyra::pattern::kOverviewRecord.mainID, 0, 100) {}
  // The exception makes the running save fail at this record. With fail cleared nothing is
  // written, which matches the length 0 given by GetSavedBytes.
  void SaveAsTagObj(CBinFileArchiver*) override {
    if (fail) VEYRA_THROW(CVeyraException::Unexpected);
  }
  void LoadAsTagObj(CBinFileArchiver*) override {}
  std::uint64_t GetSavedBytes() override {
    SetLength(0);
    return 0;
  }
  bool fail = true;
};

// The settings a design reads, with a fresh scratch folder for the test program.
class CScratchSettings
    : public ComObject<CScratchSettings, veyra::test::GeneralSettingsStub, veyra::test::MemorySettingsStub> {
 public:
  HRESULT GetPatternBaseMemUsage(unsigned int* mb) override {
    *mb = 16;
    return S_OK;
  }
  HRESULT GetMemIncreasePowerValue(float* p) override {
    *p = 10;
    return S_OK;
  }
  HRESULT GetCheckLine(char* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT GetUseCompression(char* c) override {
    *c = 0;
    return S_OK;
  }
  HRESULT Get3_00Flag(char* on) override {
    *on = 0;
    return S_OK;
  }
  // The folder is optional for the caller: a null pointer is accepted and still answers S_OK.
  HRESULT GetScratchDir(QString* d) override {
    if (d) *d = dir;
    return S_OK;
  }
  // Ends with a slash, because the tests append file names to it directly and compare it with a
  // path that has the slash added.
  QString dir = veyra::test::freshDir(QStringLiteral("scratch")) + QLatin1Char('/');
};

// Installs the settings before the first test and removes them after the last one. The member
// keeps its own reference, so the settings live as long as the environment.
class ScratchEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { DllSetVeyraRegistry(settings.Get()); }
  void TearDown() override { DllReleaseVeyraRegistry(); }
  ComPtr<CScratchSettings> settings = makeComObject<CScratchSettings>();
};
// The pointer is kept for tests that need the scratch folder's name; the framework still owns the
// environment.
auto* const g_scratch = static_cast<ScratchEnvironment*>(::testing::AddGlobalTestEnvironment(new ScratchEnvironment));

// Reads the last error an object recorded: its number, and its language-independent text when
// asked for. It answers 0 when the object offers no error information or the query fails, so 0
// also covers those cases.
int errorOf(IUnknown* p, QString* text = nullptr) {
  ComPtr<IQVError> error;
  _QVComError record{};
  if (FAILED(queryInterface(p, &error)) || FAILED(error->GetAllInfo(&record))) return 0;
  if (text) *text = record.bstrLangIndependant;
  return record.inErrNumber;
}

// A design ended with its test.
struct Design {
  // Destroy is called before the member gives up its reference, even when an assertion ends the
  // test early. Pass a Design by reference, since a copy would call Destroy a second time.
  ComPtr<IPattern> p;
  explicit Design(const CLSID& cls = CLSID_Pattern) {
    EXPECT_EQ(createInstance<IPattern>(cls, p.ReleaseAndGetAddressOf()), S_OK);
  }
  // Takes over the reference that a clone or preview call returned, so the caller must not release
  // it.
  explicit Design(IPattern* made) { p.Attach(made); }
  ~Design() {
    if (p) p->Destroy();
  }
  // An unchecked cast to the implementation, needed for the clone and preview calls. It holds only
  // while both pattern classes used here are a CPattern.
  CPattern* impl() const { return static_cast<CPattern*>(p.Get()); }
  ComPtr<IImageModelContainer> package(unsigned short n) {
    ComPtr<IImageModelContainer> c;
    EXPECT_EQ(p->GetImageModelContainer(n, c.ReleaseAndGetAddressOf()), S_OK);
    return c;
  }
  ComPtr<IRawData> raw() {
    ComPtr<IRawData> r;
    p->GetRawData(r.ReleaseAndGetAddressOf());
    return r;
  }
  QString name() {
    QString n;
    p->GetName(&n);
    return n;
  }
  _ECreationMode mode() {
    _ECreationMode m = CreationMode_None;
    p->GetCreationMode(&m);
    return m;
  }
};

// Gives each place a value that differs from its direct neighbours, by 7 across and 3 down, so a
// copy shifted by one pixel is noticed. At (5, 5) it is 35 + 15 + 1 = 51, and the largest in a 12
// x 10 design is 105, so the mask never cuts anything off there.
unsigned sourceValue(long long x, long long y) { return static_cast<unsigned>((x * 7 + y * 3 + 1) & 0xFF); }

class PatternCopies : public ::testing::Test {
 protected:
  // Each test gets an empty folder, so that checks for files that must not exist are not misled by
  // an earlier test.
  void SetUp() override {
    ASSERT_TRUE(g_registered);
    dir = veyra::test::freshDir(QStringLiteral("copies"));
    path = dir + QStringLiteral("/D.ziz");
  }
  // A 12 x 10 design, side drop 2 mm at 2 pixels a millimetre, one 8-bit screen holding a value
  // of each place, a second package and a comment.
  void makeDesign(Design& d, const QString& name) {
    ASSERT_EQ(d.p->SetName(name), S_OK);
    ASSERT_EQ(d.p->NewFile(12, 10, 2, DropKind_Side, 2, 2, 0, HalftoneMode_256, CompressMode_Expanded, 0), S_OK)
        << errorOf(d.p.Get());
    ComPtr<IImageModelContainer> c = d.package(0);
    // The number given to the new model is kept in the fixture, because the later checks look up
    // the same model in the source and in its copies.
    ASSERT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &model, 0), S_OK);
    ComPtr<IImageModel> m;
    ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    // A line is a column of the design: x chooses the line and y the pixel in it. Twelve lines of
    // ten pixels are read, changed and written back one at a time.
    for (int x = 0; x < 12; ++x) {
      ILineData* line = nullptr;
      ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK);
      for (unsigned y = 0; y < 10; ++y) line->SetPixel(y, sourceValue(x, y));
      // The line is released before WriteLines stores it, and writeEveryPackageDirectly keeps the
      // same order.
      line->Release();
      m->WriteLines(x, 1);
    }
    ComPtr<IImageModelContainerHeader> header;
    d.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf());
    ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("Motif"), QStringLiteral("pic"), 2, 2, 6, 4, 0, 0,
                                             CompressMode_Expanded),
              S_OK);
    // The design's own count is set to match the container just added, which makes two packages
    // with the main one.
    d.p->SetNrOfPackages(2);
    ComPtr<IColorInfo> ci;
    d.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
    // A recognisable value that the clone test looks for in the copied colour information.
    static_cast<CCloneableColorInfo*>(ci.Get())->mode = 0x2468;
    ComPtr<IComments> comments;
    ASSERT_EQ(d.p->GetComments(comments.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(comments->SetDesign(QStringLiteral("Tulip")), S_OK);
  }
  // Making a copy must leave the source's name and every pixel of its screen as makeDesign set
  // them.
  void expectSourceUnchanged(Design& d) {
    EXPECT_EQ(d.name(), path);
    const auto c = d.package(0);
    ComPtr<IImageModel> m;
    ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 10; ++y) {
        unsigned v = 0;
        m->GetColorFromPosition(x, y, &v);
        ASSERT_EQ(v, sourceValue(x, y)) << x << ", " << y;
      }
  }
  // Compares size, horizontal resolution, drop and drop kind in one step. The numbers must be
  // exactly equal, because a clone copies them and does not compute them anew.
  static void expectSameGeometry(IRawData* a, IRawData* b) {
    unsigned wa = 0, wb = 0, ha = 0, hb = 0;
    double ra = 0, rb = 0, da = 0, db = 0;
    _EDropKind ka = DropKind_None, kb = DropKind_None;
    a->GetWidthPixel(&wa), b->GetWidthPixel(&wb), a->GetHeightPixel(&ha), b->GetHeightPixel(&hb);
    a->GetResX(&ra), b->GetResX(&rb), a->GetDropmm(&da), b->GetDropmm(&db), a->GetDropKind(&ka), b->GetDropKind(&kb);
    EXPECT_EQ(std::make_tuple(wa, ha, ra, da, ka), std::make_tuple(wb, hb, rb, db, kb));
  }
  // Gives an empty string when the design has no comments object, so a missing object shows as a
  // failed comparison instead of a crash.
  static QString comment(IPattern* p) {
    ComPtr<IComments> c;
    p->GetComments(c.ReleaseAndGetAddressOf());
    QString design;
    if (c) c->GetDesign(&design);
    return design;
  }

  QString dir, path;
  unsigned short model = 0;
};

// The clone gets the structure of the source but not its pixels. Names, package count, model
// count, colour information and comments are checked one after another, and then the source
// itself.
TEST_F(PatternCopies, ACloneWithEmptyModelsHasTheSourceGeometryPackagesAndScreensAndItsOwnFiles) {
  Design d;
  makeDesign(d, path);
  const QString target = dir + QStringLiteral("/Target.ziz");
  IPattern* made = nullptr;
  ASSERT_EQ(d.impl()->CloneWithEmptyModels(&made, nullptr, target, -1, 0), S_OK) << errorOf(d.p.Get());
  Design clone(made);
  EXPECT_EQ(clone.name(), target);
  EXPECT_EQ(clone.mode(), CreationMode_Clone);
  expectSameGeometry(d.raw().Get(), clone.raw().Get());
  unsigned short packages = 0;
  clone.p->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 2);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(clone.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(header);
  QString name;
  header->GetPackageName(1, &name);
  // Only the beginning of the name is compared, so the clone may carry a longer one.
  EXPECT_TRUE(name.startsWith(QStringLiteral("Motif")));
  unsigned short models = 0, sourceModels = 0;
  clone.package(0)->GetNrOfModels(&models);
  d.package(0)->GetNrOfModels(&sourceModels);
  EXPECT_EQ(models, sourceModels);
  ComPtr<IImageModel> m;
  ASSERT_EQ(clone.package(0)->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
  unsigned v = 0xDEAD;
  m->GetColorFromPosition(5, 5, &v);
  // The source holds 51 at this place.
  EXPECT_NE(v, sourceValue(5, 5));  // empty
  ComPtr<IColorInfo> ci;
  clone.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
  ASSERT_TRUE(ci);
  EXPECT_EQ(static_cast<CCloneableColorInfo*>(ci.Get())->mode, 0x2468u);
  // The colour information must have been told about the clone and not about the design it was
  // copied from.
  EXPECT_EQ(static_cast<CCloneableColorInfo*>(ci.Get())->design, clone.p.Get());
  EXPECT_EQ(comment(clone.p.Get()), QStringLiteral("Tulip"));
  // A clone with models makes its design file and both companions at once, before any save.
  for (const char* suffix : {"", ".tmp", ".tag"}) EXPECT_TRUE(QFile::exists(target + suffix)) << suffix;
  expectSourceUnchanged(d);
  // Starts at 1 so that the 0 has to come from the call: a clone to another file must not mark the
  // source for overwriting.
  char overwrite = 1;
  QString tmpDest;
  d.p->GetOverwriteFlag(&overwrite, &tmpDest);
  EXPECT_EQ(overwrite, 0);
}

// The lighter kind of clone: geometry and comments are there, while the container header and
// colour information stay null. Code that receives such a clone has to check those two before
// using them.
TEST_F(PatternCopies, ACloneWithoutModelsHasRawDataAndCommentsOnlyAndOpensNoFiles) {
  Design d;
  makeDesign(d, path);
  const QString target = dir + QStringLiteral("/Bare.ziz");
  IPattern* made = nullptr;
  ASSERT_EQ(d.impl()->CloneWithoutModels(&made, nullptr, target, 0), S_OK) << errorOf(d.p.Get());
  Design clone(made);
  EXPECT_EQ(clone.mode(), CreationMode_Clone);
  expectSameGeometry(d.raw().Get(), clone.raw().Get());
  EXPECT_EQ(comment(clone.p.Get()), QStringLiteral("Tulip"));
  ComPtr<IImageModelContainerHeader> header;
  clone.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf());
  EXPECT_FALSE(header);
  ComPtr<IColorInfo> ci;
  clone.p->GetColorInfo(ci.ReleaseAndGetAddressOf());
  EXPECT_FALSE(ci);
  // Starts as open, so the closed state has to be reported by the call.
  char open = 1;
  clone.p->IsArchiverOpen(&open);
  EXPECT_EQ(open, 0);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_FALSE(QFile::exists(target + ".tmp"));
  expectSourceUnchanged(d);
}

TEST_F(PatternCopies, ACloneOntoTheSourceFileIsWrittenBesideItAndMarksTheSourceForOverwrite) {
  Design d;
  makeDesign(d, path);
  IPattern* made = nullptr;
  // The target differs from D.ziz only in case and must still count as the source's own file. The
  // clone therefore goes to a name with ~$ in front, which keeps the spelling given here.
  ASSERT_EQ(d.impl()->CloneWithEmptyModels(&made, nullptr, dir + QStringLiteral("/d.ZIZ"), -1, 0), S_OK)
      << errorOf(d.p.Get());
  Design clone(made);
  const QString beside = dir + QStringLiteral("/~$d.ZIZ");
  EXPECT_EQ(clone.name(), beside);
  EXPECT_TRUE(QFile::exists(beside));
  char overwrite = 0;
  QString tmpDest;
  // The source remembers that it is to be overwritten and which file holds the new content.
  d.p->GetOverwriteFlag(&overwrite, &tmpDest);
  EXPECT_EQ(overwrite, 1);
  EXPECT_EQ(tmpDest, beside);
}

// A value of every line of every model of every package, as the run writes it.
unsigned directValue(unsigned short p, unsigned short m, int x, unsigned y) {
  // Package and model enter the value as well, so lines stored under the wrong one are noticed.
  // For package 1, model 0, x = 2 and y = 3 it is 10 + 9 + 11 + 0 + 9 = 39.
  return static_cast<unsigned>((x * 5 + y * 3 + p * 11 + m * 17 + 9) & 0xFF);
}

// Fills every package between the brackets of writing directly, as a line filter does.
void writeEveryPackageDirectly(Design& clone) {
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(clone.p->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  unsigned short packages = 0;
  clone.p->GetNrOfPackages(&packages);
  // The outer bracket opens before any package's own bracket and closes after the last of them.
  // Inside, a package is finished before the next one is started.
  ASSERT_EQ(header->StartProcessingAllPackages(), S_OK) << errorOf(header.Get());
  for (unsigned short p = 0; p < packages; ++p) {
    const auto c = clone.package(p);
    ASSERT_EQ(c->StartProcessingPackage(), S_OK);
    unsigned short models = 0;
    c->GetNrOfModels(&models);
    for (unsigned short n = 0; n < models; ++n) {
      ComPtr<IImageModel> m;
      ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), n), S_OK);
      for (int x = 0; x < 12; ++x) {
        ILineData* line = nullptr;
        ASSERT_EQ(m->ReadLines(x, 1, &line), S_OK) << p << " " << n;
        for (unsigned y = 0; y < 10; ++y) line->SetPixel(y, directValue(p, n, x, y));
        line->Release();
        ASSERT_EQ(m->WriteLines(x, 1), S_OK);
      }
    }
    // Ends the package once all lines of all its models have been written.
    ASSERT_EQ(c->EndProcessingPackage(), S_OK) << errorOf(c.Get());
  }
  ASSERT_EQ(header->EndProcessingAllPackages(), S_OK) << errorOf(header.Get());
}

// Reads every pixel back through the design's models. It is used after the failed save, after the
// good one and on the reopened file, so the same values must survive each step.
void expectDirectValues(Design& d) {
  unsigned short packages = 0;
  d.p->GetNrOfPackages(&packages);
  EXPECT_EQ(packages, 2);
  for (unsigned short p = 0; p < packages; ++p) {
    const auto c = d.package(p);
    unsigned short models = 0;
    c->GetNrOfModels(&models);
    // A package without models would otherwise pass without a single comparison.
    EXPECT_GT(models, 0);
    for (unsigned short n = 0; n < models; ++n) {
      ComPtr<IImageModel> m;
      ASSERT_EQ(c->GetImageModel(m.ReleaseAndGetAddressOf(), n), S_OK);
      for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 10; ++y) {
          unsigned v = 0;
          ASSERT_EQ(m->GetColorFromPosition(x, y, &v), S_OK);
          ASSERT_EQ(v, directValue(p, n, x, static_cast<unsigned>(y))) << p << " " << n << " " << x << " " << y;
        }
    }
  }
}

TEST_F(PatternCopies, ACloneWrittenDirectlyIntoItsFileIsSavedWholeAndAFailedSaveLeavesItsFile) {
  Design d;
  makeDesign(d, path);
  const QString target = dir + QStringLiteral("/Direct.ziz");
  IPattern* made = nullptr;
  // The last argument is 1 here and 0 in the other calls of this function: this clone's lines are
  // written directly into its file.
  ASSERT_EQ(d.impl()->CloneWithEmptyModels(&made, nullptr, target, -1, 1), S_OK) << errorOf(d.p.Get());
  Design clone(made);
  writeEveryPackageDirectly(clone);
  // An assertion in the helper ends only the helper, so the test has to leave by itself.
  if (HasFatalFailure()) return;
  // A save that fails after the packages were written into its new file.
  ComPtr<IOverview> overview;
  // Keeps the clone's own overview, which is put back for the save that must succeed.
  clone.p->GetOverview(overview.ReleaseAndGetAddressOf());
  const auto failing = makeComObject<CFailingOverview>();
  ASSERT_EQ(clone.p->SetOverview(failing.Get()), S_OK);
  // The file as it stands before the failing save. The lambda closes it again on return, so it is
  // not held open during the save.
  const QByteArray written = [&] {
    QFile f(target);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(written.isEmpty());
  EXPECT_EQ(clone.p->SaveFile(QString()), E_FAIL);
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The failed save may not change one byte of the file, and the check that follows shows that the
  // clone can still read its lines from it.
  EXPECT_EQ(f.readAll(), written);
  f.close();
  expectDirectValues(clone);
  // The next save writes every package with its lines into the design file.
  ASSERT_EQ(clone.p->SetOverview(overview.Get()), S_OK);
  // Checked in the open clone first, which shows that its models still find their lines after the
  // save moved on to the finished file.
  ASSERT_EQ(clone.p->SaveFile(QString()), S_OK) << errorOf(clone.p.Get());
  expectDirectValues(clone);
  // Closed before the file is opened again, so the last check reads what was stored and not what
  // the clone holds in memory.
  ASSERT_EQ(clone.p->CloseFile(0), S_OK);
  Design reopened;
  ASSERT_EQ(reopened.p->SetName(target), S_OK);
  ASSERT_EQ(reopened.p->OpenFile(PatternAccess_Read), S_OK) << errorOf(reopened.p.Get());
  expectDirectValues(reopened);
}

TEST_F(PatternCopies, AFailedCloneRemovesTheCompanionsItMadeAndNamesTheDestination) {
  Design d;
  makeDesign(d, path);
  const QString target = dir + QStringLiteral("/Blocked.ziz");
  // A folder where the tag companion belongs: the clone fails after its temporary companion.
  ASSERT_TRUE(QDir().mkpath(target + ".tag"));
  // A non-null marker, so the failing call has to set the result to null itself.
  IPattern* made = reinterpret_cast<IPattern*>(1);
  EXPECT_EQ(d.impl()->CloneWithEmptyModels(&made, nullptr, target, -1, 0), E_FAIL);
  EXPECT_EQ(made, nullptr);
  QString text;
  EXPECT_NE(errorOf(d.p.Get(), &text), 0);
  // The text names the file that could not be made, although the error is read from the source
  // design.
  EXPECT_EQ(text, target);
  // The temporary companion had been made before the failure and must be gone again.
  EXPECT_FALSE(QFile::exists(target + ".tmp"));
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(QFileInfo(target + ".tag").isDir());  // not the clone's to remove
  expectSourceUnchanged(d);
}

// Each class is used twice, in turn, so the names must differ within a class as well as between
// the two. The sources get S0 to S3 as names, taken from the number of names collected so far.
TEST_F(PatternCopies, UnnamedClonesOfBothPatternClassesGetDistinctPreviewNamesInTheScratchFolder) {
  std::set<QString> names;
  for (const CLSID* cls : {&CLSID_Pattern, &CLSID_PatternInAnySTA, &CLSID_Pattern, &CLSID_PatternInAnySTA}) {
    Design d(*cls);
    makeDesign(d, dir + QStringLiteral("/S%1.ziz").arg(names.size()));
    IPattern* made = nullptr;
    // No target is named, so the clone has to choose its own name in the scratch folder.
    ASSERT_EQ(d.impl()->CloneWithoutModels(&made, nullptr, QString(), 0), S_OK) << errorOf(d.p.Get());
    Design clone(made);
    const QFileInfo info(clone.name());
    EXPECT_EQ(info.absolutePath() + QLatin1Char('/'), g_scratch->settings->dir);
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("Preview"))) << info.fileName().toStdString();
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".ziz")));
    names.insert(clone.name());
  }
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(PatternCopies, APreviewSizeOutsideOneToAMillionIsRefused) {
  Design d;
  makeDesign(d, path);
  // Each side is tried just below 1 and just above 1000000 while the other stays valid, so both
  // limits are checked for width and height separately.
  const struct { unsigned w, h; } sizes[] = {{0, 10}, {10, 0}, {1000001, 10}, {10, 1000001}};
  for (const auto& s : sizes) {
    IPattern* made = reinterpret_cast<IPattern*>(1);
    EXPECT_EQ(d.impl()->CreatePreview(&made, 0, 0, 12, 10, s.w, s.h), E_FAIL);
    EXPECT_EQ(made, nullptr);
    // Each refusal clears the result and records this number on the source design.
    EXPECT_EQ(errorOf(d.p.Get()), veyra::pattern::err::PreviewSizeOutOfRange) << s.w << " x " << s.h;
  }
}

TEST_F(PatternCopies, APreviewHoldsTheNearestPixelsOfTheScaledAreaAndLeavesTheSourceAlone) {
  Design d;
  makeDesign(d, path);
  ComPtr<IRepeater> repeater;
  ASSERT_EQ(d.p->GetRepeater(repeater.ReleaseAndGetAddressOf()), S_OK);
  // Three kinds of scaling: the whole design at half size, a part of it at its own size, and a
  // small part enlarged by 2 across and 3 down.
  const struct {
    int x, y;
    unsigned wIn, hIn, w, h;
  } cases[] = {{0, 0, 12, 10, 6, 5}, {2, 3, 4, 4, 4, 4}, {1, 1, 3, 2, 6, 6}};
  for (const auto& c : cases) {
    IPattern* made = nullptr;
    ASSERT_EQ(d.impl()->CreatePreview(&made, c.x, c.y, c.wIn, c.hIn, c.w, c.h), S_OK) << errorOf(d.p.Get());
    Design preview(made);
    EXPECT_EQ(preview.mode(), CreationMode_Preview);
    const QString name = preview.name();
    EXPECT_TRUE(name.startsWith(g_scratch->settings->dir + QStringLiteral("Preview"))) << name.toStdString();
    // The companions exist from the start because the preview's pixels need a place.
    EXPECT_TRUE(QFile::exists(name + ".tmp") && QFile::exists(name + ".tag"));
    EXPECT_FALSE(QFile::exists(name));  // a preview has no design file
    ComPtr<IImageModel> m;
    ASSERT_EQ(preview.package(0)->GetImageModel(m.ReleaseAndGetAddressOf(), model), S_OK);
    // The factors are output size over input size, so dividing a preview position by them leads
    // back to the source area.
    const double zx = static_cast<double>(c.w) / c.wIn, zy = static_cast<double>(c.h) / c.hIn;
    for (unsigned k = 0; k < c.w; ++k)
      for (unsigned r = 0; r < c.h; ++r) {
        unsigned v = 0;
        m->GetColorFromPosition(static_cast<int>(k), static_cast<int>(r), &v);
        // Rounding down picks the source pixel that covers the place. In the third case the
        // factors are 2 and 3, so preview pixel (5, 5) comes from 1 + floor(2.5) = 3 and 1 +
        // floor(1.67) = 2, where the source holds 21 + 6 + 1 = 28.
        EXPECT_EQ(v, sourceValue(c.x + static_cast<long long>(std::floor(k / zx)),
                                 c.y + static_cast<long long>(std::floor(r / zy))));
      }
  }
  // Checked once after all three previews, so a change made by any of them would show.
  expectSourceUnchanged(d);
}

}  // namespace
