// Object features: area, centre, contour length, roundness, orientation, histogram.
#include <cmath>
#include <mutex>
#include <new>
#include <numbers>
#include <vector>

#include "funclib/pixel_maths/contour_trace_p.h"
#include "funclib/pixel_maths/objects.h"

namespace veyra::pixel_maths {

namespace {

// The angle tables of the orientation, built once for the process.
struct FeatureTables {
  // A non-zero value makes InitFeatureTables refuse to build again until ReleaseFeatureTables has
  // reset it.
  int marker = 0;
  double binsPerRadian = 0;
  int bins = 0;                // B
  int perOctant = 0;           // Q
  // Entry i is the bin of atan(i / Q), so the table covers 0 to 45 degrees; angleBin mirrors it
  // for the rest of the circle.
  std::vector<int> atanTable;  // Q + 1 entries
};

// Guards g_tables, and is held for a whole orientation pass so that a release cannot free the
// table while it is being read.
std::mutex g_tablesMutex;
FeatureTables g_tables;

// Angle bin of an offset, from the arctangent table and the octant offsets.
int angleBin(const FeatureTables& t, double dx, double dy) {
  // With 360 bins Q is 45: offset (1, 1) gives bin 45, (-1, 1) gives 180 - 45 = 135 and (1, -1)
  // gives 360 - 45 = 315. Dividing the smaller side by the larger keeps the table index within 0
  // to Q.
  const int Q = t.perOctant;
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  if (Q == 0 || (ax == 0 && ay == 0)) return 0;
  int a;  // angle within the first quadrant, 0 .. 2Q
  if (ay <= ax)
    a = t.atanTable[std::lround(ay / ax * Q)];
  else
    a = 2 * Q - t.atanTable[std::lround(ax / ay * Q)];
  if (dx >= 0 && dy >= 0) return a;
  if (dx < 0 && dy >= 0) return 4 * Q - a;
  if (dx < 0) return 4 * Q + a;
  return 8 * Q - a;
}

// The inputs of one call together with its passes over the rectangle. run clears the results, scan
// gathers sums per object, run turns those into centres and roundness, and orientations comes last
// because it measures from the finished centres. Pointers are borrowed and must outlive the call.
template <typename P>
struct Extraction {
  const P* labels;
  int width;
  ObjRect r;
  const P* second;
  P firstLabel;
  int n;
  SFeature* features;
  int needed;
  const std::atomic<bool>* cancel;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  // Object k carries the label firstLabel + k. The cast back to P lets byte labels wrap: with
  // firstLabel 250 and n 10, label 3 gives 9, the last object. Labels outside the range give -1
  // and are skipped.
  int objectOf(P label) const {
    const long long k = static_cast<long long>(P(label - firstLabel));
    return (k >= 0 && k < n) ? int(k) : -1;
  }
  template <typename F>
  bool eachPixel(F f) const {
    for (int row = r.y; row < r.y + r.h; ++row) {
      for (int col = r.x; col < r.x + r.w; ++col) {
        // Polled at each pixel, so a cancel stops the pass quickly; features may then hold partial
        // counts.
        if (cancelled()) return false;
        const int k = objectOf(labels[std::size_t(row) * width + col]);
        if (k >= 0) f(k, col, row);
      }
    }
    return true;
  }

  // Counts, centres, histograms and contours in one scan.
  bool scan(std::vector<double>& lengths, std::vector<double>& sumX, std::vector<double>& sumY) const {
    // Starting at 1 when no contour is wanted suppresses the tracing below.
    std::vector<char> done(std::size_t(n), (needed & Feature_Contour) ? 0 : 1);
    return eachPixel([&](int k, int col, int row) {
      SFeature& f = features[k];
      ++f.area;
      if (needed & Feature_Centre) {
        // Summed from pixel centres relative to the rectangle; run adds r.x and r.y back after
        // dividing by the area.
        sumX[k] += (col - r.x) + 0.5;
        sumY[k] += (row - r.y) + 0.5;
      }
      if ((needed & Feature_Histogram) && second) {
        const long long v = second[std::size_t(row) * width + col];
        if (v >= 0 && v < 256) ++f.histogram[int(v)];
      }
      // The scan goes row by row, so tracing starts at the leftmost pixel of the object's top row.
      // It happens once per object: a separate piece with the same label adds area but no length.
      if (!done[k]) {
        lengths[k] = traceContour(labels, width, r.y + r.h + 1, col, row, r, P(firstLabel + k), [](int, int) {});
        done[k] = 1;
      }
    });
  }

