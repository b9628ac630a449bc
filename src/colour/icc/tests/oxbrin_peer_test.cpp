// The 8-ink printer against real tools: a measurement set made by Argyll's xicclu from
// ghostscript's CMYK profile, the colour search's recipes looked up forward by xicclu, its
// gamut verdicts against Argyll's inverse, and its profile read by iccdump, xicclu, profcheck
// and transicc.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <random>

#include "colour/icc/ink_search_p.h"
#include "colour/icc/measurement_set_p.h"
#include "framework/interfaces/oxbrin_profile_io.h"
#include "icc_manager_fixture.h"
#include "measurement_fixture.h"
#include "peer_run.h"

namespace veyra::icc {
namespace oxbrin_peer_test {
namespace {

using test::runRows;
using test::runTriples;
using Lab = std::array<double, 3>;

constexpr char kCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
constexpr int kLevels = 6;  // 0, 20, .. 100 % of each of C, M, Y, K

double deltaE(const Lab& x, const Lab& y) {
  return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]));
}

QByteArray lines(const std::vector<std::vector<double>>& rows, int decimals = 6) {
  QByteArray out;
  for (const auto& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) out += (k ? " " : "") + QByteArray::number(row[k], 'f', decimals);
    out += '\n';
  }
  return out;
}

QByteArray lines(const std::vector<Lab>& labs) {
  std::vector<std::vector<double>> rows;
  for (const Lab& l : labs) rows.push_back({l[0], l[1], l[2]});
  return lines(rows, 4);
}

// C, M, Y, K (0..1) to Lab through the real profile.
std::vector<Lab> cmykToLab(const std::vector<std::vector<double>>& cmyk) {
  return runTriples("xicclu", {"-v0", "-ff", "-ir", "-pl", kCmykProfile}, lines(cmyk));
}

// Argyll's printer: Lab to C, M, Y, K through the profile's inverse table and back to Lab.
std::vector<Lab> argyllRoundTrip(const std::vector<Lab>& labs) {
  const auto cmyk = runRows("xicclu", {"-v0", "-fif", "-ir", "-pl", kCmykProfile}, lines(labs), 4);
  EXPECT_EQ(cmyk.size(), labs.size());
  return cmykToLab(cmyk);
}

class OxbrinPeers : public ::testing::Test {
 protected:
  // The 6^4 patches of C, M, Y, K through the profile; their inks in 0..255.
  static void SetUpTestSuite() {
    if (QStandardPaths::findExecutable("xicclu").isEmpty() || !QFile::exists(kCmykProfile)) return;
    std::vector<std::vector<double>> cmyk;
    for (int k = 0; k < kLevels; ++k)
      for (int c = 0; c < kLevels; ++c)
        for (int m = 0; m < kLevels; ++m)
          for (int y = 0; y < kLevels; ++y) cmyk.push_back({c / 5.0, m / 5.0, y / 5.0, k / 5.0});
    const auto labs = cmykToLab(cmyk);
    ASSERT_EQ(labs.size(), cmyk.size());
    std::vector<test::Patch> patches;
    for (std::size_t n = 0; n < labs.size(); ++n) {
      const auto ink = [&](int k) { return static_cast<unsigned char>(std::lround(cmyk[n][k] * 255)); };
      patches.push_back({labs[n][0], labs[n][1], labs[n][2], {ink(3), ink(0), ink(1), ink(2), 0, 0, 0, 0}});
    }
    folder = new QTemporaryDir;
    measurements = folder->filePath("cmyk.oxb");
    test::writeMeasurementFile(measurements, test::measurementBytes(patches));
    set = new MeasurementSet(loadMeasurementFile(measurements));
  }
  static void TearDownTestSuite() {
    delete set;
    delete folder;
    set = nullptr, folder = nullptr;
  }
  void SetUp() override {
    if (!set) GTEST_SKIP() << "xicclu or ghostscript's CMYK profile is not installed";
  }
  static bool outOfGamut(const Lab& lab) {
    const float t[3] = {float(lab[0]), float(lab[1]), float(lab[2])};
    return searchInks(*set, t).outOfGamut;
  }

  static inline QTemporaryDir* folder = nullptr;
  static inline QString measurements;
  static inline MeasurementSet* set = nullptr;
};

