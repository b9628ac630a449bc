#pragma once
// The pixel scan of the open-area display: for every screen of a package its pixel count and
// open-area sum (each pixel's raster graph value over 4095), the ground's (pixels no screen
// inks), and the pixels that get ink and that any screen covers. The design is read line by
// line (one line per screen at a time), so a design of any size is scanned in the memory of
// one line per screen.
//
//   ScanTables t = scanOpenAreas(design, minimumDot, [&](int percent) { return cancelled; });
//   double openArea = openAreaPercent(t.sums[screen], t.total);
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/interfaces/image_model.h"
#include "platform/com_ptr.h"

struct IPattern;

namespace veyra::open_area {

// A raster graph as the scan indexes it: 256 dot values 0 … 4095 by 8-bit pixel value.
using RasterGraph = std::array<unsigned short, 256>;

// The graph of `size` values: 256 as they are, 2 as zeros with the second value at 255; any
// other size (a damaged or foreign file) is no graph. Values above 4095 are taken as 4095.
bool takeRasterGraph(const unsigned short* values, int size, RasterGraph* out);
// The smallest dot value that inks with the minimum dot check: trunc(percent × 4095 × 0.01).
unsigned int minimumDotThreshold(float percent);

// What the scan needs of one screen.
struct ScanScreen {
  unsigned short screen = 0;
  ComPtr<IImageModel> model;
  bool isVirtual = false;
  bool hasGraph = false;
  RasterGraph graph{};
  unsigned int threshold = 0;
};

// The results by screen number (0 the ground); sums in dot units (4095 a full pixel) are
// exact integers. total is W × H, lines the number of lines scanned.
struct ScanTables {
  std::vector<std::uint64_t> counts;
  std::vector<std::uint64_t> dots;
  std::uint64_t inked = 0, covered = 0, total = 0;
  unsigned int lines = 0, width = 0;
  double sum(unsigned short screen) const;
};

// value × 100 / total, 0 for a design without pixels.
double percentOf(double value, std::uint64_t total);

// The evaluation of one design line: each screen's line adds to its count and dots and marks
// the pixels it covers and inks; finish() counts the ground and the two totals.
class LineEvaluation {
 public:
  // One screen's look-up: per pixel value its dots and whether it covers and inks.
  struct Lookup {
    std::array<std::uint32_t, 256> dots{};
    std::array<unsigned char, 256> marks{};
  };
  static Lookup lookupOf(const ScanScreen& s, bool minimumDot);

  explicit LineEvaluation(unsigned int height) : marks_(height) {}
  void begin();
  // `length` pixels of one screen's line (a shorter line leaves the rest unmarked); in
  // line_kernels.cpp.
  void add(const Lookup& lookup, const unsigned char* pixels, unsigned int length, std::uint64_t* count,
           std::uint64_t* dots);
  void finish(ScanTables* t);

 private:
  std::vector<unsigned char> marks_;
};

// The screens 1 … n − 1 of the design (n the number of all screens) that have pixels in the
// package: a model of their own there, or for a virtual one the model it stands for in
// another package. Sizes the tables from n.
std::vector<ScanScreen> scanScreens(IPattern* design, unsigned short package, ScanTables* t);

// Called before each line with its percentage; true stops the scan after that line (the lines
// so far count).
using ScanProgress = std::function<bool(unsigned int line, int percent)>;

// The scan of the design's current package.
ScanTables scanOpenAreas(IPattern* design, bool minimumDot, const ScanProgress& progress);
// The scan of the given package.
ScanTables scanOpenAreas(IPattern* design, unsigned short package, bool minimumDot, const ScanProgress& progress);

}  // namespace veyra::open_area
