// The object handler driven by the events a view sends: the shapes drawn with the rubber band
// and its constraints, the hit zones of the frame, the drags with the matrices the sink hears
// against matrices built here, the keyboard, and the faults that must not reach the sink.
#include "app/input/tests/object_handler_test.h"

#include "framework/interfaces/input_handlers.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::input::test {
namespace object_handler_test {
namespace {

using namespace objkey;

// Checks the object as a tool first receives it, before any view or shape: its ProgID, its further
// interfaces and its initial state.
TEST(ObjectHandlerClass, IsMadeByItsClassIdAndAnswersItsThreeInterfaces) {
  ComPtr<IObjectHandler> made;
  ASSERT_EQ(createInstance<IObjectHandler>(CLSID_ObjectHandler, made.ReleaseAndGetAddressOf()), S_OK);
  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID(QStringLiteral("Tactrel.ObjectHandler.1"), &found), S_OK);
  EXPECT_EQ(found, CLSID_ObjectHandler);
  for (IID iid : {iid_of<IVisualize>(), iid_of<IQVError>()}) {
    void* p = nullptr;
    EXPECT_EQ(made->QueryInterface(iid, &p), S_OK);
    if (p) static_cast<IUnknown*>(p)->Release();
  }
  // The starting values differ from the expected ones, so a getter that returned S_OK without
  // writing its result would be noticed.
  double angle = -1;
  char selectable = 9, addPoint = 9, extended = 0;
  EXPECT_EQ(made->GetAngle(&angle), S_OK);
  EXPECT_EQ(made->IsCurveSelectable(&selectable), S_OK);
  EXPECT_EQ(made->IsAddPointMode(&addPoint), S_OK);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(selectable, 0);
  EXPECT_EQ(addPoint, 0);
  ComPtr<IVisualize> visualize;
  ASSERT_EQ(queryInterface(made.Get(), &visualize), S_OK);
  EXPECT_EQ(visualize->UseExtended(&extended), S_OK);
  EXPECT_EQ(extended, 1);
}

// One input event of a scripted gesture, with its position in millimetres. Creating::run turns it
// into the matching call of the fixture.
struct Step {
  enum Kind { Down, Move, Up, DoubleClick, Key, KeyRelease } kind;
  double x, y;
  // For mouse steps this is the button and modifier mask: 1 is the left button, 4 is Shift, so 5
  // is a drag with Shift. For Key and KeyRelease it is the key code instead, and DoubleClick
  // ignores it.
  unsigned int keys = 1;
};

// A gesture and the points the sink must receive with its "ready" report. The points are compared
// in order, so a row also fixes the corner from which a shape starts and its direction.
struct Creation {
  const char* name;
  _EObjHdlMode mode;
  std::vector<Step> steps;
  std::vector<PointF> ready;  // empty: the creation is aborted
};

class Creating : public ObjectHandlerTest {
 protected:
  // One file pixel per millimetre, so the coordinates in these tests can be read as pixels too.
  void SetUp() override { attach(1); }
  // Replays the steps in order through the same handler. Nothing is reset here, so a key pressed
  // by a script stays down until the script or the caller releases it.
  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Down: down(s.x, s.y, s.keys); break;
        case Step::Move: move(s.x, s.y, s.keys); break;
        case Step::Up: up(s.x, s.y, s.keys); break;
        case Step::DoubleClick: send(LeftDoubleClick, 1, s.x, s.y); break;
        case Step::Key: keyDown(s.keys, s.x, s.y); break;
        case Step::KeyRelease: keyUp(s.keys, s.x, s.y); break;
      }
    }
  }
};

// The release carries mask 0 because the button is already up when that event is sent.
std::vector<Step> click(double x, double y) { return {{Step::Down, x, y}, {Step::Up, x, y, 0}}; }

