// Filling a colour-book browser with a 5,000-colour book (the database's LoadColors, the
// window's records and entries, the colour block view's list and its first page) against
// LoadColors alone, in one run on a scratch SQLite system database. Target: at most twice.
//
//   colour_browser_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "bench_main.h"
#include "framework/interfaces/color_set.h"
#include "funclib/cromvik/colour_conv_init.h"
#include "platform/class_table.h"
#include "services/presker/service_registry.h"
#include "testsupport/scratch_system_database.h"
#include "ui/colourbooks/color_view_dialog.h"
#include "ui/controls/colour_blocks/tessaly_browser.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace {

constexpr int kColours = 5000;

double secondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FillABrowser(benchmark::State& state) {
  veyra::test::ScratchSystemDatabase db;
  db.recordSet();
  ComPtr<IColorSet> set = createInstance<IColorSet>(CLSID_ColorSet);
  const QString book = QStringLiteral("Bench");
  set->AddColorBook(book, 0);
  for (int i = 0; i < kColours; ++i) {
    long id = 0;
    set->AddColor(book, ColorSetType_Book, QStringLiteral("c%1").arg(i), 10 + i % 80, 12 + i % 70, 15 + i % 60, 0, 0,
                  &id);
  }
  veyra::swatchery::CColorViewDialog window(false, set.Get(), nullptr, nullptr);
  window.resize(460, 420);
  window.show();
  QCoreApplication::processEvents();
  double fill = 0, load = 0;
  for (auto _ : state) {
    fill += secondsOf([&] {
      int n = 0;
      QList<_structColor> colours;
      set->LoadColors(book, ColorSetType_Book, QStringLiteral("%"), &n, &colours, ColorSetSortOrder_Sequence);
      window.fillFromColorSet(ColorSetType_Book, book, false, colours, 5, 5);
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

void prepare() {
  veyra::cromvik::DisplaySettings s;
  s.monitorProfile = QString::fromLatin1(veyra::cromvik::kDefaultMonitorProfile);
  CCM_Initialize(s);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return veyra::bench::RunInApplication<QApplication>(argc, argv, &prepare);
}
