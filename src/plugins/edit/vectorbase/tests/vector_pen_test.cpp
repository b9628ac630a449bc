// The dashes of a pen: where the pattern cuts a line, the dash cap on every dash end and the
// line's own caps only where a dash lies on the line's start or end.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include "plugins/edit/vectorbase/vector_pen_p.h"

namespace veyra::vector {
namespace {

bool covers(const StrokeArea& area, QPointF p) {
  for (const QPainterPath& part : area)
    if (part.contains(p)) return true;
  return false;
}

TEST(VectorPenDashes, CapsFallOnDashEndsAndTheLineEndsOnlyWhereADashLiesThere) {
  struct Case {
    const char* name;
    double length;  // a horizontal line from (0, 0), pen 2 wide
    std::vector<float> dashes;
    float offset;
    _EVectorLineCap start, end;
    _EVectorDashCap dashCap;
    std::vector<QPointF> inside, outside;
  };
  // Pattern {2, 1} on a pen of 2: dashes of 4, gaps of 2.
  const std::vector<Case> cases = {
      {"triangle dash cap",
       10,
       {2, 1},
       0,
       VectorLineCap_Flat,
       VectorLineCap_Flat,
       VectorDashCap_Triangle,
       {{4.5, 0}, {5.5, 0}},
       {{4.5, 0.8}, {10.3, 0}}},
      {"end in a gap takes no end cap",
       5,
       {2, 1},
       0,
       VectorLineCap_Flat,
       VectorLineCap_Square,
       VectorDashCap_Flat,
       {{3.9, 0.9}},
       {{4.5, 0}, {5.5, 0}}},
      {"start in a gap takes no start cap",
       10,
       {2, 1},
       2,
       VectorLineCap_Round,
       VectorLineCap_Flat,
       VectorDashCap_Flat,
       {{2.5, 0}},
       {{-0.5, 0}, {1.5, 0}}},
      {"end in a dash takes the end cap, not the dash cap",
       8,
       {2, 1},
       0,
       VectorLineCap_Flat,
       VectorLineCap_Round,
       VectorDashCap_Square,
       {{8.7, 0}, {4.9, 0.9}, {5.1, 0.9}},
       {{8.9, 0.9}, {-0.5, 0}}},
      {"odd pattern keeps the dash cap flat",
       12,
       {2},
       0,
       VectorLineCap_Flat,
       VectorLineCap_Flat,
       VectorDashCap_Triangle,
       {{3.9, 0}, {8.1, 0}},
       {{4.5, 0}, {7.5, 0}}},
      {"too many dashes draw solid",
       10,
       {1e-6f, 1e-6f},
       0,
       VectorLineCap_Flat,
       VectorLineCap_Flat,
       VectorDashCap_Flat,
       {{0.5, 0}, {5, 0.9}, {9.5, 0}},
       {{10.5, 0}}},
  };
  for (const Case& c : cases) {
    GraphicState pen;
    pen.startCap = c.start;
    pen.endCap = c.end;
    pen.dashCap = c.dashCap;
    pen.dashes = c.dashes;
    pen.dashOffset = c.offset;
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(c.length, 0);
    const StrokeArea area = strokeArea(line, pen, 2, true);
    for (QPointF p : c.inside) EXPECT_TRUE(covers(area, p)) << c.name << " at " << p.x() << ", " << p.y();
    for (QPointF p : c.outside) EXPECT_FALSE(covers(area, p)) << c.name << " at " << p.x() << ", " << p.y();
  }
}

TEST(VectorPenDashes, ADashKeepsTheCornerItRunsAcross) {
  const QPolygonF corner{{0, 0}, {3, 0}, {3, 3}};
  const DashRun cut = dashRun(corner, {2, 2}, 0);
  ASSERT_EQ(cut.dashes.size(), 2u);
  EXPECT_TRUE(cut.startsInDash);
  EXPECT_TRUE(cut.endsInDash);
  EXPECT_EQ(cut.dashes[1].points, (QPolygonF{{3, 1}, {3, 3}}));
  EXPECT_EQ(cut.dashes[1].startOut, QPointF(0, -1));
  EXPECT_EQ(cut.dashes[1].endOut, QPointF(0, 1));
  const DashRun across = dashRun(corner, {4, 1}, 0);
  ASSERT_EQ(across.dashes.size(), 2u);
  EXPECT_EQ(across.dashes[0].points, (QPolygonF{{0, 0}, {3, 0}, {3, 1}}));
  // An offset into the gap starts the line there.
  const DashRun late = dashRun(corner, {2, 2}, 3);
  EXPECT_FALSE(late.startsInDash);
  ASSERT_FALSE(late.dashes.empty());
  EXPECT_EQ(late.dashes[0].points.first(), QPointF(1, 0));
}

// The pixels an area fills without anti-aliasing, on a 96 x 96 grid.
QImage filled(const StrokeArea& area) {
  QImage img(96, 96, QImage::Format_ARGB32_Premultiplied);
  img.fill(0);
  QPainter painter(&img);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::blue);
  for (const QPainterPath& part : area) painter.drawPath(part);
  return img;
}

// A straight segment is stroked without the stroker; it fills what the stroker's outline
// fills, whichever way it runs.
TEST(VectorPenShortcuts, ASegmentFillsWhatTheStrokerFills) {
  struct Case {
    const char* name;
    QPolygonF line;
    double width;
  };
  const std::vector<Case> cases = {
      {"slanted", {{10.3, 12.7}, {80.1, 61.4}}, 5},
      {"back and up", {{80.1, 61.4}, {10.3, 12.7}}, 2.5},
      {"across", {{5.5, 40.5}, {90.5, 40.5}}, 4},
      {"down", {{30.25, 5.25}, {30.25, 90.25}}, 1},
      {"a corner keeps the stroker", {{10.2, 80.2}, {48.2, 20.2}, {86.2, 80.2}}, 6},
  };
  for (const Case& c : cases) {
    QPainterPath path;
    path.addPolygon(c.line);
    QPainterPathStroker stroker;
    stroker.setWidth(c.width);
    stroker.setJoinStyle(Qt::SvgMiterJoin);
    stroker.setMiterLimit(GraphicState{}.miterLimit);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath reference = stroker.createStroke(path);
    reference.setFillRule(Qt::WindingFill);
    // A pixel may differ only where its centre lies on the stroker's outline, within a
    // hundredth of a pixel, where rounding decides.
    const QImage mine = filled(strokeArea(path, GraphicState{}, c.width, false)), theirs = filled({reference});
    const auto onOutline = [&](QPointF p) {
      const bool in = reference.contains(p);
      for (const QPointF d : {QPointF(0.01, 0), QPointF(-0.01, 0), QPointF(0, 0.01), QPointF(0, -0.01)})
        if (reference.contains(p + d) != in) return true;
      return false;
    };
    for (int y = 0; y < mine.height(); ++y)
      for (int x = 0; x < mine.width(); ++x)
        if (mine.pixel(x, y) != theirs.pixel(x, y)) {
          EXPECT_TRUE(onOutline(QPointF(x + 0.5, y + 0.5))) << c.name << " at " << x << ", " << y;
        }
  }
}

}  // namespace
}  // namespace veyra::vector
