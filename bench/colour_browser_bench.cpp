// The colour-book browser with a 5,000-colour book, in one run on a scratch SQLite system
// database:
//   - fill: LoadColors, the window's records and entries, the colour block view's list and
//     its first page, against LoadColors alone. Target: at most twice.
//   - sorted reload: the window's reload in sort order 2 (lightness buckets), against
//     LoadColors and a stable sort of keys computed beforehand. Target: 1.5.
//
//   colour_browser_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "framework/interfaces/color_set.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/scratch_system_database.h"
#include "ui/colourbooks/browser_order.h"
#include "ui/colourbooks/color_view_dialog.h"
#include "ui/controls/colour_blocks/tessaly_browser.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace {

constexpr int kColours = 5000;

// The clock is steady, so a change of the system time during a run cannot distort a measurement.
double secondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The database is declared before the colour set, so it is built first and destroyed last, and the
// set never outlives it.
struct BenchBook {
  veyra::test::ScratchSystemDatabase db;
  ComPtr<IColorSet> set;
  const QString book = QStringLiteral("Bench");
  BenchBook() {
    db.recordSet();
    set = createInstance<IColorSet>(CLSID_ColorSet);
    set->AddColorBook(book, 0);
    // The three colour values repeat together every 1,680 colours, the least common multiple of
    // 80, 70 and 60: colours 0 and 1680 both get 10, 12, 15. Many colours therefore share a sort
    // key, while their names stay distinct.
    for (int i = 0; i < kColours; ++i) {
      long id = 0;
      set->AddColor(book, ColorSetType_Book, QStringLiteral("c%1").arg(i), 10 + i % 80, 12 + i % 70, 15 + i % 60, 0, 0,
                    &id);
    }
  }
};

// Built at the first call and then shared by both benchmarks. Each calls it ahead of its timing
// loop, so inserting the colours is never measured.
BenchBook& benchBook() {
  static BenchBook b;
  return b;
}

void BM_FillABrowser(benchmark::State& state) {
  IColorSet* set = benchBook().set.Get();
  const QString book = benchBook().book;
  veyra::swatchery::CColorViewDialog window(false, set, nullptr, nullptr);
  window.resize(460, 420);
  window.show();
  // The events queued by showing the window are handled here, so that the first timed fill does
  // not pay for them.
  QCoreApplication::processEvents();
  double fill = 0, load = 0;
  for (auto _ : state) {
    // The load is part of this time too, so the ratio is one plus the window's share: a load of 10
    // ms and a fill of 18 ms give 1.8.
    fill += secondsOf([&] {
      int n = 0;
      QList<_structColor> colours;
      set->LoadColors(book, ColorSetType_Book, QStringLiteral("%"), &n, &colours, ColorSetSortOrder_Sequence);
      window.fillFromColorSet(ColorSetType_Book, book, false, colours, 5, 5);
      // repaint() paints before it returns, where update() would only queue the painting and leave
      // it out of the measured time.
      window.grid()->browser()->repaint();
    });
    load += secondsOf([&] {
      int n = 0;
      QList<_structColor> colours;
      set->LoadColors(book, ColorSetType_Book, QStringLiteral("%"), &n, &colours, ColorSetSortOrder_Sequence);
    });
    state.SetIterationTime(fill);
  }
  state.counters["ratio"] = fill / load;
  state.counters["target"] = 2;
}
BENCHMARK(BM_FillABrowser)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first key of sort order 2: lightness in buckets of ten.
int lightnessKey(const _structColor& c) {
  const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
  float lab[3];
  XYZToLab(xyz, lab);
  return veyra::swatchery::lightnessBucket(lab[0]);
}

void BM_SortedReload(benchmark::State& state) {
  IColorSet* set = benchBook().set.Get();
  const QString book = benchBook().book;
  veyra::swatchery::CColorViewDialog window(false, set, nullptr, nullptr);
  window.resize(460, 420);
  window.show();
  int n = 0;
  QList<_structColor> first;
  set->LoadColors(book, ColorSetType_Book, QStringLiteral("%"), &n, &first, ColorSetSortOrder_Sequence);
  // The last argument sets sort order 2 before timing starts; the reloads below are given no order
  // and rely on the window keeping this one.
  window.fillFromColorSet(ColorSetType_Book, book, false, first, 5, 5, 2);
  QCoreApplication::processEvents();
  double reload = 0, bare = 0;
  for (auto _ : state) {
    reload += secondsOf([&] {
      window.reloadColors();
      window.grid()->browser()->repaint();
    });
    bare += secondsOf([&] {
      QList<_structColor> colours;
      set->LoadColors(book, ColorSetType_Book, QStringLiteral("%"), &n, &colours, ColorSetSortOrder_Sequence);
      std::vector<std::pair<int, int>> keys;
      keys.reserve(std::size_t(colours.size()));
      // Each key carries its colour's index, so the sort moves small pairs and leaves the records
      // in place.
      for (int i = 0; i < colours.size(); ++i) keys.emplace_back(lightnessKey(colours[i]), i);
      // Only the bucket is compared; stability keeps equal buckets in book order: (5,0), (4,1),
      // (5,2) becomes (4,1), (5,0), (5,2).
      std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      benchmark::DoNotOptimize(keys.data());
    });
    state.SetIterationTime(reload);
  }
  // The ratio means something only if the window really sorted the whole book, so another order or
  // a different number of entries marks the run as failed.
  if (window.sortOrder() != 2 || window.entries().size() != std::size_t(kColours))
    state.SkipWithError("the window did not reload in order 2");
  state.counters["ratio"] = reload / bare;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_SortedReload)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void prepare() {
  veyra::colour_conversion::DisplaySettings s;
  s.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kDefaultMonitorProfile);
  CCM_Initialize(s);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin when the application is constructed, so this must come first. A
  // platform already set in the environment is kept; otherwise no display is needed.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return veyra::bench::RunInApplication<QApplication>(argc, argv, &prepare);
}
