// The open-area scan against a per-pixel model of its rules over the decoded planes of real
// test designs (1, 3 and 40 screens, compressed and expanded, in the first package and in a
// second one), against ImageMagick's look-up of the planes through their graphs, and its
// look-ups, graphs and thresholds alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/raw_data.h"
#include "funclib/design_utils/model_queries.h"
#include "platform/memory.h"
#include "testsupport/scan_design.h"
#include "ui/items/open_area/open_area_scan.h"

namespace veyra::open_area::test {
namespace open_area_scan_test {
namespace {

// One screen's decoded plane (x-major, W × H) with its graph as the rules read it.
struct Plane {
  unsigned short screen = 0;
  std::vector<unsigned char> pixels;
  bool hasGraph = false, isVirtual = false;
  // Stays all zero for a screen without a usable graph, so its pixels add nothing to the sum of
  // dots.
  std::vector<unsigned int> graph = std::vector<unsigned int>(256, 0);
  unsigned int threshold = 0;
};

// Both vectors are indexed by screen number, with the ground at 0. Each pixel goes either to
// counts[0] or to inked, so those two add up to total.
struct Expected {
  std::vector<std::uint64_t> counts;
  std::vector<double> sums;
  std::uint64_t inked = 0, covered = 0, total = 0;
};

// Null when the screen has no model in that package; the position starts at -1 so that an unset
// answer counts as none.
ComPtr<IImageModel> modelAt(IPattern* d, unsigned short screen, unsigned short package) {
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  short position = -1;
  if (FAILED(info->GetImageModelPosition(screen, package, &position)) || position < 0) return {};
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(package, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position));
  return m;
}

bool isVirtual(IImageModel* m) {
  char v = 0;
  m->GetVirtualProperty(&v);
  return v != 0;
}

void size(IPattern* d, unsigned int* w, unsigned int* h) {
  ComPtr<IRawData> raw;
  d->GetRawData(raw.ReleaseAndGetAddressOf());
  raw->GetWidthPixel(w);
  raw->GetHeightPixel(h);
}

// The planes of the current package, pixel by pixel; a virtual screen's plane is the one its
// model stands for in another package.
std::vector<Plane> planesOf(IPattern* d) {
  unsigned short p = 0, n = 0, packages = 0;
  d->GetCurrentPackage(&p);
  ComPtr<IScreenInfoHeader> header;
  d->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
  header->GetNrOfScreens(0, &n);
  ComPtr<IImageModelContainerHeader> ch;
  d->GetImageModelContainerHeader(ch.ReleaseAndGetAddressOf());
  ch->GetNrOfPackages(&packages);
  ComPtr<IScreenInfo> info;
  d->GetScreenInfo(info.ReleaseAndGetAddressOf());
  unsigned int w = 0, h = 0;
  size(d, &w, &h);
  std::vector<Plane> planes;
  // Starts at 1 because screen 0 is the ground, which has no plane here and is worked out from the
  // others.
  for (unsigned short k = 1; k < n; ++k) {
    ComPtr<IImageModel> m = modelAt(d, k, p);
    for (unsigned short q = 0; m && isVirtual(m.Get()) && q < packages; ++q)
      if (q != p) m = modelAt(d, k, q);
    if (!m || isVirtual(m.Get())) continue;
    Plane plane;
    plane.screen = k;
    plane.isVirtual = IsScreenVirtual(d, p, k);
    plane.pixels.resize(std::size_t(w) * h);
    // Each line is one x with h pixels, stored one after another: with h = 70, x = 2 and y = 5
    // land at 2 * 70 + 5 = 145. The scan expectations and the PGM files rely on this order.
    for (unsigned int x = 0; x < w; ++x) {
      ILineData* line = nullptr;
      EXPECT_EQ(m->ReadLines(int(x), 1, &line), S_OK);
      for (unsigned int y = 0; y < h; ++y) {
        unsigned char v = 0;
        line->GetPixel(y, &v);
        plane.pixels[std::size_t(x) * h + y] = v;
      }
      // Each line is released and discarded before the next is read, so no more than one is held
      // at a time.
      line->Release();
      m->DiscardLines(int(x), 1);
    }
    int count = 0;
    unsigned short* g = nullptr;
    info->GetRasterGraph(k, &count, &g);
    if (count == 256 || count == 2) {
      plane.hasGraph = true;
      // A 256-point graph is taken entry by entry, capped at 4095; of a two-point graph only the
      // second value is used, for pixel value 255, and all other values give 0.
      for (int v = 0; v < 256; ++v)
        plane.graph[std::size_t(v)] = count == 256 ? std::min(g[v], (unsigned short)4095) : v == 255 ? g[1] : 0;
      float minDot = 0, maxDot = 0;
      info->GetDotSize(k, &minDot, &maxDot);
      // The minimum dot is a percentage, brought to the graph's scale of 4095 and cut off: 3 gives
      // 122.85, so 122.
      plane.threshold = unsigned(std::trunc(minDot * 4095 * 0.01));
    }
    CoTaskMemFree(g);
    planes.push_back(std::move(plane));
  }
  return planes;
}

// The scan's steps, pixel by pixel.
Expected model(IPattern* d, const std::vector<Plane>& planes, bool minimumDot) {
  unsigned int w = 0, h = 0;
  size(d, &w, &h);
  unsigned short n = 0;
  ComPtr<IScreenInfoHeader> header;
  d->GetScreenInfoHeader(header.ReleaseAndGetAddressOf());
  header->GetNrOfScreens(0, &n);
  Expected e;
  // Sized for all screens, ground included, so a screen that yielded no plane keeps a 0 and the
  // vector still compares with the scan's.
  e.counts.assign(n, 0);
  e.sums.assign(n, 0.0);
  e.total = std::uint64_t(w) * h;
  for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
    // This flag reads the other way round from e.inked: it stays true while no screen has put ink
    // on the pixel, and such a pixel goes to the ground.
    bool inked = true, uncovered = true;
    for (const Plane& p : planes) {
      const unsigned char v = p.pixels[i];
      if (v == 0) continue;
      uncovered = false;
      // Counted before the graph and threshold are looked at, so a pixel whose dot is too small
      // still counts for its screen and as covered.
      ++e.counts[p.screen];
      const unsigned int g = p.hasGraph ? p.graph[v] : 0;
      // With a threshold of 61, a dot of 60 is dropped from the sum and leaves the pixel open,
      // while 61 adds 61/4095 and closes it. Virtual screens are exempt and take the other branch,
      // where any dot above 0 closes the pixel.
      if (minimumDot && !p.isVirtual) {
        if (g < p.threshold) continue;
        e.sums[p.screen] += g / 4095.0;
        inked = false;
      } else {
        e.sums[p.screen] += g / 4095.0;
        if (g != 0) inked = false;
      }
    }
    if (inked) {
      ++e.counts[0];
      e.sums[0] += 1.0;
    } else {
      ++e.inked;
    }
    // Covered and inked differ: a pixel with a value whose graph gives 0 is covered, yet remains
    // open.
    if (!uncovered) ++e.covered;
  }
  return e;
}

class OpenAreaScan : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, since the tests create designs; the temporary
  // directory is made anew for each test.
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  QTemporaryDir dir;
};

