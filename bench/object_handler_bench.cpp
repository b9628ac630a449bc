// The object handler dragging a 2,000-point spline at zoom 1: per step the press with its hit
// test, the move with the drag matrix and the repaint request, the release, and DrawEx of the
// whole view, against QPainter drawing the path through the same points once.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/object_handler.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/interfaces/visualize.h"
#include "platform/class_table.h"
#include "platform/com_object.h"

namespace {

using veyra::bench::seconds;

constexpr int kSide = 1000;
// Pixels per millimetre, so the 1000-pixel side covers 100 mm and the ring, which reaches at most
// 42 mm from (50, 50), stays inside the image with at least 80 pixels to spare.
constexpr double kRes = 10;

// Takes the repaint requests and forgets them.
class QuietView : public ComObject<QuietView, IVeyraView> {
 public:
  HRESULT FPToVP(int x, int y, int* vx, int* vy, char) override {
    *vx = x, *vy = y;
    return S_OK;
  }
  // Nothing is painted on request; the benchmark loop calls DrawEx itself, once per step.
  HRESULT ViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT AllowContextMenu(long) override { return S_OK; }
  HRESULT SelectionIsFetched(char) override { return S_OK; }
};

// A closed wavy ring of 2,000 points around (50, 50) mm.
std::vector<ObjectHandlerPoint> ring() {
  std::vector<ObjectHandlerPoint> p;
  for (int i = 0; i < 2000; ++i) {
    // The radius swings between 38 and 42 mm in 40 waves of 50 points each. The last point stops
    // one step short of the first, so the closing has to come from SetObjectClosed.
    const double a = i * 2 * M_PI / 2000, r = 40 + 2 * std::sin(a * 40);
    p.push_back({float(50 + r * std::cos(a)), float(50 + r * std::sin(a))});
  }
  return p;
}

_EventMSG mouse(unsigned int message, unsigned int keys, double x, double y) {
  _EventMSG e;
  e.uiMessage = message;
  e.uiKeyCode = keys;
  e.dbXMM = x;
  e.dbYMM = y;
  return e;
}

void BM_MoveDragOfASplineAgainstDrawPath(benchmark::State& state) {
  ComPtr<IObjectHandler> handler;
  createInstance<IObjectHandler>(CLSID_ObjectHandler, handler.ReleaseAndGetAddressOf());
  ComPtr<IVisualize> visualize;
  queryInterface(handler.Get(), &visualize);
  const auto view = makeComObject<QuietView>();
  handler->SetView(view.Get());
  handler->SetEndRenderer(nullptr, kSide, kSide, 0, _EDropKind{}, kRes, kRes);
  const std::vector<ObjectHandlerPoint> points = ring();
  handler->SetObjectClosed(1);
  handler->FetchObjectEx(ObjHdlMode_Spline, 0.5, points.data(), unsigned(points.size()), 1, 0, 0, 1, 0, 0, nullptr);
  // The baseline path is scaled to pixels by hand, 50 mm becoming 500, and built before the loop
  // so that its construction is not timed.
  QPainterPath path;
  path.moveTo(points[0].x * kRes, points[0].y * kRes);
  for (const auto& p : points) path.lineTo(p.x * kRes, p.y * kRes);
  QImage image(kSide, kSide, QImage::Format_RGB32);
  // Benchmark's own time per iteration covers both sides, so each is summed separately here.
  double ours = 0, theirs = 0, x = 30;
  for (auto _ : state) {
    auto t = veyra::bench::Clock::now();
    // Each step drags by 0.5 mm in x and 0.2 mm in y, which is 5 and 2 pixels.
    handler->SetEvent(mouse(513, 1, x, 50));
    handler->SetEvent(mouse(512, 1, x + 0.5, 50.2));
    handler->SetEvent(mouse(514, 0, x + 0.5, 50.2));
    {
      // The inner scope ends this painter before the clock is read and before the next one opens
      // on the same image, since a paint device takes one active painter at a time.
      QPainter p(&image);
      if (FAILED(visualize->DrawEx(&p, 0, 0, kSide, kSide, 0, 0, kSide, kSide, 1, 1)))
        state.SkipWithError("DrawEx failed");
    }
    ours += seconds(t);
    t = veyra::bench::Clock::now();
    {
      QPainter p(&image);
      p.setPen(QPen(Qt::black, 0));
      p.drawPath(path);
    }
    theirs += seconds(t);
    // The press follows the drag: 30, 30.5 and so on up to 60.5, then 30 again.
    x = x > 60 ? 30 : x + 0.5;
  }
  state.counters["drag_vs_drawpath"] = ours / theirs;
}
BENCHMARK(BM_MoveDragOfASplineAgainstDrawPath)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QGuiApplication, which picks its platform plugin when constructed; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
