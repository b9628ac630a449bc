// The box, the ellipse and the polygon without the program: the outline built from their
// values and handed to the object handler, the rotation taken back from it, their pages, the
// polygon's closed flag and point-editing commands, and their stored fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>

#include "framework/interfaces/event_msg.h"
#include "framework/interfaces/pixmap.h"
#include "plugins/edit/vector_tools/shapes/count_dlg.h"
#include "plugins/edit/vector_tools/shapes/counted_shapes.h"
#include "plugins/edit/vector_tools/shapes/image_object.h"
#include "plugins/edit/vector_tools/shapes/rect_dlg.h"
#include "plugins/edit/vector_tools/shapes/spline_curve.h"
#include "plugins/edit/vector_tools/shapes/vector_bspline.h"
#include "plugins/edit/vector_tools/shapes/vector_polygon.h"
#include "plugins/edit/vector_tools/shapes/vector_rect.h"
#include "plugins/edit/vector_tools/shapes/vector_spline.h"
#include "plugins/edit/vector_tools/tests/listed_design.h"
#include "plugins/edit/vector_tools/tests/shape_rig.h"
#include "tagfile/bin_archiver.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::vector_tools {
namespace shape_tools {

// The cast is unchecked, so call this just for tools whose page is a CRectDlg, here the box and
// the ellipse.
CRectDlg* rectPage(CShapeTool* t) { return static_cast<CRectDlg*>(t->page()); }

TEST(BoxTool, TheOutlineFollowsTheValuesAndGoesToTheHandlerOnce) {
  Owned<CVectorBox> box;
  // The false argument stores the value without a rebuild, which lets a test set several values
  // and send one outline with the last setter.
  box->SetPosX(10, false), box->SetPosY(20, false), box->SetWidth(30, false);
  EXPECT_EQ(box->handler->count("edit 1"), 0) << "without rebuild the setters only store";
  box->SetHeight(40, true);
  // Corners start at the position and run along the height first: x goes from 10 to 10 + 30 = 40,
  // y from 20 to 20 + 40 = 60. The order matters, since the handler's outline is compared entry by
  // entry.
  const std::vector<std::pair<float, float>> expected{{10, 20}, {10, 60}, {40, 60}, {40, 20}};
  ASSERT_EQ(box->handler->outline.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(box->handler->outline[i].x, expected[i].first);
    EXPECT_EQ(box->handler->outline[i].y, expected[i].second);
  }
  EXPECT_EQ(box->handler->matrix, (std::array<double, 6>{1, 0, 0, 1, 0, 0}));
  // At angle 0 the rebuild leaves the handler's angle alone.
  EXPECT_EQ(box->handler->count("angle"), 0);
  EXPECT_TRUE(box->objectPresent());
  // The count becomes 2: one outline from SetHeight above, one from the first change to 35.
  // Setting 35 again changes nothing and sends nothing.
  box->SetWidth(35, true), box->SetWidth(35, true);
  EXPECT_EQ(box->handler->count("edit 1"), 2);
  // A rotated box hands its angle after the outline, without announcing it.
  box->SetAngle(30, false, false);
  box->RebuildOutline();
  // The last entry shows both the order, outline before angle, and the missing force mark.
  EXPECT_EQ(box->handler->calls.back(), "angle");
  // Unrotated, the box now spans 10 to 45 by 20 to 60 with its centre at (27.5, 40). The point
  // lies 7.5 from it, less than the shorter half side of 17.5, so a turn about the centre cannot
  // move it outside.
  EXPECT_TRUE(box->shape().contains(QPointF(20, 40)));
  // Five stored doubles of 8 bytes: position, size and angle.
  EXPECT_EQ(box->ownBytes(), 40u);
}

TEST(BoxTool, ThePageWrapsTheAngleAndSendsTheDragWithoutAndTheEndWithForce) {
  Owned<CVectorBox> box;
  CRectDlg* page = rectPage(box.tool);
  controls::angle_pulldown::CAnglePulldownCtrl* angle = page->angle();
  EXPECT_EQ(angle->objectName(), "201");
  struct Case {
    double entered, stored;
    bool positionEnabled;
  };
  // Angles wrap into the range from 0 up to but not including 360: -90 + 360 = 270 and 725 - 720 =
  // 5. The position fields work just at a stored angle of 0, so 360 enables them too. The final 0
  // comes after a rotated case to show that they are enabled again.
  for (const Case& c : {Case{360, 0, true}, Case{-90, 270, false}, Case{725, 5, false}, Case{0, 0, true}}) {
    angle->angleChanged().fire(c.entered);
    EXPECT_EQ(box->values().angle, c.stored) << c.entered;
    EXPECT_EQ(page->field(213)->isEnabled(), c.positionEnabled) << c.entered;
    EXPECT_EQ(page->field(207)->isEnabled(), c.positionEnabled) << c.entered;
  }
  box->handler->calls.clear();
  angle->angleChange().fire(10);
  angle->angleChange().fire(20);
  // The end of the drag repeats the 20 already sent, yet it must reach the handler, this time
  // marked as modified.
  angle->angleChanged().fire(20);
  EXPECT_EQ(box->handler->calls, (std::vector<std::string>{"angle", "angle", "angle!"}));
}

TEST(BoxTool, TheHandlersRotatedOutlineGivesTheUnrotatedSizeAndAnAbortZeroesAll) {
  Owned<CVectorBox> box;
  CRectDlg* page = rectPage(box.tool);
  // A 30 x 10 box turned by 90 degrees about the origin, as the handler reports it.
  box->handler->angle = 90;
  const QTransform turn = QTransform().rotate(90);
  std::vector<ObjectHandlerPoint> points;
  for (const QPointF p : {QPointF(0, 0), QPointF(0, 10), QPointF(30, 10), QPointF(30, 0)}) {
    // A turn by 90 degrees maps (x, y) to (-y, x), so (30, 10) becomes (-10, 30). The reported
    // points are thus 10 wide and 30 high, and a width of 30 comes out below just if the rotation
    // is undone before measuring.
    const QPointF q = turn.map(p);
    points.push_back({static_cast<float>(q.x()), static_cast<float>(q.y())});
  }
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  ASSERT_EQ(box->OnObjectChanged(identity, points.data(), 4), S_OK);
  EXPECT_EQ(box->values().angle, 90);
  EXPECT_NEAR(box->values().width, 30, 0.1);
  EXPECT_NEAR(box->values().height, 10, 0.1);
  EXPECT_FALSE(page->field(213)->isEnabled());
  // An abort resets the stored values and the page together; with the angle back at 0 the position
  // field is enabled again.
  ASSERT_EQ(box->OnObjectAborted(), S_OK);
  EXPECT_EQ(box->values(), RectValues{});
  EXPECT_EQ(page->field(212)->GetMm(), 0);
  EXPECT_TRUE(page->field(213)->isEnabled());
  EXPECT_EQ(box->handler->calls.back(), "fetch 1") << "ready for the next box at once";
}

TEST(EllipseTool, DrawsTheEllipseInscribedInTheOutlinesBounds) {
  Owned<CVectorEllipse> ellipse;
  EXPECT_EQ(rectPage(ellipse.tool)->angle()->objectName(), "202");
  // Three values are stored silently and the fourth triggers the single "edit 2", the ellipse's
  // mode where the box uses 1.
  ellipse->SetPosX(10, false), ellipse->SetPosY(20, false), ellipse->SetWidth(40, false), ellipse->SetHeight(20, true);
  EXPECT_EQ(ellipse->handler->count("edit 2"), 1);
  const QPainterPath path = ellipse->shape();
  EXPECT_EQ(path.boundingRect(), QRectF(10, 20, 40, 20));
  // The implicit test one step inside and outside the edge, and the corners outside.
  for (const double t : {0.0, 0.7, 1.9, 3.3, 4.4, 5.8}) {
    const QPointF c(30, 30);
    // The bounds of 40 by 20 at (10, 20) give the centre (30, 30) and the half axes 20 and 10.
    // Scaling the offset by 0.97 or 1.03 steps just inside or outside the curve.
    const QPointF edge(std::cos(t) * 20, std::sin(t) * 10);
    EXPECT_TRUE(path.contains(c + edge * 0.97)) << t;
    EXPECT_FALSE(path.contains(c + edge * 1.03)) << t;
  }
  // This point is inside the bounding rectangle but not the ellipse: (19/20)² + (9/10)² is about
  // 1.71, more than 1.
  EXPECT_FALSE(path.contains(QPointF(11, 21)));
}

TEST(PolygonTool, TheClosedFlagGoesToTheHandlerOnceAndShapesThePath) {
  Owned<CVectorPolygon> polygon;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const ObjectHandlerPoint two[2] = {{0, 0}, {10, 0}};
  auto* box = static_cast<CPolygonDlg*>(polygon->page())->closedBox();
  // A new polygon starts closed, so the first click opens it.
  box->click();
  EXPECT_FALSE(polygon->closed());
  ASSERT_EQ(polygon->OnObjectReady(identity, two, 2), S_OK);
  EXPECT_EQ(polygon->handler->calls.back(), "edit 0");
  // Open: one segment, no closing edge back.
  QPainterPath open = polygon->shape();
  // A move to the first point and one line. A closing edge would add a third element.
  EXPECT_EQ(open.elementCount(), 2);
  polygon->handler->calls.clear();
  box->click();
  // The click has already closed the polygon, so this call repeats the current state and must not
  // add a second "closed".
  polygon->SetClosed(true);
  EXPECT_EQ(polygon->handler->calls, std::vector<std::string>{"closed"});
  const ObjectHandlerPoint three[3] = {{0, 0}, {10, 0}, {0, 10}};
  ASSERT_EQ(polygon->OnObjectReady(identity, three, 3), S_OK);
  // Inside the triangle, since 2 + 2 is less than 10. The area exists because the path is closed.
  EXPECT_TRUE(polygon->shape().contains(QPointF(2, 2)));
  // The closed flag is the one field the polygon adds, stored in a single byte.
  EXPECT_EQ(polygon->ownBytes(), 1u);
}

TEST(PolygonTool, EscLeavesAddPointModeBeforeTheHandlerSeesTheKey) {
  Owned<CVectorPolygon> polygon;
  // The handler has to report a selectable curve first, because the point commands are disabled
  // without one.
  polygon->handler->selectable = 1;
  ASSERT_EQ(polygon->OnModuleContextMenuCmd(kCmdAddPoint), S_OK);
  EXPECT_EQ(polygon->handler->addPoint, 1);
  // Dropping the "add on" entry makes index 0 the first reaction to the key.
  polygon->handler->calls.clear();
  _EventMSG esc{};
  esc.uiMessage = msg::KeyDown;
  esc.uiKeyCode = 27;
  polygon->HandleEvent(esc);
  // An ASSERT, because the next lines index the list and must not run on a shorter one.
  ASSERT_GE(polygon->handler->calls.size(), 2u);
  // The mode is switched off first, and the key is still passed on afterwards instead of being
  // swallowed.
  EXPECT_EQ(polygon->handler->calls[0], "add off");
  EXPECT_EQ(polygon->handler->calls[1], "event 27");
  ASSERT_EQ(polygon->OnObjectAborted(), S_OK);
  EXPECT_EQ(polygon->handler->calls.back(), "fetch 0");
}

TEST(PolygonTool, TheContextCommandsFollowTheHandlersSelection) {
  Owned<CVectorPolygon> polygon;
  struct Case {
    char selectable, pointSelected, adding;
    std::array<char, 4> enabled;  // 6950 .. 6953
    char addCheck;
  };
  // Without a selectable curve no command is enabled, though the add command keeps its check mark
  // while the mode is on. With a curve, deleting also needs a selected point. In add mode just the
  // add command stays enabled, so that it can be switched off: the last case gives 0, 0, 0, 1 with
  // the mark set.
  for (const Case& c : {Case{0, 0, 0, {0, 0, 0, 0}, 0}, Case{0, 0, 1, {0, 0, 0, 0}, 1}, Case{1, 0, 0, {0, 1, 1, 1}, 0},
                        Case{1, 1, 0, {1, 1, 1, 1}, 0}, Case{1, 1, 1, {0, 0, 0, 1}, 1}}) {
    polygon->handler->selectable = c.selectable;
    polygon->handler->pointSelected = c.pointSelected;
    polygon->handler->addPoint = c.adding;
    // Relies on the four command ids being consecutive, as the id minus the first one is the index
    // into the expected array.
    for (unsigned int id = kCmdDeletePoints; id <= kCmdAddPoint; ++id) {
      // Neither 0 nor 1, so a command that leaves the output untouched fails the test.
      char check = 7;
      EXPECT_EQ(polygon->IsModuleContextMenuCmdEnabled(id, &check), c.enabled[id - kCmdDeletePoints]) << id;
      EXPECT_EQ(check, id == kCmdAddPoint ? c.addCheck : 0) << id;
    }
  }
  for (const auto& [id, call] : {std::pair{kCmdDeletePoints, "delete"}, std::pair{kCmdSelectAllPoints, "select all"},
                                 std::pair{kCmdSelectCurve, "select curve"}}) {
    ASSERT_EQ(polygon->OnModuleContextMenuCmd(id), S_OK);
    EXPECT_EQ(polygon->handler->calls.back(), call);
  }
}

// The record through a memory file: its own bytes close it, and a new object reads them back.
template <class Tool, class Check>
QByteArray saved(Tool& tool, Check&& check) {
  // Saves the tool into memory, loads the same bytes into a fresh tool and lets the check look at
  // that one. The raw bytes are returned so that a test can compare the end of the record with the
  // class's own fields.
  CBinFileArchiver out;
  out.Open(QStringLiteral("shape.rec"), FileService_Memory, CFile::modeCreate | CFile::modeReadWrite);
  tool.SaveTagObj(&out, VersionToSave_Current);
  // Right after saving, the file position equals the length of the record.
  const auto size = static_cast<UINT>(out.GetPosition());
  QByteArray bytes(static_cast<qsizetype>(size), 0);
  out.Seek(0, 0);
  out.LoadBuffer(bytes.data(), size);
  // Reading the buffer moved the position to the end, so it has to go back before the object
  // loads.
  out.Seek(0, 0);
  Owned<Tool> again;
  again->LoadTagObjFrom(&out, 0);
  // Runs while the loaded tool and the file still exist; a check must not keep a reference to the
  // tool.
  check(*again.tool);
  out.Close();
  return bytes;
}

TEST(ShapeRecords, OwnFieldsCloseTheRecordAndComeBack) {
  Owned<CVectorBox> box;
  box->SetPosX(1, false), box->SetPosY(2, false), box->SetWidth(3, false), box->SetHeight(4, false);
  box->SetAngle(5, false, false);
  const QByteArray bytes = saved<CVectorBox>(*box.tool, [](CVectorBox& b) {
    EXPECT_EQ(b.values(), (RectValues{1, 2, 3, 4, 5}));
  });
  const double five[] = {1, 2, 3, 4, 5};
  // The values differ from one another, so the comparison also fixes the field order: x, y, width,
  // height, angle, written as plain doubles without padding.
  EXPECT_EQ(bytes.right(40), QByteArray(reinterpret_cast<const char*>(five), 40));
  Owned<CVectorPolygon> polygon;
  polygon->SetClosed(false);
  // One zero byte at the end stands for an open polygon. False is used because a new polygon is
  // closed, so the loaded value must come from the record.
  EXPECT_EQ(saved<CVectorPolygon>(*polygon.tool, [](CVectorPolygon& p) { EXPECT_FALSE(p.closed()); }).right(1),
            QByteArray(1, 0));
}

// Types into the edit with the given id and presses Return, which makes the page take the value.
// An unknown id fails here and returns from this helper, not from the calling test.
void confirm(CShapeTool* tool, int id, const QString& typed) {
  widgets::CVeyraEdit* e = static_cast<CCountDlg*>(tool->page())->edit(id);
  ASSERT_NE(e, nullptr) << id;
  e->setText(typed);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so callers can check the tool straight away.
  QApplication::sendEvent(e, &enter);
}

TEST(CountedShapes, TheEditsClampAndTheCornersAreSentEachTimeTheRaysOnlyWhenChanged) {
  Owned<CVectorNPolygon> npolygon;
  confirm(npolygon.tool, 203, "40");
  // Typed values are limited before they are stored, here from 40 to 30.
  EXPECT_EQ(npolygon->corners(), 30u);
  confirm(npolygon.tool, 203, "3");
  confirm(npolygon.tool, 203, "3");
  // The second 3 is sent although nothing changed; the star below skips such a repeat.
  EXPECT_EQ(npolygon->handler->calls, (std::vector<std::string>{"corners 30", "corners 3", "corners 3"}));
  Owned<CVectorStar> star;
  confirm(star.tool, 205, "7");
  confirm(star.tool, 205, "7");
  confirm(star.tool, 206, "5");
  // Rays and ratio travel together, so the first call carries the untouched ratio of 50. The
  // repeated 7 adds no entry, and the typed 5 is raised to the lower limit of 10.
  EXPECT_EQ(star->handler->calls, (std::vector<std::string>{"star 7 50", "star 7 10"}));
  // A stored count past the range is kept, and clamped on its way to the handler.
  npolygon->SetCorners(0xffffffffu);
  // The setter keeps the full value, unlike the edit. The limit applies just to what the handler
  // receives, so the stored number survives a save.
  EXPECT_EQ(npolygon->corners(), 0xffffffffu);
  EXPECT_EQ(npolygon->handler->calls.back(), "corners 30");
  star->SetRatioPercent(1);
  EXPECT_EQ(star->handler->calls.back(), "star 7 10");
  EXPECT_EQ(npolygon->ownBytes(), 4u);
  // Two unsigned fields of 4 bytes, rays and ratio.
  EXPECT_EQ(star->ownBytes(), 8u);
}

TEST(CountedShapes, TheCountsCloseTheRecordAndComeBack) {
  Owned<CVectorNPolygon> npolygon;
  npolygon->SetCorners(7);
  const unsigned int seven = 7;
  EXPECT_EQ(saved<CVectorNPolygon>(*npolygon.tool, [](CVectorNPolygon& n) { EXPECT_EQ(n.corners(), 7u); }).right(4),
            QByteArray(reinterpret_cast<const char*>(&seven), 4));
  Owned<CVectorStar> star;
  star->SetRays(9), star->SetRatioPercent(33);
  // Rays come before the ratio in the record; swapping them would break the byte comparison below.
  const unsigned int two[] = {9, 33};
  EXPECT_EQ(saved<CVectorStar>(*star.tool,
                               [](CVectorStar& s) {
                                 EXPECT_EQ(s.rays(), 9u);
                                 EXPECT_EQ(s.ratioPercent(), 33u);
                               })
                .right(8),
            QByteArray(reinterpret_cast<const char*>(two), 8));
}

TEST(SplineTool, ThePathIsTheCardinalFormulaAndCornersCollapseTheHandles) {
  const std::vector<QPointF> p{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The factor for the handles: a third of the tension, about 0.2167, multiplied by the vector
  // between a point's two neighbours.
  const double t = 0.65 / 3;
  const QPainterPath open = CardinalSpline(p, false, 0.65);
  // One start element and three per cubic segment: 1 + 3 * 3 = 10 for four points.
  ASSERT_EQ(open.elementCount(), 10);
  const auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 1e-6; };
  // Every third element is a given point; the two between are handles. Compared exactly, as the
  // curve passes through its points.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(QPointF(open.elementAt(3 * i)), p[static_cast<size_t>(i)]);
  // The first segment: its start stands in for the missing neighbour before it.
  EXPECT_TRUE(near(open.elementAt(1), p[0] + t * (p[1] - p[0])));
  // With the neighbours (0, 0) and (10, 10), the handle before the second point is (10, 0) -
  // 0.2167 * (10, 10), about (7.83, -2.17). The one after it mirrors this at about (12.17, 2.17).
  EXPECT_TRUE(near(open.elementAt(2), p[1] - t * (p[2] - p[0])));
  EXPECT_TRUE(near(open.elementAt(4), p[1] + t * (p[2] - p[0])));
  // Closed: the curve wraps, the first handle uses the last point.
  const QPainterPath closed = CardinalSpline(p, true, 0.65);
  // The wrap adds a fourth segment back to the start: 1 + 3 * 4 = 13.
  EXPECT_EQ(closed.elementCount(), 13);
  EXPECT_TRUE(near(closed.elementAt(1), p[0] + t * (p[1] - p[3])));
  // A single point has no segment, so the path stays empty even when closed.
  EXPECT_EQ(CardinalSpline({{1, 1}}, true).elementCount(), 0);
  EXPECT_EQ(CardinalSpline({{1, 1}, {5, 5}}, true).elementCount(), 4) << "two points: an open curve";
  struct Case {
    unsigned int corner;
    std::vector<int> moved;
  };
  // Corner i moves the elements 3i - 1 and 3i + 1 where they exist. Corner 1 moves 2 and 4, corner
  // 0 has no handle before it, and corner 3 has none after it. The indices 4 and 1000 lie past the
  // last point and are ignored.
  for (const Case& c : {Case{0, {1}}, Case{1, {2, 4}}, Case{3, {8}}, Case{4, {}}, Case{1000, {}}}) {
    const QPainterPath cornered = WithCorners(open, {c.corner});
    for (int e = 0; e < open.elementCount(); ++e) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), e) != c.moved.end();
      // A moved handle sits on its corner point, element 3i. The index is used just for moved
      // elements, so corners out of range never reach elementAt here.
      const QPointF expected = moved ? QPointF(open.elementAt(3 * static_cast<int>(c.corner))) : open.elementAt(e);
      EXPECT_EQ(QPointF(cornered.elementAt(e)), expected) << c.corner << " " << e;
    }
  }
}

