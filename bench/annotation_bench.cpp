// The annotation stage: a 1920 x 1080 view of a design with 200 line annotations of 50
// vertices each through the chain [Start, Annotation] against [Start].
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/render_pipeline.h"
#include "plugins/edit/annotations/ann_line.h"
#include "testsupport/annotation_fakes.h"
#include "testsupport/render_design.h"
#include "testsupport/test_design.h"
#include "testsupport/vector_obj_list_stub.h"

namespace {

using veyra::annotations::CVeyraAnnLine;
using veyra::bench::seconds;

// Renders one view through two pipelines over the same design, one with the annotation stage and
// one without, and reports the quotient of their summed times. The design, its lines and both
// chains are built on the first call of bench() and kept for the process, so the timed loop holds
// only rendering. The design hands out its list and the list its lines, each with a reference
// added for the caller.
constexpr int kWidth = 1920, kHeight = 1080, kRepeat = 1024, kLines = 200, kVertices = 50;

struct Lines : ComObject<Lines, veyra::test::VectorObjListStub> {
  std::vector<CVeyraAnnLine*> lines;
  HRESULT GetNrOfObjects(unsigned int* n) override { return *n = static_cast<unsigned int>(lines.size()), S_OK; }
  HRESULT GetObject(unsigned int i, IVectorObj** out) override {
    *out = lines[i];
    // The caller gets a reference of its own to release; without it that release would take one
    // the list relies on. The index is not checked and must lie below the count.
    lines[i]->AddRef();
    return S_OK;
  }
};

struct AnnotatedDesign : veyra::test::RenderDesign {
  using RenderDesign::RenderDesign;
  ComPtr<Lines> annotations = makeComObject<Lines>();
  HRESULT GetAnnotationObjList(IVectorObjList** out) override {
    *out = annotations.Get();
    annotations->AddRef();
    return S_OK;
  }
};

struct Bench {
  ComPtr<AnnotatedDesign> design;
  ComPtr<IRenderPipeline> with, without;
};

ComPtr<IRenderPipeline> chain(IPattern* design, bool annotations) {
  ComPtr<IRenderPipeline> p;
  createInstance<IRenderPipeline>(CLSID_RenderPipeline, p.ReleaseAndGetAddressOf());
  int at = 0;
  // The position advances only for stages really added, so it has no gaps: Start 0 and Annotation
  // 1, or Start 0 alone.
  for (const _ERenderType t : {RenderType_Start, RenderType_Annotation})
    if (annotations || t != RenderType_Annotation) p->AddRendererToPipeline(t, at++);
  p->SetPattern(design, -1, 0, nullptr);
  return p;
}

Bench& bench() {
  static Bench b = [] {
    veyra::test::prepareDesignProcess();
    Bench made;
    made.design = makeComObject<AnnotatedDesign>(kRepeat, kRepeat, 0, DropKind_Side);
    // Each line bound to a design of its own geometry, zig-zagging across the view.
    const auto geometry = makeComObject<veyra::annotations::test::Design>();
    for (int i = 0; i < kLines; ++i) {
      auto* line = new CVeyraAnnLine;
      line->SetCallBackInterfaces(nullptr, geometry.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr);
      std::vector<int> xs, ys;
      for (int v = 0; v < kVertices; ++v) {
        xs.push_back((i * 37 + v * 41) % kWidth);
        ys.push_back((i * 11 + (v % 2) * 300 + v * 7) % kHeight);
      }
      line->setVertices(xs, ys, 4.0, 4.0, RoundMode_FP);
      made.design->annotations->lines.push_back(line);
    }
    made.with = chain(made.design.Get(), true);
    made.without = chain(made.design.Get(), false);
    return made;
  }();
  return b;
}

void BM_AnnotationStage(benchmark::State& state) {
  Bench& b = bench();
  std::vector<std::uint32_t> block(static_cast<std::size_t>(kWidth) * kHeight);
  double with = 0, without = 0;
  for (auto _ : state) {
    // Both chains run in each iteration, so a change in the machine's speed touches both sums; the
    // pointer leads each time to its own total.
    for (auto [pipeline, total] : {std::pair{b.with.Get(), &with}, std::pair{b.without.Get(), &without}}) {
      const auto t = std::chrono::steady_clock::now();
      if (FAILED(pipeline->RenderBlockToBufferFP(0, 0, block.data(), RenderBufferType_RGB, kWidth, kHeight, kWidth,
                                                 kHeight, kRepeat, kRepeat, 0, 1.0, 1.0)))
        state.SkipWithError("the pipeline failed");
      benchmark::ClobberMemory();
      *total += seconds(t);
    }
  }
  state.counters["time_with_vs_without_annotations"] = with / without;
}

BENCHMARK(BM_AnnotationStage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
