// The vector-editing stage drawing 2000 lines and 2000 stroked and filled boxes of a
// 16000 x 16000 design into a 2048 x 2048 view in tiles of 256, at zoom 1 and 0.25, against
// QPainter drawing the same paths with the same pen into one image per tile without blending,
// in the same run.
//
// Target 2.5. The stage hands each tile only the objects its grid of bounds finds there (as
// QPainter's side is handed only the objects whose bounds meet the tile); an object that is
// met clears its part of a coverage image, draws into it and blends the covered pixels into
// the buffer. A box draws its fill (green) and its pen (blue, which takes the fill out beneath
// it) into one image and blends both in one pass over it; the blend skips uncovered pixels
// eight at a time and stores full cover, so beyond QPainter's one fill per object the stage
// pays the clear, a second drawing for a filled box and a pass over each object's box that
// reads the coverage and the buffer. By profile the blend is about a third of the stage and
// the drawing about a quarter.
// `drawn_pixels_over_painter` checks that both draw the same.
//
// Measured (RelWithDebInfo, pinned to one core, medians of 5): before the cull 15.3 at zoom 1
// and 9.5 at zoom 0.25 (load 9); with it 7.8 and 6.3; with the blend taking full cover as a
// plain store and one blend call per dirty part, 3.6 and 3.5 at load 8-9 and 5.1 and 4.2 at
// load 3, and 4.5 and 4.1 at load 7 in a later session. With the blend skipping uncovered
// pixels, both passes of a box in one drawing and one blend pass, segments stroked without
// the stroker and the painter kept per thread: 1.31 and 1.92 on the quiet machine (load 1,
// bench/run --repetitions=9; pinned 1.25-1.54 and 1.85-1.97), 1.2-1.7 and 1.7-2.1 at loads 3
// to 13. By callgrind the stage's instructions over the painter's went from 5.3 to 2.6 at zoom
// 0.25 (2.8 at zoom 1).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench_main.h"
#include "bench_timing.h"
#include "framework/interfaces/vector_renderer.h"
#include "listed_objects.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/edit/vector_tools/shapewright_classes.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "testsupport/group_tree_fake.h"
#include "testsupport/observing_stub.h"
#include "testsupport/pattern_stub.h"
#include "testsupport/test_design.h"
#include "testsupport/vector_obj_list_stub.h"
#include "testsupport/vector_render_design.h"

namespace {

using veyra::bench::seconds;
using veyra::vector::CVectorObject;
using veyra::vector_tools::newShape;

constexpr unsigned int kSide = 16000;  // design pixels
constexpr double kRes = 10.0;          // pixels per millimetre
constexpr int kView = 2048, kTile = 256;
constexpr int kLines = 2000, kBoxes = 2000;
constexpr double kTarget = 2.5;
constexpr unsigned short kBufferZero = 0x8000;  // a model number naming blend buffer 0
constexpr QRgb kStrokeColour = 0xff2040a0, kFillColour = 0xffe0c020;

using Objects = veyra::bench::ListedObjects;

struct Design : ComObject<Design, veyra::test::PatternStub, veyra::test::ObservingStub> {
  ComPtr<veyra::test::VectorRenderRaw> raw = [] {
    auto r = makeComObject<veyra::test::VectorRenderRaw>();
    r->side = kSide;
    r->res = kRes;
    return r;
  }();
  ComPtr<Objects> list = makeComObject<Objects>();
  HRESULT GetVectorObjList(IVectorObjList** out) override {
    *out = list.Get();
    list->AddRef();
    return S_OK;
  }
  HRESULT GetRawData(IRawData** out) override {
    *out = raw.Get();
    raw->AddRef();
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override { return *p = 0, S_OK; }
  HRESULT GetBrushGroupMode(_EBrushGroupMode* m) override { return *m = BrushGroupMode_Both, S_OK; }
  HRESULT GetColorInfo(IColorInfo** out) override { return *out = nullptr, S_OK; }
};

// One object as QPainter draws it: its outline in design pixels, pen width and bounds.
struct Painted {
  QPainterPath path;
  double width;
  QRectF bounds;  // with the pen
  bool filled;
};

struct Scene {
  ComPtr<Design> design = makeComObject<Design>();
  std::vector<CVectorObject*> owned;
  std::vector<Painted> painted;
  ComPtr<IInnerRenderer> stage;

