// Paging down through a two-dimensional list of 100,000 items (the arrangement rebinding the
// pooled cells, and the body with its cells painted) against drawing the same visible cells'
// pictures into one image, in the same run, both in the process's CPU time (wall time on a
// shared machine swings with the load).
//
// Target: at most three times the drawing alone. Each visible cell is a widget of its own (the
// cell windows that take the pointer and the drops), so each gets its own paint event and a
// painter on the backing store, where the baseline draws all cells on one painter: that share,
// not the list's code, is most of the difference (the arrangement is a tenth to a sixth of the
// list's time, the rest Qt's painting of the cells; one widget painting the same cells costs
// what the image does, so the backing store's flush plays no part).
//
// The vertical scroll bar painted again on every page, though over 100,000 items a page moves
// its thumb by less than a pixel: painted alone it cost 1.1 to 1.3 times the drawing of all 117
// cells (Qt's raster engine hands a blend of many rows to its thread pool and waits for it, and
// Fusion's groove and thumb are such blends over the bar's 460 rows), and the list read 3.03
// and 3.24 on a quiet machine, 2.8 to 2.9 at a load of 7 to 11. The lists' bars now paint only
// when their picture changes (`ThumbScrollBar`, a few pages in 60 here): 1.9 to 2.3 at a load
// of 7 to 10. Much below 2 would need cells without widgets.
//
//   list_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <ctime>
#include <functional>
#include <vector>

#include "bench_main.h"
#include "framework/interfaces/scroll_items.h"
#include "platform/com_object.h"
#include "ui/controls/item_lists/grid_ctrl.h"
#include "ui/controls/item_lists/grid_parts.h"

namespace {

using veyra::controls::harrowgate::CGridCell;
using veyra::controls::harrowgate::CVeyra2DListCtrl;

constexpr int kItems = 100'000;

// A cell that draws its number in a frame, as a list's items do.
class Cell : public ComObject<Cell, I2DItem> {
 public:
  explicit Cell(int n) : text_(QString::number(n)) { AddRef(); }
  HRESULT DrawItem(QPainter* p, short w, short h) override {
    p->fillRect(0, 0, w, h, Qt::white);
    p->setPen(Qt::black);
    p->drawRect(0, 0, w - 1, h - 1);
    p->drawText(QRect(0, 0, w, h), Qt::AlignCenter, text_);
    return S_OK;
  }
  HRESULT Select() override { return S_OK; }
  HRESULT Unselect() override { return S_OK; }
  HRESULT IsSelected(char* c) override { return *c = 0, S_OK; }
  HRESULT IsDropable(char* c) override { return *c = 0, S_OK; }
  HRESULT EnableDrop(char) override { return S_OK; }
  HRESULT IsDragable(char* c) override { return *c = 0, S_OK; }
  HRESULT EnableDrag(char) override { return S_OK; }
  HRESULT OnAcceptDrop(const QString&, IPattern*, char* c) override { return *c = 0, S_OK; }
  HRESULT OnDrop(const QMimeData*, const QObject*, char* c) override { return *c = 0, S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT ReleaseAllInterfaces() override { return S_OK; }
  HRESULT InitDragDropData(QMimeData**) override { return E_NOTIMPL; }
  HRESULT ReleaseDragDropData() override { return S_OK; }
  HRESULT DeletePressed() override { return S_OK; }
  HRESULT IsSelectedAndDrawStdSelection(char* c) override { return *c = 0, S_OK; }
  HRESULT CtrlSelect(char, const QPoint&) override { return S_OK; }
  HRESULT SelectFromLButtonDown(const QPoint&) override { return S_OK; }
  HRESULT KillItem() override { return Release(), S_OK; }

 private:
  QString text_;
};

double secondsOf(const std::function<void()>& f) {
  timespec a{}, b{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
  f();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
  return double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) * 1e-9;
}

void BM_GridPageDown(benchmark::State& state) {
  QWidget host;
  host.resize(640, 480);
  auto* grid = new CVeyra2DListCtrl(&host);
  grid->setGeometry(0, 0, 640, 480);
  std::vector<I2DItem*> items;
  for (int i = 0; i < kItems; ++i) items.push_back(new Cell(i));
  grid->AddItems(items.data(), kItems);
  host.show();
  QCoreApplication::processEvents();
  constexpr int kPages = 60;
  double list = 0, drawing = 0, arrange = 0;
  QImage picture(grid->body()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    grid->scroll(false, veyra::controls::harrowgate::SB_THUMBPOSITION, 0);
    for (int page = 0; page < kPages; ++page) {
      list += secondsOf([&] {
        arrange += secondsOf([&] { grid->scroll(false, veyra::controls::harrowgate::SB_PAGEDOWN); });
        grid->body()->repaint();
      });
      // The same visible cells' pictures, drawn once into one image.
      drawing += secondsOf([&] {
        QPainter p(&picture);
        for (CGridCell* c : grid->cells()) {
          if (c->isHidden() || !c->item()) continue;
          p.save();
          p.translate(c->pos());
          c->item()->DrawItem(&p, short(c->width()), short(c->height()));
          p.restore();
        }
      });
    }
    state.SetIterationTime(list);
  }
  state.counters["ratio"] = list / drawing;
  state.counters["target"] = 3;
  state.counters["arrangeShare"] = arrange / list;
  state.counters["cells"] = double(grid->cells().size());
}
BENCHMARK(BM_GridPageDown)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return veyra::bench::RunBenchmarks<QApplication>(argc, argv); }
