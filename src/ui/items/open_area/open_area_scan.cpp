// The open-area scan: the screens' look-ups, the evaluation of a line and the walk over the
// design's lines.
#include "ui/items/open_area/open_area_scan.h"

#include <algorithm>

#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "platform/memory.h"

namespace veyra::open_area {
namespace {

// Graph values are cut to this on the way in, and sum() divides by it to turn dot units back into
// whole pixels.
constexpr unsigned int kFullDot = 4095;
// Two separate bits, so that finish() can tell a covered pixel from an inked one: a mark of 1 adds
// to covered alone, a mark of 3 to both totals.
constexpr unsigned char kCovers = 1, kInks = 2;

// Checks both the call's result and the pointer it hands out, so the callers here use the
// interface without a null test of their own.
template <class T, class Owner>
ComPtr<T> fetched(Owner* owner, HRESULT (Owner::*getter)(T**)) {
  ComPtr<T> p;
  VEYRA_CHECK((owner->*getter)(p.ReleaseAndGetAddressOf()), owner);
  VEYRA_REQUIRE_IN(p.Get());
  return p;
}

// A screen without a usable graph returns early with hasGraph false and threshold 0; lookupOf()
// then gives it no dots, so its pixels cover but never ink.
void readGraph(IScreenInfo* info, ScanScreen* s) {
  int size = 0;
  unsigned short* values = nullptr;
  // Set up before the call, so that the array is freed on the early return and when a check
  // throws.
  const ScopeExit freeValues([&] { CoTaskMemFree(values); });
  VEYRA_CHECK(info->GetRasterGraph(s->screen, &size, &values), info);
  s->hasGraph = takeRasterGraph(values, size, &s->graph);
  if (!s->hasGraph) return;
  float minDot = 0, maxDot = 0;
  VEYRA_CHECK(info->GetDotSize(s->screen, &minDot, &maxDot), info);
  s->threshold = minimumDotThreshold(minDot);
}

// The 8-bit model of the screen in the package, or none.
ComPtr<IImageModel> modelIn(IPattern* design, IScreenInfo* info, unsigned short screen, unsigned short package) {
  short position = -1;
  VEYRA_CHECK(info->GetImageModelPosition(screen, package, &position), info);
  if (position < 0) return {};
  ComPtr<IImageModelContainer> models;
  VEYRA_CHECK(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf()), design);
  ComPtr<IImageModel> model;
  // A container or model that can't be had counts as "no model" rather than as an error: the
  // screen is left out and the scan goes on.
  if (!models || FAILED(models->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position))))
    return {};
  // The scan reads 8-bit values; a model of wider pixels has none of them.
  int bytes = 0;
  if (!model || FAILED(model->GetBytesPerPixel(&bytes)) || bytes != 1) return {};
  return model;
}

bool isVirtualModel(IImageModel* model) {
  char isVirtual = 0;
  VEYRA_CHECK(model->GetVirtualProperty(&isVirtual), model);
  return isVirtual != 0;
}

// A virtual model has no lines: it stands for the screen held in another package, whose lines
// (read in design lines) are the screen's pixels here.
ComPtr<IImageModel> linesOf(IPattern* design, IScreenInfo* info, unsigned short screen, unsigned short package,
                            unsigned short packages) {
  ComPtr<IImageModel> model = modelIn(design, info, screen, package);
  // A screen with no 8-bit model in this package ends here as none; the other packages are
  // searched for a virtual model alone.
  if (!model || !isVirtualModel(model.Get())) return model;
  // The lowest-numbered package with a real model of the screen wins.
  for (unsigned short q = 0; q < packages; ++q) {
    if (q == package) continue;
    ComPtr<IImageModel> held = modelIn(design, info, screen, q);
    if (held && !isVirtualModel(held.Get())) return held;
  }
  return {};
}

