// A zoom change of the layout positioning control with 50 placed designs, which rebuilds every
// thumbnail, against the block renderer rendering the same 50 blocks at the same zooms into
// buffers of the same size (its pipeline bound once per block, as the thumbnails keep theirs).
// Target: at most 1.5 times the renders alone.
//
//   layout_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/model_positions.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "testsupport/hidden_designs_app.h"
#include "testsupport/test_design.h"
#include "ui/controls/positioning/position_ctrl.h"

namespace {

using veyra::controls::positioning::CZizPositionCtrl;

constexpr int kObjects = 50;

void BM_ZoomChange(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ziz");
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  spec.width = 600;
  spec.height = 400;
  {
    ComPtr<IPattern> d = veyra::test::buildDesign(path, spec);
    d->SaveFile(path);
    d->CloseFile(0);
    d->Destroy();
  }
  veyra::test::HiddenDesignsApp app;
  DllSetVeyraAppItf(&app);
  double control = 0, renders = 0;
  {
    QWidget host;
    auto* layout = new CZizPositionCtrl(&host);
    layout->resize(1200, 400);
    layout->SetArea(3000, 40, 10, 10);  // one row of 40 mm, for the test design's endless screens
    const char options[2] = {0, 0};
    for (int i = 0; i < kObjects; ++i) {
      layout->addDesign(path, 0, 0, options);
      layout->SetGeometry(i, 60.0 * i, 0, 60, 40, 0, 0);
    }
    const veyra::controls::positioning::CPlacedDesign& o = *layout->object(0);
    IPattern* design = o.design();
    // The baseline's renderers, bound once.
    std::vector<ComPtr<IBlockRenderer>> renderers;
    _ModelPosition* models = nullptr;
    const unsigned short n = GetArrayForScreenOn(design, o.screen, 0, &models, 255, DisplayMode_Density);
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    for (int i = 0; i < kObjects; ++i) {
      ComPtr<IBlockRenderer> r;
      createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf());
      r->SetPatternAndUseSpecialRepeaterWithRawData(design, raw.Get(), -1, n, models);
      renderers.push_back(r);
    }
    delete[] models;
    const double zooms[] = {0.5, 1.0};
    int turn = 0;
    for (auto _ : state) {
      const double z = zooms[turn++ % 2];
      control += veyra::bench::seconds([&] { layout->put_Zoom(z); });
      double actual = 0;
      layout->get_Zoom(&actual);
      const unsigned int w = std::max(1u, unsigned(std::trunc(60 * 10 * actual + 0.5)));
      const unsigned int h = std::max(1u, unsigned(std::trunc(40 * 10 * actual + 0.5)));
      const double zx = w / (o.designWidth * o.designResX) * (o.designWidth / 60.0);
      const double zy = h / (o.designHeight * o.designResY) * (o.designHeight / 40.0);
      std::vector<std::uint32_t> bits(std::size_t(w) * h);
      renders += veyra::bench::seconds([&] {
        for (const auto& r : renderers)
          r->RenderBlockToBuffer(0, 0, bits.data(), RenderBufferType_RGB, w, h, w, h, zx, zy, RenderUse_Printing);
      });
      state.SetIterationTime(control);
    }
  }
  DllSetVeyraAppItf(nullptr);
  state.counters["ratio"] = control / renders;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_ZoomChange)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
