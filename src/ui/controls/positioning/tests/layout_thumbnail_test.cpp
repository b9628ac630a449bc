// Thumbnails against the block renderer and netpbm: the thumbnail's zoom, repeats across, and dot
// generation in black and white with its warning once.
#include <QFile>
#include <QImage>
#include <cmath>

#include "framework/interfaces/block_renderer.h"
#include "funclib/design_utils/model_positions.h"
#include "layout_fixture.h"

namespace veyra::controls::positioning::test {
namespace layout_thumbnail_test {
namespace {

// The tests compare the thumbnail an object holds with a picture made another way. placed()
// returns a reference to the control's own object, so later SetGeometry and Update calls show
// through it without fetching the object again.
class Thumbnails : public LayoutTest {
 protected:
  // One object in flat mode at x 0 of w mm and the design's height, design resolution rx.
  const CPlacedDesign& placed(const QString& path, double widthMm) {
    ctrl->put_AlignInRow(0);
    // The answer is set before add(), so it already stands if placing the design asks a question.
    recorder.texts->answer = IDYES;
    add(path);
    const CPlacedDesign& o = *ctrl->object(count() - 1);
    // The object's own design height is handed back to it, so this call fixes the position and the
    // width. The thumbnail follows with Update.
    ctrl->SetGeometry(count() - 1, 0, 0, widthMm, o.designHeight, 0, 0);
    ctrl->Update(count() - 1);
    return o;
  }
  // The block renderer's own picture of the design's screen at the zooms, upright.
  QImage rendered(IPattern* design, unsigned short screen, unsigned int w, unsigned int h, double zx, double zy) {
    ComPtr<IBlockRenderer> r;
    EXPECT_EQ(createInstance<IBlockRenderer>(CLSID_BlockRenderer, r.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<IRenderPipeline> pipeline;
    r->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf());
    for (const _ERenderType type : {RenderType_Texture, RenderType_EditVector}) {
      int index = -1;
      // The index is looked up afresh for each type because removing one renderer may move the
      // other. It stays -1 for a type that is not in the pipeline, and then nothing is removed.
      pipeline->GetIndexOfRenderer(type, 0, &index);
      if (index >= 0) pipeline->RemoveRendererFromPipeline(index);
    }
    _ModelPosition* models = nullptr;
    const unsigned short n = GetArrayForScreenOn(design, screen, 0, &models, 255, DisplayMode_Density);
    ComPtr<IRawData> raw;
    design->GetRawData(raw.ReleaseAndGetAddressOf());
    EXPECT_EQ(r->SetPatternAndUseSpecialRepeaterWithRawData(design, raw.Get(), -1, n, models), S_OK);
    // The array from GetArrayForScreenOn belongs to the caller, so it is freed here, after the
    // renderer has been given it.
    delete[] models;
    // The buffer starts out white, so a pixel the renderer leaves alone reads as background. The
    // product is taken in size_t and not in unsigned int.
    std::vector<std::uint32_t> bits(std::size_t(w) * h, 0xFFFFFF);
    EXPECT_EQ(r->RenderBlockToBuffer(0, 0, bits.data(), RenderBufferType_RGB, w, h, w, h, zx, zy, RenderUse_Printing),
              S_OK);
    QImage image(int(w), int(h), QImage::Format_RGB32);
    // The buffer's first row is the bottom of the picture: with h = 400, buffer row 0 goes to
    // image row 399. The alpha byte is set to 0xFF, as RGB32 expects.
    for (unsigned int y = 0; y < h; ++y)
      for (unsigned int x = 0; x < w; ++x) image.setPixel(int(x), int(h - 1 - y), 0xFF000000u | bits[y * w + x]);
    return image;
  }
  // QImage's comparison also looks at the format, so both sides go through the same one.
  static QImage opaque(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }
};

TEST_F(Thumbnails, AThumbnailIsTheRenderOfItsScreenAtTheDisplayedSize) {
  const CPlacedDesign& o = placed(savedDesign("a.ziz", 60, 40), 0);
  // The first placing used width 0, because the design's width can be read only from the object
  // that placing returns.
  ctrl->SetGeometry(0, 0, 0, o.designWidth, o.designHeight, 0, 0);
  ctrl->Update(0);
  // The size is ten pixels to the millimetre, rounded to the nearest: 12.34 mm gives 123.4 + 0.5,
  // cut to 123, and 12.36 mm gives 124.
  const unsigned int w = unsigned(std::trunc(o.designWidth * 10 + 0.5)),
                     h = unsigned(std::trunc(o.designHeight * 10 + 0.5));
  ASSERT_EQ(o.thumbnail().size(), QSize(int(w), int(h)));
  // The zoom comes from the rounded pixel size and not from the plain ten pixels per millimetre,
  // so the render fills exactly w by h pixels.
  const double zx = w / (o.designWidth * o.designResX), zy = h / (o.designHeight * o.designResY);
  EXPECT_EQ(opaque(o.thumbnail()), rendered(o.design(), o.screen, w, h, zx, zy));
  // Zooming rebuilds every thumbnail at the new size.
  ctrl->put_Zoom(0);
  // The zoom in force is read back after 0 was put, so the expected width follows the control's
  // own choice. The width has a floor of one pixel.
  double z = 0;
  ctrl->get_Zoom(&z);
  EXPECT_EQ(o.thumbnail().width(), std::max(1, int(std::trunc(o.designWidth * 10 * z + 0.5))));
}

TEST_F(Thumbnails, HalfTheRepeatShowsTheDesignTwiceAcross) {
  const QString a = savedDesign("a.ziz", 60, 40, DropKind_Side);
  const CPlacedDesign& whole = placed(a, 0);
  // Copies are taken before SetRepeat, so all later sizes come from the same starting numbers.
  const double dw = whole.designWidth, dh = whole.designHeight;
  // A repeat of half the width on an object of full width gives two periods side by side. Object 1
  // gets the same repeat at half the width and so shows one period.
  ctrl->SetRepeat(0, dw / 2, dh, 0);
  ctrl->SetGeometry(0, 0, 0, dw, dh, 0, 0);
  ctrl->Update(0);
  add(a);
  ctrl->SetRepeat(1, dw / 2, dh, 0);
  ctrl->SetGeometry(1, 0, 0, dw / 2, dh, 0, 0);
  ctrl->Update(1);
  const QImage one = opaque(ctrl->object(1)->thumbnail());
  // The tiled picture can match only if the whole is exactly two periods wide in pixels, such as
  // 200 against 100. Any other width ends the test here.
  ASSERT_EQ(one.width() * 2, whole.thumbnail().width());
  const QString onePpm = dir.filePath("one.ppm"), twice = dir.filePath("twice.ppm");
  ASSERT_TRUE(one.save(onePpm, "PPM"));
  if (!runTool(QStringLiteral("pnmtile"), {QString::number(one.width() * 2), QString::number(one.height()), onePpm},
               twice))
    GTEST_SKIP() << "netpbm is not installed";
  const QImage expected = opaque(QImage(twice));
  // On a mismatch the three pictures are saved before the expectation below fails, so they can be
  // looked at side by side.
  if (opaque(whole.thumbnail()) != expected) {
    whole.thumbnail().save(QStringLiteral("/tmp/placetta-twice-actual.png"));
    expected.save(QStringLiteral("/tmp/placetta-twice-expected.png"));
    one.save(QStringLiteral("/tmp/placetta-one.png"));
  }
  EXPECT_EQ(opaque(whole.thumbnail()), expected);
}

TEST_F(Thumbnails, DotGenerationShowsBlackAndWhiteAndWarnsOnce) {
  const CPlacedDesign& o = placed(savedDesign("a.ziz", 60, 40), 0);
  ctrl->SetGeometry(0, 0, 0, o.designWidth, o.designHeight, 0, 0);
  ctrl->SetProductionPreProcessing(0, ProductionPreProcessing_DotGenerate);
  EXPECT_TRUE(recorder.texts->numbers(QStringLiteral("warning")).empty()) << "a change alone rebuilds nothing";
  ctrl->Update(0);
  ctrl->Update(0);
  // Two updates ran, yet the list must hold exactly one entry, number 73.
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("warning")), std::vector<int>{73});
  const QImage t = opaque(o.thumbnail());
  // The loop would also accept a thumbnail that is white all over; this flag demands at least one
  // black pixel.
  bool black = false;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const QRgb p = t.pixel(x, y) & 0xFFFFFFu;
      ASSERT_TRUE(p == 0 || p == 0xFFFFFFu) << x << "," << y;
      black = black || p == 0;
    }
  EXPECT_TRUE(black);
  ctrl->SetEngravingMode(0, EngravingMode_Analog);
  ctrl->Update(0);
  EXPECT_EQ(recorder.texts->numbers(QStringLiteral("warning")).size(), 1u) << "analog engraving keeps the tones";
}

}  // namespace
}  // namespace layout_thumbnail_test
}  // namespace veyra::controls::positioning::test
