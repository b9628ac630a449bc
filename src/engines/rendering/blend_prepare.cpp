// The blend stage's preparation: from the record list, the design and the settings, every
// value the composition of a tile reads.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engines/rendering/blend_renderer_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/screen_tint_curve.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/colorref.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"

namespace veyra::rendering {

namespace {

// A raster graph from the task allocator, freed when it goes.
struct Graph {
  int size = 0;
  unsigned short* values = nullptr;
  Graph() = default;
  // A copy would leave two owners of one block, and the second destructor would free it again.
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  ~Graph() { CoTaskMemFree(values); }
  // Entry i, the last one repeated past the end, clamped to 12 bits; 0 for an empty graph.
  unsigned at(long i) const {
    if (size <= 0 || !values) return 0;
    return std::min<unsigned>(values[std::min<long>(i, size - 1)], 4095);
  }
};

// Record 0 is the ground, records 1 to picture are the pictures, and the screens follow up to
// maskStart. With picture 2 and screen 3, maskStart is 5 and records 3 and 4 pass, because the
// screen length also counts record 0.
bool isScreen(const BlendPlan& p, int i) { return i > p.picture && i < p.maskStart; }

std::uint32_t packedXyz(IBaseColor* colour) {
  float xyz[3] = {0, 0, 0};
  VEYRA_CHECK(colour->GetXYZ(&xyz[0], &xyz[1], &xyz[2]), colour);
  unsigned short words[3];
  for (int c = 0; c < 3; ++c)
    words[c] = static_cast<unsigned short>(std::clamp(std::trunc(xyz[c] * 327.68 + 0.5), 0.0, 65535.0));
  unsigned char out[4] = {0, 0, 0, 0};
  XYZTobaLX(words, out, 1);
  std::uint32_t v = 0;
  std::memcpy(&v, out, 4);
  return v & 0xFFFFFFu;
}

// Scales 12-bit densities to bytes by integer division: 4095 gives 255 and 2048 gives 127. A
// two-tone screen has only the graph entries 0 and 1, which go to the values 0 and 255; the values
// between stay 0.
void fillByteTable(DensityTable& t, int halftone, const Graph& g) {
  t.l08.assign(256, 0);
  if (halftone == HalftoneMode_2) {
    t.l08[0] = static_cast<std::uint8_t>(g.at(0) * 255 / 4095);
    t.l08[255] = static_cast<std::uint8_t>(g.at(1) * 255 / 4095);
    return;
  }
  for (int i = 0; i < 256; ++i) t.l08[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(g.at(i) * 255 / 4095);
}

void fillWordTable(DensityTable& t, int halftone, const Graph& g) {
  t.l12.assign(65536, 0);
  if (halftone == HalftoneMode_2) {
    t.l12[0] = static_cast<std::uint16_t>(g.at(0));
    // Every word from 4095 up counts as full tone, so a value above the 12-bit range still finds
    // an entry.
    std::fill(t.l12.begin() + 4095, t.l12.end(), static_cast<std::uint16_t>(g.at(1)));
    return;
  }
  for (long v = 0; v < 65536; ++v) t.l12[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(g.at(v));
}

}  // namespace

// Fills one record's table from its raster graph and relies on prepare having sized the tables to
// the records. While simulating it fills only the tones; otherwise it fills the byte or the word
// table, by the pixmap type.
void CBlendRenderer::densityTable(int i, const _structOverlayCalc& e, IScreenInfo* screens) {
  DensityTable& t = plan_.tables[static_cast<std::size_t>(i)];
  const bool simulating =
      plan_.displayMode == DisplayMode_NormalSimulation || plan_.displayMode == DisplayMode_OverlaySimulation;
  Graph g;
  if (simulating) {
    // The bound preprocessor answers for its own screen alone; the other screens take the graph
    // stored with the design.
    if (simulation_ && simulationScreen_ == static_cast<short>(e.usScreenNr))
      VEYRA_CHECK(simulation_->GetSimRasterGraph(&g.size, &g.values), simulation_.Get());
    else
      VEYRA_CHECK(screens->GetSimRasterGraph(e.usScreenNr, &g.size, &g.values), screens);
    // The raster engine reads 256 tones indexed by density.
    t.tones.assign(256, 0);
    if (e.eHalftoneMode == HalftoneMode_2) {
      t.tones[0] = static_cast<std::uint16_t>(g.at(0));
      t.tones[255] = static_cast<std::uint16_t>(g.at(1));
    } else {
      for (int k = 0; k < 256; ++k) t.tones[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(g.at(k));
    }
    return;
  }
  if (output_ && outputScreen_ == static_cast<short>(e.usScreenNr))
    VEYRA_CHECK(output_->GetOutputRasterGraph(&g.size, &g.values), output_.Get());
  else
    VEYRA_CHECK(screens->GetRasterGraph(e.usScreenNr, &g.size, &g.values), screens);
  if (e.ePixmapType == PixmapType_L12Expanded)
    fillWordTable(t, e.eHalftoneMode, g);
  else
    fillByteTable(t, e.eHalftoneMode, g);
}

// Each path that returns normally appends exactly one pair, which keeps the list in step with the
// leaders; prepare calls this right after it adds a leader.
void CBlendRenderer::flashLimits(const _structOverlayCalc& e, IScreenInfo* screens) {
  float lowest = 0, highest = 0;
  VEYRA_CHECK(screens->GetDotSize(e.usScreenNr, &lowest, &highest), screens);
  Graph g;
  if (output_ && outputScreen_ == static_cast<short>(e.usScreenNr))
    VEYRA_CHECK(output_->GetOutputRasterGraph(&g.size, &g.values), output_.Get());
  else
    VEYRA_CHECK(screens->GetRasterGraph(e.usScreenNr, &g.size, &g.values), screens);
  // Dot sizes in percent become 12-bit densities: 50 gives 2047. Negative sizes are raised to 0
  // before the cast to unsigned.
  const auto lower = static_cast<unsigned>(std::max(0.0, std::trunc(lowest * 40.95)));
  const auto upper = static_cast<unsigned>(std::max(0.0, std::trunc(highest * 40.95)));
  long a = 0, b = 0;
  // Finds the last entry at or below the lower limit and the last one under the upper. For the
  // graph 0, 1000, 2000, 3000, 4095 and sizes 25 and 75 the limits are 1023 and 3071, so a is 1
  // and b is 3. With no match the index stays 0.
  for (int k = 0; k < g.size && g.values; ++k) {
    if (g.values[k] <= lower) a = k;
    if (g.values[k] < upper) b = k;
  }
  const int mode = e.eHalftoneMode;
  if (mode != HalftoneMode_2 && mode != HalftoneMode_256 && mode != HalftoneMode_4096) {
    // The low limit lies above the high one, so no value falls between them, and the leader still
    // has its entry.
    plan_.flashLimits.push_back({0x7FFFFFFFu, 0});
    return;
  }
  // The graph indices 0 and 1 of a two-tone screen stand for the pixel values 0 and 255. When both
  // dot sizes are equal, a can pass b, since only its test accepts an equal density; the min and
  // max below restore the order.
  if (mode == HalftoneMode_2) a *= 255, b *= 255;
  plan_.flashLimits.push_back({static_cast<std::uint32_t>(std::min(a, b)), static_cast<std::uint32_t>(std::max(a, b))});
}

// Only a screen with a curve asks more than the interface query. The curve is optional: a screen
// the header does not answer for (an overlay entry of its own) is drawn as every screen was.
void CBlendRenderer::tintTable(int index, const _structOverlayCalc& e, IScreenInfo* screens) {
  ComPtr<IScreenTintCurve> curves;
  if (FAILED(queryInterface(screens, &curves)) || !curves) return;
  std::array<float, 3 * IScreenTintCurve::kMostSamples> xyz{};
  unsigned short samples = 0;
  if (FAILED(curves->GetTintCurve(e.usScreenNr, IScreenTintCurve::kMostSamples, xyz.data(), &samples))) return;
  // The count comes from the other object and must fit the local array before the curve is read.
  if (samples < IScreenTintCurve::kFewestSamples || samples > IScreenTintCurve::kMostSamples) return;
  BlendPlan& p = plan_;
  const std::size_t i = static_cast<std::size_t>(index);
  p.tables[i].tint = tintCoverage(xyz.data(), samples, p.colours[i], p.lab());
}

// Rebuilds all per-record values of the plan. The records and their lengths must be set first; the
// callers run it again whenever the records, the display mode or the flash display change.
void CBlendRenderer::prepare() {
  readPreview();
  if (!pattern_) return;
  BlendPlan& p = plan_;
  const _EDisplayMode mode = p.displayMode;
  if (mode == DisplayMode_OverlaySimulation && !records_->overlay)
    VEYRA_CHECK(pattern_->GetOverlayCalc(records_->overlay.ReleaseAndGetAddressOf()), pattern_.Get());

  ComPtr<IScreenInfoHeader> screensHeader;
  ComPtr<IScreenInfo> screens;
  ComPtr<IImageModelContainerHeader> models;
  VEYRA_CHECK(pattern_->GetScreenInfoHeader(screensHeader.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_CHECK(pattern_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_CHECK(pattern_->GetImageModelContainerHeader(models.ReleaseAndGetAddressOf()), pattern_.Get());
  unsigned short cmykSets = 0, packages = 0;
  if (screensHeader) VEYRA_CHECK(screensHeader->GetNrOfCMYKs(&cmykSets), screensHeader.Get());
  if (models) VEYRA_CHECK(models->GetNrOfPackages(&packages), models.Get());
  p.nrOfCmyks = cmykSets;

  const auto n = static_cast<std::size_t>(records_->entire);
  // Assigning replaces every entry, so no colour or table of an earlier preparation survives for a
  // record that the loop below passes over.
  p.colours.assign(n, 0);
  p.tables.assign(n, DensityTable{});
  p.groups.clear();
  p.leaders.clear();
  p.flashLimits.clear();
  p.marksPresent = false;
  p.lastCmyk = -1;
  p.firstCmyk = 0x7FFFFFFF;
  p.cmykGroups.assign(packages, CmykGroup{-1, -1, -1, -1, -1});

  const bool density = mode == DisplayMode_Density || mode == DisplayMode_Dotsize;
  const bool simulating = mode == DisplayMode_NormalSimulation || mode == DisplayMode_OverlaySimulation;
  const bool cmykShown = mode == DisplayMode_Normal || mode == DisplayMode_NormalSimulation;
  const std::uint32_t black = p.lab() ? 0x7F7Fu : 0u;
  const _structOverlayCalc* r = records_->entries;
  for (int i = 0; i < records_->entire; ++i) {
    const _structOverlayCalc& e = r[i];
    const bool screen = isScreen(p, i);
    if (screen) {
      unsigned short position = packages;
      // A record without a package gets a CMYK group of its own, appended behind those of the
      // packages.
      if (e.usPackageNr == 0xFFFF) {
        p.cmykGroups.push_back(CmykGroup{-1, -1, -1, -1, -1});
        position = static_cast<unsigned short>(p.cmykGroups.size() - 1);
      } else if (models) {
        VEYRA_CHECK(models->GetPackagePosition(e.usPackageNr, &position), models.Get());
      }
      // The first screen always opens a group, so the record before it is never compared. Screen
      // numbers 4, 4, 7 give one group of two records and one of a single record.
      if (i == p.picture + 1 || e.usScreenNr != r[i - 1].usScreenNr) {
        p.groups.push_back(ScreenGroup{i, 0});
        if (e.usModelPos != kFlatColourModel) {
          p.leaders.push_back(i);
          if (e.pboMarked || (n > 0 && r[0].pboMarked)) p.marksPresent = true;
          if (p.flashDisplay && screens) flashLimits(e, screens.Get());
        }
      }
      ++p.groups.back().count;
      if (cmykShown && e.eCMYKProperty >= CMYKProperty_Cyan && e.eCMYKProperty <= CMYKProperty_Black &&
          e.usModelPos != kFlatColourModel && position < p.cmykGroups.size()) {
        p.lastCmyk = i;
        p.firstCmyk = std::min(p.firstCmyk, i);
        CmykGroup& g = p.cmykGroups[position];
        // This slot tells the drawing whether the group holds anything. In the colour slots a
        // later record of the same colour replaces an earlier one.
        if (g[kCmykFirst] < 0) g[kCmykFirst] = i;
        g[static_cast<std::size_t>(e.eCMYKProperty - CMYKProperty_Cyan)] = i;
      }
    }
    if (density && e.usModelPos == kFlatColourModel) continue;
    // As a short, the two special model positions 0xFFFE and 0xFFFF are negative, so flat colours
    // and records not drawn get no tones.
    if (simulating && screen && static_cast<short>(e.usModelPos) >= 0 && screens) densityTable(i, e, screens.Get());
    std::uint32_t& colour = p.colours[i];
    if (density && screen) {
      colour = black;
      if (screens) densityTable(i, e, screens.Get());
    } else if (density && i == 0) {
      colour = p.lab() ? 0xFF7F7Fu : 0xFFFFFFu;
    } else if (e.pIBaseColor) {
      if (p.lab()) {
        colour = packedXyz(e.pIBaseColor);
      } else {
        unsigned int trc = 0;
        VEYRA_CHECK(e.pIBaseColor->GetTrcColor(&trc), e.pIBaseColor);
        colour = trc & 0xFFFFFFu;
      }
      // In flat display every value but 0 covers fully.
      if (mode == DisplayMode_Flat) {
        DensityTable& t = p.tables[i];
        t.l08.assign(256, 255);
        t.l08[0] = 0;
      }
      // The curve is compared with the record's colour, so this has to follow its assignment
      // above.
      if (mode == DisplayMode_Normal && screen && screens) tintTable(i, e, screens.Get());
    } else if (p.quickMask != 0 && i == p.quickMask) {
      unsigned long bgr = 0;
      if (ComPtr<IGeneralSettings> s = settingsStoreOrNone()) VEYRA_CHECK(s->GetQuickMaskColor(&bgr), s.Get());
      const std::uint32_t rgb = RgbFromColorRef(static_cast<std::uint32_t>(bgr), 0);
      colour = p.lab() ? rgbToPackedLab(rgb) : rgb;
    } else {
      colour = black;
    }
  }
  // Runs after the loop because only then is lastCmyk settled. With a blend opacity of 0 the
  // screens are not composed and no transform is needed.
  if (!cmyk_ && p.lastCmyk >= 0 && p.blendOpacity != 0) {
    createCmykTransform();
    loadCmykSource();
  }
  p.checkerColour = p.lab() ? 0xCE7F7Fu : 0xC8C8C8u;
  p.plainColour = p.lab() ? 0xFF7F7Fu : 0xFFFFFFu;
}

}  // namespace veyra::rendering
