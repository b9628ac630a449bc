// The selector: which reader an extension selects, the contract's calling rules around
// Create and SetPattern, the reader base's defaults and the library's filter-list text.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "plugins/import/readers/selector.h"
#include "test_reader.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace {

using namespace veyra::import;
using veyra::import::test::CTestReader;

// The tests put recording factories into the library's own extension table, so a Create shows in
// these two globals which group was chosen and with which path, while the reader made is a
// CTestReader. A group of -1 means that no factory ran. The contract tests use the same set-up,
// but decide for themselves when Create is called, because much of what they check differs before
// and after it.
int g_lastGroup = -1;
QString g_lastPath;

// The factory's parameters do not carry the group, so each group gets an instance of its own with
// the number built in.
template <int Group>
std::unique_ptr<CImportFilterBase> makeRecording(CImportFilter& owner, const QString& path,
                                                 const _structImportParameters&) {
  g_lastGroup = Group;
  g_lastPath = path;
  return std::make_unique<CTestReader>(owner, path);
}

// The library's groups, each made by a reader that notes its group.
const SelectorSetup& recordingSetup() {
  // Copies the library's choices once and replaces only the factory, so the extensions under test
  // stay the real ones. Both objects are static, so a filter can go on referring to them after
  // this call.
  static const std::vector<ReaderChoice> choices = [] {
    std::vector<ReaderChoice> c(tollimarSetup().choices.begin(), tollimarSetup().choices.end());
    // Indexed by group number up to c.size(), so a group added to the library needs a maker here
    // too.
    const ReaderFactory makers[] = {makeRecording<0>, makeRecording<1>, makeRecording<2>, makeRecording<3>,
                                    makeRecording<4>};
    for (std::size_t i = 0; i < c.size(); ++i) c[i].make = makers[i];
    return c;
  }();
  static const SelectorSetup setup{choices, &tollimarFilterList};
  return setup;
}

// The size travels with the bytes because Create checks it before it accepts the record.
HRESULT createWith(IVeyraCreate* filter, const _structImportParameters& record) {
  return filter->Create(reinterpret_cast<unsigned char*>(const_cast<_structImportParameters*>(&record)), sizeof record);
}

