// An A4 page at 300 dpi (2480 x 3508) filled in 64 strips through the file printer's page
// context, against the same colour written into the same lines of a page design straight
// through its image model. The figure is the ratio of the two; no target is set.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/test_design.h"
#include "ui/widgets/pattern_dc.h"

namespace {

// Colours a whole page in two ways and divides the summed seconds of the first by those of the
// second. One way fills strips through a CPatternDC, the other goes row by row through an
// IPattern's image model. Only the filling runs inside the timed lambdas, so creating and closing
// the pages does not count. The temporary folder is set before either runs.
constexpr unsigned kWidth = 2480, kHeight = 3508, kStrips = 64;
constexpr COLORREF kColour = 0x00406080;

// The IFinalDestroy pointer is fetched while d still holds the design, as d is null after Reset,
// and is called last, once that reference is gone.
void endDesign(ComPtr<IPattern>& d) {
  d->Destroy();
  ComPtr<IFinalDestroy> end;
  d->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  d.Reset();
  if (end) end->FinalDestroy();
}

// Every line of a new page design read, filled and written back.
double straightSeconds(const QString& path) {
  ComPtr<IPattern> d = createInstance<IPattern>(CLSID_PatternInAnySTA);
  d->SetName(path);
  d->NewFile(kHeight, kWidth, 0, DropKind_None, 11.8, 11.8, 0xFFFFFF, HalftoneMode_None, CompressMode_Expanded, 0);
  ComPtr<IImageModelContainer> c;
  d->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  ComPtr<IImageModel> m;
  c->GetImageModel(m.ReleaseAndGetAddressOf(), 0);
  const double s = veyra::bench::seconds([&] {
    for (unsigned r = 0; r < kHeight; ++r) {
      ILineData* line = nullptr;
      m->ReadLines(int(r), 1, &line);
      line->Uncompress();
      void* buffer = nullptr;
      line->GetLine(&buffer);
      auto* px = static_cast<unsigned char*>(buffer);
      // The bytes run blue, green, red, which matches kColour, whose low byte 0x80 is red; the
      // fourth byte stays as read.
      for (unsigned x = 0; x < kWidth; ++x, px += 4) px[0] = 0x40, px[1] = 0x60, px[2] = 0x80;
      line->Release();
      m->WriteLines(int(r), 1);
    }
  });
  m.Reset();
  c.Reset();
  endDesign(d);
  return s;
}

double pageSeconds() {
  CPatternDC dc;
  dc.Init(kWidth, kHeight, 0, DropKind_None, 11.8, 11.8, QStringLiteral("bench.tif"), 0, QString());
  dc.NewFile(0, QString());
  const double s = veyra::bench::seconds([&] {
    // Rounded up so the strips cover every row: (3508 + 63) / 64 = 55, and 64 x 55 = 3520, so the
    // last strip starts at row 3465 and reaches 12 rows past the page.
    constexpr unsigned strip = (kHeight + kStrips - 1) / kStrips;
    for (unsigned i = 0; i < kStrips; ++i) dc.FillSolidRect(0, int(i * strip), int(kWidth), int(strip), kColour);
  });
  dc.Clear();
  return s;
}

void BM_A4PageInStrips(benchmark::State& state) {
  veyra::test::prepareDesignProcess();
  QTemporaryDir temp;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
  settings->SetTempDir(temp.path());
  double ours = 0, straight = 0;
  int n = 0;
  for (auto _ : state) {
    // The counter gives each iteration its own design file name.
    straight += straightSeconds(temp.filePath(QStringLiteral("straight%1.ziz").arg(++n)));
    const double one = pageSeconds();
    ours += one;
    // The reported time is the page context's alone; the straight time enters only the ratio.
    state.SetIterationTime(one);
  }
  state.counters["ratio_to_straight_lines"] = ours / straight;
}
BENCHMARK(BM_A4PageInStrips)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunInPrivateFolders<QApplication>(argc, argv); }
