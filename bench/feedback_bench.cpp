// The screen stage's feedback on a 1920 x 1080 window image: DrawCLine of a 10,000-point
// polyline and DrawPolygon of a 360-point ellipse against QPainter drawing the same points
// mapped beforehand, a cross-hair move against a full Draw of the view, and the polygon
// handler's rubber-band move on a 1,000-point polygon against a full Draw.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/end_renderer.h"
#include "framework/interfaces/input_handlers.h"
#include "settings/managers/cursor_manager.h"
#include "testsupport/image_view_window.h"
#include "testsupport/render_design.h"

namespace {

// Each benchmark sets up a Stage, whose renderer draws into an image window, and hands two
// callables to the shared timing template, which runs both in every iteration and reports one time
// divided by the other. A counter below 1 therefore means the stage's side was faster. The time
// the library prints covers both sides together, so the counter is the figure to read. Setup stays
// outside the timed loop, and the cursor and rubber-band cases undo what they registered before
// they return.
constexpr int kWidth = 1920, kHeight = 1080;

using veyra::bench::seconds;

// Members are destroyed in reverse order, so the renderer reference goes before the window's, and
// the published settings outlast both.
struct Stage {
  veyra::test::PublishedRenderSettings published;
  ComPtr<veyra::test::ImageViewWindow> window = makeComObject<veyra::test::ImageViewWindow>(kWidth, kHeight);
  ComPtr<IEndRenderer> end;
  Stage() {
    createInstance<IEndRenderer>(CLSID_GDIRenderer, end.ReleaseAndGetAddressOf());
    end->SetViewWnd(window.Get());
  }
};

// Points in window pixels, as a polygon and as QPoints.
struct Figure {
  ComPtr<ICoordPolygon> polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  std::vector<QPoint> points;
  explicit Figure(std::vector<QPoint> pts) : points(std::move(pts)) {
    std::vector<int> xs, ys;
    // Reads the member, because pts has already been moved from.
    for (const QPoint& p : points) xs.push_back(p.x()), ys.push_back(p.y());
    polygon->SetPointBuffersFP(xs.data(), ys.data(), unsigned(xs.size()), RoundMode_FP, 1, 1);
  }
};

std::vector<QPoint> zigzag(int n) {
  std::vector<QPoint> out;
  // Neighbouring points lie 37 columns apart until the remainder wraps, so the segments are long
  // and cross the whole window. For i = 52, x is 1924 % 1920 = 4 and y is (2756 + 33) % 1080 =
  // 629.
  for (int i = 0; i < n; ++i) out.emplace_back((i * 37) % kWidth, (i * 53 + (i % 7) * 11) % kHeight);
  return out;
}

std::vector<QPoint> ellipse(int n) {
  std::vector<QPoint> out;
  for (int i = 0; i < n; ++i) {
    const double a = i * 2 * M_PI / n;
    // The centre and radii keep x within 160 to 1760 and y within 90 to 990, inside the window.
    // Index 0 gives (1760, 540).
    out.emplace_back(int(960 + 800 * std::cos(a)), int(540 + 450 * std::sin(a)));
  }
  return out;
}

// Both sides run back to back in every iteration, so a slow spell of the machine tends to hit
// both. The primitive must return an HRESULT; the peer's result is ignored.
template <class Primitive, class Peer>
void against(benchmark::State& state, const char* counter, Primitive&& primitive, Peer&& peer) {
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    // A failed call is reported as an error, so that it can't pass for a very fast one.
    if (FAILED(primitive())) state.SkipWithError("the primitive failed");
    ours += seconds(t);
    t = std::chrono::steady_clock::now();
    peer();
    theirs += seconds(t);
  }
  // A quotient of sums, not a mean of quotients: 0.03 s against 0.02 s gives 1.5.
  state.counters[counter] = ours / theirs;
}

void BM_PolylineAgainstQPainter(benchmark::State& state) {
  Stage s;
  Figure f(zigzag(10000));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  against(
      state, "cline_vs_qpainter",
      [&] {
        return s.end->DrawCLine(f.polygon.Get(), 0, 0, kHeight, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 1, 0, 0, 0, 0);
      },
      [&] {
        // The painter is made inside the timed part, so its begin and end count towards the peer.
        QPainter p(&image);
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
        p.setPen(QPen(Qt::black, 0));
        p.drawPolyline(f.points.data(), int(f.points.size()));
      });
}
BENCHMARK(BM_PolylineAgainstQPainter)->Unit(benchmark::kMillisecond);

