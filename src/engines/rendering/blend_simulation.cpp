// The raster simulation of screens: the scale that matches the view to the simulated
// printer, and each screen buffer replaced by the raster engine's halftone.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "engines/rendering/error_numbers.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::rendering {

namespace {

constexpr int kFinestFactor = 8;

[[noreturn]] void cannotSimulate(int line, const char* why) {
  throw CVeyraException(err::NotAvailable, VEYRA_SOURCE_FILE, line, QString::fromLatin1(why));
}

int floorDiv(int v, int k) { return v >= 0 ? v / k : -((-v + k - 1) / k); }

// Aligned scratch sized in 64 bits; out of memory is error 1.
struct Scratch {
  explicit Scratch(std::int64_t bytes) {
    if (bytes <= 0) return;
    const auto size = static_cast<std::size_t>((bytes + 63) / 64 * 64);
    data = static_cast<std::uint8_t*>(std::aligned_alloc(64, size));
    if (!data) VEYRA_THROW(CVeyraException::OutOfMemory);
  }
  ~Scratch() { std::free(data); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::uint8_t* data = nullptr;
};

}  // namespace

CBlendRenderer::SimulationLease::SimulationLease(CBlendRenderer& owner) : owner_(owner) {
  {
    std::lock_guard g(owner_.simulationsLock_);
    if (!owner_.simulations_.empty()) {
      s_ = std::move(owner_.simulations_.back());
      owner_.simulations_.pop_back();
    }
  }
  if (!s_) s_ = std::make_unique<Simulation>();
}

CBlendRenderer::SimulationLease::~SimulationLease() {
  try {
    std::lock_guard g(owner_.simulationsLock_);
    owner_.simulations_.push_back(std::move(s_));
  } catch (...) {
    // No room to keep it: the next tile makes another.
  }
}

void CBlendRenderer::readPrinter(bool forScreen, unsigned short screen, QString* name, double* dpi, int* spot) {
  if (simulation_ && (!forScreen || simulationScreen_ == static_cast<short>(screen))) {
    VEYRA_CHECK(simulation_->GetPrinterDriverName(name, dpi, spot), simulation_.Get());
    return;
  }
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(pattern_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_REQUIRE_IN(header);
  VEYRA_CHECK(header->GetPrinterDriverName(name, dpi, spot), header.Get());
}

void CBlendRenderer::computeSimulationScale(const BlendTile& t, Simulation& s) {
  s.factor = 1;
  s.spot = 1;
  s.viewX = t.viewX;
  s.viewY = t.viewY;
  const _EDisplayMode mode = plan_.displayMode;
  if (mode != DisplayMode_NormalSimulation && mode != DisplayMode_OverlaySimulation) return;
  QString name;
  double dpi = 0;
  int spot = 0;
  readPrinter(false, 0, &name, &dpi, &spot);
  // A printer of no resolution or spot size would divide by zero.
  if (!(dpi > 0) || !std::isfinite(dpi) || spot <= 0) cannotSimulate(__LINE__, "no simulation resolution");
  s.spot = spot;
  const double x = geometry_.resX * t.zoomX * 25.4 / dpi * spot;
  if (!(x > 0) || !std::isfinite(x)) cannotSimulate(__LINE__, "no simulation scale");
  if (x >= 1) {
    const double k = std::min(std::trunc(x), 1e9);
    s.factor = k > 1 ? -static_cast<int>(k) : 1;
    return;
  }
  const double k = std::trunc(1 / x);
  if (k > kFinestFactor) cannotSimulate(__LINE__, "the view is zoomed out too far to simulate");
  s.factor = static_cast<int>(k);
}

void CBlendRenderer::simulate(const _structOverlayCalc& e, int index, const BlendTile& t, Simulation& s) {
  // The engine screens 8-bit densities.
  if (e.ePixmapType != PixmapType_L08Compressed && e.ePixmapType != PixmapType_L08Expanded) return;
  auto* tile = static_cast<std::uint8_t*>(t.buffers[index]);
  const int W = t.tileWidth, H = t.tileHeight;
  const int f = s.factor;

  // 1. The working buffer at the simulated printer's scale.
  std::unique_ptr<Scratch> scratch;
  std::uint8_t* work = tile;
  int workW = W, workH = H, startX = s.viewX, startY = s.viewY;
  if (f >= 2) {
    workW = W * f, workH = H * f;
    scratch = std::make_unique<Scratch>(std::int64_t{workW} * workH);
    work = scratch->data;
    for (int y = 0; y < workH; ++y)
      for (int x = 0; x < workW; ++x) work[std::size_t(y) * workW + x] = tile[std::size_t(y / f) * W + x / f];
    startX = s.viewX * f, startY = s.viewY * f;
  } else if (f <= -2) {
    const int k = -f;
    workW = (W + k - 1) / k, workH = (H + k - 1) / k;
    scratch = std::make_unique<Scratch>(std::int64_t{workW} * workH);
    work = scratch->data;
    for (int y = 0; y < workH; ++y)
      for (int x = 0; x < workW; ++x)
        work[std::size_t(y) * workW + x] = tile[std::size_t(y) * k * W + std::size_t(x) * k];
    startX = floorDiv(s.viewX, k), startY = floorDiv(s.viewY, k);
  }

  // 2. The record for this screen.
  const _Raster2ApplierCreateInfo before = s.record;
  _Raster2ApplierCreateInfo& r = s.record;
  r.dbSrcWidth = geometry_.widthMm;
  r.dbSrcHeight = geometry_.heightMm;
  r.dbSrcDrop = geometry_.dropMm;
  QString name;
  double dpi = 0;
  int spot = 0;
  readPrinter(true, e.usScreenNr, &name, &dpi, &spot);
  if (!(dpi > 0) || !std::isfinite(dpi) || spot <= 0) cannotSimulate(__LINE__, "no simulation resolution");
  r.dbResX = r.dbResY = dpi / (spot * 25.4);
  char status = 0;
  int low = 0, high = 0;
  if (simulation_ && simulationScreen_ == static_cast<short>(e.usScreenNr)) {
    VEYRA_CHECK(simulation_->GetRasterSimulationParameter(&status, &r.dbRasterAngle, &r.dbRasterSize, &r.eRasterMode,
                                                          &r.dbRasterLevel, &low, &high),
                simulation_.Get());
  } else {
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(pattern_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), pattern_.Get());
    VEYRA_REQUIRE_IN(screens);
    VEYRA_CHECK(screens->GetRasterSimulationParameter(e.usScreenNr, &status, &r.dbRasterAngle, &r.dbRasterSize,
                                                      &r.eRasterMode, &r.dbRasterLevel, &low, &high),
                screens.Get());
  }
  r.dbFormFactor = 1.0;
  r.uiFeedShift = 1;
  r.eRasterCorrection = static_cast<_ERasterCorr>(1);
  r.boScaleOnly = 0;

  // 3. The engine, made again when what it was made for changed.
  const bool changed = r.dbResX != before.dbResX || r.dbResY != before.dbResY ||
                       r.dbRasterAngle != before.dbRasterAngle || r.dbRasterSize != before.dbRasterSize ||
                       r.dbRasterLevel != before.dbRasterLevel || r.eRasterMode != before.eRasterMode;
  if (!s.engine || changed) {
    s.engine = nullptr;
    HRESULT hr = S_OK;
    ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_Raster2Applier, &hr);
    if (!create) VEYRA_CHECK(FAILED(hr) ? hr : E_NOINTERFACE, static_cast<IUnknown*>(nullptr));
    VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&r), sizeof r), create.Get());
    ComPtr<IRaster2Applier> engine = create.As<IRaster2Applier>();
    if (!engine) VEYRA_CHECK(E_NOINTERFACE, create.Get());
    unsigned int dstW = 0, dstH = 0;
    VEYRA_CHECK(engine->CorrectParametersAndCalcSizes(static_cast<int>(geometry_.widthPixels),
                                                      static_cast<int>(geometry_.heightPixels), r.dbSrcWidth,
                                                      r.dbSrcHeight, r.dbSrcDrop, &dstW, &dstH, nullptr, nullptr, 1),
                engine.Get());
    s.engine = engine;
  }

  // 4. The random tables; values outside a byte are clamped.
  low = std::clamp(low, 0, 255);
  high = std::clamp(high, 0, 255);
  if (low != s.randomLow || high != s.randomHigh) {
    s.randomLow = low, s.randomHigh = high;
    const int darkScale = high * 4095 / 255, lightScale = low * 4095 / 255;
    for (int i = 0; i < 4096; ++i) {
      s.dark[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * darkScale / 4095);
      s.light[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((4095 - i) * lightScale / 4095);
    }
  }

  // 5. The halftone.
  if (status) {
    const DensityTable& table = plan_.tables[static_cast<std::size_t>(index)];
    VEYRA_CHECK(s.engine->DoSimulate(startX, startY, work, workW, workH, s.dark.data(), s.light.data(),
                                     table.tones.empty() ? nullptr : table.tones.data()),
                s.engine.Get());
  }

  // 6. Back to the tile.
  if (f >= 2) {
    const int n = f * f;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        int sum = 0;
        for (int dy = 0; dy < f; ++dy)
          for (int dx = 0; dx < f; ++dx) sum += work[std::size_t(y * f + dy) * workW + std::size_t(x * f + dx)];
        tile[std::size_t(y) * W + x] = static_cast<std::uint8_t>(sum / n);
      }
  } else if (f <= -2) {
    const int k = -f;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) tile[std::size_t(y) * W + x] = work[std::size_t(y / k) * workW + x / k];
  }
}

}  // namespace veyra::rendering
