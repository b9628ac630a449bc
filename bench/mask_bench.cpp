// Masks from polygons against plain passes written here: RenderPolygon (Replace, soft edge 10)
// of a 2000-point star over a 4000 x 4000 8-bit mask against a scan-line fill into an array,
// one separable box blur of radius 10 and one CopyBlockFromBuffer; the hard fill (soft 0)
// against the plain fill and the copy. Targets: 2 and 1.5. The feathered render traces the
// outline with a 21 x 21 brush at every step and paints the plane band by band; the blur
// stands for that work at the cost of two running sums a pixel.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_creator.h"
#include "framework/interfaces/repeater.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace {

constexpr int kSide = 4000, kPoints = 2000, kSoft = 10;
using Points = std::vector<std::pair<int, int>>;

double seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

Points star() {
  Points p;
  for (int i = 0; i < kPoints; ++i) {
    const double a = 2 * M_PI * i / kPoints, r = i % 2 ? 1750 : 1900;
    p.emplace_back(int(std::lround(2000 + r * std::cos(a))), int(std::lround(2000 + r * std::sin(a))));
  }
  return p;
}

// The plain scan-line fill: crossings of each column with the edges, rounded, pairs filled.
void plainFill(const Points& p, std::vector<unsigned char>& plane) {
  std::fill(plane.begin(), plane.end(), 0);
  std::vector<int> ys;
  for (int x = 0; x < kSide; ++x) {
    ys.clear();
    for (std::size_t i = 0; i < p.size(); ++i) {
      auto [x1, y1] = p[i];
      auto [x2, y2] = p[(i + 1) % p.size()];
      if ((x1 <= x) == (x2 <= x)) continue;
      ys.push_back(int(std::lround(y1 + double(x - x1) * (y2 - y1) / (x2 - x1))));
    }
    std::sort(ys.begin(), ys.end());
    unsigned char* column = plane.data() + std::size_t(x) * kSide;
    for (std::size_t k = 0; k + 1 < ys.size(); k += 2)
      std::fill(column + std::clamp(ys[k], 0, kSide), column + std::clamp(ys[k + 1] + 1, 0, kSide), 255);
  }
}

// One separable box blur of radius r: running sums down the columns, then across the rows.
void boxBlur(std::vector<unsigned char>& plane, std::vector<unsigned char>& tmp, int r) {
  const int n = 2 * r + 1;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t step = pass == 0 ? 1 : kSide, line = pass == 0 ? kSide : 1;
    const std::vector<unsigned char>& from = pass == 0 ? plane : tmp;
    std::vector<unsigned char>& to = pass == 0 ? tmp : plane;
    for (int l = 0; l < kSide; ++l) {
      const unsigned char* s = from.data() + l * line;
      unsigned char* d = to.data() + l * line;
      int sum = 0;
      for (int i = -r; i <= r; ++i) sum += s[std::size_t(std::clamp(i, 0, kSide - 1)) * step];
      for (int i = 0; i < kSide; ++i) {
        d[i * step] = static_cast<unsigned char>(sum / n);
        sum += s[std::size_t(std::min(i + r + 1, kSide - 1)) * step] - s[std::size_t(std::max(i - r, 0)) * step];
      }
    }
  }
}

void BM_RenderPolygon(benchmark::State& state) {
  const int soft = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  ComPtr<IPattern> design = veyra::test::buildDesign(dir.filePath(QStringLiteral("M.ziz")),
                                                     {.width = kSide, .height = kSide, .minimal = true});
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  if (FAILED(info->AddMask(ModelType_Mask, 0, -1, 0))) return state.SkipWithError("no mask");
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  unsigned short count = 0, mask = 0;
  container->GetNrOfModels(&count);
  for (unsigned short m = 0; m < count; ++m) {
    ComPtr<IImageModel> model;
    _EModelType type = ModelType_Screen;
    if (SUCCEEDED(container->GetImageModel(model.ReleaseAndGetAddressOf(), m)) &&
        SUCCEEDED(model->GetModelType(&type)) && type == ModelType_Mask)
      mask = m;
  }
  ComPtr<IRepeater> repeater;
  design->GetRepeater(repeater.ReleaseAndGetAddressOf());
  const Points points = star();
  auto polygon = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  auto pair = createInstance<ICoordPair>(CLSID_CoordPair);
  polygon->SetRes(1, 1);
  pair->SetRes(1, 1);
  for (const auto& [x, y] : points) {
    pair->SetFP(x, y);
    polygon->AddPoint(pair.Get());
  }
  auto creator = createInstance<IMaskCreator>(CLSID_MaskCreator);
  if (FAILED(creator->SetDstModel(design.Get(), 0, mask)))
    return state.SkipWithError(("no destination: " + veyra::test::errorText(creator.Get())).toStdString().c_str());
  std::vector<unsigned char> plane(std::size_t(kSide) * kSide), tmp(plane.size());
  double engine = 0, base = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    if (FAILED(creator->RenderPolygon(polygon.Get(), soft, SubMaskOperation_Replace, 255, PolygonMaskDirection_Both, -1,
                                      -1, nullptr, 0)))
      return state.SkipWithError(("the render failed: " + veyra::test::errorText(creator.Get())).toStdString().c_str());
    engine += seconds(t);
    t = std::chrono::steady_clock::now();
    plainFill(points, plane);
    if (soft) boxBlur(plane, tmp, soft);
    repeater->CopyBlockFromBuffer(plane.data(), kSide, kSide, 0, 0, 0, mask, 0, 0, kSide, kSide,
                                  BufferMode_VertLines_OrgLB, 0);
    base += seconds(t);
  }
  state.counters["ratio"] = engine / base;
  state.counters["target"] = soft ? 2.0 : 1.5;
  creator->Destroy();
  ComPtr<IFinalDestroy> end;
  creator->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  creator.Reset();
  end->FinalDestroy();
  repeater.Reset();
  container.Reset();
  info.Reset();
  design->Destroy();
}

BENCHMARK(BM_RenderPolygon)->Arg(kSoft)->Arg(0)->ArgName("soft")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  veyra::test::prepareDesignProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