TEST(SplineTool, TheCornersOfTheHandlerAreKeptStoredAndSentBack) {
  Owned<CVectorSpline> spline;
  EXPECT_FALSE(spline->closed());
  spline->SetClosed(false);
  // A new spline is already open, so setting the same state tells the handler nothing.
  EXPECT_TRUE(spline->handler->calls.empty());
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const ObjectHandlerPoint one[1] = {{3, 3}};
  ASSERT_EQ(spline->OnObjectReady(identity, one, 1), S_OK);
  EXPECT_TRUE(spline->shape().isEmpty()) << "a single point draws nothing and fails nothing";
  // One byte for the closed flag and four for the corner count, which is written even when the
  // list is empty.
  EXPECT_EQ(spline->ownBytes(), 5u);
  // A new spline takes the handler's corners and hands them back after the re-arm.
  spline->handler->figures = {1};
  const ObjectHandlerPoint four[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  spline->handler->calls.clear();
  ASSERT_EQ(spline->OnObjectReady(identity, four, 4), S_OK);
  EXPECT_EQ(spline->corners(), std::vector<unsigned int>{1});
  EXPECT_EQ(spline->handler->calls.back(), "figures 1");
  const QPainterPath path = spline->shape();
  ASSERT_EQ(path.elementCount(), 10);
  // Corner 1 pulls the handles at elements 2 and 4 onto its point at element 3, so all three
  // coincide at (10, 0).
  EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(10, 0));
  EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(10, 0));
  // The one corner index adds 4 bytes to the 5 of an empty list.
  EXPECT_EQ(spline->ownBytes(), 9u);
  const QByteArray bytes = saved<CVectorSpline>(
      *spline.tool, [](CVectorSpline& s) { EXPECT_EQ(s.corners(), std::vector<unsigned int>{1}); });
  // The first 1 is the count, the second the corner index; the closed flag comes before both as a
  // zero byte.
  const std::uint32_t list[] = {1, 1};
  EXPECT_EQ(bytes.right(9), QByteArray(1, 0) + QByteArray(reinterpret_cast<const char*>(list), 8));
}