TEST(ImportFilterSelection, TheExtensionAloneChoosesTheGroupAndThePathIsOpenedAsGiven) {
  // Capitals and a space in the folder name would show up a path that was lower-cased or changed
  // along with the extension.
  const QString dir = veyra::test::freshDir(QStringLiteral("Mixed Case"));
  // Case does not matter, but the whole extension after the last dot must match: a.tiff.x24 goes
  // to group 0 and not to 3, a.tifff is no near match, and a.tif. has nothing after its last dot.
  struct Case {
    const char* name;
    int group;  // -1: no reader
  } const cases[] = {
      {"A.TIF", 3},   {"a.tiff", 3},   {"A.TIFF", 3},  {"a.jpeg", 3},     {"a.jpe", 3}, {"a.pgm", 3},
      {"a.x24", 0},   {"b.pict", 3},   {"c.ARV", 1},   {"d.d16", 2},      {"e.Pub", 4}, {"noext", -1},
      {"a.tif.", -1}, {"a.tifff", -1}, {"a.jpgx", -1}, {"a.tiff.x24", 0},
  };
  for (const Case& c : cases) {
    const QString path = dir + u'/' + QLatin1String(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Reset for each file, or the group of the file before could pass for this one's.
    g_lastGroup = -1;
    const ComPtr<IVeyraCreate> filter = makeComObject<CImportFilter>(recordingSetup());
    _structImportParameters record;
    record.bstrFileName = path;
    const HRESULT hr = createWith(filter.Get(), record);
    ComPtr<IImportFilter> reader;
    // Asked before the result is judged, because a refused file must also leave the selector
    // without the reader interface.
    const HRESULT query = filter.As<IImportFilter>(reader.ReleaseAndGetAddressOf());
    if (c.group < 0) {
      EXPECT_EQ(hr, E_FAIL) << c.name;
      EXPECT_EQ(veyra::test::errorNumber(filter.Get()), 3) << c.name;
      EXPECT_EQ(query, E_NOINTERFACE) << c.name;
      EXPECT_EQ(g_lastGroup, -1) << c.name;
      continue;
    }
    ASSERT_EQ(hr, S_OK) << c.name << veyra::test::errorText(filter.Get()).toStdString();
    EXPECT_EQ(g_lastGroup, c.group) << c.name;
    EXPECT_EQ(g_lastPath, path) << c.name;
    ASSERT_EQ(query, S_OK) << c.name;
    // The cast holds because every factory in the recording set-up makes a CTestReader.
    EXPECT_TRUE(static_cast<CTestReader*>(reader.Get())->fileOpen()) << c.name;
  }
}

TEST(ImportFilterSelection, AKindOfAnotherLibraryIsRefused) {
  // Uses the library's own set-up, not the recording one. The file is never created: the extension
  // alone leads to error 3, the same number as for a name without an extension.
  const ComPtr<IVeyraCreate> filter = makeComObject<CImportFilter>();
  _structImportParameters record;
  record.bstrFileName = QStringLiteral("/tmp/a.xpf");
  EXPECT_EQ(createWith(filter.Get(), record), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(filter.Get()), 3);
}

TEST(ImportFilterSelection, TheFilterListHasThirteenEntriesWithTheLinuxNamesOfTiffAndJpeg) {
  const ComPtr<IImportFilterDesc> desc = makeComObject<CImportFilter>();
  int entries = 0;
  QString text;
  ASSERT_EQ(desc->GetModuleDesc(&entries, &text), S_OK);
  EXPECT_EQ(entries, 13);
  // An entry is a description, a line break, its patterns separated by semicolons, another line
  // break and a hash sign; the last entry ends with the hash sign too.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Tessarow Formats (*.t32,*.x24,*.g08,*.d08,*.d16)\n*.t32;")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n*.pict\n#Portable Graymap (*.pgm)\n*.pgm\n#")));
  EXPECT_TRUE(text.contains(QStringLiteral("\n*.tif;*.tiff\n#")));
  EXPECT_TRUE(text.contains(QStringLiteral("\n*.jpg;*.jpeg;*.jpe\n#")));
}

// SetUp leaves an existing x.tif, a record naming it and a filter on which Create has not been
// called, so a test can change the record first or try calls that come too early.
class SelectorContract : public ::testing::Test {
 protected:
  void SetUp() override {
    path = veyra::test::freshDir(QStringLiteral("contract")) + QStringLiteral("/x.tif");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("header");
    record.bstrFileName = path;
    filter = makeComObject<CImportFilter>(recordingSetup());
  }
  // Needs a successful Create. The local pointer is released on return, but the selector keeps the
  // reader, so the reference holds as long as the filter does.
  CTestReader& reader() {
    ComPtr<IImportFilter> r;
    EXPECT_EQ(filter.As<IImportFilter>(r.ReleaseAndGetAddressOf()), S_OK);
    return *static_cast<CTestReader*>(r.Get());
  }
  QString path;
  _structImportParameters record;
  ComPtr<IVeyraCreate> filter;
};

TEST_F(SelectorContract, CreateRefusesAnotherSizeAndASecondCall) {
  // A refused size does not use up the one permitted Create: the next call still succeeds, and
  // only the one after it fails.
  EXPECT_EQ(filter->Create(reinterpret_cast<unsigned char*>(&record), sizeof record - 1), E_INVALIDARG);
  ASSERT_EQ(createWith(filter.Get(), record), S_OK);
  EXPECT_EQ(createWith(filter.Get(), record), E_FAIL);
}

TEST_F(SelectorContract, SetPatternNeedsAReaderAndGetPatternIsAlwaysNull) {
  const ComPtr<IImportFilterVeyra> veyra = filter.As<IImportFilterVeyra>();
  ComPtr<IPattern> design = veyra::test::buildDesign(path + QStringLiteral(".vey"), {.minimal = true});
  // Too early, as there is no reader yet; the refusal does not spoil the same call after Create.
  EXPECT_EQ(veyra->SetPattern(design.Get()), E_FAIL);
  ASSERT_EQ(createWith(filter.Get(), record), S_OK);
  EXPECT_EQ(veyra->SetPattern(design.Get()), S_OK);
  // Starts as a real pointer, so the null below must have been written by GetPattern.
  IPattern* got = design.Get();
  EXPECT_EQ(veyra->GetPattern(&got), S_OK);
  EXPECT_EQ(got, nullptr);
  design->Destroy();
}

TEST_F(SelectorContract, TheReaderIsCountedOnTheSelectorAndReachesItsInterfaces) {
  ASSERT_EQ(createWith(filter.Get(), record), S_OK);
  const auto* selector = static_cast<CImportFilter*>(filter.Get());
  const ULONG before = selector->refCount();
  {
    ComPtr<IImportFilter> r = filter.As<IImportFilter>();
    // A pointer to the reader counts on the selector, so holding either keeps both alive; the
    // count falls back once the block releases it.
    EXPECT_EQ(selector->refCount(), before + 1);
    EXPECT_NE(r.As<IImportFilterVeyra>(), nullptr);
    EXPECT_EQ(r.As<IImportFilter>().Get(), r.Get());
  }
  EXPECT_EQ(selector->refCount(), before);
}

TEST_F(SelectorContract, AReaderWithoutAPathRecords4550AndStaysClosed) {
  auto& selector = *static_cast<CImportFilter*>(filter.Get());
  // Built directly, without Create, yet its error is read from the filter: a reader records on the
  // owner it was given.
  const CTestReader r(selector, QString());
  EXPECT_EQ(veyra::test::errorNumber(filter.Get()), 4550);
  EXPECT_FALSE(r.fileOpen());
}

TEST_F(SelectorContract, AMissingFileIsRecordedAndCreateSucceeds) {
  record.bstrFileName = path + QStringLiteral("-gone.tif");
  // S_OK here does not mean that the file is open; a caller has to look at the recorded error as
  // well.
  ASSERT_EQ(createWith(filter.Get(), record), S_OK);
  EXPECT_GT(veyra::test::errorNumber(filter.Get()), 0);
  EXPECT_FALSE(reader().fileOpen());
}

TEST_F(SelectorContract, TheCalibrationCountsOnlyWithBothNames) {
  // The customer alone is kept and can be read back, but the calibration counts as set only once
  // the second name has come too.
  record.bstrCustomerName = QStringLiteral("Weberei");
  ASSERT_EQ(createWith(filter.Get(), record), S_OK);
  EXPECT_EQ(reader().customer(), QStringLiteral("Weberei"));
  EXPECT_FALSE(reader().calibrationSet());
  ASSERT_EQ(reader().SetProductionCalibration(QStringLiteral("Weberei"), QStringLiteral("Satin 40")), S_OK);
  EXPECT_TRUE(reader().calibrationSet());
}

TEST_F(SelectorContract, TheReaderBaseAnswersItsDefaults) {
  record.boCombine = 0;
  // Without boCombine the count is ignored: 5 goes in and 0 comes out.
  record.uiNrOfExistingScreens = 5;
  ASSERT_EQ(createWith(filter.Get(), record), S_OK);
  EXPECT_EQ(static_cast<CImportFilter*>(filter.Get())->existingScreens(), 0u);
  CTestReader& r = reader();
  // From here on the variables whose answers are compared start at some other value, so a method
  // that returned S_OK without writing its answer would fail.
  _EDropKind kind = DropKind_None;
  ASSERT_EQ(r.GetDropKind(&kind), S_OK);
  EXPECT_EQ(kind, DropKind_Side);
  _EHalftoneMode halftone = HalftoneMode_256;
  _ECompressMode compress = CompressMode_Compressed;
  char isVirtual = 1;
  ASSERT_EQ(r.GetCreationModeForFirstModel(&halftone, &compress, &isVirtual), S_OK);
  EXPECT_EQ(halftone, HalftoneMode_None);
  EXPECT_EQ(compress, CompressMode_Default);
  EXPECT_EQ(isVirtual, 0);
  _EColorMode mode = ColorMode_BiLevel;
  ASSERT_EQ(r.GetColorMode(&mode), S_OK);
  EXPECT_EQ(mode, ColorMode_None);
  unsigned int w = 9, h = 9, *buffer = &w;
  // No overview is still a success: the answer is a width of 0 and a null buffer, so S_OK alone
  // does not promise pixels.
  ASSERT_EQ(r.GetTrcOverview(&w, &h, &buffer), S_OK);
  EXPECT_EQ(w, 0u);
  EXPECT_EQ(buffer, nullptr);
  char needs = 1;
  ASSERT_EQ(r.NeedsProductionCalibration(&needs), S_OK);
  EXPECT_EQ(needs, 0);
  char compressError = 1;
  ASSERT_EQ(r.PostImportLines(), S_OK);
  EXPECT_EQ(r.ImportLine(0, nullptr, 0, 0, 1, &compressError), E_FAIL);  // no line object
}

}  // namespace