// Takes the left script by value and appends to that copy, so chained scripts keep their order and
// leave their operands unchanged.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The ten points of a star, or n of a regular polygon, from cos and sin.
std::vector<PointF> around(int n, double radius, double inner) {
  // Odd points lie on the inner radius. With n = 10, radius 10 and inner 5, point 0 is (10, 0),
  // point 1 is about (4.05, 2.94) at 36 degrees and point 2 about (3.09, 9.51) at 72 degrees.
  // Equal radii give a regular polygon.
  std::vector<PointF> p;
  for (int i = 0; i < n; ++i) {
    const double r = i % 2 ? inner : radius, a = i * 2 * M_PI / n;
    p.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return p;
}

// Runs the scripts one after another through a single handler and sink, so the loop must clear
// whatever one case could leave for the next.
TEST_F(Creating, EachShapeIsReadyWithExactlyItsPoints) {
  const std::vector<Step> drag = {{Step::Down, 0, 0}, {Step::Move, 10, 5}, {Step::Up, 10, 5, 0}};
  const Step shift{Step::Key, 0, 0, Shift};
  // Worked values: with Space pressed at (10, 6) the centre becomes (5, 3); moving to (12, 8)
  // gives half sides 7 and 5, hence (-2, -2) - (12, 8). With Shift as well, both half sides become
  // the larger, 7, hence (-2, -4) - (12, 10). A Bezier curve repeats its first point, and repeats
  // its last one too when a double click ends it, but not after a free-hand release or Enter.
  const Creation cases[] = {
      {"rectangle dragged", ObjHdlMode_Rect, drag, {{0, 0}, {0, 5}, {10, 5}, {10, 0}}},
      {"rectangle clicked twice",
       ObjHdlMode_Rect,
       click(1, 1) + std::vector<Step>{{Step::Move, 4, 3, 0}} + click(4, 3),
       {{1, 1}, {1, 3}, {4, 3}, {4, 1}}},
      {"square with Shift",
       ObjHdlMode_Rect,
       {{Step::Down, 0, 0}, shift, {Step::Move, 10, 4, 5}, {Step::Up, 10, 4, 4}},
       {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
      {"from the centre taken when Space went down",
       ObjHdlMode_Rect,
       {{Step::Down, 0, 0}, {Step::Move, 10, 6}, {Step::Key, 10, 6, Space}, {Step::Move, 12, 8}, {Step::Up, 12, 8, 0}},
       {{-2, -2}, {-2, 8}, {12, 8}, {12, -2}}},
      {"square from the centre",
       ObjHdlMode_Circle,
       {{Step::Down, 0, 0},
        {Step::Move, 10, 6},
        {Step::Key, 10, 6, Space},
        {Step::Key, 10, 6, Shift},
        {Step::Move, 12, 8, 5},
        {Step::Up, 12, 8, 4}},
       {{-2, -4}, {-2, 10}, {12, 10}, {12, -4}}},
      {"polygon A, B, double click C",
       ObjHdlMode_Polygon,
       click(0, 0) + std::vector<Step>{{Step::Move, 10, 0, 0}} + click(10, 0) +
           std::vector<Step>{{Step::Move, 10, 10, 0}} + click(10, 10) +
           std::vector<Step>{{Step::DoubleClick, 10, 10}, {Step::Up, 10, 10, 0}},
       {{0, 0}, {10, 0}, {10, 10}}},
      {"polygon double clicked in one place",
       ObjHdlMode_Polygon,
       click(3, 3) + std::vector<Step>{{Step::DoubleClick, 3, 3}},
       {}},
      {"Bezier curve of four clicks ended by a double click",
       ObjHdlMode_BSpline,
       click(0, 0) + std::vector<Step>{{Step::Move, 10, 0, 0}} + click(10, 0) + click(10, 10) + click(0, 10) +
           std::vector<Step>{{Step::DoubleClick, 0, 10}, {Step::Up, 0, 10, 0}},
       {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}}},
      {"Bezier curve dragged free-hand, ended by the release",
       ObjHdlMode_BSpline,
       {{Step::Down, 0, 0}, {Step::Move, 5, 5}, {Step::Move, 10, 0}, {Step::Up, 10, 0, 0}},
       {{0, 0}, {0, 0}, {5, 5}, {10, 0}}},
      {"Bezier curve whose click jitters by a pixel, then clicked on and ended by Enter",
       ObjHdlMode_BSpline,
       std::vector<Step>{{Step::Down, 0, 0}, {Step::Move, 1, 1}, {Step::Up, 1, 1, 0}} + click(8, 0) + click(8, 8) +
           std::vector<Step>{{Step::Key, 0, 8, 13}},
       {{0, 0}, {0, 0}, {8, 0}, {8, 8}, {0, 8}}},
      {"regular polygon of 4",
       ObjHdlMode_NPolygon,
       {{Step::Down, 0, 0}, {Step::Move, 10, 0}, {Step::Up, 10, 0, 0}},
       {{10, 0}, {0, 10}, {-10, 0}, {0, -10}}},
      {"star of 5 at ratio 50",
       ObjHdlMode_Star,
       {{Step::Down, 0, 0}, {Step::Move, 10, 0}, {Step::Up, 10, 0, 0}},
       around(10, 10, 5)},
  };
  for (const Creation& c : cases) {
    SCOPED_TRACE(c.name);
    sink->reports.clear();
    // The corner count stays stored in the handler, so it is set anew for each row; otherwise the
    // 4 of the regular polygon would still be there for the rows after it.
    ASSERT_EQ(handler->SetPolygonCorners(c.mode == ObjHdlMode_NPolygon ? 4 : 5), S_OK);
    ASSERT_EQ(handler->FetchObject(c.mode, 1, sink.Get()), S_OK);
    run(c.steps);
    // Some scripts end with Shift or Space still down. Releasing both here keeps the constraint
    // from reaching the next case.
    keyUp(Shift);
    keyUp(Space);
    ASSERT_FALSE(sink->reports.empty());
    // A row without points expects an abort, which must also leave the handler without a shape;
    // the checks for a finished shape do not apply to it.
    if (c.ready.empty()) {
      EXPECT_EQ(last().kind, "aborted");
      EXPECT_TRUE(handler->points().empty());
      continue;
    }
    EXPECT_EQ(sink->count("ready"), 1);
    // Searched for instead of taken from the end of the list, so that a report following it, for
    // instance on the key releases above, does not matter.
    const auto ready =
        std::find_if(sink->reports.begin(), sink->reports.end(), [](const Report& r) { return r.kind == "ready"; });
    ASSERT_NE(ready, sink->reports.end());
    expectPoints(ready->points, c.ready);
    // A newly drawn shape carries its position in its points; the matrix begins to differ from the
    // identity with the first transformation.
    EXPECT_TRUE(ready->matrix.isIdentity());
  }
}

// Once a shape's first point is fixed by a click, the next comes with a click while the rubber
// band follows a pointer with no button held: the view hears it (its border scrolls then), and
// hears its end when a button is down (a drag scrolls anyway), the shape is finished, aborted
// or let go of. Every kind of shape the tools draw.
TEST_F(Creating, EveryShapePlacedByClicksTellsTheViewWhileItIsPlaced) {
  // The view's record is compared by address, so the handler is converted to IUnknown through one
  // named interface; a route through another base could give a different address for the same
  // object.
  const IUnknown* self = static_cast<IObjectHandler*>(handler.Get());
  const _EObjHdlMode modes[] = {ObjHdlMode_Polygon, ObjHdlMode_Rect,    ObjHdlMode_Circle,
                                ObjHdlMode_Line,    ObjHdlMode_Star,    ObjHdlMode_NPolygon,
                                ObjHdlMode_Spline,  ObjHdlMode_BSpline, ObjHdlMode_Text};
  // Runs parallel to modes by index, so both arrays must be changed together. True marks the
  // shapes without a fixed number of points, which stay in placement until a double click ends
  // them.
  const bool openEnded[] = {true, false, false, false, false, false, true, true, false};
  for (std::size_t i = 0; i < std::size(modes); ++i) {
    SCOPED_TRACE(int(modes[i]));
    ASSERT_EQ(handler->FetchObject(modes[i], 1, sink.Get()), S_OK);
    EXPECT_EQ(view->placer, nullptr) << "nothing is placed yet";
    // Press and release in one place: the first point is fixed by a click and not by a drag, and
    // that is what puts the handler into placement.
    down(0, 0);
    EXPECT_EQ(view->placer, nullptr) << "a press is the start of a drag";
    up(0, 0);
    EXPECT_EQ(view->placer, self) << "the first point is fixed by a click";
    move(10, 8, 0);
    EXPECT_EQ(view->placer, self) << "the rubber band follows";
    down(10, 8);
    EXPECT_EQ(view->placer, nullptr) << "a button is down";
    up(10, 8);
    if (openEnded[i]) {
      EXPECT_EQ(view->placer, self) << "the next point is placed, more may follow";
      send(LeftDoubleClick, 1, 10, 8);
      up(10, 8);
    }
    EXPECT_EQ(view->placer, nullptr) << "the shape is finished";
    // The reports are not cleared between modes, so the count grows by one per finished shape: 1
    // after the first mode, 9 after the last.
    EXPECT_EQ(sink->count("ready"), int(i) + 1);
  }
  // Aborted with a right double click, or let go of by its tool, while placing.
  for (const bool abort : {true, false}) {
    // Starts a fresh line for each way of leaving, and places its first point so that there is a
    // placement to end.
    ASSERT_EQ(handler->FetchObject(ObjHdlMode_Line, 1, sink.Get()), S_OK);
    down(0, 0);
    up(0, 0);
    ASSERT_EQ(view->placer, self);
    if (abort)
      send(RightDoubleClick, 2, 0, 0);
    else
      ASSERT_EQ(handler->ReleaseAll(), S_OK);
    EXPECT_EQ(view->placer, nullptr) << (abort ? "aborted" : "let go of");
  }
}

// A drag straight up or straight across spans no area: as after a click, no box is made and
// the next click finishes the one from the press.
TEST_F(Creating, ABoxDraggedStraightUpOrAcrossIsNoneYet) {
  // All gestures start at (2, 0). Ending at (2, 8) gives a box of no width and ending at (9, 0)
  // one of no height.
  const struct {
    _EObjHdlMode mode;
    float x, y;
  } cases[] = {{ObjHdlMode_Rect, 2, 8}, {ObjHdlMode_Rect, 9, 0}, {ObjHdlMode_Circle, 2, 8}, {ObjHdlMode_Circle, 9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " to " << c.x << ", " << c.y);
    sink->reports.clear();
    ASSERT_EQ(handler->FetchObject(c.mode, 1, sink.Get()), S_OK);
    run({{Step::Down, 2, 0}, {Step::Move, c.x, c.y}, {Step::Up, c.x, c.y, 0}});
    EXPECT_EQ(sink->count("ready"), 0);
    // The press at (2, 0) still counts as the first corner, so moving with no button and clicking
    // at (6, 5) completes the box (2, 0) - (6, 5), whatever the earlier drag's end was.
    run(std::vector<Step>{{Step::Move, 6, 5, 0}} + click(6, 5));
    ASSERT_EQ(sink->count("ready"), 1);
    expectPoints(last().points, {{2, 0}, {2, 5}, {6, 5}, {6, 0}});
  }
}

TEST_F(Creating, ALineWithShiftKeepsToTheEightDirections) {
  // Near an axis the smaller coordinate becomes zero: (10, 3) gives (10, 0). Near a diagonal both
  // take the smaller size and keep their signs: (-9, 10) gives (-9, 9).
  const struct {
    float x, y, ex, ey;
  } cases[] = {{10, 3, 10, 0},    {10, 9, 9, 9},    {3, 10, 0, 10},  {-9, 10, -9, 9}, {-10, 3, -10, 0},
               {-10, -9, -9, -9}, {1, -10, 0, -10}, {9, -10, 9, -9}, {10, -2, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << c.x << ", " << c.y << ")");
    ASSERT_EQ(handler->FetchObject(ObjHdlMode_Line, 1, sink.Get()), S_OK);
    down(0, 0);
    keyDown(Shift);
    move(c.x, c.y, 5);
    up(c.x, c.y, 4);
    // Shift is held in the handler between events, so it must be released before the next
    // direction is drawn.
    keyUp(Shift);
    ASSERT_EQ(last().kind, "ready");
    expectPoints(last().points, {{0, 0}, {c.ex, c.ey}});
  }
}

TEST_F(Creating, TheRightButtonTakesBackAPlacedPointAndShiftHoldsAFreeRubberBand) {
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Polygon, 1, sink.Get()), S_OK);
  down(0, 0);
  up(0, 0);
  move(5, 5, 0);
  // With nothing placed beyond the first point there is nothing to take back, so the first point
  // and the band's end both remain.
  send(RightDown, 2, 5, 5);
  expectPoints(handler->points(), {{0, 0}, {5, 5}});  // only the first point and the band
  for (auto [x, y] : {std::pair{5.0, 0.0}, {5.0, 5.0}, {0.0, 5.0}}) {
    move(x, y, 0);
    down(x, y);
    up(x, y);
  }
  move(1, 6, 0);
  // Four points are placed by now: (0, 0), (5, 0), (5, 5) and (0, 5). The click removes the last
  // of them, and the band then runs from (5, 5) to the pointer at (1, 6).
  send(RightDown, 2, 1, 6);
  expectPoints(handler->points(), {{0, 0}, {5, 0}, {5, 5}, {1, 6}});
  EXPECT_EQ(last().kind, "changed");
  // Mask 4 is Shift with no button held. The band's end must stay at (1, 6) although the pointer
  // goes to (9, 9).
  move(9, 9, 4);
  expectPoints(handler->points(), {{0, 0}, {5, 0}, {5, 5}, {1, 6}});
}

