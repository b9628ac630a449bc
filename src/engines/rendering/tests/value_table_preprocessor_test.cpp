// The value-table preprocessor against a brute-force oracle of its rule (64-bit products,
// truncation toward zero), and a tile of the real pipeline with it installed against the tile
// of a design whose screen holds the mapped values already.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "blend_fixture.h"
#include "engines/rendering/tests/render_fixture.h"
#include "engines/rendering/value_table_preprocessor.h"
#include "framework/interfaces/render_pipeline.h"
#include "testsupport/blend_render_design.h"
#include "testsupport/error_record.h"

namespace veyra::test::blend {
namespace {

using veyra::rendering::CValueTablePreprocessor;

// The rule, written out: t = table[v] (v itself beyond the table), q and a the mask bytes.
std::int64_t oracle(std::int64_t v, const std::vector<unsigned>& table, const unsigned char* q,
                    const unsigned char* a) {
  // Beyond the table t equals v, so the difference t - v is 0 and the pixel stays as it is under
  // every mask.
  const std::int64_t t = v < static_cast<std::int64_t>(table.size()) ? table[std::size_t(v)] : v;
  // 65025 is 255 * 255, both masks at full. A 2-byte difference times that reaches 65535 * 65025,
  // about 4.26 billion, too much for a signed 32-bit product. A negative difference is cut toward
  // zero too: -100 at mask 128 is -50.2, which counts as -50.
  if (q && a) return v + (t - v) * *q * *a / 65025;
  if (q) return v + (t - v) * *q / 255;
  if (a) return v + (t - v) * *a / 255;
  return t;
}

// One run of the comparison. With entries below the pixel type's range, the values beyond the
// table are tried too.
struct Case {
  const char* name;
  int bytes;
  std::size_t entries;
  bool quick, alpha;
};

// Maps a random block in place and compares each pixel with the oracle's answer for the value it
// held before. Pixel must be c.bytes wide, since the buffer goes to the preprocessor with that
// size.
template <class Pixel>
void checkAgainstOracle(const Case& c, std::mt19937& rng) {
  // Buffer and quick mask have different strides, and the offsets are not 0, so a mixed-up stride
  // or a dropped offset reads other mask bytes. The block leaves columns 17 to 22 of the buffer
  // free, and the mask row of 31 holds the 5 + 17 columns needed.
  const int bufferWidth = 23, sizeX = 17, sizeY = 9, quickWidth = 31, qx = 5, qy = 3;
  const unsigned top = c.bytes == 1 ? 255 : 65535;
  std::vector<unsigned> table(c.entries);
  // Entries stay within the pixel's range, so the narrowing copies below lose nothing and the
  // oracle sees the same table.
  for (unsigned& e : table) e = rng() % (top + 1);
  std::vector<Pixel> buffer(std::size_t(bufferWidth) * sizeY);
  for (Pixel& p : buffer) p = static_cast<Pixel>(rng() % (top + 1));
  // Extremes the products must survive.
  buffer[0] = static_cast<Pixel>(top);
  buffer[1] = 0;
  // The alpha mask has the buffer's layout and needs no offset of its own; the quick mask has the
  // 3 rows skipped by qy and one spare row.
  std::vector<unsigned char> quick(std::size_t(quickWidth) * (sizeY + qy + 1)), alpha(buffer.size());
  for (auto& q : quick) q = static_cast<unsigned char>(rng());
  for (auto& a : alpha) a = static_cast<unsigned char>(rng());
  // This is the quick mask byte of the block's first pixel, index 3 * 31 + 5 = 98. With both masks
  // full there, that pixel must become exactly its table entry.
  quick[std::size_t(qy) * quickWidth + qx] = 255;
  alpha[0] = 255;
  const std::vector<Pixel> before = buffer;

  CValueTablePreprocessor pre;
  // The typed copy of the table is gone before Do or DoEx runs, so the comparison relies on
  // SetTable having kept the entries.
  if (c.bytes == 1) {
    std::vector<unsigned char> bytes(table.begin(), table.end());
    pre.SetTable(bytes.data(), bytes.size(), 1);
  } else {
    std::vector<unsigned short> words(table.begin(), table.end());
    pre.SetTable(words.data(), words.size(), 2);
  }
  unsigned char* q = c.quick ? quick.data() : nullptr;
  unsigned char* a = c.alpha ? alpha.data() : nullptr;
  // DoEx is used whenever there is an alpha mask, also with a null quick mask; Do covers the cases
  // without alpha.
  const HRESULT hr = c.alpha ? pre.DoEx(a, buffer.data(), bufferWidth, sizeX, sizeY, c.bytes, q, quickWidth, qx, qy)
                             : pre.Do(buffer.data(), bufferWidth, sizeX, sizeY, c.bytes, q, quickWidth, qx, qy);
  // A failed ASSERT leaves only this helper; the caller's loop goes on with its next case.
  ASSERT_EQ(hr, S_OK);
  for (int y = 0; y < sizeY; ++y)
    for (int x = 0; x < bufferWidth; ++x) {
      const std::size_t i = std::size_t(y) * bufferWidth + x;
      if (x >= sizeX) {
        ASSERT_EQ(buffer[i], before[i]) << "outside the block at " << x << "," << y;
        continue;
      }
      // For x = 2, y = 1 the quick mask index is 4 * 31 + 7 = 131, while the alpha mask shares the
      // buffer's index 23 + 2 = 25.
      const unsigned char* qp = q ? q + std::size_t(qy + y) * quickWidth + qx + x : nullptr;
      const unsigned char* ap = a ? a + i : nullptr;
      ASSERT_EQ(std::int64_t{buffer[i]}, oracle(before[i], table, qp, ap)) << "at " << x << "," << y;
    }
}

TEST(ValueTablePreprocessor, MapsBlocksAsTheRuleSays) {
  // The fixed seed repeats the same values in each run. The cases draw from one generator in turn,
  // so inserting or moving a case changes the data of those after it.
  std::mt19937 rng(171);
  const Case cases[] = {
      {"1 byte, plain", 1, 256, false, false},
      {"1 byte, quick mask", 1, 256, true, false},
      {"1 byte, alpha", 1, 256, false, true},
      {"1 byte, both masks", 1, 256, true, true},
      {"1 byte, short table", 1, 100, true, false},
      {"2 bytes, plain", 2, 65536, false, false},
      {"2 bytes, quick mask", 2, 65536, true, false},
      {"2 bytes, both masks", 2, 65536, true, true},
      {"2 bytes, 256-entry table", 2, 256, false, true},
      {"1 byte, no mask, short table", 1, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes == 1)
      checkAgainstOracle<unsigned char>(c, rng);
    else
      checkAgainstOracle<unsigned short>(c, rng);
  }
}

TEST(ValueTablePreprocessor, TheWorkedValuesAndTheRefusals) {
  CValueTablePreprocessor pre;
  unsigned char pixels[3] = {3, 0, 255};
  EXPECT_EQ(pre.Do(pixels, 3, 3, 1, 1, nullptr, 0, 0, 0), E_FAIL);  // no table yet
  EXPECT_EQ(pixels[0], 3);
  std::vector<unsigned char> table(256);
  // An inverting table, except that 3 gives 10 instead of 252.
  for (int v = 0; v < 256; ++v) table[std::size_t(v)] = static_cast<unsigned char>(255 - v);
  table[3] = 10;
  pre.SetTable(table.data(), table.size(), 1);
  EXPECT_EQ(pre.Do(pixels, 3, 1, 1, 1, nullptr, 0, 0, 0), S_OK);
  EXPECT_EQ(pixels[0], 10);
  // Quick mask 128: 0 -> 255 gives 128, 255 -> 0 gives 127; both masks at 128: 64.
  unsigned char q[3] = {128, 128, 128}, a[3] = {128, 128, 128};
  unsigned char two[2] = {0, 255};
  EXPECT_EQ(pre.Do(two, 2, 2, 1, 1, q, 2, 0, 0), S_OK);
  EXPECT_EQ(two[0], 128);
  EXPECT_EQ(two[1], 127);
  unsigned char one[1] = {0};
  // 255 * 128 * 128 / 65025 is 64.25, cut to 64.
  EXPECT_EQ(pre.DoEx(a, one, 1, 1, 1, 1, q, 1, 0, 0), S_OK);
  EXPECT_EQ(one[0], 64);
  // Colour pixels stay as they are.
  std::uint32_t colour[2] = {0x01020304u, 0xFFFFFFFFu};
  EXPECT_EQ(pre.Do(colour, 2, 2, 1, 4, nullptr, 0, 0, 0), S_OK);
  EXPECT_EQ(colour[0], 0x01020304u);
  // The object counts nothing and answers only its own interfaces.
  EXPECT_EQ(pre.AddRef(), 2u);
  // The count does not fall on Release, so an object on the stack can be handed to code that adds
  // and releases references.
  EXPECT_EQ(pre.Release(), 2u);
  void* out = &pre;
  EXPECT_EQ(pre.QueryInterface(iid_of<IBlendPreprocessor>(), &out), S_OK);
  EXPECT_EQ(out, static_cast<IBlendPreprocessor*>(&pre));
  // out still holds the pointer from the query before, so the null below shows that a refused
  // query clears it.
  EXPECT_EQ(pre.QueryInterface(iid_of<IRenderPipeline>(), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // A quick mask too narrow for its offset is refused before anything is written.
  unsigned char keep[2] = {1, 2};
  // Two columns from offset 1 need a mask row of 3, and this one has 2.
  EXPECT_EQ(pre.Do(keep, 2, 2, 1, 1, q, 2, 1, 0), E_INVALIDARG);
  EXPECT_EQ(keep[0], 1);
  pre.SetTable(nullptr, 0, 1);
  EXPECT_FALSE(pre.HasTable());
}

// ---- through the pipeline

unsigned int rampValue(int type, std::int64_t x, std::int64_t y) {
  // The result always indexes the matching table: below 256 for types up to 2, below 4096 for the
  // others. At x = 10, y = 4 the sum is 82, which gives 82 or 82 * 13 = 1066.
  const auto v = static_cast<unsigned>(x * 7 + y * 3);
  return type <= 2 ? v % 256 : (v * 13) % 4096;
}

// An 8-bit screen (1) and a 12-bit one (2) over a shown ground, each optionally holding its
// values mapped through a table already.
class TwoScreens : public BlendRenderDesign {
 public:
  // The value function keeps the table pointers, not copies, so the tables must outlive the
  // design. Null leaves that screen's values unmapped.
  TwoScreens(const std::vector<unsigned>* table8, const std::vector<unsigned>* table12)
      : BlendRenderDesign(57, 41, 0, DropKind_None, [table8, table12](int type, std::int64_t x, std::int64_t y) {
          const unsigned v = rampValue(type, x, y);
          if (type <= 2 && table8) return (*table8)[v];
          if (type > 2 && type <= 4 && table12) return (*table12)[v];
          return v;
        }) {
    groundColour = makeComObject<BlendColour>(0xF0F0F0u, 90, 95, 100);
    pictures = 0;
    masks = 0;
    layers = {RenderLayer{1, PixmapType_L08Expanded, 0}, RenderLayer{3, PixmapType_L12Expanded, 0}};
    for (unsigned rgb : {0xE03010u, 0x1040C0u}) colours.push_back(makeComObject<BlendColour>(rgb, 40, 50, 60));
  }
  HRESULT GetOverlayStructForCurrentColorway(int* entire, int* screen, int* picture, int* mask, _structOverlayCalc** s,
                                             IUnknown** o) override {
    // The base class fills the entries first; the loop then overwrites some of their fields.
    const HRESULT hr = BlendRenderDesign::GetOverlayStructForCurrentColorway(entire, screen, picture, mask, s, o);
    _structOverlayCalc* e = *s;
    e[0].shAlphaMask = -1;
    for (int i = 0; i < *entire; ++i) {
      e[i].usModelOpacity = i == 2 ? 200 : 255;
      e[i].usScreenNr = static_cast<unsigned short>(i);
      e[i].usRepeat = 1;
      if (i >= 1) {
        // Entry i takes colour i - 1, as entry 0 is the ground. A further layer therefore needs a
        // further colour in the constructor.
        e[i].pIBaseColor = colours[static_cast<std::size_t>(i - 1)].Get();
        // The entry holds a raw pointer, so its reference is counted by hand, beside the one the
        // colours vector keeps.
        e[i].pIBaseColor->AddRef();
      }
    }
    return hr;
  }
  HRESULT GetMarkColor(unsigned int* c) override { return *c = 0x80FF00FFu, S_OK; }
  HRESULT GetQuickMaskDisplayMode(_EQuickMaskDisplayMode* m) override {
    return *m = QuickMaskDisplayMode_Contour, S_OK;
  }
  std::vector<ComPtr<IBaseColor>> colours;
};

class PreprocessedTile : public ::testing::Test {
 protected:
  // Replaces the display probe and the colour conversion's state, which are shared by the whole
  // process; TearDown puts the probe back and releases the conversion.
  void SetUp() override {
    previousProbe_ = settings::setDisplayProbe(&rendering::screen1280);
    CCM_ReleaseAll();
    veyra::colour_conversion::DisplaySettings d;
    d.monitorProfile = QString::fromLatin1(veyra::colour_conversion::kFreeMonitorProfile);
    CCM_Initialize(d);
  }
  void TearDown() override {
    CCM_ReleaseAll();
    settings::setDisplayProbe(previousProbe_);
  }
  // Renders one block through a new [Start, Blend] pipeline, with pre installed for the given
  // package and screen, or with none when it is null. It ends the design, so each call needs a new
  // one.
  std::vector<std::uint32_t> render(TwoScreens* design, short package, int screen, IBlendPreprocessor* pre) {
    // Smaller than the 50 x 36 block, so the block takes several tiles.
    published.settings->tileWidth = 32;
    published.settings->tileHeight = 16;
    ComPtr<IRenderPipeline> pipeline;
    EXPECT_EQ(createInstance<IRenderPipeline>(CLSID_RenderPipeline, pipeline.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(pipeline->AddRendererToPipeline(RenderType_Start, 0), S_OK);
    EXPECT_EQ(pipeline->AddRendererToPipeline(RenderType_Blend, 1), S_OK);
    EXPECT_EQ(pipeline->SetPattern(design, -1, 0, nullptr), S_OK) << errorText(pipeline.Get()).toStdString();
    if (pre) {
      EXPECT_EQ(pipeline->SetBlendPreprocessor(package, screen, pre), S_OK);
    }
    std::vector<std::uint32_t> out(std::size_t(kW) * kH, 0);
    // From view position (3, 2) at zoom 1 the block covers columns 3 to 52 and rows 2 to 37,
    // within the 57 x 41 design.
    EXPECT_EQ(pipeline->RenderBlockToBuffer(out.data(), RenderBufferType_RGB, kW, kH, 0, 0, kW, kH, 3, 2, 4000, 3000,
                                            57, 41, 0, 1.0, 1.0),
              S_OK)
        << rendering::lastError(pipeline.Get()) << errorText(pipeline.Get()).toStdString();
    // The preprocessor belongs to the caller and its count keeps nothing alive, so it is taken out
    // before the pipeline goes.
    if (pre) {
      EXPECT_EQ(pipeline->SetBlendPreprocessor(-1, -1, nullptr), S_OK);
    }
    design->end();
    return out;
  }
  // Inside the design: what lies beyond it holds no values of its screens.
  static constexpr int kW = 50, kH = 36;
  PublishedBlendSettings published;

 private:
  settings::DisplayProbe previousProbe_ = nullptr;
};

TEST_F(PreprocessedTile, EqualsTheTileOfTheScreenMappedBeforehand) {
  std::vector<unsigned> invert8(256), table12(4096);
  // 0 stays 0 because 256 would not fit in a byte; 1 becomes 255 and 255 becomes 1.
  for (unsigned v = 0; v < 256; ++v) invert8[v] = v == 0 ? 0 : 256 - v;
  // Runs from 4095 down to 2048, so the mapped values stay within 12 bits.
  for (unsigned v = 0; v < 4096; ++v) table12[v] = 4095 - v / 2;
  std::vector<unsigned char> bytes(invert8.begin(), invert8.end());
  std::vector<unsigned short> words(table12.begin(), table12.end());
  CValueTablePreprocessor pre8, pre12;
  pre8.SetTable(bytes.data(), bytes.size(), 1);
  pre12.SetTable(words.data(), words.size(), 2);

  const auto plain = makeComObject<TwoScreens>(nullptr, nullptr);
  const auto mapped8 = makeComObject<TwoScreens>(&invert8, nullptr);
  const auto mapped12 = makeComObject<TwoScreens>(nullptr, &table12);
  const std::vector<std::uint32_t> original = render(plain.Get(), 0, 1, nullptr);
  const std::vector<std::uint32_t> expected8 = render(mapped8.Get(), 0, 1, nullptr);
  const std::vector<std::uint32_t> expected12 = render(mapped12.Get(), 0, 2, nullptr);
  // Without a visible difference the comparisons below would hold even if the preprocessor did
  // nothing.
  ASSERT_NE(original, expected8);
  ASSERT_NE(original, expected12);
  // The temporary design lives until the full expression it is used in ends, which covers the
  // render call.
  const auto again = [] { return makeComObject<TwoScreens>(nullptr, nullptr); };
  EXPECT_EQ(render(again().Get(), 0, 1, &pre8), expected8);
  EXPECT_EQ(render(again().Get(), 0, 2, &pre12), expected12);
  // Another screen or package than the installed one is left alone.
  EXPECT_EQ(render(again().Get(), 1, 1, &pre8), original);
  EXPECT_EQ(render(again().Get(), 0, 3, &pre8), original);
}

}  // namespace
}  // namespace veyra::test::blend
