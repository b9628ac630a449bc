// The vector information's rebuild of 10,000 objects in 500 unfolded groups (the rows walked,
// a vector list cell made for each, handed to the two-dimensional list, arranged and the
// first page drawn) against making the same cells alone, in the same run. Target: 2.
//
//   vector_info_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <vector>

#include "app/shell/dialogs/vector_rows.h"
#include "bench_timing.h"
#include "testsupport/group_tree_fake.h"
#include "ui/controls/item_lists/grid_ctrl.h"
#include "ui/controls/item_lists/grid_parts.h"
#include "ui/items/rows/cell_factories.h"

namespace {

using veyra::app::shelldialogs::VectorRowSpec;
// An object's cell gets kNone where a group's cell gets its group index. The objects are numbered
// 0 to 9999, so it can't be mistaken for one of them.
constexpr unsigned int kGroups = 500, kPerGroup = 20, kNone = 0xFFFFFFFF;

// The ranges include both ends: group 0 holds objects 0 to 19 and group 499 holds 9980 to 9999.
// The outer group spans 0 to 9999, so the inner ones fill it without gap or overlap.
ComPtr<veyra::test::Groups> groupedObjects() {
  std::vector<_SimpleGroupInfo> subs;
  for (unsigned int g = 0; g < kGroups; ++g)
    subs.push_back(veyra::test::group(g * kPerGroup, (g + 1) * kPerGroup - 1, true));
  return veyra::test::tree({veyra::test::group(0, kGroups * kPerGroup - 1, true, std::move(subs))});
}

// One argument carries the level for a group and the object's number for an object. The caller
// must pass the returned cell on, to the list or to endAll.
I2DItem* cellOf(const VectorRowSpec& r, unsigned int position) {
  return veyra::items::CreateVectorList2DItem(
      nullptr, nullptr, r.group ? r.list.Get() : nullptr, r.group ? r.groupIndex : kNone, nullptr,
      r.group ? unsigned(r.level) : r.object, position, 0, r.group, r.expanded, r.clip, 0, 0);
}

void endAll(std::vector<I2DItem*>& cells) {
  for (I2DItem* c : cells) {
    c->ReleaseAllInterfaces();
    c->KillItem();
  }
  cells.clear();
}

// Walks the rows afresh inside the timing, where cellsAloneSeconds gets them ready made.
double rebuildSeconds(veyra::controls::harrowgate::CVeyra2DListCtrl& list, IVectorGrpList* top) {
  const double s = veyra::bench::seconds([&] {
    int none = -1;
    std::vector<I2DItem*> cells;
    for (const VectorRowSpec& r : veyra::app::shelldialogs::vectorRows(top, kNone, &none))
      cells.push_back(cellOf(r, unsigned(cells.size())));
    list.AddItems(cells.data(), int(cells.size()));
    QImage page(list.body()->size(), QImage::Format_RGB32);
    // Draws at once into the image, so the painting falls inside the measured time instead of
    // waiting for a paint event.
    list.body()->render(&page);
  });
  // Outside the timing, and needed so that the next call starts with an empty list.
  list.Clear();
  return s;
}

double cellsAloneSeconds(const std::vector<VectorRowSpec>& rows) {
  std::vector<I2DItem*> cells;
  const double s = veyra::bench::seconds([&] {
    for (const VectorRowSpec& r : rows) cells.push_back(cellOf(r, unsigned(cells.size())));
  });
  endAll(cells);
  return s;
}

void BM_RebuildAgainstTheCellsAlone(benchmark::State& state) {
  const auto top = groupedObjects();
  int none = -1;
  const std::vector<VectorRowSpec> rows = veyra::app::shelldialogs::vectorRows(top.Get(), kNone, &none);
  veyra::controls::harrowgate::CVeyra2DListCtrl list;
  list.EnableMultiselectMode(0);
  list.EnableAutoArrange(1);
  list.EnableAutoStretching(1);
  list.SetItemDimension(200, 30);
  list.put_Columns(1);
  list.resize(260, 600);
  list.show();
  // Once before the timing: the first drawing also fills the font and gradient caches.
  rebuildSeconds(list, top.Get());
  double ours = 0, alone = 0;
  for (auto _ : state) {
    const double before = ours;
    ours += rebuildSeconds(list, top.Get());
    alone += cellsAloneSeconds(rows);
    // `ours` is a running sum, so the difference is this step's rebuild alone: 0.30 before and
    // 0.32 after reports 0.02 s. The bare cells stay out of the reported time.
    state.SetIterationTime(ours - before);
  }
  state.counters["rows"] = double(rows.size());
  state.counters["ratio"] = alone > 0 ? ours / alone : 0;
  state.counters["target"] = 2;
}
BENCHMARK(BM_RebuildAgainstTheCellsAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform plugin while it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
