// One page of the colour block view painted with 20,000 colours against the same page with
// 30, marks on and already tested: painting lays out the whole list, so the long list costs
// its walk only. Target: at most three times the short one.
//
//   colour_blocks_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench_main.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "ui/controls/colour_blocks/tessaly_browser.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace {

using veyra::controls::colour_blocks::CTessalyCtrl;

std::vector<ColorEntry> colours(int n) {
  std::vector<ColorEntry> out;
  out.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const float lab[3] = {40.0f + float(i % 50), 30.0f * std::cos(float(i)), 30.0f * std::sin(float(i))};
    float xyz[3];
    LabToXYZ(lab, xyz);
    ColorEntry& e = out[std::size_t(i)];
    e.x = xyz[0], e.y = xyz[1], e.z = xyz[2];
    veyra::drag::writeText(e.bookName, QStringLiteral("Bench"));
    veyra::drag::writeText(e.colourName, QStringLiteral("C%1").arg(i));
  }
  return out;
}

// Seconds of `pages` paints of the first page of a view of n colours.
double paintSeconds(int n, int pages) {
  QWidget host;
  host.resize(404, 324);
  auto* view = new CTessalyCtrl(&host);
  view->setGeometry(0, 0, 404, 324);
  std::vector<ColorEntry> list = colours(n);
  view->AddColors(list.data(), short(std::min<std::size_t>(list.size(), 32767)));
  for (std::size_t done = 32767; done < list.size(); ++done) view->AddColor(&list[done]);
  view->ShowMonitorable(1);
  QImage image(view->browser()->size(), QImage::Format_RGB32);
  view->browser()->paintAll(image);  // the marks tested once
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < pages; ++i) view->browser()->paintAll(image);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PageOfALongList(benchmark::State& state) {
  constexpr int kPages = 200;
  double longList = 0, shortList = 0;
  for (auto _ : state) {
    longList += paintSeconds(20'000, kPages);
    shortList += paintSeconds(30, kPages);
    state.SetIterationTime(longList);
  }
  state.counters["ratio"] = longList / shortList;
  state.counters["target"] = 3;
}
BENCHMARK(BM_PageOfALongList)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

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
