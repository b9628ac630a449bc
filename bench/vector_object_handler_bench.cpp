// The vector object handler dragging 500 selected objects: per step the press, the move with
// its update rectangles and repaint, the release, and DrawEx with every object's preview and
// the frame, against the 500 previews drawn once without the handler.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "bench_timing.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/input_handlers.h"
#include "framework/interfaces/vector_object_handler.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/interfaces/visualize.h"
#include "framework/observer_impl.h"
#include "platform/class_table.h"
#include "testsupport/vector_obj_stub.h"

namespace {

using veyra::bench::seconds;

// At kRes pixels per unit the image covers 100 x 100 units. The squares reach 92 across and 84 up,
// so at their starting places all of them are drawn in full.
constexpr int kSide = 1000;
constexpr double kRes = 10;

// Maps points unchanged and accepts invalidations without painting, so the handler's repaint
// requests add next to nothing to the time.
class QuietView : public ComObject<QuietView, IVeyraView> {
 public:
  HRESULT FPToVP(int x, int y, int* vx, int* vy, char) override {
    *vx = x, *vy = y;
    return S_OK;
  }
  HRESULT ViewInvalidatePart(int, int, unsigned int, unsigned int) override { return S_OK; }
  HRESULT SelectionIsFetched(char) override { return S_OK; }
};

// A small square whose preview is its outline under its matrix.
class Square
    : public ComObject<Square, veyra::test::VectorObjStub, IVectorObjUIHelper, CObserverImpl<Square>, CQVErrorImpl> {
 public:
  // The outline keeps its place from here on; a square moves only through its matrix.
  Square(double x, double y) { outline.addRect(x, y, 3, 3); }
  HRESULT GetTransformationMatrixArray(double* m) override {
    std::copy(matrix, matrix + 6, m);
    return S_OK;
  }
  HRESULT SetTransformationMatrix(double a, double b, double c, double d, double e, double f) override {
    const double m[6] = {a, b, c, d, e, f};
    std::copy(m, m + 6, matrix);
    return S_OK;
  }
  HRESULT GetGraphicsPath(QPainterPath* p) override {
    *p = transform().map(outline);
    return S_OK;
  }
  HRESULT RenderForPreview(QPainter* p, unsigned int, int, int vsx, int vsy, int, int vh, double zx,
                           double zy) override {
    // Replaces whatever transform the painter had and turns y upwards: with zoom 1, no scroll and
    // a height of 1000, y = 5 lands on row 999 - 50 = 949.
    p->setWorldTransform(QTransform(zx * kRes, 0, 0, -zy * kRes, -vsx, vh - 1 + vsy));
    // A pen of width 0 is cosmetic in Qt: one pixel wide at whatever zoom.
    p->setPen(QPen(Qt::black, 0));
    p->drawPath(transform().map(outline));
    return S_OK;
  }
  // With the bounds and the hit test refused, GetGraphicsPath is the one call here that hands out
  // the square's shape.
  HRESULT GetTransformedVectorBoundingRect(ICoordPolygon**) override { return E_NOTIMPL; }
  HRESULT HitObject(double, double, double, double, char*) override { return E_NOTIMPL; }
  HRESULT GetBoundingRect(double*, double*, double*, double*) override { return E_NOTIMPL; }
  HRESULT GetBoundingRectWithoutPen(double*, double*, double*, double*) override { return E_NOTIMPL; }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 private:
  // The six values are in QTransform's order, with the shift in the last two.
  // SetTransformationMatrix and GetTransformationMatrixArray keep the same order.
  QTransform transform() const { return QTransform(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]); }
  QPainterPath outline;
  double matrix[6] = {1, 0, 0, 1, 0, 0};
};

_EventMSG mouse(unsigned int message, unsigned int keys, double x, double y) {
  _EventMSG e;
  e.uiMessage = message;
  e.uiKeyCode = keys;
  e.dbXMM = x;
  e.dbYMM = y;
  return e;
}

// Each step times the full drag first and the bare previews second, on the same squares and image,
// so a change in the machine's load touches both sums.
void BM_DragOf500ObjectsAgainstTheirPreviews(benchmark::State& state) {
  ComPtr<IVectorObjectHandler> handler;
  createInstance<IVectorObjectHandler>(CLSID_VectorObjectHandler, handler.ReleaseAndGetAddressOf());
  ComPtr<IVisualize> visualize;
  queryInterface(handler.Get(), &visualize);
  const auto view = makeComObject<QuietView>();
  handler->SetView(view.Get());
  handler->SetEndRenderer(nullptr, kSide, kSide, 0, _EDropKind{}, kRes, kRes);
  std::vector<ComPtr<Square>> squares;
  for (int i = 0; i < 500; ++i) {
    // Fills rows of 25: object 26 is in column 1 of row 1, at (8.5, 9). The pitch of 3.5 by 4
    // leaves gaps between squares 3 wide.
    squares.push_back(makeComObject<Square>(5 + (i % 25) * 3.5, 5 + (i / 25) * 4.0));
    handler->AddVectorObject(squares.back().Get(), 1);
  }
  QImage image(kSide, kSide, QImage::Format_RGB32);
  double ours = 0, theirs = 0, x = 40;
  for (auto _ : state) {
    auto t = veyra::bench::Clock::now();
    // 0x201 is the press, 0x200 the move and 0x202 the release; the key code is 1 while the button
    // is held and 0 at the release. Each drag moves by (1, 0.5).
    handler->SetEvent(mouse(0x201, 1, x, 40));
    handler->SetEvent(mouse(0x200, 1, x + 1, 40.5));
    {
      // The painter has a scope of its own because Qt allows one active painter per image: it must
      // end before the previews open theirs.
      QPainter p(&image);
      if (FAILED(visualize->DrawEx(&p, 0, 0, kSide, kSide, 0, 0, kSide, kSide, 1, 1)))
        state.SkipWithError("DrawEx failed");
    }
    handler->SetEvent(mouse(0x202, 0, x + 1, 40.5));
    ours += seconds(t);
    t = veyra::bench::Clock::now();
    {
      QPainter p(&image);
      for (const auto& s : squares) s->RenderForPreview(&p, 0, 0, 0, 0, kSide, kSide, 1, 1);
    }
    theirs += seconds(t);
    // The press runs through 40, 41 and so on up to 61 and then returns to 40, so successive drags
    // start at different places.
    x = x > 60 ? 40 : x + 1;
  }
  // The reported time per iteration holds both halves of a step; this quotient of the two sums is
  // what separates them.
  state.counters["drag_vs_previews"] = ours / theirs;
}
BENCHMARK(BM_DragOf500ObjectsAgainstTheirPreviews)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object exists, since Qt reads it when that is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
