// The graph editor under the mouse and keys, driven offscreen: freehand strokes, Shift lines,
// Ctrl drags, spline points added, dragged, dragged out and deleted, and the context menu.
#include <gtest/gtest.h>

#include <QMenu>

#include "graph_fixture.h"

namespace veyra::controls::graph {
// With this hook a test receives the context menu in place of a user and returns the number of the
// command to run.
extern std::function<int(QMenu&, QPoint)> graphMenuRunnerForTests;
}

namespace veyra::controls::graph::test {
namespace graph_mouse_test {
namespace {

// The stage is a flat curve of 11 zeros with a maximum of 100. It is painted before the first
// move, because at() needs the layout.
struct MouseTest : ::testing::Test {
  GraphHost h;
  void SetUp() override {
    h.show();
    std::vector<unsigned short> flat(11, 0);
    h.set(flat, 100);
    h.settle();
    h.hover(h.at(0, 0) + QPoint(0, -1));  // the first move only starts tracking
  }
};

// The mouse jumps from index 2 to index 9 in one move, so indices 3 to 8 have to be filled in. The
// ends may be off by one through pixel rounding, so the line is worked out from the values really
// stored. With 50 and 80, index 3 becomes 50 + int(30 / 7) = 54.
TEST_F(MouseTest, AFastStrokeSetsItsEndAndInterpolatesBetweenWithOneEventAtRelease) {
  h.press(h.at(2, 50));
  h.drag(h.at(9, 80));
  EXPECT_TRUE(h.take().isEmpty());
  h.release(h.at(9, 80));
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("value")});
  const std::vector<int> v = h.values();
  EXPECT_NEAR(v[2], 50, 1);
  EXPECT_NEAR(v[9], 80, 1);
  for (int i = 3; i < 9; ++i) EXPECT_EQ(v[std::size_t(i)], v[2] + int(std::abs(v[9] - v[2]) / 7.0 * (i - 2))) << i;
  EXPECT_EQ(v[10], 0);
}

TEST_F(MouseTest, AShiftLineRunsStraightFromTheAnchor) {
  h.press(h.at(1, 20), Qt::ShiftModifier);
  h.drag(h.at(5, 60), Qt::ShiftModifier);
  h.drag(h.at(8, 90), Qt::ShiftModifier);
  h.release(h.at(8, 90), Qt::ShiftModifier);
  const std::vector<int> v = h.values();
  // From 20 at index 1 to 90 at index 8 the line climbs 10 an index, so index 5 holds 60. The
  // stored ends are used again, as they can differ slightly from these.
  for (int i = 2; i < 8; ++i) EXPECT_EQ(v[std::size_t(i)], v[1] + int(std::abs(v[8] - v[1]) / 7.0 * (i - 1))) << i;
}

TEST_F(MouseTest, ACtrlDragByTwoIndexWidthsMovesTheCurveAtRelease) {
  std::vector<unsigned short> ramp{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  for (long round : {0L, 1L}) {
    // The previous round changed the curve, so it is set anew; a curve from the host records no
    // event.
    h.set(ramp, 100);
    h.graph->put_MoveRound(round);
    h.settle();
    h.hover(h.at(0, 100));
    const QPoint start = h.at(3, 50), end = start + QPoint(int(2 * h.layout().xs), 0);
    h.press(start, Qt::ControlModifier);
    h.drag(end, Qt::ControlModifier);
    EXPECT_EQ(h.values()[0], 1);  // drawn shifted, changed only at release
    h.release(end, Qt::ControlModifier);
    EXPECT_EQ(h.take(), QStringList{QStringLiteral("value")});
    // Both results are shifted right by two. With rounding on, the values pushed out at the end,
    // 10 and 11, come back in front; without it the first value, 1, fills the two freed places.
    const std::vector<int> want =
        round ? std::vector<int>{10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9} : std::vector<int>{1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(h.values(), want) << round;
  }
}

// Spline mode on the identity curve begins with two corner points, so a point added between them
// gets index 1. The mode event is taken away before the test starts.
struct SplineTest : ::testing::Test {
  GraphHost h;
  void SetUp() override {
    h.show();
    h.set(identity(256, 255), 255);
    h.settle();
    h.graph->SetRasterGraphMode(RasterGraphMode_Spline);
    h.settle();
    h.take();
  }
  const std::vector<QPointF>& points() const { return h.graph->spline().points; }
  QPoint pixel(int j) const {
    const GraphLayout& l = h.layout();
    const QPointF p = points()[std::size_t(j)];
    // x is cut down here, whereas at() rounds it; y is rounded in both.
    return {int(p.x() * l.xs) + l.L, l.T + l.H - int(p.y() * l.ys + 0.5)};
  }
};

TEST_F(SplineTest, AClickAddsAPointUnlessWithinSixPixelsAndFourPixelsBesideSelects) {
  const GraphLayout& l = h.layout();
  const QPoint middle(l.L + 100, l.T + l.H / 2);
  h.click(middle);
  ASSERT_EQ(points().size(), 3u);
  EXPECT_EQ(h.graph->spline().selected, 1);
  const QPoint added = pixel(1);
  // Five pixels is the gap between the two limits: too near to add a point, too far to select one,
  // so the selection is cleared. Four pixels selects, and six adds a fourth point.
  h.click(added + QPoint(5, 0));
  EXPECT_EQ(points().size(), 3u);
  EXPECT_EQ(h.graph->spline().selected, -1);
  h.click(added + QPoint(4, 0));
  EXPECT_EQ(h.graph->spline().selected, 1);
  h.click(added + QPoint(6, 0));
  EXPECT_EQ(points().size(), 4u);
}

TEST_F(SplineTest, ADraggedPointStopsSixPixelsFromItsNeighbourAndDraggedOutIsDeleted) {
  const GraphLayout& l = h.layout();
  h.click({l.L + 100, l.T + l.H / 2});
  h.take();
  h.press(pixel(1));
  h.drag(pixel(1) + QPoint(1, 0));
  h.drag({l.L, l.T + l.H / 2});
  // The neighbour sits at index 0, and the limit is half an index width plus 6 pixels from the
  // left edge. With an xs near 1.16 that is int(6.58 / 1.16) = 5.
  EXPECT_EQ(points()[1].x(), int((l.xs * 0.5 + 6) / l.xs));
  // Eleven pixels outside the plot marks the point as dragged out, but it is removed only at
  // release.
  h.drag({l.L - 11, l.T + l.H / 2});
  EXPECT_EQ(h.graph->spline().dragOut, 1);
  h.release({l.L - 11, l.T + l.H / 2});
  EXPECT_EQ(points().size(), 2u);
  EXPECT_TRUE(h.take().contains(QStringLiteral("value")));

  h.press(pixel(1));  // two points: dragging out deletes nothing
  h.drag(pixel(1) + QPoint(0, 1));
  h.drag({l.R + 30, l.T});
  h.release({l.R + 30, l.T});
  EXPECT_EQ(points().size(), 2u);
}

TEST_F(SplineTest, DeleteRemovesTheSelectedPointAndKeepsTwo) {
  const GraphLayout& l = h.layout();
  h.click({l.L + 100, l.T + l.H / 2});
  QTest::keyClick(h.graph, Qt::Key_Delete);
  EXPECT_EQ(points().size(), 2u);
  // The click selects the right-hand corner. Delete must then leave it, as a curve needs two
  // points.
  h.click(pixel(1));
  QTest::keyClick(h.graph, Qt::Key_Delete);
  EXPECT_EQ(points().size(), 2u);
}

TEST(GraphMenu, ARightClickOnADisabledControlOffersCopyWithPasteGreyed) {
  GraphHost h;
  h.show();
  h.set(identity(256, 255), 255);
  h.graph->put_EnableControl(0);
  h.settle();
  QStringList seen;
  graphMenuRunnerForTests = [&](QMenu& menu, QPoint) {
    for (QAction* a : menu.actions()) seen << a->text() + (a->isEnabled() ? "" : " (grey)");
    return 32825;
  };
  h.mouse(QEvent::MouseButtonPress, h.at(100, 100), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Copy curve"), QStringLiteral("Paste curve (grey)")}));
  // The copy went to the clipboard: an enabled editor of another size pastes it.
  GraphHost other;
  other.show();
  std::vector<unsigned short> zero(1024, 0);
  other.set(zero, 4095);
  seen.clear();
  graphMenuRunnerForTests = [&](QMenu& menu, QPoint) {
    for (QAction* a : menu.actions()) seen << a->text() + (a->isEnabled() ? "" : " (grey)");
    return 32826;
  };
  other.mouse(QEvent::MouseButtonPress, other.at(10, 10), Qt::RightButton, Qt::RightButton);
  // The handler refers to locals of this test, so the global hook must be cleared before they go
  // out of scope.
  graphMenuRunnerForTests = nullptr;
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Copy curve"), QStringLiteral("Paste curve")}));
  const std::vector<unsigned short> src = identity(256, 255);
  // Four target indices share one source value, scaled by 4095 / 255. Index 500 takes source index
  // 125, which holds 125, and gets int(2007.35 + 0.5) = 2007.
  for (int i : {0, 1, 500, 1023})
    EXPECT_EQ(other.values()[std::size_t(i)], int(4095 * (src[std::size_t(i / 4)] / 255.0) + 0.5)) << i;
  EXPECT_EQ(other.take(), QStringList{QStringLiteral("value")});
}

}  // namespace
}  // namespace graph_mouse_test
}  // namespace veyra::controls::graph::test