// One line of one screen: read, expanded, evaluated and given back unchanged.
void evaluateLine(const ScanScreen& s, const LineEvaluation::Lookup& lookup, unsigned int x, unsigned int height,
                  LineEvaluation* line, ScanTables* t) {
  ILineData* data = nullptr;
  VEYRA_CHECK(s.model->ReadLines(int(x), 1, &data), s.model.Get());
  // Stands after the checked read, because there is nothing to give back when the read fails. From
  // here on it runs on every way out, the return for missing pixels included.
  const ScopeExit giveBack([&] {
    if (data) data->Release();
    (void)s.model->DiscardLines(int(x), 1);
  });
  VEYRA_REQUIRE_IN(data);
  VEYRA_CHECK(data->Uncompress(), data);
  void* pixels = nullptr;
  unsigned int length = 0;
  VEYRA_CHECK(data->GetLine(&pixels), data);
  VEYRA_CHECK(data->GetUncompressedSize(&length), data);
  if (!pixels) return;
  // marks_ has one entry per pixel of the height, so a longer line is cut: 50 bytes at a height of
  // 40 add 40 pixels.
  line->add(lookup, static_cast<const unsigned char*>(pixels), std::min(length, height), &t->counts[s.screen],
            &t->dots[s.screen]);
}

}  // namespace

// With two values the first is ignored: {7, 5000} gives 4095 at 255 and 0 elsewhere, so a pixel of
// value 100 covers without inking. On false, out is left as it was.
bool takeRasterGraph(const unsigned short* values, int size, RasterGraph* out) {
  if (!values || (size != 2 && size != 256)) return false;
  out->fill(0);
  if (size == 2)
    (*out)[255] = std::min<unsigned short>(values[1], kFullDot);
  else
    for (int v = 0; v < 256; ++v) (*out)[std::size_t(v)] = std::min<unsigned short>(values[v], kFullDot);
  return true;
}

// 3 % gives 122.85, cut to 122, and a dot of exactly 122 still inks because lookupOf() compares
// with "less than". For 0 or a negative percentage the threshold is 0, which no dot lies below, so
// the check has no effect.
unsigned int minimumDotThreshold(float percent) {
  const double t = double(percent) * kFullDot * 0.01;
  return t <= 0 ? 0u : static_cast<unsigned int>(t);
}

// The ground has no graph and its dots entry stays 0, so its pixel count serves as its sum, as if
// each were fully open. For the others, 8190 dots make 2.0 pixels.
double ScanTables::sum(unsigned short screen) const {
  if (screen >= dots.size()) return 0;
  return screen == 0 ? double(counts[0]) : double(dots[screen]) / kFullDot;
}

double percentOf(double value, std::uint64_t total) { return total == 0 ? 0.0 : value * 100.0 / double(total); }

// A pixel of value 0 is outside the screen. With the minimum dot check (not for a virtual
// screen) a dot below the threshold covers but neither inks nor counts as open.
LineEvaluation::Lookup LineEvaluation::lookupOf(const ScanScreen& s, bool minimumDot) {
  // Entry 0 keeps its zeros because the loop starts at 1. With a threshold of 122, a graph value
  // of 100 gives dots 0 and mark 1; a value of 122 gives dots 122 and mark 3.
  Lookup l;
  for (int v = 1; v < 256; ++v) {
    const unsigned int g = s.hasGraph ? s.graph[std::size_t(v)] : 0;
    const bool belowMinimum = minimumDot && !s.isVirtual && g < s.threshold;
    l.dots[std::size_t(v)] = belowMinimum ? 0 : g;
    l.marks[std::size_t(v)] = static_cast<unsigned char>(kCovers | (!belowMinimum && g != 0 ? kInks : 0));
  }
  return l;
}

// Needed before the first screen of a line, or the marks of the line before would be counted
// again.
void LineEvaluation::begin() { std::fill(marks_.begin(), marks_.end(), 0); }

