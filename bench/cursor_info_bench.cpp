// What the density and raster windows read on every mouse move, against the bare work under
// it, in the same run: the density of a design of twelve screens under a 64 × 64 shape cursor
// against the repeater's reads of the same blocks, and the raster measured in a 100 × 100
// halftone against its labelling and feature extraction alone. The figures are the ratios
// ("over_reads", "over_labelling"); no target is set.
//
//   cursor_info_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <vector>

#include "app/shell/dialogs/density_info.h"
#include "app/shell/dialogs/raster_info.h"
#include "app/views/image_view.h"
#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "funclib/pixel_maths/objects.h"
#include "platform/class_table.h"
#include "testsupport/screen_fixture.h"
#include "testsupport/test_design.h"

namespace {

using veyra::bench::seconds;
constexpr unsigned int kCursor = 64, kScreens = 12;

// The test design with 8-bit screens added up to twelve, stamped again so all hold pixels.
ComPtr<IPattern> twelveScreens() {
  veyra::test::DesignSpec spec;
  // Small enough to be held whole: a design partly in memory stops its first display with a
  // message.
  spec.width = 256;
  spec.height = 256;
  ComPtr<IPattern> design = veyra::test::buildDesign(QStringLiteral("/tmp/cursor_info_bench.ziz"), spec);
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  for (unsigned int i = 3; i <= kScreens; ++i) {
    ComPtr<IBaseColor> colour = createInstance<IBaseColor>(CLSID_BaseColor);
    colour->SetRGBColor(0x102030 * i & 0xFFFFFF);
    info->AddScreenAndForceCompressMode(HalftoneMode_256, colour.Get(), 0, 0, 1, 0, -1, 1, 0, CompressMode_Compressed,
                                        CMYKProperty_None, 0);
  }
  veyra::test::restampDesign(design.Get(), 2);
  return design;
}

ComPtr<IArea> fullCursor(unsigned int side) {
  ComPtr<IVeyraCreate> make = createInstance<IVeyraCreate>(CLSID_Area);
  _AreaCreateInfo record{side, side, 1};
  make->Create(reinterpret_cast<unsigned char*>(&record), sizeof record);
  ComPtr<IArea> area;
  make.As(area.ReleaseAndGetAddressOf());
  void* raw = nullptr;
  area->GetRawBufferPointer(&raw);
  std::memset(raw, 255, std::size_t{side} * side);
  area->ReleaseRawBuffer();
  return area;
}

void BM_DensityAgainstBlockReads(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  ComPtr<IPattern> design = twelveScreens();
  auto view = std::make_unique<veyra::views::CImageView>();
  view->setPattern(design.Get());
  view->resize(400, 300);
  view->OnInitialUpdate();
  ComPtr<IRenderPipeline> pipeline;
  view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf());
  ComPtr<IRepeater> repeater;
  design->GetRepeater(repeater.ReleaseAndGetAddressOf());
  if (!pipeline || !repeater) return state.SkipWithError("the view has no pipeline");
  const ComPtr<IArea> cursor = fullCursor(kCursor);
  veyra::app::shelldialogs::DensityQuery q;
  q.design = design.Get();
  q.pipeline = pipeline.Get();
  q.x = 128;
  q.y = 128;
  q.cursor = cursor.Get();
  std::size_t rows = 0;
  std::vector<unsigned char> block(std::size_t{kCursor} * kCursor * 4);
  double ours = 0, reads = 0;
  for (auto _ : state) {
    ours += seconds([&] { rows = veyra::app::shelldialogs::readDensity(q).rows.size(); });
    reads += seconds([&] {
      for (unsigned short model = 0; model < rows; ++model)
        repeater->CopyBlockToBuffer(0, model, q.x - 31, q.y - 31, block.data(), kCursor, kCursor, 0, 0, kCursor,
                                    kCursor, 1.0, 1.0, BufferMode_VertLines_OrgLB);
    });
  }
  state.counters["rows"] = double(rows);
  state.counters["over_reads"] = reads > 0 ? ours / reads : 0;
  view.reset();
  design->CloseFile(0);
  design->Destroy();
}
BENCHMARK(BM_DensityAgainstBlockReads)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_RasterAgainstLabelling(benchmark::State& state) {
  auto screen = veyra::screening::test::makeScreen(
      veyra::screening::test::record(RasterMode_Circle, 40, 15, 40, RasterCorr_None));
  if (!screen.applier) return state.SkipWithError("no screening engine");
  std::vector<unsigned char> tint = veyra::screening::test::screenTint(screen, 1229);
  for (unsigned char& p : tint) p = p != 0;
  const int w = int(screen.width), h = int(screen.height);
  std::vector<unsigned char> work(tint.size());
  std::vector<veyra::pixel_maths::SFeature> features(250);
  double ours = 0, bare = 0;
  for (auto _ : state) {
    work = tint;
    ours +=
        seconds([&] { benchmark::DoNotOptimize(veyra::app::shelldialogs::measureDots(work.data(), w, h, 40, 40)); });
    work = tint;
    bare += seconds([&] {
      const int n = veyra::pixel_maths::ColorBinaryObjects(work.data(), h, w, 0, 0, h, w, 0, 1, 2, true, 250);
      unsigned char aborted = 0;
      veyra::pixel_maths::MultiObjectFeatureExtract(work.data(), h, w, 0, 0, h, w, nullptr, 2, n, features.data(), 3,
                                                    &aborted);
    });
  }
  state.counters["over_labelling"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_RasterAgainstLabelling)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
