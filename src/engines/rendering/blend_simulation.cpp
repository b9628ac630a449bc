// The raster simulation of screens: the scale that matches the view to the simulated
// printer, and each screen buffer replaced by the raster engine's halftone. Every view pixel
// comes out as a function of its density and its place alone (the engine's noise is drawn by
// position), so a view shows the same whatever its tiles and threads.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engines/rendering/blend_renderer_p.h"
#include "engines/rendering/blend_tile_p.h"
#include "engines/rendering/error_numbers.h"
#include "framework/catching.h"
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

// Up to this many view pixels to a dot a tile may be screened phase by phase (this squared
// engine calls at most); above, always density by density (at most 256 calls).
constexpr int kPhasedDots = 16;

// The engine with the tables of one screen.
struct Screening {
  IRaster2Applier* engine;
  const std::uint16_t* dark;
  const std::uint16_t* light;
  const std::uint16_t* tones;
  void run(int x, int y, std::uint8_t* buffer, int w, int h) const {
    VEYRA_CHECK(engine->DoSimulate(x, y, buffer, w, h, dark, light, tones), engine);
  }
};

// A dot covers k x k view pixels (k up to kPhasedDots); each pixel is screened at its dot with
// its own density. The pixels at one place within their dots (a phase) lie on consecutive
// dots, so each phase is one call.
void screenByPhases(const Screening& s, std::uint8_t* tile, int W, int H, int viewX, int viewY, int k) {
  Scratch part(std::int64_t{(W + k - 1) / k} * ((H + k - 1) / k));
  for (int cy = 0; cy < std::min(k, H); ++cy) {
    const int rows = (H - cy + k - 1) / k;
    for (int cx = 0; cx < std::min(k, W); ++cx) {
      const int cols = (W - cx + k - 1) / k;
      const auto at = [&](int i, int j) {
        return tile + (std::size_t(cy) + std::size_t(j) * k) * W + cx + std::size_t(i) * k;
      };
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) part.data[std::size_t(j) * cols + i] = *at(i, j);
      s.run(floorDiv(viewX + cx, k), floorDiv(viewY + cy, k), part.data, cols, rows);
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) *at(i, j) = part.data[std::size_t(j) * cols + i];
    }
  }
}

// The dots a tile's pixels lie under, and the densities the tile holds.
struct CoarseTile {
  CoarseTile(const std::uint8_t* tile, int W, int H, int viewX, int viewY, int k)
      : x0(floorDiv(viewX, k)),
        y0(floorDiv(viewY, k)),
        dw(floorDiv(viewX + W - 1, k) - x0 + 1),
        dh(floorDiv(viewY + H - 1, k) - y0 + 1),
        dots(std::size_t(dw) * dh) {
    slot.fill(-1);
    for (std::size_t p = 0, n = std::size_t(W) * H; p < n; ++p)
      if (slot[tile[p]] < 0) slot[tile[p]] = densities++;
  }
  int x0, y0, dw, dh;
  std::size_t dots;
  std::array<int, 256> slot;  // each density's place among those held, or -1
  int densities = 0;
};

// Few dots or few densities: each density the tile holds is screened on all its dots at once,
// and each pixel takes its dot's result for its density.
void screenByDensities(const Screening& s, const CoarseTile& c, std::uint8_t* tile, int W, int H, int viewX, int viewY,
                       int k) {
  Scratch results(std::int64_t(c.densities) * std::int64_t(c.dots));
  for (int d = 0; d < 256; ++d) {
    if (c.slot[std::size_t(d)] < 0) continue;
    std::uint8_t* block = results.data + std::size_t(c.slot[std::size_t(d)]) * c.dots;
    std::fill(block, block + c.dots, static_cast<std::uint8_t>(d));
    s.run(c.x0, c.y0, block, c.dw, c.dh);
  }
  for (int y = 0; y < H; ++y) {
    const std::size_t row = std::size_t(floorDiv(viewY + y, k) - c.y0) * c.dw;
    for (int x = 0; x < W; ++x) {
      std::uint8_t& p = tile[std::size_t(y) * W + x];
      p = results.data[std::size_t(c.slot[p]) * c.dots + row + std::size_t(floorDiv(viewX + x, k) - c.x0)];
    }
  }
}

// A dot covers k x k view pixels: whichever way screens fewer values, and phases only up to
// kPhasedDots (at most that squared calls).
void screenCoarsely(const Screening& s, std::uint8_t* tile, int W, int H, int viewX, int viewY, int k) {
  const CoarseTile c(tile, W, H, viewX, viewY, k);
  if (k > kPhasedDots || std::size_t(c.densities) * c.dots <= std::size_t(W) * H)
    screenByDensities(s, c, tile, W, H, viewX, viewY, k);
  else
    screenByPhases(s, tile, W, H, viewX, viewY, k);
}

