// The overlay calculator's simulation: the colorway's colours into the calculators, then
// every pixel as the sum of the layers' energies on the substrate.
#include <algorithm>
#include <mutex>

#include "engines/screening/error_numbers.h"
#include "framework/interfaces/colorway.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "overlay_simple_p.h"
#include "spectral.h"

namespace veyra::screening {

namespace {
// A failure of the simulation's own checks.
[[noreturn]] void refuse(int line) { throw CVeyraException(err::OverlayFailed, VEYRA_SOURCE_FILE, line); }
}  // namespace

// The table is a run of float triples, one per density level: density 2 starts at float 6, density
// 255 at float 765. The pointer holds only while the caller keeps lock_, because a refetch or a
// drop of the slot frees the table.
const float* COverlaySimple::energyOf(int slot, int density) const {
  return slots_[static_cast<std::size_t>(slot)].energy.get() + static_cast<std::size_t>(density) * 3;
}

// Slot 0 and every mapped slot need a calculator with all 256 levels, since level 255 is read.
void COverlaySimple::requireSlotsFor(int models) const {
  auto full = [&](int s) {
    const Slot& slot = slots_[static_cast<std::size_t>(s)];
    return slot.calculator && slot.energy && slot.levels == 256;
  };
  if (!full(0)) refuse(__LINE__);
  for (int i = 0; i < std::min(models, kLayers); ++i)
    if (!full(layerMap_[static_cast<std::size_t>(i)])) refuse(__LINE__);
}

// Walks the layers from the bottom up. Each adds its energy, weighted by the ink already below it;
// the substrate's energy comes in at the end, and the pigment-white correction then works on the
// finished XYZ. With rules off, ink properties play no part. No layers at all gives the bare
// substrate.
void COverlaySimple::pixel(const int* d, int models, bool rules, unsigned short* xyz) const {
  const auto& trap = trappingFactors();
  const int L = std::min(models, kLayers);
  const float* base = energyOf(0, 255);
  float sum[3] = {0, 0, 0};
  int below = 0, whiteDensity = 0, whiteSet = 0;
  bool whiteOnTop = false;
  for (int i = 0; i < L; ++i) {
    const int slot = layerMap_[static_cast<std::size_t>(i)];
    // The factor is read before the layer's own density joins the sum. With densities 255 and 100,
    // the lower layer takes entry 0 and the upper one entry 255. The largest sum below a 66th
    // layer is 65 * 255 = 16575, within the 16896 entries.
    const float f = trap[static_cast<std::size_t>(std::clamp(below, 0, kTrappingEntries - 1))];
    below += d[i];
    const _EBaseColorProperties p = slots_[static_cast<std::size_t>(slot)].property;
    if (rules && p == BCP_Opaque && d[i] > 0) {
      // An opaque ink hides everything below it.
      const float* e = energyOf(slot, 255);
      for (int c = 0; c < 3; ++c) sum[c] = e[c] + base[c];
      // below has already counted this ink and those it hides, so layers above still take their
      // trapping factor from the whole sum.
      continue;
    }
    const float* e = energyOf(slot, d[i]);
    for (int c = 0; c < 3; ++c) sum[c] += f * e[c];
    // The densest pigment white decides the correction. The comparison is strict, so of two whites
    // at 120 the lower one is kept. The white counts as topmost only in the last layer, even if
    // the layers over it have density 0 here.
    if (rules && p >= BCP_PigmentWhiteMinus4 && p <= BCP_PigmentWhitePlus4 && d[i] > 0 && d[i] > whiteDensity) {
      whiteDensity = d[i];
      // The property's value serves directly as the column of the correction tables.
      whiteSet = p;
      whiteOnTop = i == L - 1;
    }
  }
  CRemission remission;
  for (int c = 0; c < 3; ++c) remission[c] = std::max(sum[c] + base[c], 0.0f);
  remission.GetXYZReflection(xyz);
  if (whiteDensity > 0) correctPigmentWhite(xyz, whiteDensity, whiteSet, whiteOnTop);
}

// Simulates one set of densities with the colours the slots hold now: no colorway is loaded, and
// opaque and pigment-white inks are treated like others.
HRESULT COverlaySimple::overlithDensityToXYZ(const int* u_pinSrcDensities, int iModels,
                                             unsigned short* u_pusXYZDstBuffer) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pinSrcDensities);
  VEYRA_REQUIRE_OUT(u_pusXYZDstBuffer);
  if (iModels < 0) refuse(__LINE__);
  const int L = std::min(iModels, kLayers);
  int d[kLayers];
  // Densities index the 256-level tables, so 300 becomes 255 and -5 becomes 0.
  for (int i = 0; i < L; ++i) d[i] = std::clamp(u_pinSrcDensities[i], 0, 255);
  std::shared_lock g(lock_);
  requireSlotsFor(L);
  // pixel would weight a single layer with the trapping entry for sum 0, which the settings need
  // not make 1.
  if (L == 1) {
    // One ink alone carries no trapping factor.
    const float* e = energyOf(layerMap_[0], d[0]);
    const float* base = energyOf(0, 255);
    CRemission remission;
    for (int c = 0; c < 3; ++c) remission[c] = std::max(e[c] + base[c], 0.0f);
    remission.GetXYZReflection(u_pusXYZDstBuffer);
  } else {
    pixel(d, L, false, u_pusXYZDstBuffer);
  }
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Colours and properties of the colorway's screens into slots 0 to count - 1. The
// calculators tell this overlay of their new colours, so no slot lock is held here.
void COverlaySimple::refreshColorway(IPattern* pattern, int colorway) {
  // The start value of -100 makes the first call with any other number load the colours.
  if (colorway == cachedColorway_) return;
  VEYRA_REQUIRE_IN(pattern);
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short shown = static_cast<unsigned short>(colorway);
  // A negative number asks for the colorway the pattern currently shows.
  if (colorway < 0) VEYRA_CHECK(info->GetCurrentColorway(&shown), info.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(shown, header.ReleaseAndGetAddressOf()), info.Get());
  VEYRA_REQUIRE_IN(header.Get());
  unsigned short screens = 0;
  char blotch = 0;
  VEYRA_CHECK(header->GetNrOfScreens(&screens, &blotch), header.Get());
  // Without a blotch one more slot is filled than there are screens: 5 screens use slots 0 to 5,
  // with a blotch slots 0 to 4.
  const int count = screens + (blotch ? 0 : 1);
  if (count > kLayers) refuse(__LINE__);
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(header.As(colours.ReleaseAndGetAddressOf()), header.Get());
  // References of its own keep the calculators alive after the lock is released, even if a slot is
  // emptied meanwhile.
  std::vector<ComPtr<ICOMHalftone>> calculators;
  {
    std::shared_lock g(lock_);
    for (int i = 0; i < count; ++i) calculators.push_back(slots_[static_cast<std::size_t>(i)].calculator);
  }
  for (int i = 0; i < count; ++i) {
    ICOMHalftone* calculator = calculators[static_cast<std::size_t>(i)].Get();
    if (!calculator) refuse(__LINE__);
    const auto screen = static_cast<unsigned short>(i);
    float xyz[3];
    VEYRA_CHECK(colours->GetXYZColor(screen, &xyz[0], &xyz[1], &xyz[2]), colours.Get());
    VEYRA_CHECK(calculator->setXYZ(xyz), calculator);  // resets the property
    ComPtr<IBaseColor> colour;
    VEYRA_CHECK(colours->GetColor(screen, colour.ReleaseAndGetAddressOf()), colours.Get());
    VEYRA_REQUIRE_IN(colour.Get());
    _EBaseColorProperties property = BCP_None;
    VEYRA_CHECK(colour->GetProperty(&property), colour.Get());
    // Has to follow setXYZ, which would wipe a property set earlier.
    VEYRA_CHECK(calculator->setProperty(property), calculator);
  }
  // The slots were unlocked in between, so one may have been emptied or given another calculator;
  // the property is therefore read from whatever the slot holds now.
  std::unique_lock g(lock_);
  for (int i = 0; i < count; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.calculator) VEYRA_CHECK(slot.calculator->getProperty(&slot.property), slot.calculator.Get());
  }
  // Recorded last, so that a failure on the way makes the next call load the colorway again.
  cachedColorway_ = colorway;
}

