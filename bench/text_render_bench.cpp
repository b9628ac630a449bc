// The vector-editing stage drawing 200 texts of 40 characters (one line each, DejaVu Sans at
// a 2 mm em size) into a 2048 x 2048 view in tiles of 256, against QPainter filling the same
// glyph outlines into each tile the text's bounds meet, in the same run.
//
// Target 3: the stage lays a text out and turns it into outlines where QPainter is handed
// the outlines made; past that both fill the same paths, the stage through its coverage
// image and blend. `drawn_pixels_over_painter` checks that both draw the same.
//
// Measured (RelWithDebInfo, load 2-5): laying every text out in each Render call 18.3; with
// the outlines kept from the last draw (text_render.cpp's cache) 1.47-1.57. The figure is of
// redraws: the first draw of each text still lays it out once.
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
#include "plugins/edit/vector_tools/text/vector_text.h"
#include "plugins/edit/vectorbase/vector_object.h"
#include "testsupport/group_tree_fake.h"
#include "testsupport/test_design.h"
#include "testsupport/vector_render_design.h"

namespace {

using veyra::bench::seconds;
using veyra::vector_tools::CVectorText;

constexpr unsigned int kTextSide = 2048;  // design pixels, the view's size
constexpr double kTextRes = 10.0;         // pixels per millimetre
constexpr int kTextView = 2048, kTextTile = 256;
constexpr int kTexts = 200, kCharacters = 40;
constexpr double kEm = 2.0, kFrameWidth = 60.0, kFrameHeight = 4.0;  // millimetres
constexpr double kTextTarget = 3.0;
constexpr unsigned short kTextBufferZero = 0x8000;  // a model number naming blend buffer 0
constexpr QRgb kInk = 0xff2040a0;

// The test support's design for vector objects, its list holding the texts.
struct TextDesign : veyra::test::VectorRenderDesign {
  ComPtr<veyra::bench::ListedObjects> list = makeComObject<veyra::bench::ListedObjects>();
  TextDesign() {
    raw->side = kTextSide;
    raw->res = kTextRes;
  }
  HRESULT GetVectorObjList(IVectorObjList** out) override {
    *out = list.Get();
    list->AddRef();
    return S_OK;
  }
};

// The frame's corners as the text tool leaves them.
struct BenchText : CVectorText {
  void frame(float x0, float y0, float x1, float y1) { data().points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }
};

QString benchWords(std::mt19937& random) {
  static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzVEYRA");
  std::uniform_int_distribution<int> letter(0, int(letters.size()) - 1), gap(0, 5);
  QString s;
  while (s.size() < kCharacters)
    s += (gap(random) == 0 && !s.isEmpty() && s.back() != ' ') ? QChar(' ') : letters[letter(random)];
  return s;
}

struct TextScene {
  ComPtr<TextDesign> design = makeComObject<TextDesign>();
  std::vector<CVectorText*> owned;
  std::vector<std::pair<QPainterPath, QRectF>> painted;  // design pixels, bounds
  ComPtr<IInnerRenderer> stage;

  TextScene() {
    std::mt19937 random(301);
    std::uniform_real_distribution<double> x(0, kTextSide / kTextRes - kFrameWidth),
        y(kFrameHeight, kTextSide / kTextRes);
    for (int i = 0; i < kTexts; ++i) add(float(x(random)), float(y(random)), benchWords(random));
    design->list->groups = veyra::test::tree({veyra::test::group(0, kTexts - 1, true)});
    stage = createInstance<IInnerRenderer>(CLSID_VectorRenderer);
    if (stage) stage->SetPattern(design.Get(), -1, 0, nullptr);
  }
  TextScene(const TextScene&) = delete;
  TextScene& operator=(const TextScene&) = delete;
  ~TextScene() {
    if (stage) stage->ReleaseAll();
    design->list->objects.clear();
    for (CVectorText* o : owned) {
      o->Destroy();
      o->FinalDestroy();
    }
  }