TEST_F(OpenAreaScan, EqualsThePerPixelRulesOnRealDesigns) {
  struct Case {
    int screens;
    _ECompressMode mode;
    int packageScreens;
    bool firstCurrent;
  };
  for (const Case& c : {Case{1, CompressMode_Compressed, 0, false}, Case{3, CompressMode_Expanded, 0, false},
                        Case{3, CompressMode_Compressed, 2, false}, Case{3, CompressMode_Compressed, 2, true},
                        Case{40, CompressMode_Compressed, 0, false}, Case{40, CompressMode_Expanded, 3, true}}) {
    ScanDesign spec{37, 70, c.screens, c.mode, c.packageScreens};  // lines of two vector steps and a rest
    spec.firstCurrent = c.firstCurrent;
    ComPtr<IPattern> d = makeScanDesign(dir.filePath("scan.ziz"), spec);
    const std::vector<Plane> planes = planesOf(d.Get());
    ASSERT_FALSE(planes.empty());
    const bool virtualPlanes = std::any_of(planes.begin(), planes.end(), [](const Plane& p) { return p.isVirtual; });
    EXPECT_EQ(virtualPlanes, c.firstCurrent) << "the first package's stand-ins for the second's screens";
    for (bool minimumDot : {false, true}) {
      const std::string what = std::to_string(c.screens) + " screens, mode " + std::to_string(c.mode) +
                               ", second package " + std::to_string(c.packageScreens) +
                               (c.firstCurrent ? " (first current)" : "") + (minimumDot ? ", minimum dot" : "");
      const Expected e = model(d.Get(), planes, minimumDot);
      // Keeps the comparison from passing on a blank design, where model and scan would agree on
      // nothing but zeros.
      EXPECT_GT(e.inked, 0u) << what;
      if (minimumDot) {
        EXPECT_LT(e.inked, e.covered) << what << ": some dots are below the minimum";
      }
      unsigned int calls = 0;
      // The callback counts its calls and, through the comma, returns false, which lets the scan
      // go on to the last line.
      const ScanTables t = scanOpenAreas(d.Get(), minimumDot, [&](unsigned int, int) { return ++calls, false; });
      EXPECT_EQ(t.counts, e.counts) << what;
      // An assertion that ends the test, because the loop below indexes the scan's tables by the
      // model's size.
      ASSERT_EQ(t.dots.size(), e.sums.size()) << what;
      for (std::size_t k = 0; k < e.sums.size(); ++k)
        EXPECT_NEAR(t.sum(static_cast<unsigned short>(k)), e.sums[k], 1e-9) << what << ", screen " << k;
      EXPECT_EQ(t.inked, e.inked) << what;
      EXPECT_EQ(t.covered, e.covered) << what;
      EXPECT_EQ(t.total, 37u * 70u);
      EXPECT_EQ(t.lines, 37u);
      EXPECT_EQ(calls, 37u) << "once a line";
    }
    // The next case writes to the same path, so this design is given up first.
    d->Destroy();
  }
}