void BM_PolygonAgainstQPainter(benchmark::State& state) {
  Stage s;
  Figure f(ellipse(360));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  against(
      state, "polygon_vs_qpainter",
      [&] {
        return s.end->DrawPolygon(f.polygon.Get(), 0, 0, kHeight, 1, 1, TactrelDrawMode_UseAsSP, 0, 0, 0, 1, 0, 0, 0,
                                  0);
      },
      [&] {
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 0));
        // Unlike drawPolyline, this joins the last point to the first; with the default empty
        // brush only the outline is drawn.
        p.drawPolygon(f.points.data(), int(f.points.size()));
      });
}
BENCHMARK(BM_PolygonAgainstQPainter)->Unit(benchmark::kMillisecond);

void BM_CrossHairMoveAgainstFullDraw(benchmark::State& state) {
  Stage s;
  std::vector<std::uint32_t> tile(std::size_t(kWidth) * kHeight, 0x00808080u);
  s.end->Render(nullptr, 0, tile.data(), 0, 0, kWidth, kHeight, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, 512, 512,
                0, 1, 1, 0);
  GCursorManager::Instance()->SetCursorType(CursorType_CrossHair);
  int x = 100;
  against(
      state, "crosshair_vs_draw",
      [&] {
        // Moves the position on every call and keeps it in the window: 100, 107, 114 and so on, up
        // to 1806 at most, after which 1801 becomes 8. Half of x stays below the height.
        x = x % 1800 + 7;
        return s.end->SetMousePosition(x, x / 2, 0, 0, kWidth, kHeight, 512, 512, 1, 1, 0);
      },
      [&] { s.end->Draw(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, 512, 512, 1, 1, 0); });
  // The cursor manager is a process-wide instance, so the cross-hair set above must not carry over
  // to a later run.
  GCursorManager::DestroyInstance();
}
BENCHMARK(BM_CrossHairMoveAgainstFullDraw)->Unit(benchmark::kMillisecond);

// One move of the rubber band (its update request and the refresh it paints) of a polygon
// of 1,000 points at zoom 1, against the whole view drawn again with the same polygon.
void BM_RubberBandMoveAgainstFullDraw(benchmark::State& state) {
  Stage s;
  auto design = makeComObject<veyra::test::RenderDesign>(4096, 4096, 0, DropKind_Side);
  s.end->SetPattern(design.Get(), -1, 0, nullptr);
  std::vector<std::uint32_t> tile(std::size_t(kWidth) * kHeight, 0x00808080u);
  s.end->Render(nullptr, 0, tile.data(), 0, 0, kWidth, kHeight, kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 0, 4096,
                4096, 0, 1, 1, 0);
  ComPtr<IPolygonHandler> h = createInstance<IPolygonHandler>(CLSID_PolygonHandler);
  h->SetEndRenderer(s.end.Get(), 4096, 4096, 0, DropKind_Side, 1, 1);
  h->SetViewSize(kWidth, kHeight);
  h->AddVisualizeObjToRenderer();
  h->FetchPolygon(nullptr, 0);
  // These 999 points are placed before timing starts; the moving end makes up the 1,000.
  for (const QPoint& p : ellipse(999)) h->SetEvent(513, 1, p.x(), p.y(), p.x(), p.y());
  int x = 0;
  against(
      state, "rubber_band_vs_draw",
      [&] {
        // Steps through 400 offsets before one repeats (13, 26, up to 390, then 3), so no move
        // lands on the previous position. The end stays inside the ellipse.
        x = (x + 13) % 400;
        return h->SetEvent(512, 0, 760 + x, 540 + x / 2, 760 + x, 540 + x / 2);
      },
      [&] { s.end->Draw(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, 4096, 4096, 1, 1, 0); });
  // The handler leaves the renderer while both are still alive, before the design is ended.
  h->RemoveVisualizeObjFromRenderer();
  design->end();
}
BENCHMARK(BM_RubberBandMoveAgainstFullDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the application object, which picks its platform plugin when constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