  void add(float x0, float y1, const QString& words) {
    auto* t = static_cast<BenchText*>(static_cast<CVectorText*>(newShape(veyra::vector_tools::kText)));
    owned.push_back(t);
    t->SetCallBackInterfaces(nullptr, design.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    t->SetAlgorithm(EditAlgorithm_DrawNormal);
    t->frame(x0, y1 - float(kFrameHeight), x0 + float(kFrameWidth), y1);
    t->setTextOnly(words);
    t->setLayout(0, false, true);
    veyra::vector_tools::CTextRun run;
    run.text = words;
    run.size = float(kEm);
    veyra::vector_tools::FontRecord f;
    const QString face = QStringLiteral("DejaVu Sans");
    for (int i = 0; i < face.size(); ++i) f.face[i] = face[i].unicode();
    run.setFontRecord(f);
    run.fill = {1, {kTextBufferZero}, {kInk & 0xffffff}, {std::int32_t(PixmapType_TrCExpanded)}};
    t->setRuns({run}, 0);
    design->list->objects.push_back(ComPtr<IVectorObj>(static_cast<IVectorObj*>(t)));
    QPainterPath outline;
    t->GetGraphicsPath(&outline);
    // The design's y runs up, the view's down.
    outline = QTransform(kTextRes, 0, 0, -kTextRes, 0, kTextSide).map(outline);
    painted.emplace_back(outline, outline.boundingRect().adjusted(-1, -1, 1, 1));
  }
};

std::int64_t inkedPixels(const std::uint32_t* tile) {
  std::int64_t n = 0;
  for (int i = 0; i < kTextTile * kTextTile; ++i) n += (tile[i] & 0xffffff) != 0xffffff;
  return n;
}

bool renderTextStage(TextScene& s, std::vector<std::uint32_t>& buffer, std::int64_t* drawn = nullptr) {
  void* buffers[1] = {buffer.data()};
  for (int ty = 0; ty < kTextView; ty += kTextTile)
    for (int tx = 0; tx < kTextView; tx += kTextTile) {
      std::fill(buffer.begin(), buffer.end(), 0xffffffffu);
      if (FAILED(s.stage->Render(buffers, 1, nullptr, tx, ty, kTextTile, kTextTile, kTextTile, kTextTile, 0, 0,
                                 kTextView, kTextView, tx, ty, kTextSide, kTextSide, 0, 1.0, 1.0, 0)))
        return false;
      benchmark::ClobberMemory();
      if (drawn) *drawn += inkedPixels(buffer.data());
    }
  return true;
}

std::int64_t renderTextPainter(const TextScene& s, QImage& tile, bool count = false) {
  std::int64_t drawn = 0;
  for (int ty = 0; ty < kTextView; ty += kTextTile)
    for (int tx = 0; tx < kTextView; tx += kTextTile) {
      tile.fill(0xffffffff);
      const QRectF seen(tx, ty, kTextTile, kTextTile);
      QPainter painter(&tile);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setTransform(QTransform::fromTranslate(-tx, -ty));
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor::fromRgb(kInk));
      for (const auto& [path, bounds] : s.painted)
        if (bounds.intersects(seen)) painter.drawPath(path);
      painter.end();
      benchmark::ClobberMemory();
      if (count) drawn += inkedPixels(reinterpret_cast<const std::uint32_t*>(tile.constBits()));
    }
  return drawn;
}

void BM_TextsThroughTheVectorStage(benchmark::State& state) {
  static TextScene scene;
  if (!scene.stage) return state.SkipWithError("no vector stage");
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kTextTile) * kTextTile);
  QImage tile(kTextTile, kTextTile, QImage::Format_RGB32);
  std::int64_t stageDrawn = 0;
  if (!renderTextStage(scene, buffer, &stageDrawn)) return state.SkipWithError("the vector stage failed");
  const std::int64_t painterDrawn = renderTextPainter(scene, tile, true);
  state.counters["drawn_pixels_over_painter"] = static_cast<double>(stageDrawn) / static_cast<double>(painterDrawn);
  if (painterDrawn == 0 || std::abs(static_cast<double>(stageDrawn - painterDrawn)) > 0.05 * painterDrawn)
    return state.SkipWithError("the vector stage and QPainter drew different amounts");
  double stage = 0, painter = 0;
  for (auto _ : state) {
    stage += seconds([&] {
      if (!renderTextStage(scene, buffer)) state.SkipWithError("the vector stage failed");
    });
    painter += seconds([&] { renderTextPainter(scene, tile); });
  }
  state.counters["ratio"] = stage / painter;
  state.counters["target"] = kTextTarget;
}

BENCHMARK(BM_TextsThroughTheVectorStage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return veyra::bench::RunOffscreen<QGuiApplication>(argc, argv, &veyra::test::prepareDesignProcess);
}
