// What the object handler draws over the view, grabbed offscreen at zoom 1 and 4 in the
// cursor settings' looks, and the rectangles it asks the view to redraw.
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include "app/input/tests/object_handler_test.h"
#include "settings/managers/cursor_manager.h"

namespace veyra::input::test {
namespace object_handler_display_test {
namespace {

using namespace objkey;

constexpr QRgb kGrey = 0xFF808080u;
constexpr int kSide = 400;

struct Look {
  const char* name;
  _ECursorColor colour;
  _ELineStyle style;
  QRgb line, pivot;
};

class Showing : public ObjectHandlerTest {
 protected:
  void SetUp() override { attach(10); }
  void TearDown() override { GCursorManager::DestroyInstance(); }
  void use(const Look& look) {
    GCursorManager::Instance()->SetCursorColor(look.colour, 0);
    GCursorManager::Instance()->SetLineStyle(look.style);
  }
  // The view of kSide x kSide pixels from its origin, grey before the handler draws.
  QImage grab(double zoom) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(kGrey);
    QPainter p(&image);
    EXPECT_EQ(handler->DrawEx(&p, 0, 0, kSide, kSide, 0, 0, kSide, kSide, zoom, zoom), S_OK);
    return image;
  }
  // The device pixel of a point in millimetres at a zoom.
  static QPoint device(double x, double y, double zoom) {
    return {int(std::floor(x * 10 * zoom)), kSide - 1 - int(std::floor(y * 10 * zoom))};
  }
  // The square (2, 2) - (8, 8) mm under the identity.
  void fetch(_EObjHdlMode mode = ObjHdlMode_Rect) {
    const PointF square[] = {{2, 2}, {2, 8}, {8, 8}, {8, 2}};
    ASSERT_EQ(handler->FetchObjectEx(mode, 1, square, 4, 1, 0, 0, 1, 0, 0, sink.Get()), S_OK);
  }
};

const Look kLooks[] = {
    {"solid black", CursorColor_Black, LineStyle_Normal, 0xFF000000u, qRgb(255, 90, 90)},
    {"solid white", CursorColor_White, LineStyle_Normal, 0xFFFFFFFFu, qRgb(90, 90, 255)},
    {"stippled black", CursorColor_Black, LineStyle_Stippled, 0xFF000000u, qRgb(255, 90, 90)},
};

TEST_F(Showing, TheFrameShowsHandlesAndThePivotRingAndNothingElseChanges) {
  for (const Look& look : kLooks) {
    use(look);
    for (double zoom : {1.0, 4.0}) {
      SCOPED_TRACE(testing::Message() << look.name << " at zoom " << zoom);
      fetch();
      const QImage shown = grab(zoom);
      const int s = int(6 * 10 * zoom);  // the side in device pixels
      const QPoint lowLeft = device(2, 2, zoom), centre = device(5, 5, zoom);
      // A handle's square reaches 3 pixels off the outline, outside it too.
      for (const QPoint h : {lowLeft, lowLeft + QPoint(s, 0), lowLeft + QPoint(0, -s), lowLeft + QPoint(s / 2, 0)})
        EXPECT_EQ(shown.pixel(h + QPoint(-3, 3)), look.line) << h.x() << ", " << h.y();
      // The ring's cross reaches 5 pixels from the centre.
      EXPECT_EQ(shown.pixel(centre + QPoint(-5, 0)), look.pivot);
      EXPECT_EQ(shown.pixel(centre + QPoint(0, 5)), look.pivot);
      EXPECT_EQ(shown.pixel(centre + QPoint(1, 1)), kGrey) << "inside the ring, off the cross";
      // Along the top edge: the line colour, with white gaps only in the stippled style.
      int coloured = 0, white = 0;
      for (int x = lowLeft.x() + 8; x < lowLeft.x() + s - 8; ++x) {
        const QRgb c = shown.pixel(x, lowLeft.y() - s);
        coloured += c == look.line;
        white += c == 0xFFFFFFFFu && look.line != 0xFFFFFFFFu;
      }
      EXPECT_GT(coloured, 0);
      EXPECT_EQ(white > 0, look.style == LineStyle_Stippled);
      EXPECT_EQ(coloured + white, s - 16) << "no pixel of the edge is left grey";
      const QRect frame = QRect(lowLeft + QPoint(-4, -s - 4), QSize(s + 9, s + 9));
      int outside = 0;
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) outside += !frame.contains(x, y) && shown.pixel(x, y) != kGrey;
      EXPECT_EQ(outside, 0);
    }
  }
}

TEST_F(Showing, WithShiftOnlyTheEdgeHandlesAreDrawn) {
  use(kLooks[0]);
  fetch();
  keyDown(Shift, 20, 20);
  const QImage shown = grab(1);
  const QPoint lowLeft = device(2, 2, 1);
  EXPECT_EQ(shown.pixel(lowLeft + QPoint(-3, 3)), kGrey) << "no corner";
  EXPECT_EQ(shown.pixel(lowLeft + QPoint(30 - 3, 3)), kLooks[0].line) << "the bottom edge's handle";
}

TEST_F(Showing, AShapeBeingDrawnHasNoHandlesUntilItIsReady) {
  use(kLooks[0]);
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Rect, 1, sink.Get()), S_OK);
  down(2, 2);
  move(8, 8);
  const QPoint lowLeft = device(2, 2, 1);
  EXPECT_EQ(grab(1).pixel(lowLeft + QPoint(-3, 3)), kGrey);
  up(8, 8);
  EXPECT_EQ(grab(1).pixel(lowLeft + QPoint(-3, 3)), kLooks[0].line);
}

