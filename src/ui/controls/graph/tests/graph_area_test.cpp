// The graph editor's curve interface and properties: refusals that would divide or read past
// the graphs, the identity test, the other graphs' rules, spline points and the saved set-up.
#include <gtest/gtest.h>

#include <QBuffer>

#include "graph_fixture.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::controls::graph::test {
namespace graph_area_test {
namespace {

// Each case spoils one argument of an otherwise valid call: a size of 0 or below, a maximum of 0
// or below, a null array, or a graph number of -1 or 4. The refusal must come before the curve is
// touched.
TEST(GraphArea, CurvesThatWouldDivideOrAllocateNegativelyAreRefusedAndChangeNothing) {
  GraphHost h;
  std::vector<unsigned short> v(256, 1);
  struct Case {
    short size, maximum;
    bool values;
    short graph;
  };
  for (const Case c : {Case{0, 255, true, 0}, Case{-3, 255, true, 0}, Case{256, 0, true, 0}, Case{256, -1, true, 0},
                       Case{256, 255, false, 0}, Case{256, 255, true, 4}, Case{256, 255, true, -1}}) {
    EXPECT_EQ(h.graph->SetGraphArray(c.size, c.maximum, c.values ? v.data() : nullptr, c.graph), E_INVALIDARG)
        << c.size << " " << c.maximum << " " << c.graph;
    // A new editor holds 11 values, so still finding 11 shows that the refused size was not taken
    // over.
    EXPECT_EQ(h.graph->curve().size(), 11);
  }
  short* maxima = nullptr;
  // maxima is null here, so reading even the first graph's maximum would go through a null
  // pointer; the refusal has to come first.
  EXPECT_EQ(h.graph->SetAllGraphArrays(1, 256, maxima, nullptr), E_INVALIDARG);
  EXPECT_EQ(h.graph->SetGraphScaling(1, 1, 4), E_INVALIDARG);
  QString text, unit;
  EXPECT_EQ(h.graph->GetGraphUnitY(&text, &unit, 7), E_INVALIDARG);
}

// identity() gives int(255 / 256 * 101) = 100 at index 100. Raised to 110 the curve still counts
// as unedited, at 111 as edited, so a distance of exactly ten is tolerated and one value beyond it
// is enough.
TEST(GraphArea, TheIdentityTestSetsTheEditedFlagOnlyForAValueMoreThanTenAway) {
  GraphHost h;
  std::vector<unsigned short> v = identity(256, 255);
  ASSERT_EQ(h.set(v, 255), S_OK);
  EXPECT_FALSE(h.graph->edited());
  v[100] = static_cast<unsigned short>(v[100] + 10);
  h.set(v, 255);
  EXPECT_FALSE(h.graph->edited());
  v[100] = static_cast<unsigned short>(v[100] + 1);
  h.set(v, 255);
  EXPECT_TRUE(h.graph->edited());
  EXPECT_TRUE(h.take().isEmpty());  // a host's curve fires nothing
}

// SetGraphArray answers S_OK even when it ignores the curve, so the test reads a value back
// instead of trusting the result. Graph 2 is ignored while graph 1 is not shown, and graph 1 is
// ignored at 128 values because the main graph has 256. Once graph 1 is in at 256, the same call
// for graph 2 takes effect.
TEST(GraphArea, AnotherGraphTakesEffectOnlyAfterTheShownOneBeforeItAtTheSameSize) {
  GraphHost h;
  h.set(identity(256, 255), 255);
  const std::vector<unsigned short> other(256, 7);
  std::vector<unsigned short> v = other;
  h.graph->put_MultiGraph(1);
  EXPECT_EQ(h.graph->SetGraphArray(256, 100, v.data(), 2), S_OK);  // graph 1 not shown
  short value = -1;
  h.graph->get_GraphValue(3, 2, &value);
  EXPECT_EQ(value, -1);                                            // a missing graph leaves the caller's value
  EXPECT_EQ(h.graph->SetGraphArray(128, 100, v.data(), 1), S_OK);  // another size
  h.graph->get_GraphValue(3, 1, &value);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(h.graph->SetGraphArray(256, 100, v.data(), 1), S_OK);
  EXPECT_EQ(h.graph->SetGraphArray(256, 100, v.data(), 2), S_OK);
  h.graph->get_GraphValue(3, 2, &value);
  EXPECT_EQ(value, 7);
}

TEST(GraphArea, SplineModeOnAnIdentityCurveStartsWithTwoCornersAndAHostCurveEndsIt) {
  GraphHost h;
  h.show();
  h.set(identity(256, 255), 255);
  h.settle();
  h.graph->SetRasterGraphMode(RasterGraphMode_Spline);
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("mode")});
  ASSERT_EQ(h.graph->spline().points.size(), 2u);
  // 255 / 256 is an integer division and gives 0, so the first corner is expected at (0, 0). That
  // agrees with the identity curve, whose first value is int(0.996) = 0.
  EXPECT_EQ(h.graph->spline().points[0], QPointF(0, 255 / 256));
  EXPECT_EQ(h.graph->spline().points[1], QPointF(255, 255));
  long checked = 0;
  h.graph->GetSplineButtonState(&checked);
  EXPECT_EQ(checked, 1);

