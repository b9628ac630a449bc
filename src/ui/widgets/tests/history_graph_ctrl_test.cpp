// The graph painted offscreen and read back. The graph area is 203 × 201 pixels (legend 50
// below, no scroll bar unless a case needs one): with space 5 the page holds 40 values and the
// newest value, when followed, sits at x = 5 × 40 = 200; value v of 0..100 lies on row
// 201 − v × 201 / 100 − 1.
#include "ui/widgets/history_graph_ctrl.h"
#include "funclib/pixel_maths/colorref.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace veyra::widgets {
namespace history_graph_test {

// Feeds values and synthetic mouse and key events to a CHistoryGraphCtrl, then checks its state
// and single pixels of the picture it renders. The fixture gives each test a fresh graph of fixed
// size, so that the column and row of a value can be worked out by hand. Events go straight to the
// widget through sendEvent, so their effect is in place when the call returns and no window has to
// be shown. The three colours here differ, so one pixel tells which of them was painted there
// last.
constexpr COLORREF kFirst = 0x0000FF, kSecond = 0xFF00FF, kScale = 0x00FFFF;

// The integer division drops the fraction: 90 gives 201 − 180 − 1 = 20 and 40 gives 201 − 80 − 1 =
// 120. A value of 100 gives −1, a row above the picture, so a probe needs a smaller value.
int rowOf(int v) { return 201 - v * 201 / 100 - 1; }

class HistoryGraph : public testing::Test {
 protected:
  void SetUp() override {
    graph.resize(203, 251);
    graph.SetLegendHeight(50);
    graph.ShowScroller(false);
  }
  QImage picture(CHistoryGraphCtrl& g) {
    QImage image(g.size(), QImage::Format_RGB32);
    g.render(&image);
    return image;
  }
  QImage picture() { return picture(graph); }
  void fill(CHistoryGraphCtrl& g, int count, int value) {
    for (int i = 0; i < count; ++i) g.AddData(0, value);
  }
  // Sends the press without a release, so the legend has to react to the press itself.
  void click(const QPoint& at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, graph.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&graph, &press);
  }
  void move(const QPoint& at) {
    QMouseEvent moved(QEvent::MouseMove, at, graph.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&graph, &moved);
  }
  static int scaleRows(const QImage& image) {
    int rows = 0;
    // Column 202 is the last one, two pixels right of the newest value at x = 200, so a followed
    // series does not hide the scale lines counted here.
    for (int y = 0; y < 201; ++y) rows += image.pixel(202, y) == RgbFromColorRef(kScale);
    return rows;
  }
  CHistoryGraphCtrl graph;
};

TEST_F(HistoryGraph, ARangeOf0To100WithGrid5Draws21ScaleLinesAndAnEmptyRangeNone) {
  ASSERT_EQ(graph.GetGraphArea(), QRect(0, 0, 203, 201));
  graph.SetGridSize(0);  // refused, like a space of 0
  graph.SetSpace(0);
  const QImage image = picture();
  EXPECT_EQ(scaleRows(image), 21);
  EXPECT_EQ(image.pixel(202, 0), RgbFromColorRef(kScale));
  EXPECT_EQ(image.pixel(202, 200), RgbFromColorRef(kScale));
  graph.AddIndicator({"a", kFirst});
  fill(graph, 10, 50);
  // The ten values are there so that painting also has to cope with plotting data over a range of
  // zero width.
  graph.SetDataRange(0, 0);
  EXPECT_EQ(scaleRows(picture()), 0);
}

TEST_F(HistoryGraph, WhileFollowingTheNewestValueSitsAtTheRightEdge) {
  graph.AddIndicator({"a", kFirst});
  fill(graph, 50, 20);
  graph.AddData(0, 90);  // t = 50
  fill(graph, 9, 20);    // 60 values: the view starts at value 60 - 40 - 1 = 19
  QImage image = picture();
  EXPECT_EQ(image.pixel(200, rowOf(20)), RgbFromColorRef(kFirst));
  EXPECT_NE(image.pixel(202, rowOf(20)), RgbFromColorRef(kFirst));
  // Value 50 comes 31 places after the first visible value, 19, so its x is 155. Two more values
  // move the start to 62 − 40 − 1 = 21 and the peak to 5 × 29 = 145.
  EXPECT_EQ(image.pixel(5 * (50 - 19), rowOf(90)), RgbFromColorRef(kFirst));
  fill(graph, 2, 20);
  image = picture();
  EXPECT_EQ(image.pixel(5 * (50 - 21), rowOf(90)), RgbFromColorRef(kFirst));
  EXPECT_EQ(image.pixel(200, rowOf(20)), RgbFromColorRef(kFirst));
}