// A view pixel covers k x k dots: the pixel's density on each of them, screened, and the
// pixel their mean.
void screenFinely(const Screening& s, std::uint8_t* tile, int W, int H, int viewX, int viewY, int k) {
  const int workW = W * k, workH = H * k;
  Scratch scratch(std::int64_t{workW} * workH);
  std::uint8_t* work = scratch.data;
  for (int y = 0; y < workH; ++y)
    for (int x = 0; x < workW; ++x) work[std::size_t(y) * workW + x] = tile[std::size_t(y / k) * W + x / k];
  s.run(viewX * k, viewY * k, work, workW, workH);
  const int n = k * k;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int sum = 0;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) sum += work[std::size_t(y * k + dy) * workW + std::size_t(x * k + dx)];
      tile[std::size_t(y) * W + x] = static_cast<std::uint8_t>(sum / n);
    }
}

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
  std::lock_guard g(owner_.preprocessorLock_);
  s_->preview = owner_.preview_;
}

CBlendRenderer::SimulationLease::~SimulationLease() {
  // No room to keep it: the next tile makes another.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("A simulation could not be kept for the next tile"),
                    [&] {
                      s_->preview.reset();
                      std::lock_guard g(owner_.simulationsLock_);
                      owner_.simulations_.push_back(std::move(s_));
                    });
}

void CBlendRenderer::readPreview() {
  std::shared_ptr<PreviewValues> v;
  if (simulation_) {
    v = std::make_shared<PreviewValues>();
    v->screen = simulationScreen_;
    VEYRA_CHECK(simulation_->GetPrinterDriverName(&v->printer, &v->dpi, &v->spot), simulation_.Get());
    VEYRA_CHECK(simulation_->GetRasterSimulationParameter(&v->status, &v->angle, &v->size, &v->mode, &v->level, &v->low,
                                                          &v->high),
                simulation_.Get());
  }
  std::lock_guard g(preprocessorLock_);
  preview_ = std::move(v);
}

void CBlendRenderer::readPrinter(const Simulation& s, bool forScreen, unsigned short screen, QString* name, double* dpi,
                                 int* spot) {
  if (const PreviewValues* v = s.preview.get(); v && (!forScreen || v->screen == static_cast<short>(screen))) {
    *name = v->printer;
    *dpi = v->dpi;
    *spot = v->spot;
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
  readPrinter(s, false, 0, &name, &dpi, &spot);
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

bool CBlendRenderer::prepareSimulation(const _structOverlayCalc& e, Simulation& s) {
  // The record for this screen.
  const _Raster2ApplierCreateInfo before = s.record;
  _Raster2ApplierCreateInfo& r = s.record;
  r.dbSrcWidth = geometry_.widthMm;
  r.dbSrcHeight = geometry_.heightMm;
  r.dbSrcDrop = geometry_.dropMm;
  QString name;
  double dpi = 0;
  int spot = 0;
  readPrinter(s, true, e.usScreenNr, &name, &dpi, &spot);
  if (!(dpi > 0) || !std::isfinite(dpi) || spot <= 0) cannotSimulate(__LINE__, "no simulation resolution");
  r.dbResX = r.dbResY = dpi / (spot * 25.4);
  char status = 0;
  int low = 0, high = 0;
  if (const PreviewValues* v = s.preview.get(); v && v->screen == static_cast<short>(e.usScreenNr)) {
    status = v->status;
    r.dbRasterAngle = v->angle, r.dbRasterSize = v->size, r.eRasterMode = v->mode, r.dbRasterLevel = v->level;
    low = v->low, high = v->high;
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

  // The engine, made again when what it was made for changed.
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

  // The random tables; values outside a byte are clamped.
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
  return status != 0;
}

// Without the structure simulated the screen stays as it is, at any scale.
void CBlendRenderer::simulate(const _structOverlayCalc& e, int index, const BlendTile& t, Simulation& s) {
  // The engine screens 8-bit densities.
  if (e.ePixmapType != PixmapType_L08Compressed && e.ePixmapType != PixmapType_L08Expanded) return;
  if (!prepareSimulation(e, s)) return;
  const DensityTable& table = plan_.tables[static_cast<std::size_t>(index)];
  const Screening screening{s.engine.Get(), s.dark.data(), s.light.data(),
                            table.tones.empty() ? nullptr : table.tones.data()};
  auto* tile = static_cast<std::uint8_t*>(t.buffers[index]);
  const int W = t.tileWidth, H = t.tileHeight, f = s.factor;
  if (W <= 0 || H <= 0) return;
  if (f >= 2)
    screenFinely(screening, tile, W, H, s.viewX, s.viewY, f);
  else if (f <= -2)
    screenCoarsely(screening, tile, W, H, s.viewX, s.viewY, -f);
  else
    screening.run(s.viewX, s.viewY, tile, W, H);
}

}  // namespace veyra::rendering
