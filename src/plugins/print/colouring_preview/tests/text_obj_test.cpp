// The text object: its defaults, the drawn font height from the screen's and the context's
// logical dots, alignments (3 draws nothing), the word wrap inside the rectangle against
// reviewed references.
#include <gtest/gtest.h>

#include "plugins/print/colouring_preview/print_text_obj.h"
#include "qualmont_fixture.h"
#include "testsupport/reference_picture.h"

namespace veyra::test {
namespace {

using namespace print::colouring_preview;

// Compares a text object's stored settings, its computed drawing font and its painted ink with
// expected values. The drawing test paints through the fixture's device context onto the shared
// canvas, and ink() then scans that canvas for the box of non-white pixels. The canvas and the
// progress record outlive a single Draw, so what an earlier draw left there has to be cleared
// before the next result is read.
class Text : public QualmontTest {
 protected:
  // The box of the ink on the canvas.
  QRect ink() const {
    // A default QRect is null, and uniting it with a rectangle gives that rectangle, so the first
    // inked pixel starts the box and a blank canvas returns a null one.
    QRect r;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x)
        if (canvas.pixel(x, y) != 0xFFFFFFFFu) r |= QRect(x, y, 1, 1);
    return r;
  }
};

TEST_F(Text, ANewTextIsEmptyBlackLeftAlignedIn12PointArial) {
  CPrintTextObj text(4);
  EXPECT_EQ(text.GetName(), QStringLiteral("Text 5"));
  EXPECT_EQ(text.GetSubID(), 10);
  EXPECT_TRUE(text.GetText().isEmpty());
  EXPECT_EQ(text.GetTextColor(), 0u);
  EXPECT_EQ(text.GetAlignment(), 0u);
  EXPECT_EQ(text.GetAntialiased(), 1);
  const FontRecord& f = text.GetFont();
  // A negative height is the character height without internal leading: 16 dots at 96 per inch are
  // 16 x 72 / 96 = 12 points.
  EXPECT_EQ(f.height, -16);
  EXPECT_EQ(f.weight, 400);
  EXPECT_EQ(f.charSet, 1);
  EXPECT_EQ(f.quality, 4);
  EXPECT_EQ(FontRecordFace(f), QStringLiteral("Arial"));
  EXPECT_EQ(text.Pattern(), nullptr);
}

TEST_F(Text, TheDrawnHeightIsThePointSizeAtTheObjectsResolutionAndZoom) {
  CPrintTextObj text(0);
  place(text, 0, 0, 50, 50);
  struct Case {
    double zoom;
    int logPixelsY;
    bool antialiased;
    int height;
    int quality;
  };
  // Heights are cut towards zero, not rounded: -66.7 becomes -66. The middle row is exact, -12 x
  // 300 / 72 = -50, and has smoothing off, which turns quality 4 into 0.
  const Case cases[] = {
      {0.25, 96, true, -12, 4},  // (-16 x 72) / 96 = -12 pt; -12 x 300 x 0.25 / 72 = -12.5
      {1.0, 96, false, -50, 0},
      {1.0, 72, true, -66, 4},  // (-16 x 72) / 72 = -16 pt; -16 x 300 / 72 = -66.7
  };
  for (const Case& c : cases) {
    text.SetAntialiased(c.antialiased);
    const FontRecord f = text.DrawnFont(c.zoom, c.logPixelsY);
    EXPECT_EQ(f.height, c.height) << c.zoom;
    EXPECT_EQ(f.quality, c.quality) << c.zoom;
  }
}

TEST_F(Text, EachAlignmentWrapsInsideTheRectangleAndThreeDrawsNothing) {
  CPrintTextObj text(0);
  place(text, 0, 0, 50, 50);
  text.SetText(QStringLiteral("Veyra prints words that wrap"));
  text.SetTextColor(0x000000FF);  // red
  const QRect box(100, 100, 400, 600);
  std::vector<QRect> inks;
  for (const unsigned int alignment : {0u, 1u, 2u}) {
    canvas.fill(Qt::white);
    text.SetAlignment(alignment);
    text.Draw(dc.get(), box.x(), box.y(), box.width(), box.height(), 1.0, &progress);
    const QRect r = ink();
    ASSERT_FALSE(r.isNull()) << alignment;
    EXPECT_TRUE(box.contains(r)) << alignment;
    EXPECT_GT(r.height(), 60) << "wrapped into more than one line";
    inks.push_back(r);
    if (canComparePictures()) {
      const QString name = QStringLiteral("text_alignment_%1").arg(alignment);
      // The lower 400 of the box's 600 rows are cut off, so the compared picture is 400 x 200
      // pixels.
      const QString difference = differenceFromReference(canvas.copy(box.adjusted(0, 0, 0, -400)),
                                                         QStringLiteral(QUALMONT_REFERENCE_DIR), name);
      EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }
  }
  EXPECT_LT(inks[0].left(), inks[1].left());
  EXPECT_LT(inks[1].left(), inks[2].left());
  EXPECT_LE(inks[0].left(), box.left() + 8);
  EXPECT_GE(inks[2].right(), box.right() - 8);
  canvas.fill(Qt::white);
  // The three draws above left their steps in the record; without clearing it the single 100 of
  // the draw without ink could not be told apart.
  progress.steps.clear();
  text.SetAlignment(3);
  text.Draw(dc.get(), box.x(), box.y(), box.width(), box.height(), 1.0, &progress);
  EXPECT_TRUE(ink().isNull());
  EXPECT_EQ(progress.steps, std::vector<int>({100}));
}

}  // namespace
}  // namespace veyra::test