// Covers three outcomes of setting the count: zero is refused by both setters, a valid count
// rebuilds a finished regular polygon and reports it, and in another mode nothing is reported.
TEST_F(Creating, ACornerCountOfZeroIsRefusedAndChangesNothing) {
  ASSERT_EQ(handler->SetPolygonCorners(4), S_OK);
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_NPolygon, 1, sink.Get()), S_OK);
  down(0, 0);
  move(10, 0);
  up(10, 0);
  // A copy, so that the comparison after the refused calls is made with the earlier points and not
  // with the handler's own current list.
  const std::vector<PointF> before = handler->points();
  EXPECT_EQ(handler->SetPolygonCorners(0), E_INVALIDARG);
  EXPECT_EQ(handler->SetStarProperties(0, 50), E_INVALIDARG);
  expectPoints(handler->points(), before);
  ASSERT_EQ(handler->SetPolygonCorners(6), S_OK);
  EXPECT_EQ(handler->points().size(), 6u);
  EXPECT_EQ(last().kind, "modified");
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Rect, 1, sink.Get()), S_OK);
  sink->reports.clear();
  EXPECT_EQ(handler->SetPolygonCorners(3), S_OK);
  EXPECT_TRUE(sink->reports.empty()) << "a rectangle only stores the count";
}

