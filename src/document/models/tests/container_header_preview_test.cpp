// The preview header: the packages of the design with models holding a scaled copy of an
// area of it, read through the design's real repeater.
#include <gtest/gtest.h>

#include <cmath>

#include "document/models/error_numbers.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "header_fixture.h"
#include "model_fixture.h"
#include "platform/class_table.h"

namespace veyra::models::test::container_header_preview_test {
namespace {

// Small enough for each pixel of a model to have its own 8-bit value.
constexpr unsigned kW = 8, kH = 6;  // the tile of the source design

// Since y stays below 10, no two places of a model share a value. Model 0 runs from 1 to 76 and
// model 1 from 101 to 176, so the mask with 0xFF cuts nothing off, and a pixel taken from the
// wrong model is noticed too.
unsigned sourceValue(unsigned short model, long long x, long long y) {
  return static_cast<unsigned>((x * 10 + y + 1 + model * 100) & 0xFF);
}

// The % of C++ keeps the sign of v, so the second step lifts negative remainders into the tile:
// for v = -2 and n = 8 it goes -2, 6, 6. n has to be above 0.
long long wrap(long long v, long long n) { return ((v % n) + n) % n; }

// A source design of one package with an expanded and a compressed screen, every pixel a
// value of its place, and the design's repeater on the real repeat component.
struct PreviewSource {
  // The expanded screen becomes model 0 and the compressed one model 1. Both are filled by the
  // same formula, so one expectation serves both storage forms.
  PreviewSource() {
    header = d.makeHeader();
    const auto c = containerOf(header.get(), 0);
    unsigned short m = 0;
    EXPECT_EQ(c->AddModel(PixmapType_L08Expanded, ModelType_Screen, 0, &m, 0), S_OK);
    EXPECT_EQ(c->AddModel(PixmapType_L08Compressed, ModelType_Screen, 0, &m, 0), S_OK);
    for (unsigned short model = 0; model < 2; ++model)
      for (unsigned x = 0; x < kW; ++x)
        for (unsigned y = 0; y < kH; ++y)
          stamp(c.Get(), model, static_cast<int>(x), static_cast<int>(y), sourceValue(model, x, y));
    // The factory takes its settings as plain bytes with their size, so ri has to be exactly the
    // structure that the repeater expects. The design gets the repeater last, once Create has run.
    ComPtr<IVeyraCreate> create;
    EXPECT_EQ(createInstance<IVeyraCreate>(CLSID_Repeater, create.ReleaseAndGetAddressOf()), S_OK);
    _RepeaterCreateInfo ri;
    ri.eDropKind = DropKind_Side;
    ri.pPattern = d.pattern.Get();
    ri.boNoObserver = 1;
    EXPECT_EQ(create->Create(reinterpret_cast<unsigned char*>(&ri), sizeof ri), S_OK);
    d.pattern->repeater = create.As<IRepeater>();
  }
  // The preview header for a destination of the given size.
  CFinalDestroyPtr<IImageModelContainerHeader> preview(HeaderDesign& dest, int x, int y, unsigned w, unsigned h) {
    IImageModelContainerHeader* made = nullptr;
    EXPECT_EQ(header->PreviewClone(&made, dest.pattern.Get(), x, y, w, h), S_OK) << lastError(header.get());
    ComPtr<IImageModelContainerHeader> hold;
    hold.Attach(made);
    return CFinalDestroyPtr<IImageModelContainerHeader>(hold);
  }

