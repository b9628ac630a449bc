/*
 * Copies one screen's settings onto a screen of another design, value by value: each is read under
 * the source's screen number and set under the target's. CopyScreenSettings handles the names,
 * device, output parameters and simulation status itself and leaves the rest to copySimulation
 * when the status is on. When a call fails, the values set before it stay on the target, as
 * nothing here undoes them.
 */
#include "screen_settings_p.h"

#include <memory>

#include "design_parts_p.h"
#include "framework/interfaces/output_param.h"

namespace veyra::tintwise {
namespace {

using namespace parts;

// Holds an array that a getter handed over and frees it with CoTaskMemFree on leaving the scope,
// also when an error is thrown; a null pointer is not passed to the deleter.
template <class T>
using TaskArray = std::unique_ptr<T, decltype(&CoTaskMemFree)>;

ComPtr<IScreenInfoHeader> screenHeader(IPattern* d) {
  return take<IScreenInfoHeader>(d, [&](IScreenInfoHeader** p) { return d->GetScreenInfoHeader(p); });
}

using OutputGetter = HRESULT (IScreenInfo::*)(unsigned short, IOutputParam**);

// Both sides use the same getter, so endless settings go to endless ones. CopyTo fills the object
// the target's getter gives, and no setter follows.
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
  // The driver name is set on the design's header without a screen number, so it belongs to the
  // whole target design and not to screen t alone.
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
  // Owned before the setter runs, so the array is freed even if the setter throws. When the source
  // has no graph, the target's is left as it is.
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

}  // namespace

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
  // With the simulation off, the target's other simulation values are not touched; only its status
  // is set.
  if (simulated) copySimulation(fromDesign, from.Get(), s, toDesign, to.Get(), t);
}

}  // namespace veyra::tintwise