// Each row is computed as XYZ triples and then packed into the destination. The shared lock is
// held for the whole rectangle, so every row sees the same tables and a colour change waits for
// the last one.
void COverlaySimple::render(const Rectangle& r, bool lab) {
  // Starts inside both buffers; the rectangle is clipped to both.
  if (r.srcX > r.srcW || r.srcY > r.srcH || r.dstX > r.dstW || r.dstY > r.dstH) refuse(__LINE__);
  // Clips to the source, then to the destination, in 64 bits so that start plus width cannot wrap.
  // With srcX 90, srcW 100, width 50, dstX 5 and dstW 12, the source leaves 10 pixels and the
  // destination 7. The check above keeps the subtractions from going below zero.
  const std::uint64_t w =
      std::min<std::uint64_t>(std::min<std::uint64_t>(std::uint64_t{r.srcX} + r.width, r.srcW) - r.srcX + r.dstX,
                              r.dstW) -
      r.dstX;
  const std::uint64_t h =
      std::min<std::uint64_t>(std::min<std::uint64_t>(std::uint64_t{r.srcY} + r.height, r.srcH) - r.srcY + r.dstY,
                              r.dstH) -
      r.dstY;
  // An empty rectangle succeeds before the buffers are checked, so they may be null then.
  if (w == 0 || h == 0) return;
  VEYRA_REQUIRE_OUT(r.dst);
  if (r.models > 0) VEYRA_REQUIRE_IN(r.sources);
  std::vector<unsigned short> line(w * 3);  // one destination row of XYZ triples
  const int L = std::min(r.models, kLayers);
  std::shared_lock g(lock_);
  requireSlotsFor(L);
  int d[kLayers];
  for (std::uint64_t row = 0; row < h; ++row) {
    const std::uint64_t from = (r.srcY + row) * r.srcW + r.srcX;
    for (std::uint64_t c = 0; c < w; ++c) {
      // A layer without a density buffer is simulated at density 254 on every pixel.
      for (int k = 0; k < L; ++k) d[k] = r.sources[k] ? r.sources[k][from + c] : 254;
      // The opaque and pigment-white rules apply only once prepareLayers has mapped at least one
      // layer.
      pixel(d, L, layersPrepared_, &line[c * 3]);
    }
    auto* out = reinterpret_cast<unsigned char*>(r.dst + (r.dstY + row) * r.dstW + r.dstX);
    if (lab)
      XYZTobaLX(line.data(), out, static_cast<int>(w));
    else
      XYZToBGRA(line.data(), out, static_cast<int>(w));
  }
}