  // The same values are handed in again: the call itself ends spline mode, not a difference in the
  // curve. The points go with it, and no mode event is fired.
  h.set(identity(256, 255), 255);
  _ERasterGraphMode mode = RasterGraphMode_Spline;
  h.graph->GetRasterGraphMode(&mode);
  EXPECT_EQ(mode, RasterGraphMode_Normal);
  // Both variables start with junk, so the checks below prove that the call writes 0 and null
  // itself when there are no points. There is then nothing to free.
  unsigned n = 9;
  unsigned short* pairs = reinterpret_cast<unsigned short*>(1);
  EXPECT_EQ(h.graph->GetAllSplinePoints(&n, &pairs), S_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(pairs, nullptr);
  EXPECT_TRUE(h.take().isEmpty());
}

TEST(GraphArea, SplinePointsFromTheHostRaiseTheMaximumAndRecomputeTheCurve) {
  GraphHost h;
  h.set(std::vector<unsigned short>(256, 0), 255);
  std::vector<unsigned short> pairs;
  // Points travel flat as x, y, x, y: 31 points at x = 0, 8 and so on up to 240, at the same
  // height of 100. Index 50 lies between the points at 48 and 56, and a curve through equal
  // heights must read 100 there too.
  for (int j = 0; j < 31; ++j) pairs.insert(pairs.end(), {static_cast<unsigned short>(j * 8), 100});
  ASSERT_EQ(h.graph->SetAllSplinePoints(31, pairs.data(), 1), S_OK);
  EXPECT_EQ(h.graph->spline().maxPoints, 32u);
  EXPECT_EQ(h.values()[50], 100);
  unsigned n = 0;
  unsigned short* out = nullptr;
  h.graph->GetAllSplinePoints(&n, &out);
  ASSERT_EQ(n, 31u);
  // Point 30 begins at element 2 * 30, and its x is 30 * 8 = 240.
  EXPECT_EQ(out[2 * 30], 240);
  // The array handed out belongs to the caller, who must release it with this call.
  CoTaskMemFree(out);
}

// No curve is set here: the message alone makes the editor fire its value event, once.
TEST(GraphArea, TheValueChangedRequestFiresExactlyOneEvent) {
  GraphHost h;
  EXPECT_EQ(ControlMessageEvent::send(h.graph, kValueChangedRequest), 0);
  EXPECT_EQ(h.take(), QStringList{QStringLiteral("value")});
}

// computeLayout needs no widget, so the margins can be checked as plain numbers. At 300 by 200 the
// plain mode gives R = 300 - 1 and B = 200 - 28; advanced mode gives R = 271 and B = 157.
TEST(GraphArea, LayoutFollowsTheMarginsOfEachMode) {
  struct Case {
    LayoutInput in;
    GraphLayout want;
  };
  LayoutInput plain;
  plain.width = 300;
  plain.height = 200;
  LayoutInput advanced = plain;
  advanced.advanced = true;
  advanced.maximum = 255;
  // With several graphs the right margin is worked out from the columns: two of 35 plus 3, and one
  // pixel more, so R = 300 - 73 - 1 = 226. The other three edges stay as in advanced mode.
  LayoutInput multi = advanced;
  multi.multiGraph = true;
  multi.shownCounter = 3;
  multi.columnWidth = 35;
  for (const Case& c : {Case{plain, {2, 2, 299, 172}}, Case{advanced, {32, 17, 300 - 29, 200 - 43}},
                        Case{multi, {32, 17, 300 - (2 * 35 + 3) - 1, 200 - 43}}}) {
    const GraphLayout l = computeLayout(c.in);
    EXPECT_EQ(l.L, c.want.L);
    EXPECT_EQ(l.T, c.want.T);
    EXPECT_EQ(l.R, c.want.R);
    EXPECT_EQ(l.B, c.want.B);
  }
  EXPECT_EQ(columnWidthFor(3), 30);
  EXPECT_EQ(columnWidthFor(4), 35);
  EXPECT_EQ(columnWidthFor(5), 40);
}

// One value leaves no interval between indices, so a scale that divides by size - 1 would divide
// by zero. A field in the middle must still stand for index 0.
TEST(GraphArea, ASizeOfOneOrAControlSmallerThanItsMarginsDrawsAndEditsNothingBadly) {
  GraphHost h;
  h.graph->put_Advanced(1);
  h.show();
  std::vector<unsigned short> one{5};
  ASSERT_EQ(h.graph->SetGraphArray(1, 10, one.data(), 0), S_OK);
  h.settle();
  short lines = 0;
  h.graph->get_VerticalNrOfLines(&lines);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(h.graph->fieldIndex(5), 0);
  EXPECT_TRUE(h.graph->lastLayout().usable());
  EXPECT_EQ(h.graph->SetText(QStringLiteral("drawn")), S_OK);  // the paint did not fail

  // The plain mode keeps 28 pixels below the plot, more than this control's whole height of 20, so
  // the bottom edge would lie above the top one. The click must not be turned into an index with
  // such a layout.
  GraphHost tiny({20, 20});
  tiny.show();
  tiny.set(identity(256, 255), 255);
  tiny.settle();
  EXPECT_FALSE(tiny.graph->lastLayout().usable());
  tiny.click({10, 10});
  const std::vector<unsigned short> id = identity(256, 255);
  EXPECT_EQ(tiny.values(), std::vector<int>(id.begin(), id.end()));
  EXPECT_EQ(tiny.graph->SetText(QStringLiteral("drawn")), S_OK);
}

// The curve ends at index 255, so a MaxX of 500 lies past it. The number is stored as given, which
// means it can't be taken for a valid index.
TEST(GraphArea, AMaxXBeyondTheGraphIsKeptAndLeavesTheCurves) {
  GraphHost h;
  h.set(identity(256, 255), 255);
  ASSERT_EQ(h.graph->put_MaxX(500), S_OK);
  short x = 0;
  h.graph->get_MaxX(&x);
  EXPECT_EQ(x, 500);
  EXPECT_EQ(h.values()[255], 255);
}

TEST(GraphArea, PropertyPutsClampAndFollowTheirButtons) {
  GraphHost h;
  h.graph->put_MinX(-3);
  short minX = -1;
  h.graph->get_MinX(&minX);
  EXPECT_EQ(minX, 0);
  h.graph->put_GraphPenSize(9);
  EXPECT_EQ(h.graph->props().penSize, 4);
  // The order matters: the button is disabled first, and the later request to show it must then
  // read back as 0.
  h.graph->put_EnableInvertButton(0);
  h.graph->put_ShowInvertButton(1);
  long shown = 1;
  h.graph->get_ShowInvertButton(&shown);
  EXPECT_EQ(shown, 0);
}

TEST(GraphArea, TheSavedSetUpBringsBackTheSixteenPropertiesAndTheExtent) {
  GraphHost a;
  // Editor b below starts at 300 by 200, so this size can reach it through the stream alone.
  a.graph->resize(410, 220);
  a.graph->put_MaxX(200), a.graph->put_MaxY(90), a.graph->put_MinX(3), a.graph->put_MinY(4);
  a.graph->put_MultiGraph(1), a.graph->put_Advanced(1), a.graph->put_SendAlwaysValueChangedEvent(1);
  a.graph->put_ShowUnitsInPercent(1), a.graph->put_MoveRound(1), a.graph->put_ShowSmoothButton(0);
  a.graph->put_ShowPresetButton(0), a.graph->put_EnablePresetButton(0), a.graph->put_ShowInvertHorizontalButton(0);
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    ASSERT_EQ(a.graph->saveProperties(out), S_OK);
  }
  GraphHost b;
  QDataStream in(bytes);
  ASSERT_EQ(b.graph->loadProperties(in), S_OK);
  EXPECT_EQ(b.graph->size(), QSize(410, 220));
  const GraphProps &p = a.graph->props(), &q = b.graph->props();
  // std::tie compares pair by pair, so both sides must list the properties in the same order:
  // eight here and eight below.
  EXPECT_EQ(std::tie(p.maxX, p.maxY, p.minX, p.minY, p.multiGraph, p.advanced, p.sendAlways, p.unitsInPercent),
            std::tie(q.maxX, q.maxY, q.minX, q.minY, q.multiGraph, q.advanced, q.sendAlways, q.unitsInPercent));
  EXPECT_EQ(std::tie(p.enableInvert, p.showInvert, p.moveRound, p.enableSmooth, p.showSmooth, p.showPreset,
                     p.enablePreset, p.showFlip),
            std::tie(q.enableInvert, q.showInvert, q.moveRound, q.enableSmooth, q.showSmooth, q.showPreset,
                     q.enablePreset, q.showFlip));
  // Twelve bytes end before the saved data does. A load that runs out must answer E_FAIL.
  QDataStream cut(bytes.left(12));
  EXPECT_EQ(b.graph->loadProperties(cut), E_FAIL);
}