  Scene() {
    std::mt19937 random(124);
    std::uniform_real_distribution<double> at(0, kSide / kRes), size(5, 60), turn(0, 6.283185307179586);
    for (int i = 0; i < kLines + kBoxes; ++i) {
      const bool box = i >= kLines;
      const double x = at(random), y = at(random), a = size(random), b = box ? size(random) : turn(random);
      const std::vector<double> xs =
          box ? std::vector<double>{x, x + a, x + a, x} : std::vector<double>{x, x + a * std::cos(b)};
      const std::vector<double> ys =
          box ? std::vector<double>{y, y, y + b, y + b} : std::vector<double>{y, y + a * std::sin(b)};
      add(box, xs, ys, box ? 0.3 : 0.5);
    }
    design->list->groups = veyra::test::tree({veyra::test::group(0, kLines + kBoxes - 1, true)});
    stage = createInstance<IInnerRenderer>(CLSID_VectorRenderer);
    if (stage) stage->SetPattern(design.Get(), -1, 0, nullptr);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene() {
    if (stage) stage->ReleaseAll();
    design->list->objects.clear();
    for (CVectorObject* o : owned) {
      o->Destroy();
      o->FinalDestroy();
    }
  }

  void add(bool box, const std::vector<double>& xs, const std::vector<double>& ys, double width) {
    CVectorObject* o = newShape(box ? veyra::vector_tools::kBox : veyra::vector_tools::kLine);
    owned.push_back(o);
    o->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    o->SetVectorPolygon(xs.data(), ys.data(), static_cast<unsigned int>(xs.size()));
    o->SetVectorStrokeWidth(width);
    o->SetAlgorithm(EditAlgorithm_DrawNormal);
    unsigned short model = kBufferZero;
    unsigned int type = PixmapType_TrCExpanded, stroke = kStrokeColour & 0xffffff, fill = kFillColour & 0xffffff;
    o->SetStrokeColor(1, &model, &type, &stroke);
    if (box) o->SetFillColor(1, &model, &type, &fill);
    design->list->objects.push_back(ComPtr<IVectorObj>(static_cast<IVectorObj*>(o)));
    Painted p{{}, width * kRes, {}, box};
    p.path.moveTo(xs[0] * kRes, ys[0] * kRes);
    for (std::size_t k = 1; k < xs.size(); ++k) p.path.lineTo(xs[k] * kRes, ys[k] * kRes);
    if (box) p.path.closeSubpath();
    p.bounds = p.path.boundingRect().adjusted(-p.width, -p.width, p.width, p.width);
    painted.push_back(std::move(p));
  }
};

std::int64_t paintedPixels(const std::uint32_t* tile) {
  std::int64_t n = 0;
  for (int i = 0; i < kTile * kTile; ++i) n += (tile[i] & 0xffffff) != 0xffffff;
  return n;
}

// Every tile of the view at the zoom through the stage, into one TRC buffer; the pixels drawn
// are counted into `drawn` when given.
bool renderStage(Scene& s, double zoom, std::vector<std::uint32_t>& buffer, std::int64_t* drawn = nullptr) {
  void* buffers[1] = {buffer.data()};
  for (int ty = 0; ty < kView; ty += kTile)
    for (int tx = 0; tx < kView; tx += kTile) {
      std::fill(buffer.begin(), buffer.end(), 0xffffffffu);
      if (FAILED(s.stage->Render(buffers, 1, nullptr, tx, ty, kTile, kTile, kTile, kTile, 0, 0, kView, kView,
                                 static_cast<int>(tx / zoom), static_cast<int>(ty / zoom), kSide, kSide, 0, zoom, zoom,
                                 0)))
        return false;
      benchmark::ClobberMemory();
      if (drawn) *drawn += paintedPixels(buffer.data());
    }
  return true;
}

// The same tiles drawn by QPainter: the objects whose bounds meet the tile, pen and brush.
// Counts the pixels drawn into the tiles.
std::int64_t renderPainter(const Scene& s, double zoom, QImage& tile, bool count = false) {
  std::int64_t drawn = 0;
  for (int ty = 0; ty < kView; ty += kTile)
    for (int tx = 0; tx < kView; tx += kTile) {
      tile.fill(0xffffffff);
      const QRectF seen(tx / zoom, ty / zoom, kTile / zoom, kTile / zoom);
      QPainter painter(&tile);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setTransform(QTransform::fromScale(zoom, zoom) * QTransform::fromTranslate(-tx, -ty));
      for (const Painted& p : s.painted) {
        if (!p.bounds.intersects(seen)) continue;
        painter.setPen(QPen(QColor::fromRgb(kStrokeColour), p.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(p.filled ? QBrush(QColor::fromRgb(kFillColour)) : QBrush());
        painter.drawPath(p.path);
      }
      painter.end();
      benchmark::ClobberMemory();
      if (count) drawn += paintedPixels(reinterpret_cast<const std::uint32_t*>(tile.constBits()));
    }
  return drawn;
}

void BM_LinesAndBoxesThroughTheVectorStage(benchmark::State& state) {
  static Scene scene;
  if (!scene.stage) return state.SkipWithError("no vector stage");
  const double zoom = state.range(0) / 100.0;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kTile) * kTile);
  QImage tile(kTile, kTile, QImage::Format_RGB32);
  // Both draw the same: their drawn pixels differ by outline pixels at most.
  std::int64_t stageDrawn = 0;
  if (!renderStage(scene, zoom, buffer, &stageDrawn)) return state.SkipWithError("the vector stage failed");
  const std::int64_t painterDrawn = renderPainter(scene, zoom, tile, true);
  if (painterDrawn == 0 || std::abs(static_cast<double>(stageDrawn - painterDrawn)) > 0.05 * painterDrawn)
    return state.SkipWithError("the vector stage and QPainter drew different amounts");
  double stage = 0, painter = 0;
  for (auto _ : state) {
    stage += seconds([&] {
      if (!renderStage(scene, zoom, buffer)) state.SkipWithError("the vector stage failed");
    });
    painter += seconds([&] { renderPainter(scene, zoom, tile); });
  }
  state.counters["drawn_pixels_over_painter"] = static_cast<double>(stageDrawn) / static_cast<double>(painterDrawn);
  state.counters["ratio"] = stage / painter;
  state.counters["target"] = kTarget;
}

BENCHMARK(BM_LinesAndBoxesThroughTheVectorStage)
    ->Arg(100)
    ->Arg(25)
    ->ArgNames({"zoom_percent"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return veyra::bench::RunOffscreen<QGuiApplication>(argc, argv, &veyra::test::prepareDesignProcess);
}
