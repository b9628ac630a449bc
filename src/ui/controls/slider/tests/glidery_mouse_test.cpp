// The slider under Qt Test's mouse and keys: clicks on the track and descriptions, double
// ranges shared and separate, drags of the thumbs and the band, the events with continuous
// events on and off, leaving with the button held, a disabled slider, and the value edits.
#include <gtest/gtest.h>

#include "glidery_fixture.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::slider {
namespace glidery_mouse_test {
namespace {

using test::SliderHost;

// Sends made-up presses, moves and releases to a hosted slider and compares the event texts it
// fires with an expected list. Points are taken from the control's own layout, so the host is
// shown before they are worked out. Reading the events with take also empties the list, so each
// check covers what happened since the one before. Each test, or each case within it, builds its
// own host, so values and events do not carry over.
void click(SliderHost& h, int x, int y) { QTest::mouseClick(h.slider, Qt::LeftButton, {}, QPoint(x, y)); }

// Press, moves in steps (the first only starts leave tracking), release.
void drag(SliderHost& h, QPoint from, QPoint to, int steps = 4) {
  // The steps divide the way evenly: with 4 steps, 100 pixels are passed at 25, 50, 75 and 100.
  // The last move already stands at the target, so the release adds no further distance.
  QTest::mousePress(h.slider, Qt::LeftButton, {}, from);
  QTest::mouseMove(h.slider, from + QPoint(1, 0));
  for (int i = 1; i <= steps; ++i) QTest::mouseMove(h.slider, from + (to - from) * i / steps);
  QTest::mouseRelease(h.slider, Qt::LeftButton, {}, to);
}

TEST(GlideryMouse, ClicksOnTheTrackOfAShortRangeAndTheClickArea) {
  SliderHost h;
  // Five values on 300 pixels make 60 pixels a value, so the clicks at 10 and 50 depend on the
  // short-range correction to give 0 and 1. Pulling the value down to 5 here fires no event, or
  // the list below would start with it.
  h.slider->put_MaxRange(5);
  h.show();
  const Rect t = h.layout().track;
  ASSERT_EQ(t.width(), 300);
  click(h, t.left + 10, t.top + 2);
  click(h, t.left + 50, t.top + 2);
  EXPECT_EQ(h.take(), QStringList({"value 0", "value 1"}));
  click(h, t.left, t.top + 2);  // at TL: the minimum
  EXPECT_EQ(h.take(), QStringList({"value 0"}));

  h.slider->put_MaxRange(100);
  h.settle();
  click(h, t.left + 150, t.top - 10);
  EXPECT_EQ(h.take(), QStringList({"value 50"})) << "10 above TT still counts";
  // An accepted click here would move the value from 50 to about 33, so an empty list shows that
  // the click was refused.
  click(h, t.left + 100, t.top - 11);
  EXPECT_TRUE(h.take().isEmpty()) << "11 above does not";
}

TEST(GlideryMouse, DescriptionsFireTheirEndEvenWhenTheValueStays) {
  SliderHost h;
  // Colours alone are enough to give the slider description areas that can be clicked.
  h.slider->SetDescriptionColor(255, 65280);
  h.slider->put_Value(0);
  h.show();
  const Rect l = h.layout().leftDesc, r = h.layout().rightDesc;
  click(h, l.left + 3, l.top + 3);
  click(h, r.left + 3, r.top + 3);
  EXPECT_EQ(h.take(), QStringList({"value 0", "value 100"}));
}

// x of the pointer whose candidate (without the short-range correction) is c.
int xOf(const SliderLayout& l, int c) {
  // Scans for the first matching pixel from the left. This works while a value covers at least one
  // pixel; on a track with fewer pixels than values some candidates would be skipped. After the
  // failure is recorded the 0 returned lets the test run on.
  for (int x = l.track.left; x < l.track.right; ++x)
    if (candidateAt(l.range, l.track.width(), x - l.track.left, false) == c) return x;
  ADD_FAILURE() << "no x for " << c;
  return 0;
}

TEST(GlideryMouse, DoubleSlidersMoveTheNearerThumbOrByRange) {
  {
    SCOPED_TRACE("shared ends, range type");
    SliderHost h;
    h.slider->put_DoubleSlider(true);
    h.slider->put_SliderType(SliderType_Range);
    h.slider->put_Value(50);
    h.slider->put_SubValue(30);
    h.show();
    const int y = h.layout().track.top - 9;  // in the click area, above the thumbs' hit rectangles
    // With thumbs at 50 and 30, 49 and 31 sit right beside them and change nothing; 35 is 5 from
    // the sub-value and 15 from the value, so the sub-thumb moves.
    for (int c : {49, 31, 35}) click(h, xOf(h.layout(), c), y);
    EXPECT_EQ(h.take(), QStringList({"sub 35"})) << "value − 1 and sub-value + 1 are ignored";
  }
  {
    SCOPED_TRACE("separate ranges");
    SliderHost h;
    h.slider->put_DoubleSlider(true);
    h.slider->put_MinRange(50);
    h.slider->put_SubMaxRange(40);
    h.show();
    const int y = h.layout().track.top - 9;
    // The ranges are 50..100 and 0..40. 70 and 20 each fall into one of them; 45 falls between, 25
    // from either thumb by then, and goes to the sub-value, which is clamped to 40.
    for (int c : {70, 20, 45}) {
      click(h, xOf(h.layout(), c), y);
      h.settle();
    }
    EXPECT_EQ(h.take(), QStringList({"value 70", "sub 20", "sub 40"}));
  }
}

TEST(GlideryMouse, AThumbStopsAtTheOther) {
  for (const _EGlideryType type : {SliderType_Normal, SliderType_Range}) {
    SCOPED_TRACE(type);
    SliderHost h;
    h.slider->put_DoubleSlider(true);
    h.slider->put_SliderType(type);
    h.slider->put_Value(50);
    h.slider->put_SubValue(30);
    h.show();
    const Rect t = h.layout().track, m = h.layout().mainThumb;
    // The target lies far below the sub-value of 30, so the other thumb and not the pointer
    // decides where the drag ends.
    drag(h, QPoint((m.left + m.right) / 2, t.bottom - 2), QPoint(t.left + 5, t.bottom - 2));
    int v = 0;
    h.slider->get_Value(&v);
    // The range type keeps the values one apart; the normal type lets them meet.
    EXPECT_EQ(v, type == SliderType_Range ? 31 : 30);
  }
}

TEST(GlideryMouse, TheBandKeepsItsWidthAtTheRightEnd) {
  SliderHost h;
  h.slider->put_DoubleSlider(true);
  h.slider->put_SliderType(SliderType_Range);
  h.slider->put_SliderStyle(SliderStyle_3D);
  h.slider->put_Value(50);
  h.slider->put_SubValue(30);
  h.show();
  const Rect g = h.layout().grip, t = h.layout().track;
  // The drag pulls both values along. The band is 50 - 30 = 20 wide, so when the value stops at
  // 100 the sub-value must stop at 80.
  drag(h, QPoint(g.left + 3, g.top + 4), QPoint(t.right - 1, g.top + 4));
  int v = 0, sub = 0;
  h.slider->get_Value(&v);
  h.slider->get_SubValue(&sub);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(sub, 80);
  const QStringList events = h.take();
  // Guards the next line, which looks at the last two events and needs that many.
  ASSERT_GE(events.size(), 2);
  EXPECT_EQ(events.mid(events.size() - 2), QStringList({"sub 80", "value 100"}));
}

TEST(GlideryMouse, ContinuousEventsOffFireOnceAtTheRelease) {
  for (const bool continuous : {true, false}) {
    SCOPED_TRACE(continuous);
    SliderHost h;
    h.slider->put_Value(0);
    h.slider->put_SendAlwaysValueChangedEvent(continuous);
    h.show();
    const Rect t = h.layout().track;
    // The value 0 puts the thumb at the track's left, so the press takes hold of it; 150 of 300
    // pixels then makes 50.
    drag(h, QPoint(t.left, t.bottom - 2), QPoint(t.left + 150, t.bottom - 2), 3);
    const QStringList events = h.take();
    if (continuous) {
      // More than one, because the move that reaches the target and the release there both report
      // 50.
      EXPECT_GT(events.count("value 50"), 1) << events.join(", ").toStdString();
      EXPECT_EQ(events.last(), "up 50");
    } else {
      EXPECT_EQ(events, QStringList({"value 50"}));
    }
  }
}

TEST(GlideryMouse, LeavingWithTheButtonHeldIsToldOnce) {
  SliderHost h;
  h.slider->put_Value(0);
  h.show();
  const Rect t = h.layout().track;
  QTest::mousePress(h.slider, Qt::LeftButton, {}, QPoint(t.left, t.bottom - 2));
  QTest::mouseMove(h.slider, QPoint(t.left + 20, t.bottom - 2));
  QTest::mouseMove(h.slider, QPoint(t.left + 30, t.bottom - 2));
  // This move and the next are both below the 40 pixel high control, yet one "leave" is expected.
  QTest::mouseMove(h.slider, QPoint(t.left + 30, 200));
  QTest::mouseMove(h.slider, QPoint(t.left + 40, 220));
  QTest::mouseRelease(h.slider, Qt::LeftButton, {}, QPoint(t.left + 40, 220));
  EXPECT_EQ(h.take().count("leave"), 1);
}

TEST(GlideryMouse, ADisabledSliderIgnoresTheMouse) {
  SliderHost h;
  h.slider->SetEnableControl(false);
  h.show();
  const Rect t = h.layout().track, m = h.layout().mainThumb;
  click(h, t.left + 20, t.top);
  // The value starts at 100 with the thumb at the right end, so an enabled slider would follow
  // this drag to the left.
  drag(h, QPoint((m.left + m.right) / 2, t.bottom - 2), QPoint(t.left, t.bottom - 2));
  EXPECT_TRUE(h.take().isEmpty());
  int v = 0;
  h.slider->get_Value(&v);
  EXPECT_EQ(v, 100);
}

TEST(GlideryMouse, ATrackOfNoLengthChangesNothing) {
  // Narrower than its descriptions: the track runs backwards, between them.
  SliderHost h({130, 40});
  // Two descriptions of 60 leave 10 of the 130 pixels, less than the margins and gaps need.
  h.slider->SetDescriptionText("left", "right", 60, 60);
  h.show();
  const Rect t = h.layout().track;
  ASSERT_LE(t.width(), 0);
  for (int x = h.layout().leftDesc.right; x < h.layout().rightDesc.left; ++x)
    for (int y = t.top - 10; y < h.layout().mainThumb.top; ++y) click(h, x, y);  // not on the thumb
  EXPECT_TRUE(h.take().isEmpty());
  int v = 0;
  h.slider->get_Value(&v);
  EXPECT_EQ(v, 100);
}

// A failed expectation does not stop the test and null is still returned, so the caller has to
// check the pointer before using it.
widgets::CVeyraEdit* edit(SliderHost& h, const char* name) {
  auto* e = h.slider->findChild<widgets::CVeyraEdit*>(name);
  EXPECT_NE(e, nullptr) << name;
  return e;
}

TEST(GlideryMouse, ValuesTypedIntoTheEdits) {
  SliderHost h;
  h.slider->put_TypeOfValueText(SliderShowValueStyle_InEditfield);
  h.slider->put_DoubleSlider(true);
  h.slider->put_SubValue(10);
  h.show();
  h.settle();
  widgets::CVeyraEdit* right = edit(h, "104");
  widgets::CVeyraEdit* left = edit(h, "110");
  ASSERT_TRUE(right && left);
  EXPECT_EQ(right->text(), "100");
  EXPECT_EQ(left->text(), "10");

  right->setFocus();
  right->clear();
  QTest::keyClicks(right, "42");
  QTest::keyClick(right, Qt::Key_Return);
  EXPECT_EQ(h.take(), QStringList({"value 42", "up 42"}));

  left->setFocus();
  left->clear();
  QTest::keyClicks(left, "7");
  QTest::keyClick(left, Qt::Key_Return);
  // The "up" event carries the main value, 42, even when the sub-value was the one typed.
  EXPECT_EQ(h.take(), QStringList({"sub 7", "up 42"}));

  // A text without digits reads 0 when the edit is left.
  h.settle();
  right->setFocus();
  right->setText("x");
  right->clearFocus();
  EXPECT_EQ(h.take(), QStringList({"value 0", "up 0"}));
  EXPECT_EQ(right->text(), "0");

  // A stale text is ignored; the next paint writes the value back.
  h.settle();
  right->setFocus();
  // Setting the value while the edit has the focus makes the edit's text stale, which is why the
  // 25 is dropped on leaving.
  h.slider->put_Value(60);
  right->setText("25");
  right->clearFocus();
  EXPECT_TRUE(h.take().isEmpty());
  h.settle();
  EXPECT_EQ(right->text(), "60");
}

}  // namespace
}  // namespace glidery_mouse_test
}  // namespace veyra::controls::slider