  // Declared before header, so that the header is destroyed first.
  HeaderDesign d{kW, kH};
  CFinalDestroyPtr<IImageModelContainerHeader> header;
};

// x and y are the area's corner in the source and may lie outside the tile. The next two numbers
// are the area's size there, and W and H the size of the preview; the zoom is W / widthInFile
// across and H / heightInFile down, independently of each other.
struct PreviewCase {
  const char* what;
  int x, y;
  unsigned widthInFile, heightInFile, W, H;
};

TEST(PreviewClone, PreviewPixelsAreTheNearestSourcePixelsOfTheScaledArea) {
  const PreviewCase cases[] = {
      {"zoom below 1", 0, 0, 8, 6, 4, 3},
      {"zoom below 1 across the repeat edge", 2, 2, 8, 6, 4, 3},
      {"zoom 1", 1, 2, 5, 3, 5, 3},
      {"zoom above 1", 3, 1, 3, 2, 6, 4},
      {"zoom 1 across the right and bottom edges", 6, 4, 4, 4, 4, 4},
      {"zoom above 1 across the edges", 7, 5, 2, 2, 4, 4},
      {"before the tile's origin", -2, -1, 4, 3, 4, 3},
      {"zoom above 1 across and below 1 down", 0, 0, 8, 6, 16, 3},
  };
  // One source serves all the cases, so the check after the loop also finds a change made by an
  // earlier preview.
  PreviewSource s;
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeaderDesign dest(c.W, c.H);
    auto p = s.preview(dest, c.x, c.y, c.widthInFile, c.heightInFile);
    ASSERT_TRUE(p);
    const auto pc = containerOf(p.get(), 0);
    const double zx = static_cast<double>(c.W) / c.widthInFile, zy = static_cast<double>(c.H) / c.heightInFile;
    for (unsigned short model = 0; model < 2; ++model)
      for (unsigned k = 0; k < c.W; ++k)
        for (unsigned r = 0; r < c.H; ++r) {
          // Back from the preview to the source: divide by the zoom, round down, add the corner,
          // wrap into the tile. With zoom 2 and corner 3, column 5 comes from 3 + 2 = 5; with zoom
          // 1 and corner 6, column 3 comes from 9, which wraps to 1; with corner -2, column 0
          // comes from 6.
          const long long fx = wrap(c.x + static_cast<long long>(std::floor(k / zx)), kW);
          const long long fy = wrap(c.y + static_cast<long long>(std::floor(r / zy)), kH);
          ASSERT_EQ(pixel(pc.Get(), model, static_cast<int>(k), static_cast<int>(r)), sourceValue(model, fx, fy))
              << "model " << model << " at " << k << ", " << r;
        }
  }
  // The source is unchanged.
  const auto c = containerOf(s.header.get(), 0);
  // Reads the compressed screen once more, after the last preview.
  for (unsigned x = 0; x < kW; ++x)
    for (unsigned y = 0; y < kH; ++y)
      ASSERT_EQ(pixel(c.Get(), 1, static_cast<int>(x), static_cast<int>(y)), sourceValue(1, x, y));
}

TEST(PreviewClone, APreviewHasTheSourcePackagesAtThePreviewSizeWithEveryLineInMemory) {
  PreviewSource s;
  // The offset 4, 2 is there to be scaled: the preview below is half the size in both directions,
  // which gives 2, 1. The shape's width and height are expected to be those of the whole preview,
  // 4 by 3, and not a scaled 4 by 4.
  ASSERT_EQ(s.header->AddImageModelContainer(QStringLiteral("second"), QStringLiteral("pic"), 4, 2, 4, 4, 0, 0,
                                             CompressMode_Expanded),
            S_OK);
  HeaderDesign dest(4, 3);
  auto p = s.preview(dest, 0, 0, 8, 6);
  unsigned short n = 0;
  p->GetNrOfPackages(&n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(nameOf(p.get(), 1), QStringLiteral("second"));
  // Starts with a mode other than the expected one, so a call that writes nothing fails the test.
  _ELoadModelMode mode = LoadModelMode_Min;
  p->GetLoadModelMode(&mode);
  EXPECT_EQ(mode, LoadModelMode_Full);
  // A line is one column of the design, so a preview 4 pixels wide needs 4 lines to be completely
  // in memory.
  EXPECT_EQ(p->GetMemCacheSize(), 4u);
  unsigned short models = 0;
  p->GetNumberOfModels(0, &models);
  EXPECT_EQ(models, 2);
  const auto second = containerOf(p.get(), 1);
  unsigned x = 0, y = 0, w = 0, h = 0;
  second->GetShapeOffsetX(&x);
  second->GetShapeOffsetY(&y);
  second->GetShapeWidth(&w);
  second->GetShapeHeight(&h);
  EXPECT_EQ(std::vector<unsigned>({x, y, w, h}), std::vector<unsigned>({2, 1, 4, 3}));  // the scaled offset
}

TEST(PreviewClone, AnEmptyAreaOrADesignWithoutRepeaterHandsOutNothing) {
  PreviewSource s;
  HeaderDesign dest(4, 3);
  // A value other than null, never dereferenced, to prove that a failing call resets the result
  // itself.
  IImageModelContainerHeader* made = reinterpret_cast<IImageModelContainerHeader*>(1);
  EXPECT_EQ(s.header->PreviewClone(&made, dest.pattern.Get(), 0, 0, 0, 6), E_FAIL);
  EXPECT_EQ(lastError(s.header.get()), err::EmptyPreviewArea);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(s.header->PreviewClone(&made, dest.pattern.Get(), 0, 0, 8, 0), E_FAIL);
  EXPECT_EQ(s.header->PreviewClone(&made, nullptr, 0, 0, 8, 6), E_FAIL);

  // The arguments of the next call are valid ones, so the missing repeater is what makes it fail.
  s.d.pattern->repeater.Reset();
  EXPECT_EQ(s.header->PreviewClone(&made, dest.pattern.Get(), 0, 0, 8, 6), E_FAIL);
  EXPECT_EQ(made, nullptr);
}

}  // namespace
}  // namespace veyra::models::test::container_header_preview_test
