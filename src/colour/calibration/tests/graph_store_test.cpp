// The graph store on the test's own system database (SQLite, or PostgreSQL on a server run):
// presets written, read, listed, renamed and deleted, each write whole or not at all.
#include "framework/interfaces/db_graphs.h"
#include "testsupport/calibrator_fixture.h"

using namespace veyra::calibration::test;

namespace {

// Opens the graph store on the database that CalibratorTest sets up, so the inherited q and refuse
// act on the tables the store writes.
class GraphStoreTest : public CalibratorTest {
 protected:
  void SetUp() override {
    CalibratorTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    store = createInstance<IDBGraphs>(CLSID_DBGraphs);
    ASSERT_TRUE(store);
  }
  // Returns a copy of the preset's values and releases the store's buffer. The values are empty
  // after a failed read, so a test that expects failure passes hr to see the result code.
  std::vector<int> read(short type, const QString& name, int* max = nullptr, HRESULT* hr = nullptr) {
    int m = 0, n = 0;
    int* values = nullptr;
    const HRESULT r = store->ReadGraph(type, name, &m, &n, &values);
    if (hr) *hr = r;
    if (max) *max = m;
    // A null buffer gives an empty vector whatever count came with it.
    std::vector<int> out(values, values + (values ? n : 0));
    CoTaskMemFree(values);
    return out;
  }
  QStringList names(short type) {
    QStringList n;
    EXPECT_EQ(store->GetGraphNames(type, &n), S_OK);
    return n;
  }
  ComPtr<IDBGraphs> store;
};

// Rises evenly from 0 to exactly top. n must be at least 2, since the step divides by n - 1.
std::vector<int> ramp(int n, int top) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[std::size_t(i)] = i * top / (n - 1);
  return v;
}

TEST_F(GraphStoreTest, APresetComesBackWholeUnderItsExactNameAndType) {
  const std::vector<int> curve = ramp(4096, 30000);
  ASSERT_EQ(store->WriteGraph(4, QStringLiteral("Deep"), 30000, 4096, curve.data()), S_OK);
  const std::vector<int> small = ramp(256, 255);
  ASSERT_EQ(store->WriteGraph(4, QStringLiteral("deep"), 255, 256, small.data()), S_OK);
  // The same name under another type is a separate preset and must not replace the first.
  ASSERT_EQ(store->WriteGraph(2, QStringLiteral("Deep"), 4095, 3, std::vector<int>{0, 2000, 4095}.data()), S_OK);
  int max = 0;
  EXPECT_EQ(read(4, QStringLiteral("Deep"), &max), curve);
  EXPECT_EQ(max, 30000);
  EXPECT_EQ(read(4, QStringLiteral("deep")), small);
  EXPECT_EQ(names(4), (QStringList{"Deep", "deep"}));
  EXPECT_EQ(names(2), QStringList{"Deep"});
  // The sum of the three presets, 4096 + 256 + 3, shows that no write removed another's values.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM graph_preset_values")).trimmed(), QStringLiteral("4355"));
  HRESULT hr = S_OK;
  read(4, QStringLiteral("DEEP"), nullptr, &hr);
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(newestError(store.Get()), 6);
}

TEST_F(GraphStoreTest, WritingAgainReplacesInOneWriteAndAFailingWriteKeepsTheOld) {
  ASSERT_EQ(store->WriteGraph(3, QStringLiteral("Soft"), 255, 3, std::vector<int>{1, 2, 3}.data()), S_OK);
  // The second curve is shorter on purpose: a value left over from the first would show up as a
  // third entry.
  ASSERT_EQ(store->WriteGraph(3, QStringLiteral("Soft"), 255, 2, std::vector<int>{7, 8}.data()), S_OK);
  EXPECT_EQ(read(3, QStringLiteral("Soft")), (std::vector<int>{7, 8}));
  EXPECT_EQ(names(3), QStringList{"Soft"});
  // Only the row with key 1 is refused, so the write breaks off inside the values. Had the old
  // preset been replaced in a separate step, the read below would no longer find 7 and 8.
  refuse(QStringLiteral("INSERT"), QStringLiteral("graph_preset_values"),
         QStringLiteral("NEW.graph_preset_value_key = 1"));
  EXPECT_EQ(store->WriteGraph(3, QStringLiteral("Soft"), 255, 3, std::vector<int>{4, 5, 6}.data()), E_FAIL);
  EXPECT_EQ(read(3, QStringLiteral("Soft")), (std::vector<int>{7, 8}));
}

