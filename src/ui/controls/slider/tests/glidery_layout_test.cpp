// The slider's layout: track and edit rectangles for each kind of display, the gap, thumb
// positions at the ends, the middle and in reversed ranges, the value of a pointer position
// with the short-range correction, and the near-limit arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "glidery_fixture.h"

namespace veyra::controls::slider {
namespace glidery_layout_test {
namespace {

// Feeds plain property structs through the layout functions in one fixed rectangle and checks the
// numbers that come out, so most of the tests need no window. The layout comes first, and thumb
// positions are then worked out from it. The last test compares a real control's layout with its
// font and its edit widget.
const QRect kBounds(0, 0, 314, 40);  // R = (2, 2, 312, 38)

// The gap is what separates the track from R or from a description. A single slider has 2 + 5 = 7
// on the left and 312 - 5 = 307 on the right; with texts, 60 more goes to each description, giving
// 67 and 247.
TEST(GlideryLayout, TrackAndEditsOfEachDisplay) {
  struct Case {
    const char* name;
    bool dbl, edits, texts, vertical;
    Rect track, rightEdit;
    int gap;
  } cases[] = {
      {"single, over the thumb", false, false, false, false, {7, 28, 307, 33}, {}, 5},
      {"double, over the thumb", true, false, false, false, {27, 28, 287, 33}, {}, 25},
      {"double with texts", true, false, true, false, {67, 28, 247, 33}, {}, 5},
      // One edit 40 wide 5 before the right description (none here), the track 10 before it.
      {"single in an edit", false, true, false, false, {7, 28, 257, 33}, {267, 21, 307, 33}, 5},
      {"double in edits", true, true, false, false, {57, 28, 257, 33}, {267, 21, 307, 33}, 5},
      {"vertical", false, false, false, true, {7, 7, 312, 33}, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SliderProps p;
    p.doubleSlider = c.dbl;
    p.vertical = c.vertical;
    if (c.edits) p.valueText = SliderShowValueStyle_InEditfield;
    if (c.texts) p.descriptions = Descriptions::Texts;
    const SliderLayout l = layoutOf(p, kBounds, 12);
    EXPECT_EQ(l.gap, c.gap);
    EXPECT_EQ(l.track, c.track);
    // The other cases leave the edit rectangle empty in the table and do not check it.
    if (c.edits) {
      EXPECT_EQ(l.rightEdit, c.rightEdit);
    }
  }
}

// The position is the track's left plus the travelled share of its 300 pixels, measured from the
// minimum even when that is the larger end: 25 in 100..0 is 75 of 100 steps, so 7 + 225 = 232. A
// range of one value has no span to divide by and gives the left end.
TEST(GlideryLayout, ThumbPositionsAtTheEndsTheMiddleAndReversed) {
  struct Case {
    int minimum, maximum, value, x;
  } cases[] = {{0, 100, 0, 7},
               {0, 100, 100, 307},
               {0, 100, 50, 157},
               {100, 0, 100, 7},
               {100, 0, 0, 307},
               {100, 0, 25, 232},
               {5, 5, 5, 7},
               {INT_MIN, INT_MAX, INT_MAX, 307},
               {INT_MIN, INT_MAX, INT_MIN, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.value);
    SliderProps p;
    p.minimum = c.minimum;
    p.maximum = c.maximum;
    const SliderLayout l = layoutOf(p, kBounds, 12);
    EXPECT_EQ(thumbPosition(l, p, c.value), c.x);
  }
}

TEST(GlideryLayout, CandidateCorrectsShortRangesAndRefusesATrackOfNoLength) {
  const Range r{0, 5};
  EXPECT_EQ(candidateAt(r, 300, 10, true), 0);
  // One value spans 300 / 5 = 60 pixels. Plain truncation turns 50 * 5 / 300 = 0.83 into 0, and
  // the correction lifts it to the nearer value 1.
  EXPECT_EQ(candidateAt(r, 300, 50, true), 1);
  EXPECT_EQ(candidateAt(r, 80, 20, true), 1) << "trunc(5/80 * (20 + 5))";
  EXPECT_EQ(candidateAt(r, 300, 50, false), 0);
  EXPECT_EQ(candidateAt(r, 0, 10, true), std::nullopt);
  EXPECT_EQ(candidateAt(r, -30, 10, true), std::nullopt);
  EXPECT_EQ(candidateAt({INT_MIN, INT_MAX}, 300, 300, false), INT_MAX) << "the span in 64 bits";
  EXPECT_EQ(candidateAt({INT_MIN, INT_MAX}, 300, 0, false), INT_MIN);
}

TEST(GlideryLayout, CombinedRangeOfSeparateDoubleRanges) {
  SliderProps p;
  p.doubleSlider = true;
  p.minimum = 10, p.maximum = 50, p.subMinimum = 0, p.subMaximum = 40;
  EXPECT_EQ(combinedRange(p).lo, 0);
  EXPECT_EQ(combinedRange(p).hi, 50);
  p.minimum = 50, p.maximum = 10, p.subMinimum = 60, p.subMaximum = 0;
  EXPECT_EQ(combinedRange(p).lo, 60);
  EXPECT_EQ(combinedRange(p).hi, 0);
  // Both ranges now start at 50, and the result is the main range 50..10, although the sub-range
  // runs on to 0.
  p.subMinimum = 50;  // a shared end
  EXPECT_EQ(combinedRange(p).lo, 50);
  EXPECT_EQ(combinedRange(p).hi, 10);
}

TEST(GlideryLayout, ShownControlMeasuresTheHostFontAndBeforeShowingUsesTwelve) {
  test::SliderHost h;
  h.slider->put_TypeOfValueText(SliderShowValueStyle_InEditfield);
  // Grabbing paints the hidden control, so there is a layout to read although no window was shown.
  h.slider->grab();
  EXPECT_EQ(h.layout().textHeight, 12);
  EXPECT_EQ(h.slider->findChild<QWidget*>("104"), nullptr) << "no edits before the window is shown";
  h.show();
  EXPECT_EQ(h.layout().textHeight, QFontMetrics(h.host.font()).height() + 2);
  QWidget* edit = h.slider->findChild<QWidget*>("104");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->geometry(), h.layout().rightEdit.toQRect());
  h.slider->put_TypeOfValueText(SliderShowValueStyle_OverSlider);
  h.settle();
  EXPECT_TRUE(edit->isVisible()) << "an edit once made stays where it is";
}

}  // namespace
}  // namespace glidery_layout_test
}  // namespace veyra::controls::slider
