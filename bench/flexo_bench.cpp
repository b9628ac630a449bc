// The flexo power table of a material of 27 curves of 4096 values (a 3 x 3 x 3 grid), through
// the calibration database on a scratch SQLite system database, against the same table
// computed from the same curves held in memory, in one run. What the store adds is reading
// the 27 curve texts and the factors: target 3.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cmath>

#include "bench_main.h"
#include "bench_timing.h"
#include "colour/calibration/flexo_interpolation_p.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "platform/memory.h"
#include "testsupport/scratch_system_database.h"

namespace {

using veyra::bench::seconds;
namespace flexo = veyra::calibration::flexo;

void BM_PowerTable(benchmark::State& state) {
  veyra::test::ScratchSystemDatabase db;
  const ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  ComPtr<IDovovIdazurator> store;
  queryInterface(calibrator.Get(), store.ReleaseAndGetAddressOf());
  store->AddMaterial(QStringLiteral("Grid"), 1);
  int material = -1;
  store->GetMaterialID(QStringLiteral("Grid"), &material);
  std::vector<flexo::StoredCurve> curves;
  for (const double s : {1.0, 1.5, 2.0})
    for (const double c : {500.0, 640.0, 800.0})
      for (const double r : {40.0, 50.0, 60.0}) {
        flexo::StoredCurve curve;
        curve.at = {s, c, r};
        curve.hasValues = true;
        const double deepest = 400 + 600 / s + 0.8 * c + 9 * r;
        for (int i = 0; i < 4096; ++i)
          curve.values.push_back(static_cast<unsigned short>(deepest * std::sqrt(i / 4095.0)));
        int id = -1;
        store->AddMaterialCurve(material, s, 0, c, 0, r, 0, 1, &id);
        store->SetMaterialCurve(id, curve.values.data(), 4096);
        curves.push_back(std::move(curve));
      }
  double ours = 0, memory = 0;
  for (auto _ : state) {
    unsigned short* table = nullptr;
    unsigned int n = 0;
    ours += seconds(
        [&] { store->GetInterpolatedPowerLUTOfMaterial(QStringLiteral("Grid"), 1.25, 1, 570, 1, 45, 1, &table, &n); });
    CoTaskMemFree(table);
    memory += seconds([&] {
      const flexo::Factors f = flexo::axisFactors(curves);
      const flexo::Request request{{1.25, 570, 45}, {1, 1, 1}};
      benchmark::DoNotOptimize(flexo::powerTable(flexo::derivedCurve(curves, f.f, request)));
    });
    if (n != 30000) state.SkipWithError("no power table");
  }
  state.counters["ratio"] = ours / memory;
  state.counters["target"] = 3.0;
}
BENCHMARK(BM_PowerTable)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QCoreApplication>(argc, argv); }