// What the printer printed is in its gamut: every measured patch, those on the gamut's
// edges and paper white at its top among them, which no tetrahedron of patches encloses.
TEST_F(OxbrinPeers, EveryMeasuredPatchIsInTheGamut) {
  int out = 0;
  for (const SearchPatch& p : set->table) {
    const float lab[3] = {p.lab[0] * 0.01f, p.lab[1] * 0.01f, p.lab[2] * 0.01f};
    const InkRecipe r = searchInks(*set, lab);
    if (r.outOfGamut) ++out;
    EXPECT_FALSE(r.outOfGamut) << lab[0] << " " << lab[1] << " " << lab[2];
    if (r.step == InkSearchStep::Failed) {
      EXPECT_EQ(r.vertexCount, 1);
    }
  }
  EXPECT_EQ(out, 0) << "of " << set->table.size();
}

// Colours of the printer away from its edges: each is enclosed, mixed from four patches
// whose weights make exactly the target, and the mixed inks print close to it.
TEST_F(OxbrinPeers, RecipesMixTheTargetAndPrintNearIt) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> level(0.1, 0.8);
  std::vector<std::vector<double>> devices;
  for (int n = 0; n < 400; ++n) devices.push_back({level(random), level(random), level(random), level(random) * 0.5});
  const auto targets = cmykToLab(devices);
  ASSERT_EQ(targets.size(), devices.size());
  std::vector<std::vector<double>> recipes;
  int enclosed = 0;
  for (const Lab& t : targets) {
    const float target[3] = {float(t[0]), float(t[1]), float(t[2])};
    const InkRecipe r = searchInks(*set, target);
    if (r.step != InkSearchStep::Enclosed) continue;
    ++enclosed;
    double sum = 0;
    Lab mixed{0, 0, 0};
    for (int v = 0; v < 4; ++v) {
      EXPECT_GE(r.weights[v], 0);
      EXPECT_LE(r.weights[v], 1);
      sum += r.weights[v];
      for (int k = 0; k < 3; ++k) mixed[k] += r.weights[v] * set->table[r.vertices[v]].lab[k] * 0.01;
    }
    EXPECT_NEAR(sum, 1, 1e-9);
    EXPECT_LT(deltaE(mixed, {target[0], target[1], target[2]}), 1e-3);
    recipes.push_back({r.inks[InkC] / 255, r.inks[InkM] / 255, r.inks[InkY] / 255, r.inks[InkK] / 255});
  }
  EXPECT_EQ(enclosed, int(targets.size()));
  const auto printed = cmykToLab(recipes);
  ASSERT_EQ(printed.size(), recipes.size());
  std::vector<double> misses;
  for (std::size_t n = 0; n < printed.size(); ++n) misses.push_back(deltaE(printed[n], targets[n]));
  std::sort(misses.begin(), misses.end());
  std::printf("recipes printed by xicclu: median %.2f, 90%% %.2f, worst %.2f dE\n", misses[misses.size() / 2],
              misses[misses.size() * 9 / 10], misses.back());
  // The mix is linear between patches 20 % of each ink apart, and the printer is not: where
  // the four patches differ much in black, the print strays up to about 3.5 units.
  EXPECT_LT(misses[misses.size() / 2], 1.0);
  EXPECT_LT(misses[misses.size() * 9 / 10], 2.0);
  EXPECT_LT(misses.back(), 4.0);
}