  bool orientations(const FeatureTables& t) const {
    const int B = t.bins;
    // The extra entry is needed because angleBin can return 8Q, which equals B when B is a
    // multiple of 8.
    std::vector<double> hist(std::size_t(B) + 1);
    for (int k = 0; k < n; ++k) {
      SFeature& f = features[k];
      std::fill(hist.begin(), hist.end(), 0.0);
      const bool ok = eachPixel([&](int obj, int col, int row) {
        if (obj != k) return;
        double dx = f.centreX - (col + 0.5), dy = f.centreY - (row + 0.5);
        if (dx < 0) dx += 1;
        if (dy < 0) dy += 1;
        // Weighting by squared distance lets the far ends of an object decide its direction. Each
        // object takes its own pass over the rectangle, so time grows with n.
        hist[std::size_t(angleBin(t, dx, dy))] += dx * dx + dy * dy;
      });
      if (!ok) return false;
      const int half = B / 10;
      int best = 0;
      double bestSum = -1;
      for (int L = 0; L <= B && B > 0; ++L) {
        double sum = 0;
        // Sums a window of about a fifth of the circle around L, wrapping at the ends: with B =
        // 360, L = 0 covers bins 324 to 359 and 0 to 35. On a tie the first L wins.
        for (int i = 0; i < 2 * half; ++i) sum += hist[std::size_t(((L - half + i) % B + B) % B)];
        if (sum > bestSum) {
          bestSum = sum;
          best = L;
        }
      }
      // Shifts the result to start at -pi: with 360 bins, best = 90 gives -pi/2.
      f.orientation = best / t.binsPerRadian - std::numbers::pi;
    }
    return true;
  }

  int run(unsigned char* aborted) const {
    for (int k = 0; k < n; ++k) {
      features[k].orientation = 0;
      // Without Feature_Area just the orientation is reset and the other fields keep what the
      // caller had in them.
      if (!(needed & Feature_Area)) continue;
      features[k].area = 0;
      if (needed & Feature_Histogram) std::fill(std::begin(features[k].histogram), std::end(features[k].histogram), 0);
    }
    if (!(needed & Feature_Area)) return 0;
    const std::size_t count = static_cast<std::size_t>(n);
    std::vector<double> lengths(count), sumX(count), sumY(count);
    if (!scan(lengths, sumX, sumY)) return abort(aborted);
    for (int k = 0; k < n; ++k) {
      SFeature& f = features[k];
      f.contourLength = lengths[k];
      // Contour length over the circumference of a circle of equal area: length 40 and area 100
      // give 40 / 35.45, about 1.13. An empty object gets 0, which avoids the division.
      f.roundness = f.area ? lengths[k] / (2 * std::numbers::pi * std::sqrt(f.area / std::numbers::pi)) : 0;
      const bool centre = (needed & Feature_Centre) && f.area;
      f.centreX = centre ? sumX[k] / f.area + r.x : 0;
      f.centreY = centre ? sumY[k] / f.area + r.y : 0;
    }
    const int orient = Feature_Area | Feature_Centre | Feature_Orientation;
    if ((needed & orient) == orient) {
      std::lock_guard lock(g_tablesMutex);
      // Without built tables this step is skipped and orientation stays at the 0 set above.
      if (g_tables.bins > 0 && !orientations(g_tables)) return abort(aborted);
    }
    return 0;
  }

  static int abort(unsigned char* aborted) {
    if (aborted) *aborted = 1;
    return -1;
  }
};

template <typename P>
int extract(const P* labels, int width, int height, int x, int y, int w, int h, const P* second, P firstLabel, int n,
            SFeature* features, int needed, unsigned char* aborted, const std::atomic<bool>* cancel) {
  // Null features is an error, while a missing image or no objects counts as success and leaves
  // features untouched.
  if (!features) return -1;
  if (aborted) *aborted = 0;
  if (!labels || width <= 0 || height <= 0 || n <= 0) return 0;
  const Extraction<P> e{labels, width, clampObjRect(width, height, x, y, w, h), second, firstLabel, n, features,
                        needed, cancel};
  return e.run(aborted);
}

}  // namespace

int InitFeatureTables(int marker, double bins) {
  std::lock_guard lock(g_tablesMutex);
  if (g_tables.marker != 0) return -1;
  FeatureTables t;
  t.marker = marker;
  t.binsPerRadian = bins / (2 * std::numbers::pi);
  t.bins = int(std::lround(bins));
  t.perOctant = t.bins / 8;
  if (t.bins <= 0) return -1;
  // The table is built in a local and moved into g_tables once complete, so readers never meet a
  // half-filled one.
  try {
    t.atanTable.resize(std::size_t(t.perOctant) + 1);
  } catch (...) {  // out of memory
    g_tables = FeatureTables{};
    return -1;
  }
  for (int i = 0; i <= t.perOctant; ++i) {
    t.atanTable[i] = t.perOctant ? int(std::lround(std::atan(double(i) / t.perOctant) * t.binsPerRadian)) : 0;
  }
  g_tables = std::move(t);
  return 0;
}

int ReleaseFeatureTables() {
  std::lock_guard lock(g_tablesMutex);
  g_tables = FeatureTables{};
  return 0;
}

int MultiObjectFeatureExtract(const unsigned char* labels, int width, int height, int x, int y, int w, int h,
                              const unsigned char* second, unsigned char firstLabel, int n, SFeature* features,
                              int needed, unsigned char* aborted, const std::atomic<bool>* cancel) {
  return extract(labels, width, height, x, y, w, h, second, firstLabel, n, features, needed, aborted, cancel);
}

int MultiObjectFeatureExtract(const int* labels, int width, int height, int x, int y, int w, int h, const int* second,
                              int firstLabel, int n, SFeature* features, int needed, unsigned char* aborted,
                              const std::atomic<bool>* cancel) {
  return extract(labels, width, height, x, y, w, h, second, firstLabel, n, features, needed, aborted, cancel);
}

}  // namespace veyra::pixel_maths
