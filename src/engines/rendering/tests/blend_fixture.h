/*
 * Builds a random but repeatable scene from a seed, renders it with the real blend stage and
 * compares the result pixel by pixel with an independent composition. build() makes the records,
 * binds them to the stage, fills the tile buffers and then describes the same scene to the oracle;
 * render() and expectOracle() follow in that order. Both sides share record indices, so record i,
 * buffer slot i and the oracle's entry i belong together. The oracle holds copies of the records
 * and pixels, so a test that changes them after build() has to call describe() again before the
 * oracle knows of it.
 */
#pragma once
// The blend stage's tests: a seeded scene of records and tile buffers, bound to the real
// stage through BlendDesign, and the same scene described to the oracle.
#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstdio>
#include <random>

#include "engines/rendering/tile_buffers_p.h"
#include "framework/interfaces/blend_renderer.h"
#include "framework/qv_error.h"
#include "funclib/colour_conversion/colour_conv_init.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "testsupport/blend_design.h"
#include "testsupport/blend_oracle.h"

namespace veyra::test::blend {

using veyra::rendering::TileBufferStore;

// The rendered rectangle is by default smaller than the tile, 37 by 23 in 41 by 26, which leaves a
// strip at the right and bottom where expectOracle() can see stray writes.
struct SceneSetup {
  unsigned seed = 1;
  int screens = 4;   // screen groups
  int maxGroup = 3;  // records per group
  int bits = 8;      // 8, 12, or 0 for both mixed
  int pictures = 1, masks = 1, alphaMasks = 1;
  bool quickMask = false, marks = false, flash = false, flats = true;
  bool lab = false, groundShown = true;
  _EDisplayMode mode = DisplayMode_Normal;
  _ERenderUse use = RenderUse_Normal;
  _EQuickMaskDisplayMode quickMode = QuickMaskDisplayMode_Contour;
  // In tenths, clamped to 10; 0xFFFF stands for no blend opacity at all, which differs from 10.
  unsigned short blendOpacity = 0xFFFF;
  int w = 37, h = 23, tileWidth = 41, tileHeight = 26, viewX = -13, viewY = 7;
  int quickExtendX = 3, quickExtendY = 3, quickOffsetX = 1, quickOffsetY = 1;
  int graphLength = 0;          // raster graphs of this length, 0 for 256 or 4096
  unsigned short graphTop = 0;  // and values up to this, above 4095 included
  double zoom = 1;
  int cmykGroups = 0;  // before the screens, one package each; the second lacks yellow
};

inline const char* const kCmykProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
inline const char* const kMonitorProfile = "/usr/share/color/icc/sRGB.icc";

// A bare Little CMS transform of planar CMYK through the CMYK profile to the monitor
// profile (BGRA) or to XYZ D50 (packed Lab), at the process-wide display intent.
class BareCmyk {
 public:
  // The profiles can be closed at once because a Little CMS transform doesn't need them after its
  // creation. A failed creation leaves a null handle, which valid() reports.
  explicit BareCmyk(bool lab) : lab_(lab) {
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(kCmykProfile, "r");
    cmsHPROFILE out = lab ? cmsCreateXYZProfile() : cmsOpenProfileFromFile(kMonitorProfile, "r");
    t_ = cmsCreateTransform(cmyk, TYPE_CMYK_8_PLANAR, out, lab ? TYPE_XYZ_16 : TYPE_BGRA_8,
                            static_cast<cmsUInt32Number>(DllGetRenderingIntent()), 0);
    cmsCloseProfile(cmyk);
    cmsCloseProfile(out);
  }
  ~BareCmyk() {
    if (t_) cmsDeleteTransform(t_);
  }
  // The object owns the transform handle; a copy would delete it a second time.
  BareCmyk(const BareCmyk&) = delete;
  BareCmyk& operator=(const BareCmyk&) = delete;
  bool valid() const { return t_ != nullptr; }
  // The four planes must lie w bytes apart, because cmsDoTransform takes the pixel count as the
  // distance between planes. For Lab the transform gives three 16-bit XYZ words a pixel, which are
  // then packed in a second step.
  void operator()(const std::uint8_t* planes, std::uint32_t* line, int w) const {
    if (!lab_) {
      cmsDoTransform(t_, planes, line, static_cast<cmsUInt32Number>(w));
      return;
    }
    std::vector<unsigned short> xyz(3 * static_cast<std::size_t>(w));
    cmsDoTransform(t_, planes, xyz.data(), static_cast<cmsUInt32Number>(w));
    XYZ_D50TobaLX(xyz.data(), reinterpret_cast<unsigned char*>(line), w);
  }

