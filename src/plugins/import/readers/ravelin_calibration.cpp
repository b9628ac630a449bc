// A grey Ravelin separation re-mapped to a production calibration of the database.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "document/designdata/screens/production_calibration.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "ravelin_reader.h"

namespace veyra::import {
namespace {

// The database curve has one value fewer than the proxy's graph: it fills entries 1 to 255 and
// entry 0 stays 0.
constexpr std::size_t kCurveValues = 255, kGraphValues = 256;
// Bits of CalibrationOutput::detailsFlags; a set bit means that the record supplies that output
// value.
constexpr unsigned kUseMode = 1, kUseSpeed = 2, kUseFocus = 4, kUsePower = 8, kUsePulse = 16, kUseCircumference = 32,
                   kUseDepth = 128;

// The graph handed out by GetRasterGraph is released with CoTaskMemFree, so the smart pointer
// needs this deleter.
struct TaskFree {
  void operator()(unsigned short* p) const { CoTaskMemFree(p); }
};

// Writes just the values the record marks as used. The others keep what setDevice and
// setRasterFromRecord put on the screen before, so this has to run after them. Height and vertical
// start are written for flat devices alone, the pulse length for endless ones alone.
void takeOverOutput(IPatternProxy& p, unsigned short s, const designdata::CalibrationOutput& o) {
  const bool endless = o.device != 0;
  if (o.useOutputParameter) {
    VEYRA_CHECK(p.SetOutputWidth(s, o.width), &p);
    VEYRA_CHECK(p.SetOutputStartPositionX(s, o.begin), &p);
    if (!endless) {
      VEYRA_CHECK(p.SetOutputHeight(s, o.height), &p);
      VEYRA_CHECK(p.SetOutputStartPositionY(s, o.beginY), &p);
    }
  }
  const unsigned use = o.detailsFlags;
  if (use & kUseCircumference) VEYRA_CHECK(p.SetOutputCircumference(s, o.circumference), &p);
  if (use & kUseMode) VEYRA_CHECK(p.SetOutputMode(s, o.outputMode), &p);
  if (use & kUseSpeed) VEYRA_CHECK(p.SetOutputSpeed(s, o.speed), &p);
  if (use & kUseFocus) VEYRA_CHECK(p.SetOutputFocus(s, o.focus), &p);
  if (use & kUsePower) VEYRA_CHECK(p.SetOutputPower(s, o.power), &p);
  if (use & kUseDepth) VEYRA_CHECK(p.SetOutputEngravingDepth(s, static_cast<float>(o.depth)), &p);
  if ((use & kUsePulse) && endless) VEYRA_CHECK(p.SetOutputPulseLength(s, o.pulseLength), &p);
}

}  // namespace

// Turns the curve round: for each 12-bit value t the result holds the entry 0 to 255 that yields
// it. The scan runs downwards from 255, so of several matching entries the highest wins.
std::vector<std::uint16_t> invertRasterGraph(std::span<const std::uint16_t, 256> c) {
  const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
  const int min = *lo, max = *hi;
  const int minPos = int(lo - c.begin());
  int maxPos = 0;
  // Of equal maxima the last position is kept; minPos is the first position of the minimum.
  for (int p = 0; p < 256; ++p)
    if (c[std::size_t(p)] == max) maxPos = p;
  std::vector<std::uint16_t> inverted(4096);
  for (int t = 0; t < 4096; ++t) {
    int entry = -1;
    for (int p = 255; p >= 0 && entry < 0; --p) {
      const int v = c[std::size_t(p)];
      if (v == t) {
        entry = p;
      } else if (v < t && p < 255) {
        // t lies between entry p and its neighbour, and each is weighted by the distance of the
        // other. With c[10] = 100, c[11] = 120 and t = 105, below is 5 and above 15, so (10 * 15 +
        // 11 * 5) / 20 = 10.25 gives 10. As v < t, below is at least 1 and the divisor is never 0.
        const double below = std::abs(t - v), above = std::abs(int(c[std::size_t(p) + 1]) - t);
        entry = int(std::round((p * above + (p + 1) * below) / (below + above)));
      }
    }
    // Reached when no entry below 255 is at or under t and entry 255 does not match either. The
    // nearer extreme of the curve is taken, the maximum on a tie.
    if (entry < 0) entry = min - t > t - max ? minPos : maxPos;
    inverted[std::size_t(t)] = static_cast<std::uint16_t>(entry);
  }
  return inverted;
}

// Runs last in prepareGreySeparation, so the values of the database replace those taken from the
// file. Without a published database the import stops with an exception.
void CImportFilterRavelin::takeOverCalibration() {
  IPatternProxy& p = proxy();
  const unsigned short s = static_cast<unsigned short>(first());
  const std::shared_ptr<designdata::CalibrationSource> source = designdata::publishedCalibrations();
  if (!source)
    VEYRA_THROW_TEXT(
        CVeyraException::Unexpected,
        QStringLiteral("%1: no calibration database for the calibration %2.").arg(path_, calibrationName_));
  const designdata::CalibrationRaster r = source->raster(customerName_, calibrationName_);
  const designdata::CalibrationOutput o = source->output(customerName_, calibrationName_);
  if (r.curve.size() != kCurveValues)
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: Wrong graph size in the calibration data base !"));
  VEYRA_CHECK(p.SetScreen(s, o.screenType, o.mesh), &p);
  VEYRA_CHECK(p.SetTypeOfDevice(s, o.device ? TypeOfOutputDevice_Endless : TypeOfOutputDevice_NoneEndless), &p);
  // The pre-processing decides which groups are written: rasterizing takes resolution, raster and
  // curve, dot generation the flexo values, and the combined state both.
  const _EProductionPreProcessing status = o.preProcessing;
  if (status == ProductionPreProcessing_Rasterize || status == ProductionPreProcessing_Rasterize_DotGenerate) {
    VEYRA_CHECK(p.SetOutputHRes(s, o.hres), &p);
    VEYRA_CHECK(p.SetOutputVRes(s, o.vres), &p);
    VEYRA_CHECK(p.SetRasterParameter(s, r.angle, r.size, r.mode, r.correction, r.level), &p);
    // A shorter curve keeps the graph the document's raster record gave.
    if (r.curve.size() >= kCurveValues) {
      // curve[0] lands in graph[1] and curve[254] in graph[255].
      std::vector<unsigned short> graph(kGraphValues, 0);
      std::copy_n(r.curve.begin(), kCurveValues, graph.begin() + 1);
      VEYRA_CHECK(p.SetRasterGraph(s, graph.data(), int(kGraphValues)), &p);
    }
  }
  if (status == ProductionPreProcessing_DotGenerate || status == ProductionPreProcessing_Rasterize_DotGenerate)
    VEYRA_CHECK(p.SetFlexoParameter(s, o.flexo[0], o.flexo[1], o.flexo[2], o.flexo[3], o.flexo[4], o.flexo[5]), &p);
  takeOverOutput(p, s, o);
  // The device type here follows calibrationFlat_, which setDevice derives from the file's
  // separation header, while SetTypeOfDevice above follows the calibration record.
  VEYRA_CHECK(p.SetProductionProcess(calibrationFlat_ ? TypeOfOutputDevice_NoneEndless : TypeOfOutputDevice_Endless,
                                     customerName_, calibrationName_, s),
              &p);
  VEYRA_CHECK(p.SetPPApproved(o.approved, s), &p);
}

// Reads the graph back from the proxy, and so gets the one written last, whether from the raster
// record or the database. prepareGreySeparation must therefore have run.
std::optional<std::vector<std::uint16_t>> CImportFilterRavelin::invertedScreenGraph() {
  IPatternProxy& p = proxy();
  unsigned short* graph = nullptr;
  int n = 0;
  VEYRA_CHECK(p.GetRasterGraph(static_cast<unsigned short>(first()), &graph, &n), &p);
  // Ownership is taken before the size check so that the early return frees the array too.
  const std::unique_ptr<unsigned short, TaskFree> owned(graph);
  if (!graph || n != int(kGraphValues)) {
    VEYRA_LOG(LogLevel::Warning,
              QStringLiteral("Warning: %1: the screen's raster graph holds %2 values, not 256; the grey values are "
                             "imported without the calibration.")
                  .arg(path_)
                  .arg(n));
    return std::nullopt;
  }
  return invertRasterGraph(std::span<const std::uint16_t, 256>(graph, kGraphValues));
}

// Chains two curves: the file's raster graph maps a grey value to 12 bits, and the inverted screen
// graph maps that back to 0 to 255. For i = 51, x is 20; a graph[20] of 51 gives 819, and the
// table gets inverted[819]. The table must hold 256 entries.
void CImportFilterRavelin::FillCalibratedGreyTable(std::vector<std::uint16_t>& table) {
  const std::optional<std::vector<std::uint16_t>> inverted = invertedScreenGraph();
  if (!inverted) return FillGreyTable(table);
  // Stopping at 254 keeps x below 100, which graphValueAt requires; entry 255 is set apart below.
  for (unsigned i = 0; i < 255; ++i) table[i] = (*inverted)[graphValueAt(i * 100.0 / 255.0)];
  table[255] = (*inverted)[0];
}

}  // namespace veyra::import