// N held while a spline point is placed makes it a sharp corner; the tool reads the indices
// back, and nothing outside spline mode.
TEST_F(Creating, APointPlacedWithNBecomesAFigurePointOfTheSpline) {
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Spline, 1, sink.Get()), S_OK);
  down(0, 0);
  up(0, 0);
  move(10, 0, 0);
  // N must be down before the press that places the point, and it is released before the next one,
  // so that (10, 0) alone becomes a corner.
  keyDown(N, 10, 0);
  down(10, 0);
  up(10, 0);
  keyUp(N, 10, 0);
  move(10, 10, 0);
  down(10, 10);
  send(LeftDoubleClick, 1, 10, 10);
  ASSERT_EQ(last().kind, "ready");
  unsigned int* indexes = nullptr;
  unsigned int count = 0;
  ASSERT_EQ(handler->GetFigurePoints(&indexes, &count), S_OK);
  ASSERT_EQ(count, 1u);
  // Indices count from zero: (0, 0) is point 0 and (10, 0), placed with N held, is point 1.
  EXPECT_EQ(indexes[0], 1u);
  // The array is allocated by the handler and owned by the caller, who must return it to the COM
  // task allocator.
  CoTaskMemFree(indexes);
  fetchSquare();
  ASSERT_EQ(handler->GetFigurePoints(&indexes, &count), S_OK);
  // The variable still holds the freed address from the first call, so finding null proves that
  // the handler writes the pointer even when it has no indices to give.
  EXPECT_EQ(indexes, nullptr);
  EXPECT_EQ(count, 0u);
}