TEST_F(HistoryGraph, ALegendClickHidesASeriesAndKeepsItsValues) {
  graph.AddIndicator({"first", kFirst});
  graph.AddIndicator({"second", kSecond});
  fill(graph, 60, 40);
  const QPoint on(100, rowOf(40));
  EXPECT_EQ(picture().pixel(on), RgbFromColorRef(kFirst));
  const QPoint entry = graph.GetLegendEntry(0).center();
  ASSERT_TRUE(graph.GetLegendArea().contains(entry));
  click(entry);
  EXPECT_TRUE(graph.IsHidden(0));
  EXPECT_NE(picture().pixel(on), RgbFromColorRef(kFirst));
  EXPECT_EQ(graph[0], std::vector<int>(60, 40));
  click(entry);
  EXPECT_FALSE(graph.IsHidden(0));
  EXPECT_EQ(picture().pixel(on), RgbFromColorRef(kFirst));
}

TEST_F(HistoryGraph, HoveringALegendEntryDrawsItsSeriesHighlightedOnTop) {
  graph.AddIndicator({"first", kFirst});
  graph.AddIndicator({"second", kSecond});
  fill(graph, 60, 40);
  // Both series now lie on the same row, so the pixel shows which was drawn last: the second one,
  // until the first is highlighted.
  for (int i = 0; i < 60; ++i) graph.AddData(1, 40);
  const QPoint on(100, rowOf(40));
  EXPECT_EQ(picture().pixel(on), RgbFromColorRef(kSecond));
  move(graph.GetLegendEntry(0).center());
  EXPECT_TRUE(graph.IsHighlighted(0));
  EXPECT_EQ(picture().pixel(on), RgbFromColorRef(CHistoryGraphCtrl::kHighlight));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&graph, &leave);
  EXPECT_FALSE(graph.IsHighlighted(0));
  EXPECT_EQ(picture().pixel(on), RgbFromColorRef(kSecond));
}

TEST_F(HistoryGraph, SeriesInTheMarkingColoursAreDrawnAndASingleOneIgnoresTheLegend) {
  graph.AddIndicator({"face", GetSysColor(COLOR_BTNFACE)});
  fill(graph, 60, 40);
  click(graph.GetLegendEntry(0).center());
  EXPECT_FALSE(graph.IsHidden(0));
  EXPECT_EQ(picture().pixel(100, rowOf(40)), RgbFromColorRef(GetSysColor(COLOR_BTNFACE)));
  graph.AddIndicator({"green", CHistoryGraphCtrl::kHighlight});
  for (int i = 0; i < 60; ++i) graph.AddData(1, 60);
  EXPECT_EQ(picture().pixel(100, rowOf(60)), RgbFromColorRef(CHistoryGraphCtrl::kHighlight));
  // Indicators 0 and 1 exist, so these get 2, 3 and 4. Five is the limit, and a further one is
  // answered with −1.
  for (int i = 2; i < 5; ++i) EXPECT_EQ(graph.AddIndicator({"more", 0}), i);
  EXPECT_EQ(graph.AddIndicator({"sixth", 0}), -1);
  graph.AddData(5, 1);  // no such indicator
  EXPECT_THROW(graph[5], std::out_of_range);
}

TEST_F(HistoryGraph, DraggingTheThumbStopsFollowingInEveryCoupledGraphAndEndResumes) {
  CHistoryGraphCtrl coupled;
  coupled.resize(203, 251);
  graph.ShowScroller(true);
  graph.AddScrollHook(&coupled);
  EXPECT_EQ(coupled.GetGraphArea().height(), 251 - 100);  // the default legend, no scroll bar
  graph.AddIndicator({"a", kFirst});
  coupled.AddIndicator({"b", kSecond});
  fill(graph, 100, 30);
  fill(coupled, 100, 30);
  picture();
  auto* bar = graph.findChild<QScrollBar*>(QString::number(CHistoryGraphCtrl::kScrollBarId));
  ASSERT_NE(bar, nullptr);
  // Qt emits sliderMoved only while the slider is down, so this has to come before the new
  // position for it to look like a drag.
  bar->setSliderDown(true);
  bar->setSliderPosition(3);
  for (CHistoryGraphCtrl* g : {&graph, &coupled}) {
    EXPECT_FALSE(g->IsFollowingNewest());
    EXPECT_EQ(g->GetScrollPos(), 3);
    // A repaint has to leave the position at 3; a graph that follows the newest value stands at
    // 100 − 40 − 1 = 59 after painting.
    picture(*g);
    EXPECT_EQ(g->GetScrollPos(), 3);
  }
  QKeyEvent end(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(&graph, &end);
  for (CHistoryGraphCtrl* g : {&graph, &coupled}) {
    EXPECT_TRUE(g->IsFollowingNewest());
    picture(*g);
    EXPECT_EQ(g->GetScrollPos(), 100 - 40 - 1);
  }
  // The slider is still down from the first drag, so this counts as dragging again although End
  // resumed following in between.
  bar->setSliderPosition(10);
  EXPECT_FALSE(coupled.IsFollowingNewest());
  bar->setSliderDown(false);  // letting go returns to the newest values too
  EXPECT_TRUE(graph.IsFollowingNewest());
  EXPECT_TRUE(coupled.IsFollowingNewest());
}

}  // namespace history_graph_test
}  // namespace veyra::widgets
