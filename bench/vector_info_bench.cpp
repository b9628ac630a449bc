// The vector information's rebuild of 10,000 objects in 500 unfolded groups against building
// as many plain rows (a tick box and a label each) in a scroll area, in the same run. The
// figure is the ratio of the two; no target is set.
//
//   vector_info_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/shell/dialogs/vector_rows.h"
#include "bench_timing.h"
#include "testsupport/group_tree_fake.h"

namespace {

constexpr unsigned int kGroups = 500, kPerGroup = 20;

ComPtr<veyra::test::Groups> groupedObjects() {
  std::vector<_SimpleGroupInfo> subs;
  for (unsigned int g = 0; g < kGroups; ++g)
    subs.push_back(veyra::test::group(g * kPerGroup, (g + 1) * kPerGroup - 1, true));
  return veyra::test::tree({veyra::test::group(0, kGroups * kPerGroup - 1, true, std::move(subs))});
}

double rebuildSeconds(IVectorGrpList* top) {
  veyra::app::shelldialogs::CVectorRowList list;
  return veyra::bench::seconds([&] {
    int none = -1, at = 0;
    for (auto& row : veyra::app::shelldialogs::vectorRows(top, 0xFFFFFFFF, &none))
      list.InsertItem(at++, std::move(row));
    list.Select(none);
  });
}

double plainRowsSeconds(int rows) {
  QScrollArea area;
  auto* inner = new QWidget;
  auto* layout = new QVBoxLayout(inner);
  area.setWidget(inner);
  return veyra::bench::seconds([&] {
    for (int i = 0; i < rows; ++i) {
      auto* row = new QWidget(inner);
      auto* line = new QHBoxLayout(row);
      line->addWidget(new QCheckBox(row));
      line->addWidget(new QLabel(QStringLiteral("Object %1").arg(i), row));
      layout->addWidget(row);
    }
  });
}

void BM_RebuildAgainstPlainRows(benchmark::State& state) {
  const auto top = groupedObjects();
  int none = -1;
  const int rows = int(veyra::app::shelldialogs::vectorRows(top.Get(), 0xFFFFFFFF, &none).size());
  double ours = 0, plain = 0;
  for (auto _ : state) {
    ours += rebuildSeconds(top.Get());
    plain += plainRowsSeconds(rows);
  }
  state.counters["rows"] = rows;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}
BENCHMARK(BM_RebuildAgainstPlainRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
