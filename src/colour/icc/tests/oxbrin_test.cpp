// The 8-ink printer: its measurement file read field by field, damaged files refused before
// anything is trusted, the loaded set kept whole, and the colour search's decisions on
// patch sets small enough to know the answer of.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

#include "colour/icc/ink_search_p.h"
#include "colour/icc/measurement_set_p.h"
#include "framework/interfaces/oxbrin_profile_io.h"
#include "icc_manager_fixture.h"
#include "measurement_fixture.h"

namespace veyra::icc {
namespace oxbrin_test {
namespace {

using test::FileLayout;
using test::Patch;

_QVComError takeError(IUnknown* object) {
  ComPtr<IQVError> e;
  _QVComError record{};
  if (SUCCEEDED(queryInterface(object, &e)) && e) e->GetAllInfo(&record);
  return record;
}

Patch patch(double L, double a, double b, std::array<unsigned char, 8> inks = {}) { return {L, a, b, inks}; }

std::vector<Patch> fivePatches() {
  return {patch(95.5, -0.25, 2, {0, 0, 0, 0, 0, 0, 0, 0}), patch(50, 60.12, -30, {0, 1, 2, 3, 0, 0, 0, 0}),
          patch(20.01, -5, -45.5, {1, 2, 0, 0, 0, 0, 0, 0}), patch(60, 10, 70, {0, 0, 0, 255, 0, 0, 0, 0}),
          patch(5, 0, 0, {255, 2, 2, 2, 2, 2, 2, 2})};
}

class OxbrinFile : public ::testing::Test {
 protected:
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    test::writeMeasurementFile(path, bytes);
    return path;
  }
  // L, a, b and the inks of patch n, or the HRESULT.
  HRESULT sample(int n, double lab[3], unsigned char inks[8]) {
    return io->GetLabSample(n, &lab[0], &lab[1], &lab[2], &inks[0], &inks[1], &inks[2], &inks[3], &inks[4], &inks[5],
                            &inks[6], &inks[7]);
  }
  void expectPatches(const std::vector<Patch>& patches) {
    for (int n = 0; n < int(patches.size()); ++n) {
      double lab[3];
      unsigned char inks[8];
      ASSERT_EQ(sample(n, lab, inks), S_OK) << n;
      EXPECT_NEAR(lab[0], patches[n].L, 1e-4) << n;
      EXPECT_NEAR(lab[1], patches[n].a, 1e-4) << n;
      EXPECT_NEAR(lab[2], patches[n].b, 1e-4) << n;
      for (int k = 0; k < 8; ++k) EXPECT_EQ(inks[k], (patches[n].inks[k] * 100) & 0xFF) << n << " ink " << k;
    }
  }
  QTemporaryDir dir;
  ComPtr<IICC> icc = test::newICC();
  ComPtr<IOxbrinProfileIO> io = [this] {
    ComPtr<IOxbrinProfileIO> p;
    EXPECT_EQ(queryInterface(icc.Get(), &p), S_OK);
    return p;
  }();
};

TEST_F(OxbrinFile, TheColourTransformManagerAnswersTheInterface) {
  ASSERT_TRUE(io);
  ComPtr<IICC> back;
  EXPECT_EQ(queryInterface(io.Get(), &back), S_OK);
  EXPECT_EQ(back.Get(), icc.Get());
}

TEST_F(OxbrinFile, ReadsEveryLayoutOfHeaderAndRecords) {
  const struct {
    const char* name;
    FileLayout layout;
  } layouts[] = {
      {"plain", {}},
      {"first record later", {.firstRecord = 100}},
      {"longer records", {.sizeParts = {14, 30, 2}}},
      {"size in one part", {.firstRecord = 64, .sizeParts = {0, 0, 20}}},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    const QString path = write(QString::fromLatin1(l.name), test::measurementBytes(fivePatches(), l.layout));
    int count = -1;
    ASSERT_EQ(io->LoadProfile(path, &count), S_OK) << takeError(io.Get()).bstrLangIndependant.toStdString();
    EXPECT_EQ(count, 5);
    expectPatches(fivePatches());
  }
}

TEST_F(OxbrinFile, DamagedFilesAreRefusedNamingTheFileAndTheCause) {
  const auto bytes = [](FileLayout l) { return test::measurementBytes(fivePatches(), l); };
  QByteArray farOffset = bytes({});
  qToLittleEndian(std::uint16_t(60000), farOffset.data() + 2);
  const struct {
    const char* name;
    QByteArray bytes;
    const char* cause;
  } cases[] = {
      {"version 2", bytes({.version = 2}), "version 2"},
      {"version 0", bytes({.version = 0}), "version 0"},
      {"records of 10 bytes", bytes({.sizeParts = {4, 0, 6}}), "10 bytes"},
      {"sizes summing past 16 bits", bytes({.sizeParts = {65535, 2, 12}}), "13 bytes"},
      {"count beyond the file", bytes({.countDelta = 1}), "run past its end"},
      {"count of 65535", bytes({.countDelta = 65530}), "run past its end"},
      {"first record beyond the file", farOffset, "run past its end"},
      {"header only half there", bytes({}).left(30), "shorter than the header"},
      {"empty", QByteArray(), "shorter than the header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(QString::fromLatin1(c.name), c.bytes);
    int count = -1;
    EXPECT_EQ(io->LoadProfile(path, &count), E_FAIL);
    EXPECT_EQ(count, -1);
    const _QVComError e = takeError(io.Get());
    EXPECT_EQ(e.inErrNumber, 4161);
    EXPECT_STREQ(e.szSourceFileName, "OxbrinPrinterCalibration");
    EXPECT_TRUE(e.bstrLangIndependant.contains(path)) << e.bstrLangIndependant.toStdString();
    EXPECT_TRUE(e.bstrLangIndependant.contains(QLatin1String(c.cause))) << e.bstrLangIndependant.toStdString();
  }
  EXPECT_EQ(io->LoadProfile(dir.filePath("missing"), nullptr), E_FAIL);
  const _QVComError e = takeError(io.Get());
  EXPECT_EQ(e.inErrNumber, 4160);
  EXPECT_TRUE(e.bstrLangIndependant.contains(dir.filePath("missing")));
}

// Cut anywhere in the records, a file fails whole: the set loaded before stays, and so does
// its name, so loading it again is not a fresh read of a half-replaced set.
TEST_F(OxbrinFile, ACutFileLeavesTheLoadedSetWhole) {
  const std::vector<Patch> first = {patch(70, 1, 2), patch(30, -1, -2)};
  const QString kept = write("kept", test::measurementBytes(first));
  ASSERT_EQ(io->LoadProfile(kept, nullptr), S_OK);
  const FileLayout longer{.firstRecord = 52, .sizeParts = {10, 10, 0}};
  const QByteArray whole = test::measurementBytes(fivePatches(), longer);
  for (int end = 52; end < whole.size(); ++end) {
    const QString cut = write(QStringLiteral("cut%1").arg(end), whole.left(end));
    ASSERT_EQ(io->LoadProfile(cut, nullptr), E_FAIL) << end;
    EXPECT_EQ(takeError(io.Get()).inErrNumber, 4161) << end;
  }
  int count = 0;
  EXPECT_EQ(io->LoadProfile(kept, &count), S_OK);
  EXPECT_EQ(count, 2);
  expectPatches(first);
  double lab[3];
  unsigned char inks[8];
  EXPECT_EQ(sample(2, lab, inks), E_INVALIDARG);
}

TEST_F(OxbrinFile, TheSameNameIsNotReadAgain) {
  const QString path = write("set", test::measurementBytes(fivePatches()));
  ASSERT_EQ(io->LoadProfile(path, nullptr), S_OK);
  test::writeMeasurementFile(path, test::measurementBytes({patch(1, 2, 3)}));
  int count = 0;
  EXPECT_EQ(io->LoadProfile(path, &count), S_OK);
  EXPECT_EQ(count, 5);
  const QString other = write("other", test::measurementBytes({patch(1, 2, 3)}));
  EXPECT_EQ(io->LoadProfile(other, &count), S_OK);
  EXPECT_EQ(count, 1);
}

TEST_F(OxbrinFile, SamplesAndGamutBeforeLoadingAre4846AndNumbersAreChecked) {
  double lab[3] = {50, 0, 0};
  unsigned char inks[8];
  char out = 7;
  EXPECT_EQ(sample(0, lab, inks), E_FAIL);
  EXPECT_EQ(takeError(io.Get()).inErrNumber, 4846);
  EXPECT_EQ(io->IsOutOfGamut(lab, &out), E_FAIL);
  const _QVComError e = takeError(io.Get());
  EXPECT_EQ(e.inErrNumber, 4846);
  EXPECT_STREQ(e.szSourceFileName, "OxbrinProfileIO");
  EXPECT_EQ(io->SaveProfile(dir.filePath("p.icc"), "d", "p", "m"), E_FAIL);
  EXPECT_EQ(takeError(io.Get()).inErrNumber, 4846);
  EXPECT_FALSE(QFile::exists(dir.filePath("p.icc")));

  ASSERT_EQ(io->LoadProfile(write("set", test::measurementBytes(fivePatches())), nullptr), S_OK);
  for (int n : {-1, 5, 1 << 30}) {
    lab[0] = 123, inks[0] = 9;
    EXPECT_EQ(sample(n, lab, inks), E_INVALIDARG) << n;
    EXPECT_EQ(lab[0], 123);
    EXPECT_EQ(inks[0], 9);
  }
  EXPECT_EQ(io->GetLabSample(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            S_OK);
  EXPECT_EQ(io->IsOutOfGamut(nullptr, &out), E_POINTER);
}

TEST(OxbrinHull, PatchesOnTheSurfaceByTheirInks) {
  using Inks = std::array<unsigned char, 8>;  // K, C, M, Y, S, T, U, V
  const struct {
    Inks inks;
    bool surface;
  } cases[] = {
      {{1, 0, 5, 5, 5, 5, 5, 5}, true},     // black 1, C empty
      {{0, 5, 5, 5, 0, 5, 5, 5}, true},     // no black, S empty
      {{0, 5, 5, 5, 5, 5, 0, 5}, true},     // no black, U empty
      {{0, 5, 5, 5, 5, 5, 5, 5}, false},    // no black, C, S, U all used
      {{0, 5, 5, 5, 5, 5, 5, 255}, true},   // ... unless an ink is full
      {{2, 0, 0, 0, 0, 0, 0, 0}, false},    // black 2 is inside
      {{2, 0, 255, 0, 0, 0, 0, 0}, true},   // full magenta
      {{255, 0, 0, 0, 0, 0, 0, 0}, false},  // full black alone is not a colour ink
      {{0, 0, 0, 0, 0, 0, 0, 0}, true},     // paper
  };
  for (const auto& c : cases) EXPECT_EQ(onGamutSurface(c.inks), c.surface) << int(c.inks[0]) << " " << int(c.inks[1]);
}

// Sets of patches whose gamut is a box, searched directly.
MeasurementSet setOf(const std::vector<Patch>& patches) {
  std::vector<MeasurementRecord> records;
  for (const Patch& p : patches)
    records.push_back({{std::int16_t(std::lround(p.L * 100)), std::int16_t(std::lround(p.a * 100)),
                        std::int16_t(std::lround(p.b * 100))},
                       p.inks});
  return buildMeasurementSet(QStringLiteral("box"), records);
}

// The corners of a box around (50, 0, 0), full inks so that all lie on the surface; the
// ink K carries the corner's number to show which patches were mixed.
std::vector<Patch> boxCorners(double half = 10) {
  std::vector<Patch> corners;
  for (int n = 0; n < 8; ++n)
    corners.push_back(patch(50 + (n & 4 ? half : -half), n & 2 ? half : -half, n & 1 ? half : -half,
                            {static_cast<unsigned char>(10 * n), 255, 0, 0, 0, 0, 0, 0}));
  return corners;
}

InkRecipe search(const MeasurementSet& set, float L, float a, float b) {
  const float t[3] = {L, a, b};
  return searchInks(set, t);
}

TEST(OxbrinSearch, ATargetInsideIsEnclosedAndMixedFromItsTetrahedron) {
  std::vector<Patch> patches = boxCorners();
  patches.push_back(patch(50, 0, 0, {200, 100, 0, 0, 0, 0, 0, 0}));
  const MeasurementSet set = setOf(patches);
  for (const auto& t :
       std::vector<std::array<float, 3>>{{50, 0, 0}, {53, 2, -4}, {59.9f, 9.9f, 9.9f}, {40, -10, -10}}) {
    const InkRecipe r = search(set, t[0], t[1], t[2]);
    ASSERT_EQ(r.step, InkSearchStep::Enclosed) << t[0] << " " << t[1] << " " << t[2];
    EXPECT_FALSE(r.outOfGamut);
    double sum = 0, lab[3] = {0, 0, 0}, inkK = 0;
    for (int v = 0; v < 4; ++v) {
      const auto& p = set.table[r.vertices[v]];
      EXPECT_GE(r.weights[v], 0);
      EXPECT_LE(r.weights[v], 1);
      sum += r.weights[v];
      for (int k = 0; k < 3; ++k) lab[k] += r.weights[v] * p.lab[k] * 0.01;
      inkK += r.weights[v] * p.inks[0] * 0.01;
    }
    EXPECT_NEAR(sum, 1, 1e-9);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(lab[k], t[k], 1e-4);
    EXPECT_NEAR(r.inks[0], inkK, 1e-9);
    EXPECT_EQ(r.bytes[0], static_cast<unsigned char>(std::clamp(inkK, 0.0, 255.0) + 0.5));
  }
  // A target on the centre patch: the shrinking tetrahedron ends on it.
  const InkRecipe centre = search(set, 50, 0, 0);
  EXPECT_EQ(centre.bytes[0], 200);
}

// Outside the box along +b from the grey anchor: the surface point is the face's centre.
TEST(OxbrinSearch, ASurfacePointDecidesByItsDistance) {
  const MeasurementSet set = setOf(boxCorners());
  const InkRecipe far = search(set, 50, 0, 11.3f), near = search(set, 50, 0, 11.1f);
  for (const InkRecipe* r : {&far, &near}) {
    ASSERT_EQ(r->step, InkSearchStep::Surface);
    EXPECT_EQ(r->vertexCount, 3);
    EXPECT_NEAR(r->reached[0], 50, 1e-9);
    EXPECT_NEAR(r->reached[1], 0, 1e-9);
    EXPECT_NEAR(r->reached[2], 10, 1e-9);
  }
  EXPECT_TRUE(far.outOfGamut);    // 1.3 away: 1.69
  EXPECT_FALSE(near.outOfGamut);  // 1.1 away: 1.21
}

TEST(OxbrinSearch, FewerThanFourPatchesAreDecidedOnTheSurfaceOnly) {
  const MeasurementSet set =
      setOf({patch(40, -10, 10, {0, 255}), patch(60, -10, 10, {0, 255}), patch(50, 10, 10, {0, 255})});
  const InkRecipe onPatch = search(set, 40, -10, 10);
  EXPECT_NE(onPatch.step, InkSearchStep::Enclosed);
  const InkRecipe above = search(set, 50, 0, 10.5f);
  EXPECT_EQ(above.step, InkSearchStep::Surface);
  EXPECT_FALSE(above.outOfGamut);
  // Below the triangle the line from grey meets no patch, and grey cannot be enclosed.
  const InkRecipe below = search(set, 50, 0, -5);
  EXPECT_EQ(below.step, InkSearchStep::Failed);
  EXPECT_TRUE(below.outOfGamut);
  EXPECT_EQ(below.reached, (std::array<double, 3>{0, 0, 0}));
}

// Without surface patches the colour is pulled toward grey until it can be enclosed: it
// ends within the bisection's step of the box's face.
TEST(OxbrinSearch, WithoutSurfacePatchesTheTargetIsPulledTowardGrey) {
  std::vector<Patch> patches = boxCorners();
  for (Patch& p : patches) p.inks = {5, 5, 5, 5, 5, 5, 5, 5};  // none qualifies for the hull
  const MeasurementSet set = setOf(patches);
  ASSERT_TRUE(set.hull.empty());
  const InkRecipe beyond = search(set, 50, 30, 0), close = search(set, 50, 10.5f, 0);
  for (const InkRecipe* r : {&beyond, &close}) {
    ASSERT_EQ(r->step, InkSearchStep::TowardGrey);
    EXPECT_NEAR(r->reached[1], 10, 0.33);
    EXPECT_LE(r->reached[1], 10);
    EXPECT_EQ(r->bytes[0], 5);
  }
  EXPECT_TRUE(beyond.outOfGamut);
  EXPECT_FALSE(close.outOfGamut);
}

TEST(OxbrinSearch, ColoursNoPrinterReachesAreOutOfGamut) {
  const MeasurementSet set = setOf(boxCorners());
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& t : std::vector<std::array<float, 3>>{
           {nan, 0, 0}, {50, inf, 0}, {50, 0, -inf}, {1e30f, 0, 0}, {50, -3e38f, 3e38f}, {-1e9f, 1e9f, 0}}) {
    const InkRecipe r = search(set, t[0], t[1], t[2]);
    EXPECT_TRUE(r.outOfGamut) << t[0] << " " << t[1] << " " << t[2];
  }
  EXPECT_TRUE(search(setOf({}), 50, 0, 0).outOfGamut);
}

// Each corner twice: a replacement needs a strictly smaller tetrahedron, so the copies never
// trade places and the search ends.
TEST(OxbrinSearch, IdenticalPatchesNeverAlternate) {
  std::vector<Patch> patches = boxCorners();
  const std::vector<Patch> copy = patches;
  patches.insert(patches.end(), copy.begin(), copy.end());
  const MeasurementSet set = setOf(patches);
  for (float a = -9; a <= 9; a += 3) {
    const InkRecipe r = search(set, 50, a, 1);
    EXPECT_EQ(r.step, InkSearchStep::Enclosed) << a;
  }
}

}  // namespace
}  // namespace oxbrin_test
}  // namespace veyra::icc