TEST_F(Showing, TheEffectiveZoomIsWholeFilePixelsAndAFileOfNoWidthKeepsTheLastOne) {
  fetch();
  grab(0.3337);
  EXPECT_DOUBLE_EQ(handler->effectiveZoomX(), 0.333);
  ASSERT_EQ(handler->SetEndRenderer(nullptr, 0, 0, 0, _EDropKind{}, 10, 10), S_OK);
  grab(2);
  EXPECT_DOUBLE_EQ(handler->effectiveZoomX(), 0.333);
}

// The rectangles the view is asked to redraw: the bounds of the outline for a pen of 1 mm in
// file pixels, grown by 7 pixels on each side and 15 in all.
TEST_F(Showing, ADragRedrawsTheOldAndTheNewAreaWithTheMargins) {
  const PointF square[] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  ASSERT_EQ(handler->FetchObjectEx(ObjHdlMode_Rect, 1, square, 4, 1, 0, 0, 1, 0, 0, sink.Get()), S_OK);
  view->parts.clear();
  down(3, 3);
  move(5, 4);
  // Before: (-5, -5) - (105, 105); after, moved by (20, 10) pixels: (15, 5) - (125, 115).
  ASSERT_EQ(view->parts.size(), 1u);
  EXPECT_EQ(view->parts[0], (Invalidated{-5 - 7, -5 - 7, 130 + 15, 120 + 15}));
  up(5, 4);
  view->parts.clear();
  down(5 + 2, 5 + 1);  // the pivot, moved along
  ASSERT_EQ(handler->hitZone(), Zone_Pivot);
  move(9.5, 6);  // beyond the reach of the handles' and the centre's snap
  // Only the pivot's boxes: (67, 57) - (73, 63) before, (92, 57) - (98, 63) after.
  ASSERT_EQ(view->parts.size(), 1u);
  EXPECT_EQ(view->parts[0], (Invalidated{67 - 7, 57 - 7, 31 + 15, 6 + 15}));
}

TEST_F(Showing, ARequestWithoutAreaRedrawsTheRememberedOneAndRemembersTheShape) {
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Rect, 1, sink.Get()), S_OK);
  view->zoom = 2;
  grab(2);
  down(0, 0);
  move(10, 10);
  view->parts.clear();
  move(20, 20);
  // The box (0, 0) - (10, 10) mm remembered by the previous step, grown by half a millimetre:
  // (-5, -5) - (105, 105) file pixels, twice that in view pixels, with margins of 14 and 30.
  ASSERT_EQ(view->parts.size(), 1u);
  EXPECT_EQ(view->parts[0], (Invalidated{-10 - 14, -10 - 14, 220 + 30, 220 + 30}));
}

}  // namespace
}  // namespace object_handler_display_test
}  // namespace veyra::input::test
