// The numeric colour page's plane and outline against the colour work they cannot avoid.
// - BM_PlaneImage: a 512 x 512 Lab plane (a*, b* across, L* on the slider) built against its
//   colours computed bare (LabToXYZ then XYZToRGB, as many as the plane computed: at most 101
//   values a side) and one fill of an image of that size. Target: 1.5 times.
// - BM_MonitorOutline: the monitor's outline at L* 30, 50 and 70 at 2-degree steps against the
//   same gamut questions (IsOutOfMonitorGamut at the very points the walk asked). Target: 1.2.
//
//   picker_plane_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <array>
#include <vector>

#include "bench_main.h"
#include "bench_timing.h"
#include "colour/icc/gamut_walk.h"
#include "framework/interfaces/icc.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "ui/picker/color_picker_ctrl.h"
#include "ui/picker/plane_colour.h"

namespace {

using veyra::bench::Clock;
using veyra::bench::seconds;
using veyra::picker::CColorPickerCtrl;

constexpr int kSide = 512;

// The bare colours: n Lab values spread over the plane, each to XYZ and to the monitor's RGB.
double bareColours(int n, QImage& image) {
  const auto t0 = Clock::now();
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    const float lab[3] = {50.0f, -100.0f + 200.0f * float(i % 101) / 100.0f, -100.0f + 2.0f * float(i / 101 % 101)};
    float xyz[3], rgb[3];
    LabToXYZ(lab, xyz);
    XYZToRGB(xyz, rgb);
    sum += rgb[0] + rgb[1] + rgb[2];
  }
  image.fill(QColor::fromRgb(QRgb(unsigned(sum) & 0xFFFFFF)));
  return seconds(t0);
}

void BM_PlaneImage(benchmark::State& state) {
  CColorPickerCtrl plane;
  plane.resize(kSide + 2, kSide + 2);  // one pixel of frame each side
  plane.SetControlKind(CColorPickerCtrl::kPlane);
  plane.SetColorModel(veyra::picker::kLabModel);
  plane.SetSliderComponent(0);
  QImage image(kSide, kSide, QImage::Format_RGB32);
  double built = 0, bare = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      plane.SetNormalizedColor(0.3 + 0.02 * i, 0.5, 0.5, false);  // a new lightness: a new image
      built += seconds([&] { plane.buildImageNow(); });
      bare += bareColours(plane.colourCount(), image);
    }
    state.SetIterationTime(built);
  }
  state.counters["colours"] = plane.colourCount();
  state.counters["ratio"] = built / bare;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_PlaneImage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MonitorOutline(benchmark::State& state) {
  veyra::picker::CPlaneGamut gamut;
  gamut.create();
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId));
  constexpr double kTolerance = 2.0;
  // The points the walk asks about, gathered once through a gamut question of the same kind.
  std::vector<std::array<double, 3>> asked;
  for (double L : {30.0, 50.0, 70.0})
    veyra::icc::traceGamutLevel(L, 2, [&](double l, double a, double b) {
      asked.push_back({l, a, b});
      double lab[3] = {l, a, b};
      char out = 1;
      icc->IsOutOfMonitorGamut(lab, kTolerance, &out);
      return out == 0;
    });
  double traced = 0, bare = 0;
  std::size_t points = 0;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      traced += seconds([&] {
        for (double L : {30.0, 50.0, 70.0}) points += gamut.monitorOutline(L, kTolerance).size();
      });
      bare += seconds([&] {
        char out = 1;
        for (auto lab : asked) icc->IsOutOfMonitorGamut(lab.data(), kTolerance, &out);
        benchmark::DoNotOptimize(out);
      });
    }
    state.SetIterationTime(traced);
  }
  benchmark::DoNotOptimize(points);
  state.counters["questions"] = double(asked.size());
  state.counters["ratio"] = traced / bare;
  state.counters["target"] = 1.2;
}
BENCHMARK(BM_MonitorOutline)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void prepare() {
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kDefaultMonitorProfile);
  CCM_Initialize(s);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return veyra::bench::RunInApplication<QApplication>(argc, argv, &prepare);
}