 private:
  bool lab_;
  cmsHTRANSFORM t_ = nullptr;
};

// Gives -1 when the object doesn't offer IQVError.
inline int stageError(IUnknown* obj) {
  ComPtr<IQVError> e = ComPtr<IUnknown>(obj).As<IQVError>();
  int n = -1;
  if (e) e->GetError(&n);
  return n;
}

// Packs L, a and b into bytes from high to low, rounding by the added half. L 100 with a and b 0
// gives 255.5, 127.5 and 127.5, cut to 0xFF7F7F, which is the plain Lab ground in describe().
inline std::uint32_t packedLabOf(std::uint32_t rgb) {
  const float in[3] = {float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF)};
  float lab[3];
  RGBToLab(in, lab);
  const auto byte = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 255.0)); };
  return byte(lab[0] * 2.55 + 0.5) << 16 | byte(lab[1] + 127.5) << 8 | byte(lab[2] + 127.5);
}

// Scales XYZ so that 100 becomes 32768, the 16-bit encoding of 1.0 in ICC profiles, and clamps to
// the word's range before the cast. The top byte is masked off so that colours compare by their
// three channels.
inline std::uint32_t packedXyzOf(float x, float y, float z) {
  const float xyz[3] = {x, y, z};
  unsigned short words[3];
  for (int c = 0; c < 3; ++c)
    words[c] = static_cast<unsigned short>(std::clamp(std::trunc(xyz[c] * 327.68 + 0.5), 0.0, 65535.0));
  std::uint32_t v = 0;
  XYZTobaLX(words, reinterpret_cast<unsigned char*>(&v), 1);
  return v & 0xFFFFFFu;
}