// The colorway must be loaded before render takes the shared lock: the calculators' notifications
// need the exclusive lock and would otherwise wait for this very thread.
HRESULT COverlaySimple::simulate(const Rectangle& r, IPattern* pattern, int colorway, bool lab) {
  VEYRA_COM_TRY
  if (r.models < 0) refuse(__LINE__);
  refreshColorway(pattern, colorway);
  render(r, lab);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The unnamed constant alpha has no effect on the result.
HRESULT COverlaySimple::overlithL08ToTRC(unsigned char* const* src, int models, unsigned int srcW, unsigned int srcH,
                                         unsigned int srcX, unsigned int srcY, unsigned int* dst, unsigned int dstW,
                                         unsigned int dstH, unsigned int dstX, unsigned int dstY, unsigned char,
                                         unsigned int width, unsigned int height, IPattern* pattern, int colorway) {
  return simulate({src, models, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, width, height}, pattern, colorway,
                  false);
}

// Differs from overlithL08ToTRC only in the packing of the finished rows, by XYZTobaLX instead of
// XYZToBGRA.
HRESULT COverlaySimple::overlithL08ToLab(unsigned char* const* src, int models, unsigned int srcW, unsigned int srcH,
                                         unsigned int srcX, unsigned int srcY, unsigned int* dst, unsigned int dstW,
                                         unsigned int dstH, unsigned int dstX, unsigned int dstY, unsigned char,
                                         unsigned int width, unsigned int height, IPattern* pattern, int colorway) {
  return simulate({src, models, srcW, srcH, srcX, srcY, dst, dstW, dstH, dstX, dstY, width, height}, pattern, colorway,
                  true);
}

}  // namespace veyra::screening