// Eight clicks on a wave: tight smoothness values need more segments than loose ones.
std::vector<ObjectHandlerPoint> bsplineClicks() {
  std::vector<ObjectHandlerPoint> points;
  // The x values step from 0 to 35 and y alternates between 0 and 6. No two neighbours are equal,
  // so none is dropped as a repeated click.
  for (int i = 0; i < 8; ++i) points.push_back({i * 5.0f, i % 2 ? 6.0f : 0.0f});
  return points;
}

// Turns the points into pairs, which can be compared as whole lists. The comparison is exact, so
// equal lists mean the same fit and not merely a similar one.
std::vector<std::pair<float, float>> pairs(const std::vector<ObjectHandlerPoint>& points) {
  std::vector<std::pair<float, float>> out;
  for (const ObjectHandlerPoint& p : points) out.emplace_back(p.x, p.y);
  return out;
}

TEST(BSplineTool, FewerThanFourPlacedPointsFinishNothingAndMoreAreFittedForTheHandler) {
  Owned<CVectorBSpline> bspline;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const std::vector<ObjectHandlerPoint> clicks = bsplineClicks();
  ASSERT_EQ(bspline->OnObjectReady(identity, clicks.data(), 3), S_OK);
  // The handler is armed for a new drawing and receives no outline.
  EXPECT_EQ(bspline->handler->calls, std::vector<std::string>{"fetch 7"});
  EXPECT_FALSE(bspline->objectPresent());
  EXPECT_TRUE(bspline->controlPoints().empty());
  // Four identical clicks fit no segment: the same as too few.
  const std::vector<ObjectHandlerPoint> same(4, ObjectHandlerPoint{2, 2});
  ASSERT_EQ(bspline->OnObjectReady(identity, same.data(), 4), S_OK);
  EXPECT_EQ(bspline->handler->calls.back(), "fetch 7");
  EXPECT_FALSE(bspline->objectPresent());

  // A drag's start as the handler reports it (its first point twice) and a double click's
  // last point twice: three placed points finish nothing either.
  const std::vector<ObjectHandlerPoint> drag = {clicks[0], clicks[0], clicks[1], clicks[2], clicks[2]};
  // Dropping repeated neighbours leaves three of the five points, one short of the four that a fit
  // needs.
  ASSERT_EQ(bspline->OnObjectReady(identity, drag.data(), 5), S_OK);
  EXPECT_EQ(bspline->handler->calls.back(), "fetch 7");
  EXPECT_FALSE(bspline->objectPresent());

  ASSERT_EQ(bspline->OnObjectReady(identity, clicks.data(), 8), S_OK);
  EXPECT_EQ(bspline->handler->calls.back(), "edit 7");
  // A new tool fits with a smoothness of 10. The handler gets the fitted Bezier points, while the
  // tool keeps the clicks for later refits.
  EXPECT_EQ(pairs(bspline->handler->outline), pairs(ComputeBezierPoints(bspline->controlPoints(), 10.0)));
  EXPECT_EQ(bspline->controlPoints().size(), 8u);
  const QPainterPath shape = bspline->shape();
  EXPECT_EQ(static_cast<size_t>(shape.elementCount()), bspline->handler->outline.size());
  // The fit is a chain of cubic segments sharing their end points: one start element and three for
  // each segment.
  EXPECT_EQ((shape.elementCount() - 1) % 3, 0);
  EXPECT_EQ(bspline->ownBytes(), 8u);
}