class BlendTest : public ::testing::Test {
 public:
  // The colour conversion state is shared by the whole process, so whatever an earlier test left
  // is released before this one initializes it, and the stage is created only afterwards.
  void SetUp() override {
    CCM_ReleaseAll();
    veyra::colour_conversion::DisplaySettings d;
    d.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kFreeMonitorProfile);
    CCM_Initialize(d);
    ASSERT_EQ(createInstance<IBlendRenderer>(CLSID_BlendRenderer, stage.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    // The stage is let go before the colour state, the reverse of SetUp.
    stage = nullptr;
    CCM_ReleaseAll();
  }

  // Builds the design and the oracle's scene from the setup, binds the stage, fills the buffers.
  void build(const SceneSetup& setup) {
    std::mt19937 rng(setup.seed);
    // All random values come from one generator in the order of the calls. An added, removed or
    // moved draw therefore changes everything after it for the same seed.
    const auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    published.settings->space = setup.lab ? RenderingColorSpace_LAB : RenderingColorSpace_RGB;
    design = makeComObject<BlendDesign>();
    design->displayMode = setup.mode;
    design->quickMaskMode = setup.quickMode;
    design->blendOpacity = setup.blendOpacity;
    design->colorway->groundShown = setup.groundShown;
    auto& recs = design->records;
    // Returns the new record's index, not a reference, since a later push_back may move the
    // records. An alpha mask of -1 and a colour of -1 both mean none.
    const auto add = [&](unsigned short package, unsigned short model, int type, int halftone, unsigned short screen,
                         unsigned short opacity, int colour) {
      BlendDesign::Record rec;
      rec.e.usPackageNr = package;
      rec.e.usModelPos = model;
      rec.e.ePixmapType = type;
      rec.e.eHalftoneMode = halftone;
      rec.e.usScreenNr = screen;
      rec.e.usModelOpacity = opacity;
      rec.e.usRepeat = 1;
      rec.e.shAlphaMask = -1;
      rec.colour = colour;
      recs.push_back(rec);
      return static_cast<int>(recs.size()) - 1;
    };
    const auto randomRgb = [&] { return std::uint32_t(uni(0, 0xFFFFFF)); };
    const auto colourOf = [&] {
      return design->addColour(randomRgb(), float(uni(0, 950)) / 10, float(uni(0, 1000)) / 10,
                               float(uni(0, 1080)) / 10);
    };
    // Gives 255 half of the time, 200 a quarter and any value for the rest. The random entry is
    // drawn even when another is picked, so each call takes two draws.
    const auto opacity = [&] {
      return static_cast<unsigned short>(std::array<int, 4>{255, 200, 255, uni(0, 255)}[uni(0, 3)]);
    };
    // The order of the records is fixed: the ground at 0, pictures, CMYK separations, screens,
    // masks, the quick mask, then alpha masks. The counts set further down and the tests' own
    // indices, such as pictures + 1 for the first screen record, rest on it.
    add(0xFFFF, 0xFFFF, PixmapType_None, HalftoneMode_2, 0, 255, colourOf());
    for (int i = 0; i < setup.pictures; ++i) add(0, 0, PixmapType_TrCExpanded, 0, 0, opacity(), -1);
    unsigned short screenNr = 1;
    if (setup.cmykGroups > 0) {
      design->screens->cmykSets = static_cast<unsigned short>(setup.cmykGroups);
      // Covers the package numbers handed out below, g for CMYK groups and k for members of a
      // screen group.
      design->packages->packages = static_cast<unsigned short>(std::max(setup.cmykGroups, setup.maxGroup));
      design->profile->cmyk = fileBytes(kCmykProfile);
      published.settings->monitorProfile = QString::fromLatin1(kMonitorProfile);
    }
    for (int g = 0; g < setup.cmykGroups; ++g) {
      // A group's opacity sits on its cyan record; the other separations carry 255, and they are
      // also kept from alpha masks further down.
      const unsigned short groupOpacity = g == 0 ? 255 : opacity();
      for (int c = 0; c < 4; ++c) {
        if (g == 1 && c == 2) continue;
        const bool twelve = setup.bits == 12 || (setup.bits == 0 && uni(0, 2) == 0);
        const int i =
            add(static_cast<unsigned short>(g), static_cast<unsigned short>(20 + c),
                twelve ? PixmapType_L12Expanded : PixmapType_L08Expanded, twelve ? HalftoneMode_4096 : HalftoneMode_256,
                screenNr++, c == 0 ? groupOpacity : 255, colourOf());
        recs[i].e.eCMYKProperty = CMYKProperty_Cyan + c;
      }
    }
    for (int g = 0; g < setup.screens; ++g, ++screenNr) {
      const int colour = colourOf();
      // About one group in six is a flat, a single record without a buffer. The loop still raises
      // screenNr on continue, so each group keeps its own number.
      if (setup.flats && uni(0, 5) == 0) {
        add(0, kFlat, PixmapType_None, HalftoneMode_2, screenNr, opacity(), colour);
        continue;
      }
      const int count = uni(1, setup.maxGroup);
      for (int k = 0; k < count; ++k) {
        // Drawn for each record, so with bits 0 one group can mix 8 and 12 bit members.
        const bool twelve = setup.bits == 12 || (setup.bits == 0 && uni(0, 1) == 1);
        const int halftone = uni(0, 4) == 0 ? HalftoneMode_2 : twelve ? HalftoneMode_4096 : HalftoneMode_256;
        const int i =
            add(static_cast<unsigned short>(k), static_cast<unsigned short>(g),
                twelve ? PixmapType_L12Expanded : PixmapType_L08Expanded, halftone, screenNr, opacity(), colour);
        recs[i].e.usRepeat = static_cast<unsigned short>(count);
        recs[i].e.boBkgFlag = static_cast<char>(uni(0, 1));
        // Only a group's first record gets marks, and only about half of the groups; one entry in
        // four is then set.
        if (setup.marks && k == 0 && uni(0, 1)) {
          recs[i].marked.resize(256);
          for (auto& m : recs[i].marked) m = static_cast<char>(uni(0, 3) == 0);
        }
      }
    }
    // This count includes the ground, so screen + picture is the index of the first mask. With one
    // picture and four screen records there are 6 records so far: screen is 5, and masks start at
    // 6.
    design->screen = static_cast<int>(recs.size()) - setup.pictures;
    design->picture = setup.pictures;
    for (int m = 0; m < setup.masks; ++m)
      add(0, 0, PixmapType_L08Expanded, 0, static_cast<unsigned short>(m), 255, colourOf());
    if (setup.quickMask) add(0, 0, PixmapType_L08Expanded, HalftoneMode_256, 99, 255, -1);
    // The quick mask is counted as the last mask, which is how fillBuffers() and describe() find
    // it. Alpha masks follow outside all three counts and are reached only by index.
    design->mask = setup.masks + (setup.quickMask ? 1 : 0);
    const int firstAlpha = static_cast<int>(recs.size());
    for (int a = 0; a < setup.alphaMasks; ++a) add(0, 0, PixmapType_L08Expanded, 0, 0, 255, -1);
    if (setup.alphaMasks > 0) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(firstAlpha); ++i) {
        const bool picture = i >= 1 && i <= static_cast<std::size_t>(setup.pictures);
        const bool screen = i > static_cast<std::size_t>(setup.pictures) &&
                            i < static_cast<std::size_t>(design->screen + setup.pictures);
        const bool separation = recs[i].e.eCMYKProperty != 0 && recs[i].e.eCMYKProperty != CMYKProperty_Cyan;
        // The draw comes last in the condition, so it is taken only for records that may have an
        // alpha mask: the ground, pictures, screens and cyan separations, about one in three of
        // them.
        if ((i == 0 || picture || screen) && !separation && uni(0, 2) == 0)
          recs[i].e.shAlphaMask = static_cast<short>(firstAlpha + uni(0, setup.alphaMasks - 1));
      }
    }
    // The ground gets a mark table with nothing set, which is enough for describe() to report
    // marks even if no screen drew any.
    if (setup.marks) {
      recs[0].e.usRepeat = 1;
      recs[0].marked.assign(256, 0);
    }
    // Raster graphs for the dot-size tables and flash limits.
    for (unsigned short s = 1; s < screenNr; ++s) {
      std::vector<unsigned short> graph(setup.graphLength > 0 ? setup.graphLength : uni(0, 1) ? 256 : 4096);
      // The graph rises with noise of up to 300, so neighbouring values may fall; index 10 of 256
      // gives 160 to 460. A graphTop replaces this with unordered values that may exceed 4095.
      for (std::size_t k = 0; k < graph.size(); ++k)
        graph[k] = static_cast<unsigned short>(std::min<std::size_t>(4095, k * 4096 / graph.size() + uni(0, 300)));
      if (setup.graphTop > 0)
        for (auto& v : graph) v = static_cast<unsigned short>(uni(0, setup.graphTop));
      design->screens->rasterGraphs[s] = graph;
      // Percentages, with the lower one always below the upper; describe() turns them into 12-bit
      // limits by 40.95 a percent, 100 becoming 4095.
      design->screens->dotSizes[s] = {float(uni(0, 30)), float(uni(60, 100))};
    }