// Argyll's verdict: a colour whose exact inverse (xicclu -fif), printed, misses it by more
// than 1.2 is outside. (The profile's own Lab-to-CMYK table, xicclu -fb, maps into a smaller
// gamut: it misses colours the printer reaches by up to 7.5 units.)
TEST_F(OxbrinPeers, VerdictsAgreeWithArgyllAwayFromTheSurface) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> L(3, 97), a(-80, 80), b(-80, 100);
  std::vector<Lab> targets(400);
  for (Lab& t : targets) t = {L(random), a(random), b(random)};
  const auto back = argyllRoundTrip(targets);
  ASSERT_EQ(back.size(), targets.size());
  // Inside colours with a neighbour 2 units away that is outside are near the surface.
  const Lab steps[6] = {{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}};
  std::vector<Lab> around;
  std::vector<std::size_t> inside;
  for (std::size_t n = 0; n < targets.size(); ++n) {
    if (deltaE(back[n], targets[n]) > 1.2) continue;
    inside.push_back(n);
    for (const Lab& s : steps) around.push_back({targets[n][0] + s[0], targets[n][1] + s[1], targets[n][2] + s[2]});
  }
  const auto aroundBack = argyllRoundTrip(around);
  ASSERT_EQ(aroundBack.size(), around.size());
  std::vector<bool> nearSurface(targets.size());
  for (std::size_t n = 0; n < targets.size(); ++n) nearSurface[n] = std::abs(deltaE(back[n], targets[n]) - 1.2) <= 2;
  for (std::size_t i = 0; i < inside.size(); ++i)
    for (int s = 0; s < 6; ++s)
      if (deltaE(aroundBack[i * 6 + s], around[i * 6 + s]) > 1.2) nearSurface[inside[i]] = true;
  int far = 0, farDisagree = 0, band = 0, bandDisagree = 0, in = 0;
  for (std::size_t n = 0; n < targets.size(); ++n) {
    const bool argyllOut = deltaE(back[n], targets[n]) > 1.2;
    const bool disagree = outOfGamut(targets[n]) != argyllOut;
    in += !argyllOut;
    (nearSurface[n] ? band : far) += 1;
    (nearSurface[n] ? bandDisagree : farDisagree) += disagree;
    if (!nearSurface[n] && disagree)
      ADD_FAILURE() << targets[n][0] << " " << targets[n][1] << " " << targets[n][2] << ": Argyll "
                    << (argyllOut ? "out" : "in");
  }
  std::printf("gamut verdicts: %d of %d away from the surface differ; %d of %d (%.1f%%) within 2 dE of it\n",
              farDisagree, far, bandDisagree, band, band ? 100.0 * bandDisagree / band : 0.0);
  EXPECT_GT(in, 40);
  EXPECT_GT(far, 250);
}

// The profile of the set, saved once for the tests that read it.
class OxbrinProfile : public OxbrinPeers {
 protected:
  static void SetUpTestSuite() {
    OxbrinPeers::SetUpTestSuite();
    if (!set) return;
    ComPtr<IICC> icc = test::newICC();
    ComPtr<IOxbrinProfileIO> io;
    ASSERT_EQ(queryInterface(icc.Get(), &io), S_OK);
    ASSERT_EQ(io->LoadProfile(measurements, nullptr), S_OK);
    profile = folder->filePath("oxbrin printer.icc");
    ASSERT_EQ(io->SaveProfile(profile, "Oxbrin on canvas", "Oxbrin 8", "Canvas"), S_OK);
  }
  static inline QString profile;
};

TEST_F(OxbrinProfile, IccdumpShowsAVersion2PrinterProfileWithLinkedTables) {
  REQUIRE_TOOL("iccdump");
  QByteArray dump;
  runRows("iccdump", {"-v3", profile}, {}, 0, &dump);
  const QString text = QString::fromLatin1(dump);
  for (const char* line :
       {"Version      = 2.", "Device Class = Output", "Color Space  = RGB", "Conn. Space  = Lab",
        "Rndrng Intnt = Relative Colorimetric", "Copyright 2004 TREVO ZUL", "Oxbrin on canvas", "Oxbrin 8", "Canvas",
        "0.83000183, 0.94999695, 1.05000305", "0.02000427, 0.03999329, 0.02999878"})
    EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
  std::map<QString, int> offsets;
  const QRegularExpression tag("sig\\s+'(.{4})'\\s+type\\s+'(.{4})'\\s+offset\\s+(\\d+)");
  for (auto it = tag.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    offsets[m.captured(1)] = m.captured(3).toInt();
  }
  for (const char* sig :
       {"desc", "cprt", "dmdd", "scrd", "wtpt", "bkpt", "A2B0", "A2B1", "A2B2", "B2A0", "B2A1", "B2A2", "gamt"})
    EXPECT_EQ(offsets.count(QLatin1String(sig)), 1u) << sig;
  EXPECT_EQ(offsets.size(), 13u);
  EXPECT_EQ(offsets["A2B0"], offsets["A2B1"]);
  EXPECT_EQ(offsets["A2B2"], offsets["A2B1"]);
  EXPECT_EQ(offsets["B2A0"], offsets["B2A1"]);
  EXPECT_EQ(offsets["B2A2"], offsets["B2A1"]);
  EXPECT_NE(offsets["A2B1"], offsets["B2A1"]);
}

