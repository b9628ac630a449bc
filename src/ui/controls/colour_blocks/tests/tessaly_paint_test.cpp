// The view's pictures against reviewed references: names, colour values and plain blocks, a
// multiple selection, the gamut marks, the strip and the scroll bar; and the empty view.
#include "settings/managers/color_model_manager.h"
#include "tessaly_fixture.h"
#include "testsupport/reference_picture.h"

namespace veyra::controls::colour_blocks::test {
namespace tessaly_paint_test {
namespace {

// Renders the view to an RGB32 picture and checks it at single pixels or against stored
// references. SetUp fixes the colour model to LAB before the view is shown, so the printed values
// do not depend on an earlier test. Each picture is taken after settle(), and a test walks one
// view through several states, so every reference depends on the calls before it. Without the
// compare tool expectReference() leaves only itself, and the calling test runs on.
class PaintTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
    show();
  }
  QImage grab() {
    settle();
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  void expectReference(const char* name) {
    if (!veyra::test::canComparePictures()) GTEST_SKIP() << "ImageMagick's compare is not installed";
    const QString diff =
        veyra::test::differenceFromReference(grab(), QStringLiteral(TESSALY_REFERENCE_DIR), QString::fromLatin1(name));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
  void fillNamed() {
    // 61 blocks in columns of six fill 11 columns, which gives the third page that GoToPage(3)
    // needs.
    std::vector<ColorEntry> list = entries(61);
    ColorEntry pantone = entry("PANTONE TC", "PANTONE TC:17-1463", 60, 50, 30);
    list[1] = pantone;
    // A record with no names is labelled with its colour values, so the names picture covers that
    // text too.
    list[2] = entry("", "", 45, -30, 20);
    view->AddColors(list.data(), short(list.size()));
    settle();
  }
};

TEST_F(PaintTest, EmptyViewIsWhiteWithGreyStrip) {
  const QImage image = grab();
  EXPECT_EQ(image.pixel(200, 150) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(100, 314) & 0xFFFFFF, 0x7F7F7Fu) << "the strip of an empty list";
  EXPECT_EQ(view->grid().totalColumns, 0);
}

TEST_F(PaintTest, NamesValuesAndPlainBlocks) {
  fillNamed();
  // Block 5's colour fills its colour area, the reference read back.
  const ColorEntry& e = view->grid().list[5];
  const QImage image = grab();
  // Blocks run down the columns, 50 pixels high, so block 5 is the last of the first column and y
  // is 260.
  const QRgb c = image.pixel(10, 5 * 50 + 10);
  // displayColour keeps red in the low byte, the reverse of QRgb, so the pixel is repacked before
  // comparing.
  EXPECT_EQ(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16, int(e.displayColour));
  expectReference("names");
  view->ShowLAB(1);
  expectReference("values");
  view->ShowLAB(0);
  expectReference("plain");
}

TEST_F(PaintTest, MultipleSelectionMarksStripAndScrollBar) {
  fillNamed();
  click(3);
  click(8, Qt::ShiftModifier);
  expectReference("selection_names");
  view->ShowText(0);
  expectReference("selection_plain");
  view->ShowText(1);
  click(0);
  view->ShowMonitorable(1);
  expectReference("marks");
  // Page 3 starts at column 10 and holds the single block 60.
  view->GoToPage(3);
  expectReference("last_page");
  view->ShowColorSlider(0);
  expectReference("scroll_bar");
}

}  // namespace
}  // namespace tessaly_paint_test
}  // namespace veyra::controls::colour_blocks::test