    stage->SetUse(setup.use);
    stage->SetFlashDisplayMode(setup.flash ? 1 : 0);
    stage->SetQuickMaskInfo(setup.quickOffsetX, setup.quickOffsetY, setup.quickExtendX, setup.quickExtendY);
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK) << stageError(stage.Get());

    fillBuffers(setup, rng);
    describe(setup);
  }

  void fillBuffers(const SceneSetup& setup, std::mt19937& rng) {
    // A fresh store drops every earlier buffer. The result is filled with 0xA5 so that pixels the
    // stage leaves alone can be told from written ones.
    store = std::make_unique<TileBufferStore>();
    store->allocate(veyra::rendering::kResultIndex, 4, setup.tileWidth, setup.tileHeight, 0);
    std::memset(store->result(), 0xA5, std::size_t(setup.tileWidth) * setup.tileHeight * 4);
    const auto& recs = design->records;
    const int quick = setup.quickMask ? design->screen + design->picture + design->mask - 1 : -1;
    // Starts at 1 because the ground has no buffer. Flats come out with 0 bytes below and are
    // skipped as well.
    for (int i = 1; i < static_cast<int>(recs.size()); ++i) {
      const auto& e = recs[static_cast<std::size_t>(i)].e;
      const int bytes = e.ePixmapType == PixmapType_TrCExpanded ? 4
                        : is12(e.ePixmapType)                   ? 2
                        : is8(e.ePixmapType)                    ? 1
                                                                : 0;
      if (bytes == 0) continue;
      // The quick mask is larger than the tile by its margins, 44 by 29 with the defaults.
      const int tw = setup.tileWidth + (i == quick ? setup.quickExtendX : 0);
      const int th = setup.tileHeight + (i == quick ? setup.quickExtendY : 0);
      ASSERT_TRUE(store->allocate(i, bytes, tw, th, 0));
      const std::size_t n = std::size_t(tw) * th;
      std::uniform_int_distribution<std::uint32_t> any;
      const std::uint32_t top = bytes == 1 ? 255 : bytes == 2 ? 4095 : 0xFFFFFFFFu;
      for (std::size_t p = 0; p < n; ++p) {
        std::uint32_t v = any(rng);
        const unsigned pick = any(rng) % 8;
        // A quarter of the pixels go to the two ends, 0 and the top value, where special cases
        // lie. Four-byte pixels must avoid the modulo: top + 1 wraps to 0 there and would divide
        // by zero.
        v = pick == 0 ? 0 : pick == 1 ? top : (bytes == 4 ? v : v % (top + 1));
        // In the first row pixels 0 to 2 are 0 and 3 to 11 are 255, then it repeats; p / tw shifts
        // the pattern from row to row. The draws above are still taken, so later buffers don't
        // depend on this.
        if (i == quick) v = (p / 3 + p / tw) % 4 == 0 ? 0 : 255;  // runs to trace
        if (bytes == 1) static_cast<std::uint8_t*>(store->table()[i])[p] = std::uint8_t(v);
        if (bytes == 2) static_cast<std::uint16_t*>(store->table()[i])[p] = std::uint16_t(v);
        if (bytes == 4) static_cast<std::uint32_t*>(store->table()[i])[p] = v;
      }
    }
  }

  // What the oracle knows: the records, the display colours and tables by the formulas,
  // and copies of the buffers.
  void describe(const SceneSetup& setup) {
    OracleScene& s = scene;
    s = OracleScene{};
    const auto& recs = design->records;
    const int n = static_cast<int>(recs.size());
    for (const auto& r : recs) {
      s.records.push_back(r.e);
      // The oracle's record borrows the mark table from the design, so the design's records must
      // neither go nor be resized while the scene is in use.
      s.records.back().pboMarked = r.marked.empty() ? nullptr : const_cast<char*>(r.marked.data());
    }
    s.screen = design->screen;
    s.picture = design->picture;
    s.mask = design->mask;
    s.tileWidth = setup.tileWidth, s.tileHeight = setup.tileHeight, s.w = setup.w, s.h = setup.h;
    s.viewX = setup.viewX, s.viewY = setup.viewY;
    s.lab = setup.lab;
    s.groundShown = setup.groundShown;
    s.mode = setup.mode;
    s.use = setup.use;
    s.quickMode = setup.quickMode;
    s.flash = setup.flash;
    s.quickOffsetX = setup.quickOffsetX, s.quickOffsetY = setup.quickOffsetY;
    s.quickExtendX = setup.quickExtendX, s.quickExtendY = setup.quickExtendY;
    s.checker = setup.lab ? 0xCE7F7F : 0xC8C8C8;
    s.plain = setup.lab ? 0xFF7F7F : 0xFFFFFF;
    if (setup.blendOpacity == 0xFFFF) {
      s.blendActive = false, s.blendOpacity = 255, s.pictureFactor = 255;
    } else {
      s.blendActive = true;
      // 5 tenths give 127 and leave the pictures 128; 14 is cut to 10, giving 255 and 0, so the
      // pictures vanish.
      s.blendOpacity = std::min<unsigned>(setup.blendOpacity, 10) * 255 / 10;
      s.pictureFactor = 255 - s.blendOpacity;
    }
    s.markOpacity = design->markColour >> 24;
    // The mark colour's top byte is its opacity, split off above; only the lower three bytes are
    // colour.
    s.markColour = setup.lab ? packedLabOf(design->markColour & 0xFFFFFF) : design->markColour & 0xFFFFFF;
    const int maskStart = s.screen + s.picture;
    const bool density = setup.mode == DisplayMode_Density || setup.mode == DisplayMode_Dotsize;
    s.colours.assign(n, 0);
    s.tables.assign(n, {});
    s.tables12.assign(n, {});
    for (int i = 0; i < n; ++i) {
      const auto& r = recs[static_cast<std::size_t>(i)];
      const bool screen = i > s.picture && i < maskStart;
      if (density && screen && r.e.usModelPos != kFlat) {
        // In the density modes screens are drawn in black, which in packed Lab is L 0 with the
        // neutral 0x7F for a and b. How dark they get comes from the tables below.
        s.colours[i] = setup.lab ? 0x7F7F : 0;
        const auto& g = design->screens->rasterGraphs[r.e.usScreenNr];
        // Reads past the end repeat the last value, and values are clamped to 12 bits: for a graph
        // of 7, index 100 gives entry 6.
        const auto at = [&](long k) {
          return unsigned(std::min<unsigned short>(g[std::min<std::size_t>(k, g.size() - 1)], 4095));
        };
        if (is12(r.e.ePixmapType)) {
          // Has an entry for every 16-bit value, so a buffer value above 4095 stays inside it. A
          // HalftoneMode_2 screen uses just two graph entries, at 0 and from 4095 up; values
          // between give 0.
          s.tables12[i].assign(65536, 0);
          for (long v = 0; v < 65536; ++v)
            s.tables12[i][v] = r.e.eHalftoneMode == HalftoneMode_2 ? (v == 0 ? at(0) : v >= 4095 ? at(1) : 0) : at(v);
        } else {
          // Scales the graph to 8 bits, 2048 becoming 127. With HalftoneMode_2 only 0 and 255 are
          // set, from graph entries 0 and 1.
          s.tables[i].assign(256, 0);
          for (int v = 0; v < 256; ++v)
            if (r.e.eHalftoneMode != HalftoneMode_2 || v == 0 || v == 255)
              s.tables[i][v] = std::uint8_t(at(r.e.eHalftoneMode == HalftoneMode_2 ? v / 255 : v) * 255 / 4095);
        }
        continue;
      }
      if (density && i == 0) {
        s.colours[i] = setup.lab ? 0xFF7F7F : 0xFFFFFF;
      } else if (r.colour >= 0) {
        ComPtr<IBaseColor> c = design->colours[static_cast<std::size_t>(r.colour)];
        unsigned int rgb = 0;
        float x, y, z;
        c->GetTrcColor(&rgb);
        c->GetXYZ(&x, &y, &z);
        // The Lab colour is taken from XYZ, not converted from the RGB value, so the two may
        // differ slightly for one colour.
        s.colours[i] = setup.lab ? packedXyzOf(x, y, z) : rgb & 0xFFFFFF;
        if (setup.mode == DisplayMode_Flat) {
          // In flat mode any value above 0 counts as full.
          s.tables[i].assign(256, 255);
          s.tables[i][0] = 0;
        }
      } else if (setup.quickMask && i == maskStart + s.mask - 1) {
        const unsigned long bgr = published.settings->quickMaskColour;
        // The setting holds red in its lowest byte, so red and blue are swapped: 0x0000FF becomes
        // 0xFF0000.
        const std::uint32_t rgb = std::uint32_t((bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
        s.colours[i] = setup.lab ? packedLabOf(rgb) : rgb;
      } else {
        s.colours[i] = setup.lab ? 0x7F7F : 0;
      }
    }
    // Flash limits and marks of each screen leader.
    for (int i = s.picture + 1; i < maskStart; ++i) {
      const auto& e = recs[static_cast<std::size_t>(i)].e;
      const bool first = i == s.picture + 1 || e.usScreenNr != recs[static_cast<std::size_t>(i - 1)].e.usScreenNr;
      // One pair of limits is pushed for each screen group that isn't a flat, in record order;
      // flats leave no placeholder.
      if (!first || e.usModelPos == kFlat) continue;
      if (recs[static_cast<std::size_t>(i)].marked.size() || recs[0].marked.size()) s.marksPresent = true;
      const auto& g = design->screens->rasterGraphs[e.usScreenNr];
      const auto dots = design->screens->dotSizes[e.usScreenNr];
      const unsigned lo = unsigned(std::trunc(dots.first * 40.95)), hi = unsigned(std::trunc(dots.second * 40.95));
      long a = 0, b = 0;
      for (std::size_t k = 0; k < g.size(); ++k) {
        // Both keep the last matching index, which matters because the graph may fall again, and
        // stay 0 if nothing matches. With values 16 apart and a lower limit of 10 percent, 409, a
        // ends at 25, whose value is 400.
        if (g[k] <= lo) a = long(k);
        if (g[k] < hi) b = long(k);
      }
      // A two-valued screen's index is stretched to its buffer values, so 1 becomes 255. The pair
      // is then put in order, since an uneven graph can give a above b.
      if (e.eHalftoneMode == HalftoneMode_2) a *= 255, b *= 255;
      s.flashLimits.push_back({std::uint32_t(std::min(a, b)), std::uint32_t(std::max(a, b))});
    }
    if (setup.cmykGroups > 0 && (setup.mode == DisplayMode_Normal || setup.mode == DisplayMode_NormalSimulation)) {
      s.cmykSets = unsigned(setup.cmykGroups);
      // Each package has five slots: four for the separations and the last for the group's first
      // record. A slot left at -1 is a missing separation, such as the third in the second group.
      s.cmyk.assign(std::size_t(design->packages->packages), {-1, -1, -1, -1, -1});
      for (int i = s.picture + 1; i < maskStart; ++i) {
        const auto& e = recs[static_cast<std::size_t>(i)].e;
        if (e.eCMYKProperty == 0) continue;
        auto& g = s.cmyk[e.usPackageNr];
        if (g[4] < 0) g[4] = i;
        g[std::size_t(e.eCMYKProperty - 1)] = i;
        s.lastCmyk = i;
      }
      cmyk = std::make_shared<BareCmyk>(setup.lab);
      ASSERT_TRUE(cmyk->valid());
      // The lambda holds its own share of the transform, so copies of the scene keep it alive.
      s.cmykTransform = [c = cmyk](const std::uint8_t* p, std::uint32_t* l, int w) { (*c)(p, l, w); };
    }
    s.planes8.assign(n, {});
    s.planes12.assign(n, {});
    s.planes32.assign(n, {});
    for (int i = 1; i < n; ++i) {
      const auto& info = store->slot(i);
      // Copies the whole slot, margins of the quick mask included, so nothing the stage does to
      // its buffers reaches the oracle. A record without a buffer leaves all three planes empty.
      const std::size_t px = std::size_t(info.capacity());
      if (info.pixelBytes == 1)
        s.planes8[i].assign(static_cast<std::uint8_t*>(store->table()[i]),
                            static_cast<std::uint8_t*>(store->table()[i]) + px);
      if (info.pixelBytes == 2)
        s.planes12[i].assign(static_cast<std::uint16_t*>(store->table()[i]),
                             static_cast<std::uint16_t*>(store->table()[i]) + px);
      if (info.pixelBytes == 4)
        s.planes32[i].assign(static_cast<std::uint32_t*>(store->table()[i]),
                             static_cast<std::uint32_t*>(store->table()[i]) + px);
    }
  }

  HRESULT render(const SceneSetup& setup) {
    // The buffer count equals the number of records, as the table is indexed by record. The tile
    // starts at the result's origin.
    return stage->Render(store->table(), static_cast<int>(design->records.size()), store->result(), 0, 0, setup.w,
                         setup.h, setup.tileWidth, setup.tileHeight, setup.viewX, setup.viewY, 0, 0, 0, 0, 0, 0, 0,
                         setup.zoom, setup.zoom, 0);
  }

  // The rendered rectangle against the oracle, and nothing outside it written.
  void expectOracle(const SceneSetup& setup) {
    const std::vector<std::uint32_t> want = composeOracle(scene);
    const auto* got = static_cast<const std::uint32_t*>(store->result());
    int wrong = 0;
    for (int y = 0; y < setup.tileHeight && wrong < 5; ++y)
      for (int x = 0; x < setup.tileWidth && wrong < 5; ++x) {
        const std::size_t p = std::size_t(y) * setup.tileWidth + x;
        // The comparison is exact, without tolerance. Pixels outside w by h must still hold the
        // fill from fillBuffers(), and the search stops after five differences to keep the log
        // short.
        const std::uint32_t expect = x < setup.w && y < setup.h ? want[p] : 0xA5A5A5A5u;
        if (got[p] != expect) {
          ++wrong;
          ADD_FAILURE() << "pixel " << x << "," << y << ": got " << std::hex << got[p] << " want " << expect;
        }
      }
  }

  // The model position that marks a record as a flat.
  static constexpr unsigned short kFlat = 0xFFFE;
  // Members are destroyed from the last to the first, so the scene goes before the design it
  // borrows marks from, and the published settings go last.
  PublishedBlendSettings published;
  ComPtr<IBlendRenderer> stage;
  ComPtr<BlendDesign> design;
  std::unique_ptr<TileBufferStore> store;
  OracleScene scene;
  std::shared_ptr<BareCmyk> cmyk;
};

}  // namespace veyra::test::blend