// The fixed tables, as the test computes them.
Lab rgbToLab(const double* rgb) {
  const double X = 0.4361 * rgb[0] + 0.3851 * rgb[1] + 0.1431 * rgb[2];
  const double Y = 0.2225 * rgb[0] + 0.7169 * rgb[1] + 0.0606 * rgb[2];
  const double Z = 0.0139 * rgb[0] + 0.0971 * rgb[1] + 0.7141 * rgb[2];
  const auto f = [](double t) { return t > 0.008856451586 ? std::cbrt(t) : 7.787036979 * t + 16.0 / 116; };
  return {Y > 0.008856451586 ? 116 * f(Y) - 16 : 903.2963058 * Y, 500 * (f(X / 0.94811) - f(Y)),
          200 * (f(Y) - f(Z / 1.07304))};
}

Lab labToRgb(const Lab& lab) {
  const double fy = lab[0] > 8 ? (lab[0] + 16) / 116 : 7.787036979 * lab[0] / 903.3 + 16.0 / 116;
  const double Y = lab[0] > 8 ? fy * fy * fy : lab[0] / 903.3;
  const auto g = [](double f) { return f > 6.0 / 29 ? f * f * f : (f - 16.0 / 116) * 0.12841855030312424; };
  const double X = g(fy + lab[1] / 500) * 0.94811, Z = g(fy - lab[2] / 200) * 1.07304;
  const Lab rgb = {3.13360257102309 * X - 1.6168214013565443 * Y - 0.490742404412824 * Z,
                   -0.9786503158825 * X + 1.916061004125328 * Y + 0.03351290204844009 * Z,
                   0.07207655781398956 * X - 0.2290655454722216 * Y + 1.405359496754565 * Z};
  return {std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0), std::clamp(rgb[2], 0.0, 1.0)};
}

// The grid nodes of an 11-point table: RGB in tenths, Lab as the version 2 encoding places them.
std::vector<Lab> rgbNodes() {
  std::vector<Lab> nodes;
  for (int r = 0; r <= 10; ++r)
    for (int g = 0; g <= 10; ++g)
      for (int b = 0; b <= 10; ++b) nodes.push_back({r / 10.0, g / 10.0, b / 10.0});
  return nodes;
}

double nodeWord(int i) { return std::floor(i * 65535.0 / 10 + 0.5); }

std::vector<Lab> labNodes() {
  std::vector<Lab> nodes;
  for (int l = 0; l <= 10; ++l)
    for (int a = 0; a <= 10; ++a)
      for (int b = 0; b <= 10; ++b)
        nodes.push_back({nodeWord(l) * 100 / 65280, nodeWord(a) * 256 / 65535 - 128, nodeWord(b) * 256 / 65535 - 128});
  return nodes;
}

TEST_F(OxbrinProfile, XiccluReadsTheFixedTablesAsTheFormulas) {
  REQUIRE_TOOL("xicclu");
  const auto rgb = rgbNodes();
  const auto lab = runTriples("xicclu", {"-v0", "-ff", "-ir", "-pl", profile}, lines(rgb));
  ASSERT_EQ(lab.size(), rgb.size());
  double worst = 0;
  for (std::size_t n = 0; n < rgb.size(); ++n) worst = std::max(worst, deltaE(lab[n], rgbToLab(rgb[n].data())));
  EXPECT_LT(worst, 0.005) << "device to Lab";  // the 16-bit Lab encoding

  const auto labs = labNodes();
  const auto back = runTriples("xicclu", {"-v0", "-fb", "-ir", "-pl", profile}, lines(labs));
  ASSERT_EQ(back.size(), labs.size());
  worst = 0;
  for (std::size_t n = 0; n < labs.size(); ++n) {
    if (labs[n][0] > 100) continue;  // above the encoding's L 100 Argyll clips to it
    const Lab expected = labToRgb(labs[n]);
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(back[n][k] - expected[k]));
  }
  EXPECT_LT(worst, 1e-4) << "Lab to device";
}

