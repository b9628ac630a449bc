/*
 * Carries screen settings from one design to another and replays recorded simulation parameters
 * onto screens. The copy reads each value from the source screen and writes it straight to the
 * target, while the replay reads the whole record first and returns an action that finds its
 * screens when it runs on a design. Both write the printer driver through the design's header and
 * the other values through IScreenInfo by screen number, so a driver set for one screen concerns
 * the whole design.
 */
#include "screen_settings_p.h"

#include <memory>

#include "design_parts_p.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/output_param.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_events.h"
#include "job_reader_p.h"
#include "job_replay_parts_p.h"
#include "plugins/base/plugin_services.h"

namespace veyra::colorinfo {
namespace {

using namespace parts;

// Owns an array that a getter hands out as COM task memory, so it is freed on every way out of the
// function. The deleter is a function pointer and has to be given at construction; it is not
// called for null.
template <class T>
using TaskArray = std::unique_ptr<T, decltype(&CoTaskMemFree)>;

ComPtr<IScreenInfoHeader> screenHeader(IPattern* d) {
  return take<IScreenInfoHeader>(d, [&](IScreenInfoHeader** p) { return d->GetScreenInfoHeader(p); });
}

using OutputGetter = HRESULT (IScreenInfo::*)(unsigned short, IOutputParam**);

// The target's own parameter object is fetched and filled in place, so nothing is set back on the
// target's screen info. The member pointer lets one body serve the endless and the not-endless
// parameters.
void copyOutput(IScreenInfo* from, unsigned short s, IScreenInfo* to, unsigned short t, OutputGetter get) {
  const ComPtr<IOutputParam> source = take<IOutputParam>(from, [&](IOutputParam** p) { return (from->*get)(s, p); });
  const ComPtr<IOutputParam> target = take<IOutputParam>(to, [&](IOutputParam** p) { return (to->*get)(t, p); });
  VEYRA_CHECK(source->CopyTo(target.Get()), source.Get());
}

void copySimulation(IPattern* fromDesign, IScreenInfo* from, unsigned short s, IPattern* toDesign, IScreenInfo* to,
                    unsigned short t) {
  QString driver;
  double resolution = 0;
  int spot = 0;
  const ComPtr<IScreenInfoHeader> fromHeader = screenHeader(fromDesign), toHeader = screenHeader(toDesign);
  VEYRA_CHECK(fromHeader->GetPrinterDriverName(&driver, &resolution, &spot), fromHeader.Get());
  char allFit = 0;
  VEYRA_CHECK(toHeader->SetPrinterDriverName(driver, resolution, spot, &allFit), toHeader.Get());
  QString customer, name;
  VEYRA_CHECK(from->GetSimulationName(s, &customer, &name), from);
  VEYRA_CHECK(to->SetSimulationName(t, customer, name), to);
  char raster = 0;
  double angle = 0, size = 0, level = 0;
  _ERasterMode mode{};
  int low = 0, high = 0;
  VEYRA_CHECK(from->GetRasterSimulationParameter(s, &raster, &angle, &size, &mode, &level, &low, &high), from);
  VEYRA_CHECK(to->SetRasterSimulationParameter(t, raster, angle, size, mode, level, low, high), to);
  _ERasterGraphMode graphMode{};
  VEYRA_CHECK(from->GetSimRasterGraphMode(s, &graphMode), from);
  VEYRA_CHECK(to->SetSimRasterGraphMode(t, graphMode), to);
  int graphSize = 0;
  unsigned short* graph = nullptr;
  VEYRA_CHECK(from->GetSimRasterGraph(s, &graphSize, &graph), from);
  // Owned before the next checked call, which could otherwise leave without freeing it. A null
  // graph is not passed on.
  const TaskArray<unsigned short> ownedGraph(graph, &CoTaskMemFree);
  if (graph) VEYRA_CHECK(to->SetSimRasterGraph(t, graphSize, graph), to);
  unsigned short points = 0;
  unsigned short* spline = nullptr;
  VEYRA_CHECK(from->GetSimSplinePointsForRaster(s, &points, &spline), from);
  const TaskArray<unsigned short> ownedSpline(spline, &CoTaskMemFree);
  if (spline) VEYRA_CHECK(to->SetSimSplinePointsForRaster(t, points, spline), to);
  char contour = 0;
  double widening = 0;
  VEYRA_CHECK(from->GetContourSimulationParameter(s, &contour, &widening), from);
  VEYRA_CHECK(to->SetContourSimulationParameter(t, contour, widening), to);
}

// The fields of a job 52 or 53 record after its first u16, as the recorder writes them.
struct SimulationRecord {
  QString customer, name, driver;
  double resolution = 0;
  int spotSize = 0;
  _ERasterMode mode{};
  double level = 0, size = 0, angle = 0;
  std::vector<unsigned short> graph, spline;
  _ERasterGraphMode graphMode{};
  char raster = 0, contour = 0;
  int low = 0, high = 0;
  double widening = 0;
};

// The calls must stay in this order, because each one takes the next bytes of the record. It
// differs from the setter's order: level, size and angle follow the mode here, but
// SetRasterSimulationParameter takes angle and size before mode and level.
SimulationRecord readSimulation(JobReader& r) {
  SimulationRecord s;
  s.customer = r.text();
  s.name = r.text();
  s.driver = r.text();
  s.resolution = r.f64();
  s.spotSize = r.i32();
  s.mode = static_cast<_ERasterMode>(r.i32());
  s.level = r.f64();
  s.size = r.f64();
  s.angle = r.f64();
  s.graph = r.shorts();
  s.spline = r.pointTable();
  s.graphMode = static_cast<_ERasterGraphMode>(r.i32());
  s.raster = static_cast<char>(r.u8());
  s.low = r.i32();
  s.high = r.i32();
  s.contour = static_cast<char>(r.u8());
  s.widening = r.f64();
  return s;
}

// The printer driver goes into the header; false when it does not suit every screen.
bool simulate(IPattern* d, unsigned short t, SimulationRecord s) {
  char allFit = 1;
  const ComPtr<IScreenInfoHeader> header = screenHeader(d);
  VEYRA_CHECK(header->SetPrinterDriverName(s.driver, s.resolution, s.spotSize, &allFit), header.Get());
  const ComPtr<IScreenInfo> to = screens(d);
  VEYRA_CHECK(to->SetSimulationStatus(t, 1), to.Get());
  VEYRA_CHECK(to->SetSimulationName(t, s.customer, s.name), to.Get());
  VEYRA_CHECK(to->SetSimRasterGraphMode(t, s.graphMode), to.Get());
  // The table holds two shorts a point, so the setter gets half its size: 8 shorts are 4 points.
  // An empty table goes in as null with count 0, a call that copySimulation leaves out.
  VEYRA_CHECK(to->SetSimSplinePointsForRaster(t, static_cast<unsigned short>(s.spline.size() / 2),
                                              s.spline.empty() ? nullptr : s.spline.data()),
              to.Get());
  VEYRA_CHECK(to->SetSimRasterGraph(t, static_cast<int>(s.graph.size()), s.graph.empty() ? nullptr : s.graph.data()),
              to.Get());
  VEYRA_CHECK(to->SetRasterSimulationParameter(t, s.raster, s.angle, s.size, s.mode, s.level, s.low, s.high), to.Get());
  VEYRA_CHECK(to->SetContourSimulationParameter(t, s.contour, s.widening), to.Get());
  return allFit != 0;
}

constexpr int kPrinterDriverWarning = 44;  // the printer driver does not suit every screen

}  // namespace

// With 4 screens, numbers 1 to 3 pass and 0 and 4 are refused. A package without a model on these
// screens gives an empty list, which is no error.
std::vector<unsigned short> TargetScreens(IPattern* d, unsigned short nr, bool package) {
  const unsigned short n = screenCount(colorInfo(d).Get());
  std::vector<unsigned short> targets;
  if (!package) {
    if (nr == 0 || nr >= n) replay::outOfRange("screen", nr, n);
    targets.push_back(nr);
    return targets;
  }
  unsigned short packages = 0;
  VEYRA_CHECK(d->GetNrOfPackages(&packages), d);
  if (nr >= packages) replay::outOfRange("package", nr, packages);
  const ComPtr<IScreenInfo> info = screens(d);
  for (unsigned short s = 1; s < n; ++s)
    if (screenModel(info.Get(), s, nr) >= 0) targets.push_back(s);
  return targets;
}

// The record is read here, while the reader stands at it, and the action keeps its own copy. The
// screens are looked up inside the action, since they depend on the design it gets.
JobAction ReadSimulationJob(JobReader& r, bool package) {
  const unsigned short nr = r.u16();
  const SimulationRecord record = readSimulation(r);
  return [=](IPattern* d) {
    const std::vector<unsigned short> targets = TargetScreens(d, nr, package);
    const unsigned short n = screenCount(colorInfo(d).Get());
    bool allFit = true;
    // simulate stands left of && so that it runs for every target: with the operands swapped, a
    // false answer for one screen would leave the following ones unset.
    for (const unsigned short t : targets) allFit = simulate(d, t, record) && allFit;
    // With n at 2 there is only screen 1 besides screen 0, and no warning is shown. Without a text
    // manager the job goes on silently.
    if (!allFit && n > 2)
      if (const ComPtr<ITextManager> texts = plugin::textManager()) texts->SetWarningDialog(kPrinterDriverWarning);
    ComPtr<IObserving> observing;
    VEYRA_CHECK(queryInterface(d, observing.ReleaseAndGetAddressOf()), d);
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_SimulationParameterChanged, nullptr, 0), observing.Get());
  };
}

void CopyScreenSettings(IPattern* fromDesign, unsigned short s, IPattern* toDesign, unsigned short t) {
  const ComPtr<IScreenInfo> from = screens(fromDesign), to = screens(toDesign);
  QString customer, name;
  VEYRA_CHECK(from->GetProductionName(s, &customer, &name), from.Get());
  _ETypeOfOutputDevice kind{};
  VEYRA_CHECK(from->GetTypeOfDevice(s, &kind), from.Get());
  VEYRA_CHECK(to->SetProductionNameAndDevice(t, kind, customer, name), to.Get());
  copyOutput(from.Get(), s, to.Get(), t, &IScreenInfo::GetEndless);
  copyOutput(from.Get(), s, to.Get(), t, &IScreenInfo::GetNoneEndless);
  char simulated = 0;
  VEYRA_CHECK(from->GetSimulationStatus(s, &simulated), from.Get());
  VEYRA_CHECK(to->SetSimulationStatus(t, simulated), to.Get());
  // The status is copied even when it is 0; the target's other simulation values are then not
  // touched here.
  if (simulated) copySimulation(fromDesign, from.Get(), s, toDesign, to.Get(), t);
}

}  // namespace veyra::colorinfo