// A paint has no caller to report to, so its failure is kept and returned by the next change, here
// SetText. Other tests rely on this when they take S_OK from SetText as proof of a good paint.
TEST(GraphArea, AFailedPaintIsToldByTheNextChangeOnly) {
  GraphHost h;
  h.show();
  failPensForTests(1);
  h.settle();
  // The switch is not tied to one editor. Turning it off before the check shows that E_FAIL comes
  // from the kept failure, and lets later paints work.
  failPensForTests(0);
  EXPECT_EQ(h.graph->SetText(QStringLiteral("first")), E_FAIL);
  h.settle();
  EXPECT_EQ(h.graph->SetText(QStringLiteral("second")), S_OK);
}

TEST(GraphArea, EveryPointOfAMainCurveOfTwoHundredFiftySixValuesIsDrawnInItsColour) {
  GraphHost h({400, 300});
  h.show();
  std::vector<unsigned short> v(256);
  // 7 and 256 share no factor, so each value from 0 to 255 occurs once and the curve has steep
  // falls: 252 at index 36 is followed by 3 at index 37.
  for (int i = 0; i < 256; ++i) v[std::size_t(i)] = static_cast<unsigned short>((i * 7) % 256);
  h.set(v, 255);
  h.settle();
  const QImage image = h.graph->grab().toImage();
  const GraphLayout& l = h.layout();
  int wrong = 0;
  // Each segment starts at its point; the last one ends without its end pixel, as lines do.
  for (int j = 0; j < 255; ++j) {
    const int x = l.L + int(j * l.xs + 0.5);
    const int y = std::clamp(l.T + l.H - int(v[std::size_t(j)] * l.ys + 0.5), l.T, l.B);
    if (image.pixelColor(x, y) != QColor(0, 0, 255)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// A histogram drawn over the curve: levels without data (0xFFFF) are gaps, never lines to the
// top (the first level has none, so a line up the left edge), and a level alone between gaps
// still shows.
TEST(GraphArea, AnotherGraphLeavesItsLevelsWithoutDataOpen) {
  GraphHost h({400, 300});
  h.show();
  h.set(identity(256, 255), 255);
  h.graph->put_MultiGraph(1);
  // Red sits in the low byte of the colour, so 0x9600 is a green of 0x96 = 150, the QColor looked
  // for below.
  h.graph->put_GraphColor(0x9600, 1);
  std::vector<unsigned short> v(256, 50);
  v[0] = 0xFFFF;
  // Indices 100 to 130 are open except 120, which stands alone at 80.
  for (int i = 100; i < 131; ++i) v[std::size_t(i)] = i == 120 ? 80 : 0xFFFF;
  ASSERT_EQ(h.set(v, 255, 1), S_OK);
  h.settle();
  const QImage image = h.graph->grab().toImage();
  const GraphLayout& l = h.layout();
  const QColor green(0, 150, 0);
  int above = 0;
  // The scan takes in the left edge, where index 0 has no data, and leaves out the row just above
  // level 80 as room for rounding.
  for (int y = 0; y < h.at(0, 80).y() - 1; ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == green) ++above;
  EXPECT_EQ(above, 0) << "no line climbs above the highest level";
  int gap = 0;
  // Columns 105 and 125 lie on either side of the lone level at 120, so green in them would be a
  // line drawn across a gap.
  for (int y = l.T; y <= l.B; ++y)
    for (int i : {105, 125})
      if (image.pixelColor(h.at(i, 0).x(), y) == green) ++gap;
  EXPECT_EQ(gap, 0) << "levels without data are left open";
  // The scale here is W / 255 with the fraction cut off, where at() rounds with xs; the two can
  // differ by a pixel, which matters for a level this narrow.
  const QPoint alone(l.L + int(120 * double(l.W) / 255), h.at(120, 80).y());  // x as the curve is drawn
  EXPECT_EQ(image.pixelColor(alone), green) << "a level alone between gaps";
  EXPECT_EQ(image.pixelColor(h.at(1, 50)), green);
}

}  // namespace
}  // namespace graph_area_test
}  // namespace veyra::controls::graph::test