// The worked rectangle: (0, 0) - (10, 10) mm at 10 pixels per mm and zoom 1, so the handles
// are picked within 0.9 mm and the rotation zone reaches 3.6 mm beyond the frame.
class Transforming : public ObjectHandlerTest {
 protected:
  void SetUp() override {
    attach(10);
    fetchSquare();
  }
};

TEST_F(Transforming, EachPositionHitsItsZone) {
  // Measured on the right side: x = 10.5 is 0.5 mm out and picks the edge, 11 is 1 mm out, past
  // 0.9 but within 3.6, and rotates, and 14 is 4 mm out and hits nothing. Shift turns the corners
  // off, so the rotation zone answers there, while the edge handles stay.
  const struct {
    double x, y;
    bool shift;
    int zone;
  } cases[] = {
      {10.5, 5, false, Zone_Right},
      {11, 5, false, Zone_Rotate},
      {14, 5, false, Zone_None},
      {3, 3, false, Zone_Move},
      {5.5, 5.5, false, Zone_Pivot},
      {-0.5, -0.5, false, Zone_BottomLeft},
      {-0.5, -0.5, true, Zone_Rotate},
      {-0.5, 5, false, Zone_Left},
      {5, 10.5, false, Zone_Top},
      {5, -0.5, false, Zone_Bottom},
      {-0.5, 10.5, false, Zone_TopLeft},
      {10.5, 10.5, false, Zone_TopRight},
      {10.5, -0.5, false, Zone_BottomRight},
      {5, 10.5, true, Zone_Top},
      {10.5, 10.5, true, Zone_Rotate},
  };
  for (const auto& c : cases) {
    // A hover with no button held already decides the zone, so no drag is started and the cases do
    // not influence each other.
    move(c.x, c.y, c.shift ? 4 : 0);
    EXPECT_EQ(handler->hitZone(), c.zone) << "(" << c.x << ", " << c.y << ")" << (c.shift ? " with Shift" : "");
  }
}