// Stopping half way keeps the lines scanned so far.
TEST_F(OpenAreaScan, StoppingKeepsTheLinesScanned) {
  ComPtr<IPattern> d = makeScanDesign(dir.filePath("half.ziz"), {40, 20, 3});
  std::vector<int> percents;
  const ScanTables t = scanOpenAreas(d.Get(), false, [&](unsigned int line, int percent) {
    percents.push_back(percent);
    return line == 20;
  });
  EXPECT_EQ(t.lines, 21u) << "the line whose progress asked to stop is scanned";
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 50);
  EXPECT_EQ(percents.size(), 21u);
  std::uint64_t counted = 0;
  for (std::uint64_t c : t.counts) counted += c;
  // At least, not exactly, 420: a pixel under two screens is counted for both, and one that is
  // covered but not inked is counted for its screen and for the ground.
  EXPECT_GE(counted, 21u * 20u) << "every scanned pixel is the ground's or a screen's";
  EXPECT_EQ(t.total, 800u) << "shares stay relative to the whole design";
  // The lines lent were all given back: a second scan reads them again.
  EXPECT_EQ(scanOpenAreas(d.Get(), false, nullptr).lines, 40u);
  d->Destroy();
}

TEST(OpenAreaRules, GraphsThresholdsAndShares) {
  RasterGraph g{};
  const unsigned short two[] = {0, 3000};
  ASSERT_TRUE(takeRasterGraph(two, 2, &g));
  EXPECT_EQ(g[255], 3000);
  EXPECT_EQ(g[254], 0) << "a two-point graph inks only 255";
  std::vector<unsigned short> wide(256, 5000);
  ASSERT_TRUE(takeRasterGraph(wide.data(), 256, &g));
  EXPECT_EQ(g[1], 4095) << "past a full dot is a full dot";
  // Only 2 and 256 points make a graph; any other count is refused even though the array itself is
  // valid.
  for (int bad : {0, 3, 255, 4096}) EXPECT_FALSE(takeRasterGraph(wide.data(), bad, &g)) << bad;
  EXPECT_FALSE(takeRasterGraph(nullptr, 256, &g));
  EXPECT_EQ(minimumDotThreshold(1.5f), 61u) << "trunc(61.425)";
  EXPECT_EQ(minimumDotThreshold(0), 0u);
  EXPECT_EQ(minimumDotThreshold(100), 4095u);
  EXPECT_EQ(percentOf(5, 0), 0.0) << "a design without pixels";
  EXPECT_EQ(percentOf(5, 10), 50.0);
  // A screen without a graph covers and counts but neither inks nor opens.
  ScanScreen none;
  // Value 200 is marked, so it counts for the screen, but its dot is 0; value 0 is not marked at
  // all.
  const LineEvaluation::Lookup l = LineEvaluation::lookupOf(none, false);
  EXPECT_EQ(l.dots[200], 0u);
  EXPECT_EQ(l.marks[200], 1);
  EXPECT_EQ(l.marks[0], 0);
}