// Runs once per line, after the last screen, so a pixel marked by several screens counts once.
// With 40 pixels, 30 covered and 25 of them inked, the ground gains 15: covered pixels without ink
// belong to it too.
void LineEvaluation::finish(ScanTables* t) {
  std::uint64_t inked = 0, covered = 0;
  for (const unsigned char m : marks_) {
    inked += (m & kInks) != 0;
    covered += (m & kCovers) != 0;
  }
  t->inked += inked;
  t->covered += covered;
  t->counts[0] += marks_.size() - inked;
}

std::vector<ScanScreen> scanScreens(IPattern* design, unsigned short package, ScanTables* t) {
  const ComPtr<IScreenInfoHeader> header = fetched(design, &IPattern::GetScreenInfoHeader);
  const ComPtr<IScreenInfo> info = fetched(design, &IPattern::GetScreenInfo);
  const ComPtr<IImageModelContainerHeader> packages = fetched(design, &IPattern::GetImageModelContainerHeader);
  unsigned short n = 0, packageCount = 0;
  // Screens are numbered across the packages: the first package's count is all of them.
  VEYRA_CHECK(header->GetNrOfScreens(0, &n), header.Get());
  VEYRA_CHECK(packages->GetNrOfPackages(&packageCount), packages.Get());
  // At least one entry, because finish() writes the ground's count even for a design without
  // screens.
  t->counts.assign(std::max<unsigned short>(n, 1), 0);
  t->dots.assign(t->counts.size(), 0);
  std::vector<ScanScreen> screens;
  for (unsigned short k = 1; k < n; ++k) {
    ScanScreen s;
    s.screen = k;
    s.model = linesOf(design, info.Get(), k, package, packageCount);
    // A skipped screen keeps zeros in the tables but has no entry in the result, so a position in
    // the result is not a screen number; use ScanScreen::screen.
    if (!s.model) continue;
    s.isVirtual = IsScreenVirtual(design, package, k);
    readGraph(info.Get(), &s);
    screens.push_back(std::move(s));
  }
  return screens;
}

ScanTables scanOpenAreas(IPattern* design, bool minimumDot, const ScanProgress& progress) {
  VEYRA_REQUIRE_IN(design);
  unsigned short package = 0;
  VEYRA_CHECK(design->GetCurrentPackage(&package), design);
  return scanOpenAreas(design, package, minimumDot, progress);
}

ScanTables scanOpenAreas(IPattern* design, unsigned short package, bool minimumDot, const ScanProgress& progress) {
  VEYRA_REQUIRE_IN(design);
  const ComPtr<IRawData> raw = fetched(design, &IPattern::GetRawData);
  unsigned int width = 0, height = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&height), raw.Get());
  ScanTables t;
  t.width = width;
  // Widened before the multiplication: 70000 × 70000 is 4900000000, more than 32 bits hold.
  t.total = std::uint64_t(width) * height;
  // Has to come before the walk, since it sizes the tables that evaluateLine() and finish() index.
  const std::vector<ScanScreen> screens = scanScreens(design, package, &t);
  std::vector<LineEvaluation::Lookup> lookups;
  lookups.reserve(screens.size());
  for (const ScanScreen& s : screens) lookups.push_back(LineEvaluation::lookupOf(s, minimumDot));
  LineEvaluation line(height);
  // The percentage is that of the lines already done, so it stays below 100: with 60 lines the
  // last call gets 59 × 100 / 60 = 98. A width of 0 never reaches the division.
  for (unsigned int x = 0; x < width; ++x) {
    // A stop asked for while the line's progress is shown ends the scan after that line.
    const bool stop = progress && progress(x, int(std::uint64_t(x) * 100 / width));
    line.begin();
    for (std::size_t i = 0; i < screens.size(); ++i) evaluateLine(screens[i], lookups[i], x, height, &line, &t);
    line.finish(&t);
    // After a stop lines is less than width while total stays that of the whole design, so the
    // shares are of the whole.
    ++t.lines;
    if (stop) break;
  }
  return t;
}

}  // namespace veyra::open_area