TEST_F(Transforming, EachDragReportsTheMatrixOfWhatIsShownAndCommitsItOnRelease) {
  // Factors are distances from the fixed point, measured at the pointer and at the press. The
  // right edge goes from 10 to 15 mm from x = 0, hence 1.5; with Shift it is measured from the
  // centre, (15 - 5) / (10 - 5) = 2 for both axes. The corner pressed at (10.5, -0.5) and dragged
  // to x = -4.5 gives -4.5 / 10.5, a mirroring.
  const struct {
    const char* name;
    double px, py, mx, my;
    unsigned int keys;
    Oracle expected;
  } cases[] = {
      {"right edge", 10, 5, 15, 5, 1, scalingAbout(1.5, 1, 0, 0)},
      {"right edge with Shift", 10, 5, 15, 5, 5, scalingAbout(2, 2, 5, 5)},
      {"top-left corner", -0.5, 10.5, -5.5, 15.5, 1, scalingAbout(15.5 / 10.5, 15.5 / 10.5, 10, 0)},
      {"bottom-right corner across the left edge", 10.5, -0.5, -4.5, -0.5, 1, scalingAbout(-4.5 / 10.5, 1, 0, 10)},
      {"move", 3, 3, 5, 4, 1, translation(2, 1)},
      {"rotate", 11, 5, 5, 11, 1, rotationAbout(90, 5, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fetching again puts the matrix back to the identity; otherwise each drag would build on the
    // one before and the expected matrices would not hold.
    fetchSquare();
    sink->reports.clear();
    down(c.px, c.py, c.keys);
    move(c.mx, c.my, c.keys);
    ASSERT_EQ(sink->kinds(), std::vector<std::string>{"changed"});
    expectMatrix(last().matrix, c.expected);
    // The reported points stay those of the fetched square. A sink has to apply the matrix to them
    // to get the shape shown.
    expectPoints(last().points, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    up(c.mx, c.my);
    ASSERT_EQ(last().kind, "modified");
    expectMatrix(last().matrix, c.expected);
    // The release moves the drag's matrix into the accumulated one and resets the drag to the
    // identity, so the same movement is not applied twice.
    expectMatrix(handler->accumulated(), c.expected);
    EXPECT_TRUE(handler->drag().isIdentity());
    EXPECT_EQ(handler->hitZone(), Zone_None);
  }
}

TEST_F(Transforming, AMirroredShapeSwapsTheDiagonalOfItsCornerCursors) {
  move(10.5, -0.5, 0);
  EXPECT_EQ(view->window.cursor().shape(), Qt::SizeFDiagCursor);
  down(10.5, -0.5);
  move(-4.5, -0.5);
  up(-4.5, -0.5);
  // The drag scaled x by -4.5 / 10.5, so the corner that was at (10, 0) is now near (-4.29, 0). It
  // keeps its zone name but lies at the left of the frame, which is why its cursor must point
  // along the other diagonal.
  const PointF corner = handler->accumulated().map({10, 0});
  move(corner.x, corner.y, 0);
  ASSERT_EQ(handler->hitZone(), Zone_BottomRight);
  EXPECT_EQ(view->window.cursor().shape(), Qt::SizeBDiagCursor);
  // About 1.7 mm left of the mirrored frame: past the 0.9 mm of the handles and within the 3.6 mm
  // of the rotation zone.
  move(-6, 5, 0);
  ASSERT_EQ(handler->hitZone(), Zone_Rotate);
  EXPECT_EQ(view->window.cursor().shape(), Qt::BitmapCursor) << "the rotate cursor";
}

TEST_F(Transforming, RotatingWithShiftSnapsTheAngleToTensOfDegrees) {
  // A point 6 mm from the pivot (5, 5) at the given angle; 0 degrees is (11, 5), where the drag
  // starts, so the argument is the angle turned.
  const auto at = [](double degrees) {
    const double r = degrees * M_PI / 180;
    return std::pair{5 + 6 * std::cos(r), 5 + 6 * std::sin(r)};
  };
  down(11, 5, 5);
  auto [x, y] = at(33);
  move(x, y, 5);
  ASSERT_EQ(sink->count("changed"), 1);
  expectMatrix(last().matrix, rotationAbout(30, 5, 5));
  std::tie(x, y) = at(34);
  move(x, y, 5);
  EXPECT_EQ(sink->count("changed"), 1) << "the snapped angle did not change";
  // 36 degrees rounds to 40, where 33 and 34 both round to 30, so this move is reported again.
  std::tie(x, y) = at(36);
  move(x, y, 5);
  EXPECT_EQ(sink->count("changed"), 2);
  up(x, y, 4);
  double angle = 0;
  ASSERT_EQ(handler->GetAngle(&angle), S_OK);
  EXPECT_NEAR(angle, 40, 1e-9);
}

// The angle is absolute and not added to the current one: after 90, asking for -30 leaves a
// rotation of -30 in all. Repeating the current angle is silent unless the flag is set, and the
// flag turns the report into "modified".
TEST_F(Transforming, SetAngleRotatesAboutThePivotOnlyWhenTheAngleOrTheFlagAsks) {
  ASSERT_EQ(handler->SetAngle(90, 0), S_OK);
  EXPECT_EQ(sink->kinds(), std::vector<std::string>{"changed"});
  expectMatrix(last().matrix, rotationAbout(90, 5, 5));
  double angle = 0;
  ASSERT_EQ(handler->GetAngle(&angle), S_OK);
  EXPECT_EQ(angle, 90);
  ASSERT_EQ(handler->SetAngle(90, 0), S_OK);
  EXPECT_EQ(sink->reports.size(), 1u);
  ASSERT_EQ(handler->SetAngle(90, 1), S_OK);
  EXPECT_EQ(last().kind, "modified");
  ASSERT_EQ(handler->SetAngle(-30, 0), S_OK);
  ASSERT_EQ(handler->GetAngle(&angle), S_OK);
  // GetAngle answers in the range of a full turn, so -30 reads back as 330 although the matrix is
  // the same rotation.
  EXPECT_NEAR(angle, 330, 1e-9);
  expectMatrix(handler->accumulated(), rotationAbout(-30, 5, 5));
}

// Passes the four linear entries of a rotation matrix and expects the angle to be recovered from
// them. The sink must hear nothing, since the tool supplied this state itself.
TEST_F(Transforming, FetchingAnExistingShapeTakesTheAngleOfItsMatrixAndReportsNothing) {
  const PointF line[] = {{0, 0}, {10, 0}};
  for (double degrees : {30.0, 0.0, -30.0}) {
    const Oracle r = rotationAbout(degrees, 0, 0);
    ASSERT_EQ(handler->FetchObjectEx(ObjHdlMode_Line, 1, line, 2, r.m[0], r.m[1], r.m[2], r.m[3], 0, 0, sink.Get()),
              S_OK);
    double angle = -1;
    ASSERT_EQ(handler->GetAngle(&angle), S_OK);
    EXPECT_NEAR(angle, degrees < 0 ? degrees + 360 : degrees, 1e-4);
  }
  EXPECT_TRUE(sink->reports.empty());
}

TEST_F(Transforming, ArrowKeysNudgeByFilePixelsWithOneModifiedOnRelease) {
  // Two presses without a release between them, as a held key repeats: each one moves by a file
  // pixel, 0.1 mm, and is reported as "changed", while the single release commits them together.
  keyDown(Left);
  keyDown(Left);
  keyUp(Left);
  EXPECT_EQ(sink->kinds(), (std::vector<std::string>{"changed", "changed", "modified"}));
  expectMatrix(handler->accumulated(), translation(-0.2, 0));
  sink->reports.clear();
  // While this key is held, an arrow moves by 1 mm, ten file pixels instead of one. The key itself
  // causes no report, as the list of kinds below shows.
  keyDown(PadPlus);
  keyDown(Up);
  keyUp(Up);
  keyUp(PadPlus);
  expectMatrix(handler->accumulated(), translation(-0.2, 1));
  // Turns the shape by one degree and follows the same pattern as the arrows: "changed" on the
  // press, "modified" on the release.
  keyDown(Pad4);
  keyUp(Pad4);
  EXPECT_EQ(sink->kinds(), (std::vector<std::string>{"changed", "modified", "changed", "modified"}));
  double angle = 0;
  handler->GetAngle(&angle);
  EXPECT_NEAR(angle, 1, 1e-9);
}

TEST_F(Transforming, ThePivotSnapsOntoAHandleAndAMoveOntoTheGrid) {
  down(5, 5);
  ASSERT_EQ(handler->hitZone(), Zone_Pivot);
  // Within the 0.9 mm reach of the corner (10, 10) on both axes, so the pivot lands exactly on the
  // corner and not under the pointer.
  move(9.5, 9.6);
  EXPECT_EQ(handler->pivot().x, 10);
  EXPECT_EQ(handler->pivot().y, 10);
  up(9.5, 9.6);
  EXPECT_TRUE(sink->count("modified") == 0) << "a moved pivot changes no shape";
  // Brings the pivot back to the centre of the square; the grid part below counts on it being at
  // (5, 5).
  fetchSquare();
  down(3, 3);
  _EventMSG snapped = event(MouseMove, 1, 4.3, 4.1, 10);
  snapped.boSnapToGrid = 1;
  ASSERT_EQ(handler->SetEvent(snapped), S_OK);
  // The pivot (5, 5) moved by (1.3, 1.1) comes near file pixel (60, 60) of the grid.
  const PointF pivot = handler->drag().map(handler->pivot());
  // File pixel 60 covers 6.0 to 6.1 mm at 10 pixels per millimetre, so 6.05 is its middle: the
  // snap goes to the centre of the pixel and not to its edge.
  EXPECT_NEAR(pivot.x, 6.05, 1e-5);
  EXPECT_NEAR(pivot.y, 6.05, 1e-5);
}

TEST_F(Transforming, AbortsAndDeletesReachTheSinkInOrder) {
  // Mask 10 is Ctrl, 8, together with the right button, 2. The same event with mask 2 aborts.
  send(RightDoubleClick, 10, 5, 5);
  EXPECT_TRUE(sink->reports.empty()) << "with Ctrl the double click is ignored";
  send(RightDoubleClick, 2, 5, 5);
  EXPECT_EQ(sink->kinds(), std::vector<std::string>{"aborted"});
  EXPECT_TRUE(handler->points().empty());
  EXPECT_EQ(view->invalidated, 1);
  // The abort emptied the handler, so a shape must be fetched again before there is anything for
  // Delete to act on.
  fetchSquare();
  sink->reports.clear();
  keyDown(Delete);
  // The sink hears of the deletion before the abort that lets go of the shape.
  EXPECT_EQ(sink->kinds(), (std::vector<std::string>{"deleted", "aborted"}));
}

TEST_F(Transforming, ControlClicksAreIgnoredAndAReleasedSinkHearsNothing) {
  // Mask 9 is the left button with Ctrl; the move that follows has the button down but no drag to
  // continue.
  down(3, 3, 9);
  move(5, 5);
  EXPECT_TRUE(sink->reports.empty()) << "a Ctrl click starts no drag";
  down(3, 3);
  move(4, 4);
  // Mask 8 is Ctrl alone. The drag stays open after this release, and the plain release that
  // follows commits it.
  up(4, 4, 8);
  EXPECT_EQ(sink->kinds(), std::vector<std::string>{"changed"}) << "a release with Ctrl commits nothing";
  up(4, 4);
  EXPECT_EQ(last().kind, "modified");
  sink->reports.clear();
  // Letting go of the sink drops the shape as well, so the mouse and key events after it have
  // nothing to change.
  ASSERT_EQ(handler->ReleaseSink(), S_OK);
  down(3, 3);
  move(5, 5);
  up(5, 5);
  keyDown(Left);
  EXPECT_TRUE(sink->reports.empty());
  EXPECT_TRUE(handler->points().empty());
}

TEST_F(Transforming, SetObjectClosedReportsOnlyForPolygonsAndSplines) {
  ASSERT_EQ(handler->SetObjectClosed(1), S_OK);
  EXPECT_TRUE(sink->reports.empty());
  fetchSquare(ObjHdlMode_Polygon);
  ASSERT_EQ(handler->SetObjectClosed(0), S_OK);
  EXPECT_EQ(sink->kinds(), std::vector<std::string>{"modified"});
  // Changes the handler's angle without telling the sink: the report count stays at the one
  // "modified" from before.
  EXPECT_EQ(handler->SetAngleOnlyForHandler(45), S_OK);
  EXPECT_EQ(sink->reports.size(), 1u);
}

// A scale factor of zero, or one that is no number, is no change: the last usable drag stays
// and nothing degenerate is ever committed.
TEST_F(Transforming, AZeroScaleFactorKeepsTheLastUsableDrag) {
  down(10, 5);
  move(12, 5);
  // The pointer reaches the fixed edge at x = 0, which would make the width factor zero. The move
  // is not reported, and the release at the same place commits the last usable factor, 12 / 10 =
  // 1.2.
  move(0, 5);
  EXPECT_EQ(sink->count("changed"), 1);
  up(0, 5);
  expectMatrix(handler->accumulated(), scalingAbout(1.2, 1, 0, 0));
  // A vertical line: its frame has no width, so horizontal scaling has no extent to measure
  // against.
  const PointF needle[] = {{0, 0}, {0, 10}};
  ASSERT_EQ(handler->FetchObjectEx(ObjHdlMode_Line, 1, needle, 2, 1, 0, 0, 1, 0, 0, sink.Get()), S_OK);
  sink->reports.clear();
  down(0.25, 0);  // a corner of a frame thinner than the pick tolerance
  ASSERT_EQ(handler->hitZone(), Zone_BottomRight);
  move(-0.25, 0);
  EXPECT_TRUE(sink->reports.empty());
  up(-0.25, 0);
  // Checks all six entries of the matrix, because one infinite or undefined value would spoil each
  // later drag built on it.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(handler->accumulated().data()[i]));
}

// A tool dialog hidden from inside OnObjectReady releases the handler: the event goes on with
// what it holds.
TEST_F(Creating, ASinkThatReleasesTheHandlerInsideAReportLeavesItWhole) {
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Rect, 1, sink.Get()), S_OK);
  // The callback empties the fixture's own pointer, so the remaining events go through this bare
  // one. It holds no reference and must not be used after the call in which the handler is let go.
  CObjectHandler* raw = handler.Get();
  sink->onReport = [&](const std::string& kind) {
    // Acts on "ready" alone, so the press and the move before it run against an intact handler and
    // the release happens in the middle of the last event.
    if (kind != "ready") return;
    raw->ReleaseAll();
    handler.Reset();
  };
  ASSERT_EQ(raw->SetEvent(event(LeftDown, 1, 0, 0)), S_OK);
  ASSERT_EQ(raw->SetEvent(event(MouseMove, 1, 4, 4)), S_OK);
  EXPECT_EQ(raw->SetEvent(event(LeftUp, 0, 4, 4)), S_OK);  // its own hold ends with the call
  EXPECT_EQ(sink->count("ready"), 1);
  // Confirms that the callback really ran and gave up the fixture's reference.
  EXPECT_FALSE(handler);
}

// Uses a handler that was never attached to a view. Drawing, hovering and dragging ask a view to
// redraw or change its cursor, and here they must manage without one.
TEST(ObjectHandlerWithoutView, EventsChangeTheShapeOnly) {
  const auto handler = makeComObject<CObjectHandler>();
  const auto sink = makeComObject<RecordingSink>();
  ASSERT_EQ(handler->FetchObject(ObjHdlMode_Rect, 1, sink.Get()), S_OK);
  for (const _EventMSG& e : {event(LeftDown, 1, 0, 0), event(MouseMove, 1, 100, 50), event(LeftUp, 0, 100, 50),
                             event(MouseMove, 0, 20, 20), event(LeftDown, 1, 20, 20), event(MouseMove, 1, 21, 21)})
    ASSERT_EQ(handler->SetEvent(e), S_OK);
  EXPECT_EQ(sink->count("ready"), 1);
  // The last event is a move with the button still down, from (20, 20) to (21, 21), so the latest
  // report carries the uncommitted drag: a shift by (1, 1).
  expectMatrix(sink->reports.back().matrix, translation(1, 1));
}

}  // namespace
}  // namespace object_handler_test
}  // namespace veyra::input::test