// The planes as PGM files through ImageMagick: each plane's look-up through its graph has the
// mean of the screen's open area, and the planes' union that of the covered area.
TEST_F(OpenAreaScan, ImageMagickFindsTheSameOpenAndCoveredAreas) {
  const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
  if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick is not installed";
  ComPtr<IPattern> d = makeScanDesign(dir.filePath("magick.ziz"), {61, 43, 3});
  unsigned int w = 0, h = 0;
  size(d.Get(), &w, &h);
  const std::vector<Plane> planes = planesOf(d.Get());
  // Without the minimum dot, because the look-up below applies the graph alone and knows no
  // threshold.
  const ScanTables t = scanOpenAreas(d.Get(), false, nullptr);
  // Runs convert and reads the mean it prints, on a scale from 0 to 1.
  auto mean = [&](const QStringList& args) {
    QProcess p;
    p.start(convert, args + QStringList{QStringLiteral("-format"), QStringLiteral("%[fx:mean]"), "info:"});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromLatin1(p.readAllStandardOutput()).toDouble();
  };
  QStringList planeFiles;
  for (const Plane& plane : planes) {
    const QString file = dir.filePath(QStringLiteral("plane%1.pgm").arg(plane.screen));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Height and width are swapped on purpose: the pixels run along y first, so each x becomes a
    // row, here 61 rows of 43. The turned picture has the same mean.
    f.write(QStringLiteral("P5\n%1 %2\n255\n").arg(h).arg(w).toLatin1());
    f.write(reinterpret_cast<const char*>(plane.pixels.data()), qint64(plane.pixels.size()));
    f.close();
    planeFiles << file;
    const QString graph = dir.filePath(QStringLiteral("graph%1.pgm").arg(plane.screen));
    QFile gf(graph);
    ASSERT_TRUE(gf.open(QIODevice::WriteOnly));
    // The graph becomes a one-row picture with a maximum of 4095, so an entry g is read as g/4095,
    // the same weight the scan's sums use.
    QString text = QStringLiteral("P2\n256 1\n4095\n");
    for (unsigned int v : plane.graph) text += QString::number(v) + QLatin1Char(' ');
    gf.write(text.toLatin1());
    gf.close();
    // Integer interpolation picks the entry for the pixel value itself; blending neighbouring
    // entries would shift the mean, most of all next to a two-point graph's single step.
    const double open = mean({file, graph, "-interpolate", "Integer", "-clut"});
    EXPECT_NEAR(open, percentOf(t.sum(plane.screen), t.total) / 100, 1e-6) << plane.screen;
  }
  // The threshold turns each value above 0 into full white and the maximum joins the planes, so a
  // pixel under several screens counts once, as it does in t.covered.
  const double covered = mean(planeFiles + QStringList{"-threshold", "0", "-evaluate-sequence", "max"});
  EXPECT_NEAR(covered, double(t.covered) / double(t.total), 1e-6);
  d->Destroy();
}

}  // namespace
}  // namespace open_area_scan_test
}  // namespace veyra::open_area::test