TEST_F(GraphStoreTest, RenamingOntoATakenNameOrPastFiftyCharactersIsRefused) {
  const std::vector<int> v{1, 2};
  store->WriteGraph(2, QStringLiteral("A"), 10, 2, v.data());
  store->WriteGraph(2, QStringLiteral("B"), 10, 2, v.data());
  // A taken name fails with E_FAIL and error 4, while a name that is too long is rejected as an
  // invalid argument.
  EXPECT_EQ(store->RenameGraph(2, QStringLiteral("A"), QStringLiteral("B")), E_FAIL);
  EXPECT_EQ(newestError(store.Get()), 4);
  // Fifty characters is the longest accepted name; the tests with one more character mark the
  // limit from the other side.
  const QString fifty(50, QLatin1Char('x'));
  EXPECT_EQ(store->RenameGraph(2, QStringLiteral("A"), fifty + "y"), E_INVALIDARG);
  EXPECT_EQ(store->WriteGraph(2, fifty + "y", 10, 2, v.data()), E_INVALIDARG);
  EXPECT_EQ(store->RenameGraph(2, QStringLiteral("A"), fifty), S_OK);
  EXPECT_EQ(names(2), (QStringList{"B", fifty}));
  EXPECT_EQ(store->RenameGraph(2, QStringLiteral("A"), QStringLiteral("C")), E_FAIL);  // A is gone
  EXPECT_EQ(newestError(store.Get()), 6);
}

TEST_F(GraphStoreTest, BadCurvesAreRefusedAndDamagedPresetsAreNotRead) {
  const std::vector<int> v{1, 2};
  // A maximum of 0, a count of 0, a null pointer and an empty name are each refused on their own,
  // with the other arguments valid.
  EXPECT_EQ(store->WriteGraph(2, QStringLiteral("A"), 0, 2, v.data()), E_INVALIDARG);
  EXPECT_EQ(store->WriteGraph(2, QStringLiteral("A"), 10, 0, v.data()), E_INVALIDARG);
  EXPECT_EQ(store->WriteGraph(2, QStringLiteral("A"), 10, 2, nullptr), E_INVALIDARG);
  EXPECT_EQ(store->WriteGraph(2, QString(), 10, 2, v.data()), E_INVALIDARG);
  // Written elsewhere: more values counted than stored, and a maximum of 0.
  q(
      QStringLiteral("INSERT INTO graph_presets (graph_preset_name, graph_preset_type, graph_preset_max_value, "
                     "graph_preset_values) VALUES ('short', 2, 10, 5)"));
  q(
      QStringLiteral("INSERT INTO graph_presets (graph_preset_name, graph_preset_type, graph_preset_max_value, "
                     "graph_preset_values) VALUES ('flat', 2, 0, 1)"));
  // Neither preset has any value rows: 'short' claims five and 'flat' claims one with a maximum of
  // 0. Error 8 sets a damaged preset apart from error 6 for one that does not exist.
  for (const char* name : {"short", "flat"}) {
    // Starts as success so that the check below fails if the read leaves it untouched.
    HRESULT hr = S_OK;
    EXPECT_TRUE(read(2, QString::fromLatin1(name), nullptr, &hr).empty());
    EXPECT_EQ(hr, E_FAIL) << name;
    EXPECT_EQ(newestError(store.Get()), 8) << name;
  }
}

TEST_F(GraphStoreTest, DeletingRemovesThePresetAndItsValuesAndTwoStoresShareThem) {
  const std::vector<int> v{1, 2, 3};
  store->WriteGraph(2, QStringLiteral("A"), 10, 3, v.data());
  // A second instance must see and delete what the first one wrote, so neither may answer from a
  // private copy of the list.
  const ComPtr<IDBGraphs> other = createInstance<IDBGraphs>(CLSID_DBGraphs);
  QStringList seen;
  ASSERT_EQ(other->GetGraphNames(2, &seen), S_OK);
  EXPECT_EQ(seen, QStringList{"A"});
  ASSERT_EQ(other->DeleteGraph(2, QStringLiteral("A")), S_OK);
  EXPECT_TRUE(names(2).isEmpty());
  // The values live in their own table and have to go with the preset.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM graph_preset_values")).trimmed(), QStringLiteral("0"));
  // Deleting a missing preset is an error here, unlike RemoveCalibration, which returns S_OK for a
  // missing calibration.
  EXPECT_EQ(store->DeleteGraph(2, QStringLiteral("A")), E_FAIL);
  EXPECT_EQ(newestError(store.Get()), 6);
}

}  // namespace