TEST(BSplineTool, TheSliderAndTheFieldRefitFromTheSameControlPoints) {
  Owned<CVectorBSpline> bspline;
  auto* page = static_cast<CBSplineDlg*>(bspline->page());
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const std::vector<ObjectHandlerPoint> clicks = bsplineClicks();
  ASSERT_EQ(bspline->OnObjectReady(identity, clicks.data(), 8), S_OK);
  const auto loose = pairs(bspline->handler->outline);
  int value = 0;
  page->slider()->get_Value(&value);
  // The slider counts hundredths, so the initial 10.0 appears as 1000.
  EXPECT_EQ(value, 1000);

  page->slider()->valueChanged().fire(37);
  EXPECT_DOUBLE_EQ(bspline->smoothness(), 0.37);
  double shown = 0;
  page->field()->GetValue(&shown);
  EXPECT_DOUBLE_EQ(shown, 0.37);
  const auto tight = pairs(bspline->handler->outline);
  // A smaller smoothness follows the clicks more closely, which takes more segments and so more
  // points.
  EXPECT_GT(tight.size(), loose.size());
  EXPECT_EQ(tight, pairs(ComputeBezierPoints(bspline->controlPoints(), 0.37)));
  EXPECT_EQ(bspline->shape().elementCount(), static_cast<int>(tight.size()));

  // Back to the first value: the first curve again, not a fit of the tight one.
  page->slider()->valueChanged().fire(1000);
  // Exact equality is possible because a refit starts from the kept clicks. Fitting the previous
  // result again would let the curve drift with each change.
  EXPECT_EQ(pairs(bspline->handler->outline), loose);

  page->field()->edit()->setText(QStringLiteral("2.999"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(page->field()->edit(), &enter);
  page->slider()->get_Value(&value);
  // 2.999 * 100 is 299.9 and the slider shows 299, while the tool keeps the exact typed value. The
  // slider's coarser number must not be written back over it.
  EXPECT_EQ(value, 299);
  EXPECT_DOUBLE_EQ(bspline->smoothness(), 2.999);
  const size_t calls = bspline->handler->calls.size();
  bspline->SetSmoothness(2.999);
  EXPECT_EQ(bspline->handler->calls.size(), calls) << "the same value refits nothing";

  // The slider shows whole hundredths even where the product falls just short (0.29 * 100).
  bspline->SetSmoothness(0.29);
  page->UpdateParameterFromPlugin(true);
  page->slider()->get_Value(&value);
  // In doubles 0.29 * 100 is slightly below 29, so plain truncation would show 28. The conversion
  // has to correct this without rounding 299.9 up to 300.
  EXPECT_EQ(value, 29);

  // An abort forgets the control points: a later change only stores the value.
  bspline->handler->calls.clear();
  ASSERT_EQ(bspline->OnObjectAborted(), S_OK);
  // An abort leaves add-point mode first and then arms the next drawing.
  EXPECT_EQ(bspline->handler->calls, (std::vector<std::string>{"add off", "fetch 7"}));
  EXPECT_TRUE(bspline->controlPoints().empty());
  bspline->SetSmoothness(5);
  EXPECT_DOUBLE_EQ(bspline->smoothness(), 5);
  // Still the two entries from the abort: without clicks there is nothing to fit, so the new value
  // causes no call.
  EXPECT_EQ(bspline->handler->calls.size(), 2u);
}

TEST(BSplineTool, TheRecordHoldsTheSmoothnessAndALoadedObjectOnlyStoresIt) {
  Owned<CVectorBSpline> bspline;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  const std::vector<ObjectHandlerPoint> clicks = bsplineClicks();
  ASSERT_EQ(bspline->OnObjectReady(identity, clicks.data(), 8), S_OK);
  bspline->SetSmoothness(2.5);
  const size_t points = bspline->handler->outline.size();
  const QByteArray bytes = saved<CVectorBSpline>(*bspline.tool, [&](CVectorBSpline& loaded) {
    EXPECT_DOUBLE_EQ(loaded.smoothness(), 2.5);
    EXPECT_EQ(loaded.GetVersion(), 100);
    EXPECT_TRUE(loaded.controlPoints().empty());
    // This cast holds because saved() creates its second tool through Owned, which makes it a Rig.
    auto& rig = static_cast<Rig<CVectorBSpline>&>(loaded);
    // The curve itself is restored from the record, although the clicks it was fitted to are not.
    EXPECT_EQ(static_cast<size_t>(rig.shape().elementCount()), points);
    rig.SetSmoothness(9);
    EXPECT_TRUE(rig.handler->calls.empty()) << "no control points: nothing refitted";
  });
  const double value = 2.5;
  EXPECT_EQ(bytes.right(8), QByteArray(reinterpret_cast<const char*>(&value), 8));
}

TEST(BSplineTool, TheSmoothnessIsRememberedInTheEditSettings) {
  // Makes the two settings methods callable from the test. No page or handler is attached, as the
  // settings need neither.
  struct Remembering : CVectorBSpline {
    using CVectorBSpline::LoadToolSettings;
    using CVectorBSpline::SaveToolSettings;
  };
  // Gives each step its own tool, so the value can pass from the first to the second just through
  // the stored settings.
  const auto withTool = [](auto&& body) {
    auto* tool = new Remembering;
    body(*tool);
    tool->Destroy();
    tool->FinalDestroy();
  };
  withTool([](Remembering& t) {
    t.SetSmoothness(0.75);
    t.SaveToolSettings();
  });
  withTool([](Remembering& t) {
    // Constructing a tool does not read the settings; the remembered value appears after the
    // explicit load.
    EXPECT_DOUBLE_EQ(t.smoothness(), kDefaultSmoothness);
    t.LoadToolSettings();
    EXPECT_DOUBLE_EQ(t.smoothness(), 0.75);
    // Puts the default back into the settings, which outlive this test and would otherwise carry
    // 0.75 into later ones.
    t.SetSmoothness(kDefaultSmoothness);
    t.SaveToolSettings();
  });
}

TEST(BSplineTool, AStoredListOfBrokenLengthDrawsItsWholeSegments) {
  Owned<CVectorBSpline> bspline;
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  // Rebuilt by the handler (not a fit): the points are kept as given.
  const std::vector<ObjectHandlerPoint> six{{0, 0}, {1, 2}, {3, 2}, {4, 0}, {5, 1}, {6, 1}};
  ASSERT_EQ(bspline->OnObjectModified(identity, six.data(), 6), S_OK);
  // Four points make the first segment and each further one needs three more. Of six points the
  // last two are left over, so the path has 1 + 3 = 4 elements.
  EXPECT_EQ(bspline->shape().elementCount(), 4);
  // Three points do not complete even the first segment, so the path is empty and the call still
  // succeeds.
  ASSERT_EQ(bspline->OnObjectModified(identity, six.data(), 3), S_OK);
  EXPECT_TRUE(bspline->shape().isEmpty());
}

TEST(ImageObject, ItsToolShowsAnEmptyPageAndStartsNoDrawing) {
  struct Image : CVectorImageObject {
    using CVectorImageObject::objectHandler;
    std::uint64_t ownBytes() { return ClassFieldBytes(); }
  };
  auto* image = new Image;
  // Goes through the real DoUI instead of the rig, because the page and the absent handler are
  // what is being tested.
  ASSERT_EQ(image->DoUI(UIJob_Create), S_OK);
  ASSERT_NE(image->page(), nullptr);
  EXPECT_EQ(image->page()->templateId(), 225);
  EXPECT_EQ(image->objectHandler(), nullptr);
  EXPECT_EQ(image->ownBytes(), 0u);
  // The page is hidden before the tool is torn down.
  EXPECT_EQ(image->DoUI(UIJob_Hide), S_OK);
  image->Destroy();
  image->FinalDestroy();
}

// A listed B-spline taken over by the tool: its Bezier points go back to the handler as they
// are stored (no fit of them as clicks), the smoothness controls are greyed, and the listed
// object is selected and hidden while the tool holds it, then shown again on an abort.
TEST(BSplineTool, AListedCurveIsEditedWithItsOwnPointsAndShownAgainAfterAnAbort) {
  listed::ListedDesign d(QStringLiteral("bspline-modify"));
  // Seven points are two whole Bezier segments: 1 + 3 * 2.
  const std::vector<double> xs{0, 5, 10, 15, 20, 25, 30}, ys{0, 6, 0, 6, 0, 6, 0};
  {
    // The inner scope ends the source tool before the takeover, so the listed object has to stand
    // without it.
    Owned<CVectorBSpline> stored;
    ASSERT_EQ(stored->SetVectorPolygon(xs.data(), ys.data(), 7), S_OK);
    ASSERT_EQ(d.list->AppendObject(stored.tool), S_OK);
  }
  Owned<CVectorBSpline> bspline;
  d.takeOver(bspline.tool, 0);
  EXPECT_NE(bspline->ReInitVectorObject(5, nullptr, nullptr, 0), S_OK) << "no object at that index";
  // The failed call for index 5 must leave the takeover of object 0 in force.
  EXPECT_TRUE(bspline->modifyingObject());
  ASSERT_FALSE(bspline->handler->calls.empty());
  EXPECT_EQ(bspline->handler->calls.back(), "edit 7");
  std::vector<std::pair<float, float>> stored;
  // The handler's points are floats. These whole numbers convert exactly, so the lists can be
  // compared for equality.
  for (size_t i = 0; i < xs.size(); ++i) stored.emplace_back(float(xs[i]), float(ys[i]));
  EXPECT_EQ(pairs(bspline->handler->outline), stored);
  // The stored points are curve points and not clicks, so there is nothing to refit. That is why
  // the smoothness field is disabled below.
  EXPECT_TRUE(bspline->controlPoints().empty());
  auto* page = static_cast<CBSplineDlg*>(bspline->page());
  EXPECT_FALSE(page->field()->edit()->isEnabled());
  const ComPtr<IVectorObj> listed = d.at(0);
  // Starts at the opposite of the expected answer, so an output that is never written fails the
  // check.
  char shown = 1;
  listed->GetDisplayObject(&shown);
  EXPECT_EQ(d.selected(0), 1);
  EXPECT_EQ(shown, 0);
  unsigned int n = 0;
  d.list->GetNrOfObjects(&n);
  EXPECT_EQ(n, 1u) << "the taken-over object is not added again";

  // An abort gives the listed object back: it is deselected and visible again, and the tool no
  // longer counts as modifying.
  ASSERT_EQ(bspline->OnObjectAborted(), S_OK);
  EXPECT_FALSE(bspline->modifyingObject());
  listed->GetDisplayObject(&shown);
  EXPECT_EQ(d.selected(0), 0);
  EXPECT_EQ(shown, 1);
}

}  // namespace shape_tools
}  // namespace veyra::vector_tools
