// Start-up's paint cursors against a paint-cursor manager and a cursor store of the test
// (their components are not part of the program yet) and the real settings store: the
// file is only read, the last cursor is found within its own category, and each value
// reaches the manager under its own name.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "app/shell/paint_cursors.h"
#include "app_fixture.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "services/presker/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/temp_env.h"

using namespace veyra;
using namespace veyra::shelltest;

namespace {

struct SetCall {
  _EBodyType type;
  _ESoftType soft;
  unsigned int diameter, roundness;
  double angle;
  unsigned int centreSize, centreTone, borderTone, width, pressure, random;
};

struct Seen {
  std::vector<SetCall> parameters;
  std::vector<std::pair<unsigned int, unsigned int>> sizes;
  int loads = 0;
};
Seen g_seen;
std::vector<unsigned int> g_categories;  // the number of cursors of each category

class CTestBrushletMgr : public ComObject<CTestBrushletMgr, IBrushletMgr> {
 public:
  HRESULT SetParameter(_EBodyType t, _ESoftType s, unsigned int d, unsigned int r, double a, unsigned int cs,
                       unsigned int ct, unsigned int bt, unsigned int w, unsigned int p, unsigned int rf) override {
    g_seen.parameters.push_back({t, s, d, r, a, cs, ct, bt, w, p, rf});
    return S_OK;
  }
  HRESULT SetSize(unsigned int d, unsigned int r) override {
    g_seen.sizes.emplace_back(d, r);
    return S_OK;
  }
};

// Every value of cursor k of category c tells where it came from: (c + 1) * 1000 + k * 10 +
// the parameter's own digit.
class CTestCursorStore : public ComObject<CTestCursorStore, IPreDefCursor, ITagObject> {
 public:
  HRESULT GetNrOfCategories(unsigned int* n) override {
    return *n = static_cast<unsigned int>(g_categories.size()), S_OK;
  }
  HRESULT GetNrOfSavedCursors(unsigned int c, unsigned int* n) override {
    return *n = c < g_categories.size() ? g_categories[c] : 0, S_OK;
  }
  HRESULT GetDiameter(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 1, v); }
  HRESULT GetRoundness(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 2, v); }
  HRESULT GetAngle(unsigned int c, unsigned int k, double* v) override {
    unsigned int u = 0;
    const HRESULT hr = value(c, k, 3, &u);
    *v = u;
    return hr;
  }
  HRESULT GetCursorType(unsigned int, unsigned int, _EBodyType* v) override { return *v = BodyType_Box, S_OK; }
  HRESULT GetSoftType(unsigned int, unsigned int, _ESoftType* v) override { return *v = SoftType_Cosinus, S_OK; }
  HRESULT GetWidthF(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 4, v); }
  HRESULT GetPressF(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 5, v); }
  HRESULT GetCenterTone(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 6, v); }
  HRESULT GetBorderTone(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 7, v); }
  HRESULT GetCenterSize(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 8, v); }
  HRESULT GetRandomF(unsigned int c, unsigned int k, unsigned int* v) override { return value(c, k, 9, v); }

  HRESULT LookForAndLoad_COM(CBinFileArchiver* file, short mainId, short subId, short version) override {
    if (!file || !file->IsOpen() || mainId != 22384 || subId != 0 || version != -1) return E_INVALIDARG;
    ++g_seen.loads;
    return S_OK;
  }
  // The rest of the tag object is not used by start-up.
  HRESULT SetMainID_COM(short) override { return E_NOTIMPL; }
  HRESULT UpdateMainID_COM(short) override { return E_NOTIMPL; }
  HRESULT SetSubID_COM(short) override { return E_NOTIMPL; }
  HRESULT SetVersion_COM(short) override { return E_NOTIMPL; }
  HRESULT SetLength_COM(std::uint64_t) override { return E_NOTIMPL; }
  HRESULT GetMainID_COM(short*) override { return E_NOTIMPL; }
  HRESULT GetSubID_COM(short*) override { return E_NOTIMPL; }
  HRESULT GetVersion_COM(short*) override { return E_NOTIMPL; }
  HRESULT GetLength_COM(std::uint64_t*) override { return E_NOTIMPL; }
  HRESULT GetTagLength_COM(unsigned int*) override { return E_NOTIMPL; }
  HRESULT SaveTagObj_COM(CBinFileArchiver*, _EVersionToSave) override { return E_NOTIMPL; }
  HRESULT LoadTagObj_COM(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT GetDeepSavedBytes_COM(std::uint64_t*, _EVersionToSave) override { return E_NOTIMPL; }
  HRESULT LoadTagObjFrom_COM(CBinFileArchiver*, std::uint64_t) override { return E_NOTIMPL; }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver*, std::uint64_t, _EVersionToSave) override { return E_NOTIMPL; }
  HRESULT LookFor_COM(CBinFileArchiver*, char) override { return E_NOTIMPL; }
  HRESULT LookFor_COM_NonThreadSafe(CBinFileArchiver*, char) override { return E_NOTIMPL; }
  HRESULT LookForAndLoad_COM_NonThreadSafe(CBinFileArchiver*, short, short, short) override { return E_NOTIMPL; }
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver*, _EVersionToSave) override { return E_NOTIMPL; }
  HRESULT LoadTagObj_COM_NonThreadSafe(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT SaveTag_COM(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT FastLoadTagObj_COM(CBinFileArchiver*) override { return E_NOTIMPL; }
  HRESULT ExtractAsTagXML_COM(CXMLFileArchiver*, unsigned short, _XMLTagID*) override { return E_NOTIMPL; }

 private:
  static HRESULT value(unsigned int c, unsigned int k, unsigned int digit, unsigned int* v) {
    if (c >= g_categories.size() || k >= g_categories[c]) return *v = 0, S_FALSE;
    *v = (c + 1) * 1000 + k * 10 + digit;
    return S_OK;
  }
};

class PaintCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen = {};
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    path = test::freshDir(QStringLiteral("cursors")) + QStringLiteral("/Cursors.ziz");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(112, '\0'));
    file.close();
    // The file may only be read: start-up never opens it for writing.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ASSERT_EQ(settings->SetPreDefCursorFile(path), S_OK);
  }
  void TearDown() override {
    DllReleaseBrushletMgr();
    DllReleaseVeyraRegistry();
  }
  bool run() {
    ComPtr<IBrushletMgr> kept;
    const bool ok = app::startPaintCursors(settings.Get(), nullptr, kept);
    EXPECT_EQ(ok, kept != nullptr);
    return ok;
  }
  void lastCursor(unsigned short nr, unsigned int category) {
    ASSERT_EQ(settings->SetLastCursorNr(nr), S_OK);
    ASSERT_EQ(settings->SetLastCursorCategory(category), S_OK);
  }

  ReplacedClass manager{CLSID_BrushletMgr,
                        [](REFIID riid, void** ppv) { return createComObject<CTestBrushletMgr>(riid, ppv); }};
  ReplacedClass store{CLSID_PreDefCursor,
                      [](REFIID riid, void** ppv) { return createComObject<CTestCursorStore>(riid, ppv); }};
  ComPtr<IGeneralSettings> settings;
  QString path;
};