// Argyll's gamut lookup answers as the search, except in the cells of the table's grid the
// gamut's surface crosses.
TEST_F(OxbrinProfile, XiccluGamutLookupAgreesWithTheSearch) {
  REQUIRE_TOOL("xicclu");
  constexpr int n = 50;
  const auto level = [](int i, int k) {
    const double w = std::floor(i * 65535.0 / (n - 1) + 0.5);
    return k == 0 ? w * 100 / 65280 : w * 256 / 65535 - 128;
  };
  std::mt19937 random(9);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Lab> asked;
  int inside = 0, outside = 0, skipped = 0;
  std::vector<bool> verdicts;
  while (asked.size() < 600) {
    const Lab t = {3 + 94 * unit(random), -90 + 180 * unit(random), -90 + 190 * unit(random)};
    // The corners of its grid cell.
    int cell[3];
    for (int k = 0; k < 3; ++k) {
      cell[k] = 0;
      while (cell[k] < n - 2 && level(cell[k] + 1, k) <= t[k]) ++cell[k];
    }
    int out = 0;
    for (int c = 0; c < 8; ++c)
      out +=
          outOfGamut({level(cell[0] + (c >> 2 & 1), 0), level(cell[1] + (c >> 1 & 1), 1), level(cell[2] + (c & 1), 2)});
    if (out != 0 && out != 8) {
      ++skipped;
      continue;
    }
    asked.push_back(t);
    verdicts.push_back(out == 8);
    (out == 8 ? outside : inside) += 1;
  }
  const auto looked = runRows("xicclu", {"-v0", "-fg", "-ir", "-pl", profile}, lines(asked), 1);
  ASSERT_EQ(looked.size(), asked.size());
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(looked[i][0] > 0.5, bool(verdicts[i])) << asked[i][0] << " " << asked[i][1] << " " << asked[i][2];
    EXPECT_EQ(outOfGamut(asked[i]), bool(verdicts[i])) << asked[i][0] << " " << asked[i][1] << " " << asked[i][2];
  }
  EXPECT_GT(inside, 30);
  EXPECT_GT(outside, 300);
  std::printf("gamut table: %d in, %d out, %d near the surface left out\n", inside, outside, skipped);
}

TEST_F(OxbrinProfile, ProfcheckAndTransiccReadIt) {
  REQUIRE_TOOL("profcheck");
  REQUIRE_TOOL("transicc");
  const QString ti3 = folder->filePath("formula.ti3");
  QFile chart(ti3);
  ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
  const auto rgb = rgbNodes();
  chart.write(
      "CTI3\n\nDESCRIPTOR \"Argyll Calibration Target chart information 3\"\n"
      "DEVICE_CLASS \"OUTPUT\"\nCOLOR_REP \"RGB_LAB\"\n\nNUMBER_OF_FIELDS 7\n"
      "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS " +
      QByteArray::number(qsizetype(rgb.size())) + "\nBEGIN_DATA\n");
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const Lab lab = rgbToLab(rgb[i].data());
    chart.write(QByteArray::number(qsizetype(i + 1)));
    for (double v : {rgb[i][0] * 100, rgb[i][1] * 100, rgb[i][2] * 100, lab[0], lab[1], lab[2]})
      chart.write(' ' + QByteArray::number(v, 'f', 5));
    chart.write("\n");
  }
  chart.write("END_DATA\n");
  chart.close();
  QByteArray report;
  runRows("profcheck", {"-v1", "-I", "r", ti3, profile}, {}, 0, &report);
  const auto m = QRegularExpression("errors: max. = ([0-9.]+), avg. = ([0-9.]+)").match(QString::fromLatin1(report));
  ASSERT_TRUE(m.hasMatch()) << report.constData();
  EXPECT_LT(m.captured(1).toDouble(), 0.1) << report.constData();

  const auto lab = runTriples("transicc", {"-n", "-t1", "-i" + profile, "-o*Lab"}, "0 0 0\n128 64 200\n255 255 255\n");
  ASSERT_EQ(lab.size(), 3u);
  const double mid[3] = {128 / 255.0, 64 / 255.0, 200 / 255.0};
  EXPECT_LT(deltaE(lab[1], rgbToLab(mid)), 1.0);  // between the grid's nodes
  EXPECT_NEAR(lab[2][0], 100, 0.01);
}

}  // namespace
}  // namespace oxbrin_peer_test
}  // namespace veyra::icc