TEST_F(PaintCursors, TheLastCursorIsFoundWithinItsOwnCategoryAndEachValueKeepsItsName) {
  g_categories = {3, 2};
  const struct Case {
    const char* name;
    unsigned short nr;
    unsigned int category;
    unsigned int expectedCategory, expectedNr;
  } cases[] = {
      {"a stored cursor", 1, 1, 1, 1},
      {"a number beyond its category", 2, 1, 1, 1},  // the total of 5 would allow it
      {"a category that is gone", 2, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_seen = {};
    lastCursor(c.nr, c.category);
    ASSERT_TRUE(run());
    ASSERT_EQ(g_seen.parameters.size(), 1u);
    const SetCall& s = g_seen.parameters[0];
    const unsigned int base = (c.expectedCategory + 1) * 1000 + c.expectedNr * 10;
    EXPECT_EQ(s.type, BodyType_Box);
    EXPECT_EQ(s.soft, SoftType_Cosinus);
    EXPECT_EQ(s.diameter, base + 1);
    EXPECT_EQ(s.roundness, base + 2);
    EXPECT_EQ(s.angle, base + 3);
    EXPECT_EQ(s.width, base + 4);
    EXPECT_EQ(s.pressure, base + 5);
    EXPECT_EQ(s.centreTone, base + 6);
    EXPECT_EQ(s.borderTone, base + 7);
    EXPECT_EQ(s.centreSize, base + 8);
    EXPECT_EQ(s.random, base + 9);
    EXPECT_EQ(g_seen.loads, 1);
  }
}

TEST_F(PaintCursors, WithoutStoredCursorsOrWithoutTheFileThePlainCursorIsUsed) {
  g_categories = {0, 0};
  lastCursor(4, 1);
  ASSERT_TRUE(run());
  EXPECT_TRUE(g_seen.parameters.empty());
  EXPECT_EQ(g_seen.sizes, (std::vector<std::pair<unsigned int, unsigned int>>{{25, 100}}));
  unsigned short nr = 9;
  unsigned int category = 9;
  settings->GetLastCursorNr(&nr);
  settings->GetLastCursorCategory(&category);
  EXPECT_EQ(nr, 0);
  EXPECT_EQ(category, 0u);

  g_seen = {};
  ASSERT_EQ(settings->SetPreDefCursorFile(path + QStringLiteral(".gone")), S_OK);
  ASSERT_TRUE(run());
  EXPECT_EQ(g_seen.sizes, (std::vector<std::pair<unsigned int, unsigned int>>{{25, 100}}));
  EXPECT_EQ(g_seen.loads, 0);
}

TEST_F(PaintCursors, AnEmptyFileNameFailsTheStep) {
  ASSERT_EQ(settings->SetPreDefCursorFile(QString()), S_OK);
  ComPtr<IBrushletMgr> kept;
  EXPECT_FALSE(app::startPaintCursors(settings.Get(), nullptr, kept));
}

}  // namespace
