// The polygon handler and the automatic polygon handler on their own, created by class id,
// without a view or a screen stage: the events a view sends, the notifications a recording
// sink hears and the points of the polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/input/auto_polygon_handler_p.h"
#include "app/input/polygon_handler_p.h"
#include "platform/class_table.h"
#include "testsupport/render_stage_fakes.h"

namespace veyra::input::test {
namespace {

// Mouse and key events go in through send and drag, a RecordingSink stores the notices that come
// back, and the tests compare them and the polygon points with expected values. PolygonHandlerTest
// sets the handler up with a null screen stage. FeedbackTest puts a RecordingStage in its place,
// which logs the draw calls made during a refresh. AutoPolygonTest leaves setup to start(), which
// must run before any drawing and gives the stage, then the dimensions, then the fetch. Table
// tests that need independent rows call SetUp again for a fresh handler and sink.
constexpr unsigned int kKeyDown = 256, kKeyUp = 257, kMove = 512, kDown = 513, kUp = 514, kDouble = 515,
                       kRightDown = 516, kRightDouble = 518;
constexpr unsigned int kLeft = 1, kShift = 4, kReturn = 13, kShiftKey = 16;
constexpr std::int64_t kAll = 0x11111111;

using Points = std::vector<std::pair<int, int>>;

// Takes a copy, so later edits of the polygon do not change a list already read. The pointer must
// not be null. The count starts at 0, so a call that writes nothing gives an empty list.
Points pointsOf(ICoordPolygon* p) {
  int n = 0;
  p->GetNrOfPoints(&n);
  Points out;
  for (int i = 0; i < n; ++i) {
    int x = 0, y = 0;
    p->GetPointFP(i, &x, &y);
    out.emplace_back(x, y);
  }
  return out;
}

// Keeps the notices as words in order of arrival, so a test can check both which ones came and
// their sequence.
class RecordingSink : public ComObject<RecordingSink, IPolygonHandlerSink> {
 public:
  HRESULT OnPolygonReady(ICoordPolygon* p) override {
    heard.push_back("ready");
    ready = pointsOf(p);
    // Runs last, when the notice and the points are already stored, because the callback may fetch
    // again or drop the handler's hold on this sink.
    if (onReady) onReady();
    return S_OK;
  }
  HRESULT OnPolygonAborted() override { return note("aborted"); }
  HRESULT OnPolygonChanged(ICoordPolygon*) override { return note("changed"); }
  HRESULT OnFetchingStart(_EPolyHdlMode) override { return note("start"); }
  HRESULT OnPolygonModified(ICoordPolygon*) override { return note("modified"); }
  HRESULT OnSinkChanged() override { return note("sink changed"); }
  HRESULT OnRotateCenterChanged(ICoordPair*) override { return note("centre"); }

  // The notices with runs of "changed" folded into one.
  std::vector<std::string> folded() const {
    // Only neighbouring repeats of "changed" fold: changed, changed, ready gives changed, ready,
    // while two "start" in a row both stay. This keeps tests independent of how many changes a
    // drag reports.
    std::vector<std::string> out;
    for (const std::string& h : heard)
      if (out.empty() || h != "changed" || out.back() != "changed") out.push_back(h);
    return out;
  }
  std::vector<std::string> heard;
  // The points of the latest ready notice. They stay until the next one, so an empty list means no
  // polygon was finished so far.
  Points ready;
  // Optional; it is called inside the notification, while the handler is still at work on the
  // event that finished the polygon.
  std::function<void()> onReady;

 private:
  HRESULT note(const char* what) {
    heard.emplace_back(what);
    return S_OK;
  }
};

class PolygonHandlerTest : public ::testing::Test {
 protected:
  // Also called by hand from table tests, where it replaces both handler and sink so that nothing
  // carries over from the row before.
  void SetUp() override {
    handler = createInstance<IPolygonHandler>(CLSID_PolygonHandler);
    ASSERT_TRUE(handler);
    ASSERT_EQ(handler->SetEndRenderer(nullptr, 1000, 1000, 0, DropKind_Side, 1.0, 1.0), S_OK);
    sink = makeComObject<RecordingSink>();
  }
  // Both coordinate pairs of SetEvent get the same position. A failed ASSERT in a void helper
  // leaves only the helper, so the test itself runs on after it.
  void send(unsigned int m, unsigned int f, int x, int y) { ASSERT_EQ(handler->SetEvent(m, f, x, y, x, y), S_OK); }
  // The release carries no left button flag, only the extra keys, since the button is already up
  // by then.
  void drag(int x0, int y0, int x1, int y1, unsigned int keys = 0) {
    send(kDown, kLeft | keys, x0, y0);
    send(kMove, kLeft | keys, x1, y1);
    send(kUp, keys, x1, y1);
  }
  // Reads the frame from GetOuterRect rather than the polygon itself. On a finished rectangle it
  // has eight points: index 0 is the corner with the low coordinates and index 4 the opposite one,
  // which is why tests look at just these two.
  Points working() {
    ComPtr<ICoordPolygon> frame;
    handler->GetOuterRect(frame.ReleaseAndGetAddressOf());
    return pointsOf(frame.Get());
  }
  // A finished, editable rectangle from (100, 100) to (199, 149).
  void finishedRect(std::int64_t mask) {
    // The mode is set before the fetch, so that the drag that follows draws a rectangle.
    handler->SetPolygonMode(PolyHdlMode_Rect);
    handler->FetchPolygon(sink.Get(), mask);
    drag(100, 100, 199, 149);
  }
  Points hooks() { return working(); }

  ComPtr<IPolygonHandler> handler;
  ComPtr<RecordingSink> sink;
};

TEST_F(PolygonHandlerTest, EventsBeforeAnyFetchAreIgnored) {
  send(kDown, kLeft, 10, 10);
  send(kKeyDown, kReturn, 10, 10);
  EXPECT_TRUE(sink->heard.empty());
  // Starts at 1 so that a call that leaves the value untouched fails the test.
  char fetching = 1;
  handler->IsFetching(&fetching);
  EXPECT_EQ(fetching, 0);
}

// The second fetch brings a different sink, so the first one hears "sink changed". The third
// passes the same sink again, which hears a second "start" and no replacement.
TEST_F(PolygonHandlerTest, OnlyTheReplacedSinkHearsThatItWasReplaced) {
  const auto other = makeComObject<RecordingSink>();
  handler->FetchPolygon(sink.Get(), 0);
  handler->FetchPolygon(other.Get(), 0);
  handler->FetchPolygon(other.Get(), 0);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"start", "sink changed"}));
  EXPECT_EQ(other->heard, (std::vector<std::string>{"start", "start"}));
}

TEST_F(PolygonHandlerTest, ASetPolygonIsDeafToTheMouseButTakesTheClientsEdits) {
  ComPtr<ICoordPolygon> shape = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  shape->SetPointBuffersFP(std::vector<int>{0, 40, 40, 0}.data(), std::vector<int>{0, 0, 20, 20}.data(), 4,
                           RoundMode_FP, 1, 1);
  handler->SetPolygon(sink.Get(), shape.Get(), kAll);
  handler->SetPolygonMode(PolyHdlMode_Rect);  // editing: the mode stays
  send(kMove, 0, 20, 10);
  send(kDown, kLeft, 20, 10);
  send(kMove, kLeft, 60, 60);
  // The press at (20, 10) lies inside the box (0, 0)-(40, 20), so a handler that listened to the
  // mouse would have moved the shape.
  EXPECT_EQ(pointsOf(shape.Get()).front(), (std::pair{0, 0}));
  ASSERT_EQ(handler->MovePolygonPos(5, 7), S_OK);
  EXPECT_EQ(pointsOf(shape.Get()).front(), (std::pair{5, 7}));
  ASSERT_EQ(handler->FlipPolygon(SFlipHorizontal), S_OK);
  ASSERT_EQ(handler->SetAngle(90), S_OK);
  // The box (5, 7)-(45, 27) has its first corner at (-20, -10) from the centre. A turn by 90
  // degrees makes that (10, -20), so the corner lands on (35, -3). The frame turns with the shape;
  // an upright box drawn round the result would start at (15, -3) instead.
  EXPECT_EQ(hooks()[0], (std::pair{35, -3})) << "the box turned about its centre (25, 17)";
}

TEST_F(PolygonHandlerTest, AHandlerNeverGivenAScreenStageFinishesAndEditsAlike) {
  // Replaces the handler from SetUp, so SetEndRenderer is never called on this one.
  handler = createInstance<IPolygonHandler>(CLSID_PolygonHandler);
  finishedRect(kAll);
  send(kMove, 0, 199, 124);
  send(kDown, kLeft, 199, 124);
  send(kMove, kLeft, 249, 124);
  send(kUp, 0, 249, 124);
  // The pull by 50 scales the width by 1.5: 100 + 99 x 1.5 = 248.5, rounded to 249. The height
  // stays, as only the right edge was held.
  EXPECT_EQ(hooks()[4], (std::pair{249, 149}));
}

TEST_F(PolygonHandlerTest, APolygonEndsAtTheDoubleClickedPositionOnce) {
  handler->FetchPolygon(sink.Get(), 0);
  send(kDown, kLeft, 10, 10);
  send(kUp, 0, 10, 10);
  send(kMove, 0, 50, 10);
  send(kDown, kLeft, 50, 10);
  send(kUp, 0, 50, 10);
  send(kMove, 0, 50, 40);
  send(kDown, kLeft, 50, 40);  // the first click of the double click
  send(kUp, 0, 50, 40);
  send(kDouble, kLeft, 50, 40);
  // The first click of the pair already placed (50, 40). The double click on the same spot must
  // end the polygon without adding that point again.
  EXPECT_EQ(sink->ready, (Points{{10, 10}, {50, 10}, {50, 40}}));
  EXPECT_EQ(sink->folded(), (std::vector<std::string>{"start", "changed", "ready"}));
}

// A release that leaves no area does not end the fetch: the start (20, 20) is kept and later moves
// go on from it. The result runs along y first, from (20, 20) to (20, 45), and with this mask
// "modified" follows "ready".
TEST_F(PolygonHandlerTest, RectangleNotifiesInOrderAndAClickWithoutMovingIsNoRectangle) {
  handler->SetPolygonMode(PolyHdlMode_Rect);
  handler->FetchPolygon(sink.Get(), kAll);
  send(kDown, kLeft, 20, 20);
  send(kUp, 0, 20, 20);
  EXPECT_TRUE(sink->ready.empty());
  send(kMove, kLeft, 20, 45);  // straight up: no area, no rectangle either
  send(kUp, 0, 20, 45);
  EXPECT_TRUE(sink->ready.empty());
  send(kMove, kLeft, 60, 45);
  send(kUp, 0, 60, 45);
  EXPECT_EQ(sink->ready, (Points{{20, 20}, {20, 45}, {60, 45}, {60, 20}}));
  EXPECT_EQ(sink->folded(), (std::vector<std::string>{"start", "changed", "ready", "modified"}));
}

TEST_F(PolygonHandlerTest, MaskZeroGoesOnWithTheNextPolygonOnlyWhenTheClientFetchesAgain) {
  handler->SetPolygonMode(PolyHdlMode_Rect);
  // Fetching from inside the ready notice arms the handler for the next polygon. The handler must
  // therefore not clear its fetch state after the callback returns, or the second drag would be
  // lost.
  sink->onReady = [&] { handler->FetchPolygon(sink.Get(), 0); };
  handler->FetchPolygon(sink.Get(), 0);
  drag(10, 10, 30, 30);
  drag(100, 100, 140, 120);
  EXPECT_EQ(sink->ready, (Points{{100, 100}, {100, 120}, {140, 120}, {140, 100}}));
  char fetching = 0;
  handler->IsFetching(&fetching);
  EXPECT_EQ(fetching, 1);

  sink->onReady = nullptr;  // no re-arm: the handler falls deaf
  drag(200, 200, 220, 230);
  // The third drag still finished a polygon and was heard. Clearing here leaves only what the
  // fourth drag causes, which must be nothing.
  sink->heard.clear();
  drag(300, 300, 320, 330);
  handler->IsFetching(&fetching);
  EXPECT_EQ(fetching, 0);
  EXPECT_TRUE(sink->heard.empty());
}

TEST_F(PolygonHandlerTest, RightClicksRemoveTheLastPointAndARightDoubleClickAborts) {
  handler->FetchPolygon(sink.Get(), 0);
  send(kDown, kLeft, 10, 10);
  sink->heard.clear();
  send(kRightDown, 0, 10, 10);  // only the start and the rubber point: nothing removed
  // The right click reports a change even though no point could be taken away.
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"changed"}));
  send(kMove, 0, 40, 10);
  send(kDown, kLeft, 40, 10);
  send(kMove, 0, 40, 40);
  send(kRightDown, 0, 40, 40);
  send(kKeyDown, kReturn, 40, 40);
  // The right click took away (40, 10), and the rubber point that follows the cursor is not part
  // of the result, so Return ends with the start point alone.
  EXPECT_EQ(sink->ready, (Points{{10, 10}}));
  handler->FetchPolygon(sink.Get(), 0);
  send(kDown, kLeft, 10, 10);
  send(kRightDouble, 0, 10, 10);
  EXPECT_EQ(sink->heard.back(), "aborted");
}

TEST_F(PolygonHandlerTest, AnEllipseIsThreeHundredSixtyPointsOnItsBox) {
  handler->SetPolygonMode(PolyHdlMode_Circle);
  handler->FetchPolygon(sink.Get(), kAll);
  drag(100, 200, 300, 300);
  ASSERT_EQ(sink->ready.size(), 360u);
  // The index is the angle in degrees. The box (100, 200)-(300, 300) has its centre at (200, 250)
  // and half axes 100 and 50, so point 0 is near (300, 250) and point 90 near (200, 300). The
  // tolerance of one pixel allows for whole-number coordinates.
  for (int i = 0; i < 360; ++i) {
    const double a = i * 3.14159265358979323846 / 180;
    EXPECT_NEAR(sink->ready[i].first, 200 + 100 * std::cos(a), 1.0) << i;
    EXPECT_NEAR(sink->ready[i].second, 250 + 50 * std::sin(a), 1.0) << i;
  }
}

// Each press puts the first point of the shape at the cursor, so after presses at x = 100, 110 and
// 120 it stands at (120, 50). The fetch never ends, so "ready" is not heard, and the moves between
// the presses add no "changed" of their own.
TEST_F(PolygonHandlerTest, APermanentPolygonReportsEveryPlacingAsAChange) {
  ComPtr<ICoordPolygon> shape = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  shape->SetPointBuffersFP(std::vector<int>{0, 10, 10}.data(), std::vector<int>{0, 0, 10}.data(), 3, RoundMode_FP, 1,
                           1);
  handler->SetPermanentAndFetchPolygon(sink.Get(), shape.Get());
  for (int i = 0; i < 3; ++i) {
    send(kMove, 0, 100 + 10 * i, 50);
    send(kDown, kLeft, 100 + 10 * i, 50);
  }
  EXPECT_EQ(pointsOf(shape.Get()).front(), (std::pair{120, 50}));
  EXPECT_EQ(std::count(sink->heard.begin(), sink->heard.end(), "ready"), 0);
  EXPECT_EQ(std::count(sink->heard.begin(), sink->heard.end(), "changed"), 3);
}

// One drag per row on the rectangle (100, 100)-(199, 149): hover, press, drag, release.
struct DragCase {
  const char* name;
  // The start must lie on the hook to be dragged, or inside for a move. The edge hooks sit at the
  // middles 149 and 124, which are 149.5 and 124.5 cut to whole pixels.
  int fromX, fromY, toX, toY;
  bool shift;
  int x1, y1, x2, y2;  // the box of the result
};

TEST_F(PolygonHandlerTest, DragsOnTheHooksResizeAndInsideMove) {
  // The expected boxes follow from factors over the size counted in pixels, 100 by 50. Left edge:
  // 150 / 100 = 1.5, and 199 - 99 x 1.5 = 50.5 gives 51, not the cursor's 50. Top edge: 100 / 50 =
  // 2, and 100 + 49 x 2 = 198, not 199.
  const DragCase cases[] = {
      // Each point scales from the anchor edge: 100 + 99 x 1.5 = 248.5 for the right edge,
      // rounded to the nearest pixel.
      {"right edge", 199, 124, 249, 124, false, 100, 100, 249, 149},
      {"left edge", 100, 124, 50, 124, false, 51, 100, 199, 149},
      {"top edge", 149, 149, 149, 199, false, 100, 100, 199, 198},
      {"bottom edge", 149, 100, 149, 80, false, 100, 80, 199, 149},
      {"top-right corner", 199, 149, 219, 169, false, 100, 100, 219, 169},
      {"bottom-left corner", 100, 100, 90, 90, false, 90, 90, 199, 149},
      // Both sides grow by 20 (and 10): factor 1.4 from (80, 90).
      {"right edge, proportional", 199, 124, 219, 124, true, 80, 90, 219, 159},
      {"corner, proportional: unchanged", 199, 149, 219, 169, true, 100, 100, 199, 149},
      {"inside: move", 120, 115, 130, 135, false, 110, 120, 209, 169},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    finishedRect(kAll);
    const unsigned int keys = c.shift ? kShift : 0;
    send(kMove, 0, c.fromX, c.fromY);
    send(kDown, kLeft | keys, c.fromX, c.fromY);
    send(kMove, kLeft | keys, c.toX, c.toY);
    send(kUp, keys, c.toX, c.toY);
    const Points h = hooks();
    // Stops the test before index 4 is read from a list that is too short.
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(h[0], (std::pair{c.x1, c.y1}));
    EXPECT_EQ(h[4], (std::pair{c.x2, c.y2}));
    EXPECT_EQ(sink->heard.back(), "modified");
  }
}

TEST_F(PolygonHandlerTest, ShiftRotationSnapsToTenDegreeSteps) {
  finishedRect(kAll);
  handler->SetAngle(37);
  double angle = 0;
  handler->GetAngle(&angle);
  EXPECT_EQ(angle, 37);
  // Into the band round the rectangle, to the right of the centre (149, 124).
  send(kMove, 0, 212, 124);
  // Shift is given both as a key press and as a flag on the mouse events that follow.
  send(kKeyDown, kShiftKey, 212, 124);
  send(kDown, kLeft | kShift, 212, 124);
  std::vector<double> seen{37};
  // The cursor goes round the centre on a radius of 63 in half degrees, up to 20. From 37 that
  // reaches 57, whose nearest step is 60, so the angles seen must be 37, 40, 50 and 60.
  for (int step = 1; step <= 40; ++step) {
    const double a = step * 0.5 * 3.14159265358979323846 / 180;
    const int x = int(std::lround(149 + 63 * std::cos(a))), y = int(std::lround(124 + 63 * std::sin(a)));
    send(kMove, kLeft | kShift, x, y);
    handler->GetAngle(&angle);
    // Records an angle only when it differs from the last one, so the many moves within one step
    // count once.
    if (seen.empty() || seen.back() != angle) seen.push_back(angle);
  }
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], 37);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], 30 + 10.0 * i);
}

TEST_F(PolygonHandlerTest, TurningAcrossTheNegativeXAxisIsOneSmallStep) {
  finishedRect(kAll);
  // Left of the centre, just above and then just below the axis.
  send(kMove, 0, 86, 125);
  send(kDown, kLeft, 86, 125);
  send(kMove, kLeft, 86, 123);
  double angle = 0;
  handler->GetAngle(&angle);
  // Seen from the centre, the cursor goes from (-63, 1) to (-63, -1), about 179.1 to -179.1
  // degrees. The plain difference is -358.2; brought back into a half turn it is 1.8, which gives
  // 2 in whole degrees.
  EXPECT_EQ(angle, 2);  // two degrees on, not 180
}

TEST_F(PolygonHandlerTest, SetAngleOfAFullTurnStoresZeroAndStillReports) {
  finishedRect(kAll);
  sink->heard.clear();
  // 360 counts as different from the current angle 0, so it is reported, although what is stored
  // is again 0.
  ASSERT_EQ(handler->SetAngle(360), S_OK);
  double angle = 1;
  handler->GetAngle(&angle);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"changed"}));
  sink->heard.clear();
  handler->SetAngle(0);  // the current angle: nothing
  EXPECT_TRUE(sink->heard.empty());
}

TEST_F(PolygonHandlerTest, KeyboardMovesAndTurnsReportOnceWhenTheKeyIsReleased) {
  finishedRect(kAll);
  sink->heard.clear();
  send(kKeyDown, 39, 0, 0);  // right arrow, held: twice
  send(kKeyDown, 39, 0, 0);
  send(kKeyUp, 39, 0, 0);
  EXPECT_EQ(hooks()[0], (std::pair{102, 100}));
  // Two key presses move the shape by two pixels, but the notice waits for the release, so a held
  // key does not flood the sink.
  EXPECT_EQ(sink->heard, (std::vector<std::string>{"changed"}));
  send(kKeyDown, 100, 0, 0);  // keypad 4: one degree
  send(kKeyUp, 100, 0, 0);
  double angle = 0;
  handler->GetAngle(&angle);
  EXPECT_EQ(angle, 1);
}

// A single point has a box without width or height, so an edge drag has no size to scale from. The
// test asks that the call returns, that the point survives and that the drag still ends with
// "modified".
TEST_F(PolygonHandlerTest, AOnePointPolygonDraggedByItsEdgeDoesNotHang) {
  ComPtr<ICoordPolygon> dot = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  dot->SetPointBuffersFP(std::vector<int>{50}.data(), std::vector<int>{50}.data(), 1, RoundMode_FP, 1, 1);
  handler->SetPolygonMode(PolyHdlMode_CLine);
  handler->SetAndFetchPolygon(sink.Get(), dot.Get(), 0, 0x1110);  // no rotation: no centre on the point
  handler->SetZoom(0, std::nan(""));                              // an unusable zoom is not taken
  send(kMove, 0, 50, 50);
  send(kDown, kLeft, 50, 50);
  send(kMove, kLeft, 60, 60);
  send(kUp, 0, 60, 60);
  EXPECT_EQ(pointsOf(dot.Get()).size(), 1u);
  EXPECT_EQ(sink->heard.back(), "modified");
}

TEST_F(PolygonHandlerTest, ASinkReleasedInsideItsNotificationStaysAliveForTheCall) {
  handler->SetPolygonMode(PolyHdlMode_Rect);
  RecordingSink* raw = nullptr;
  {
    ComPtr<RecordingSink> own = makeComObject<RecordingSink>();
    raw = own.Get();
    // Once the inner scope ends, the handler holds the only reference to the sink, and raw is
    // valid just as long as that hold lasts.
    handler->FetchPolygon(own.Get(), 0);
  }
  // Drops the last references to sink and handler while both are still on the call stack. SetEvent
  // must therefore hold both for its own duration to return S_OK.
  raw->onReady = [&] {
    handler->ReleaseSink();  // drops the handler's hold: the last reference
    handler.Reset();
  };
  // A plain pointer, because the member handler becomes null during the last event. It must not be
  // used after that event, which may destroy the object.
  IPolygonHandler* h = handler.Get();
  h->SetEvent(kDown, kLeft, 10, 10, 10, 10);
  h->SetEvent(kMove, kLeft, 30, 30, 30, 30);
  EXPECT_EQ(h->SetEvent(kUp, 0, 30, 30, 30, 30), S_OK);
}

// --- feedback --------------------------------------------------------------------------

// A screen stage that calls its visualize object inside each refresh, as the real one does,
// and records what the object draws.
class RecordingStage : public ComObject<RecordingStage, veyra::test::EndRendererStub> {
 public:
  // Keeps the bare pointer without adding a reference, so the object has to be removed before it
  // goes away.
  HRESULT AddVisualizeObject(IVisualize* v) override {
    object = v;
    return S_OK;
  }
  HRESULT RemoveVisualizeObject(IVisualize*) override {
    object = nullptr;
    return S_OK;
  }
  // Counts the refresh even when no object is registered. The object draws back into this stage
  // within the same call, so the log is complete when Draw returns.
  HRESULT Draw(int, int, int, int, int, int, int, int, int, int, double, double, int) override {
    ++refreshes;
    return object ? object->Draw() : S_OK;
  }
  // The hooks argument tells the hook frame from the plain outline, as both come through this one
  // method.
  HRESULT DrawPolygon(ICoordPolygon* p, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char, int, int,
                      char, char hooks, int, int) override {
    drawn.push_back(hooks ? "frame" : "polygon");
    points.push_back(pointsOf(p).size());
    return S_OK;
  }
  HRESULT DrawCLine(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, unsigned int, int, int, char,
                    char, int, int) override {
    drawn.push_back("line");
    return S_OK;
  }
  HRESULT DrawPenPolygon(ICoordPolygon*, int, int, int, double, double, _ETactrelDrawMode, const QPen* pen,
                         char) override {
    // A null pen gets its own word, so a test can tell that the handler passed none.
    drawn.push_back(pen ? "pen polygon" : "pen polygon without pen");
    return S_OK;
  }
  // Ellipses and, below, rectangles drawn with a pen leave no entry, so they do not show up in the
  // expected lists.
  HRESULT DrawPenEllipse(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                         char) override {
    return S_OK;
  }
  HRESULT DrawPenRect(int, int, int, int, int, int, int, double, double, _ETactrelDrawMode, const QPen*,
                      char) override {
    return S_OK;
  }
  HRESULT DrawVertex(int, int, int, int, int, int, double, double, _ETactrelDrawMode, unsigned int, char) override {
    drawn.push_back("centre");
    return S_OK;
  }
  HRESULT DrawPolygonWithHooks(ICoordPolygon* p, char* flags, int, int, int, double, double, _ETactrelDrawMode,
                               unsigned int, char, int, int, char, char, int, int) override {
    // The number of flags read is the polygon's present point count, not the count when the flags
    // were handed over. The caller must supply that many, or the read runs past the end.
    const std::size_t n = pointsOf(p).size();
    hookFlags.assign(flags, flags + n);  // the stage reads one flag per point
    drawn.push_back("with hooks");
    return S_OK;
  }
  IVisualize* object = nullptr;
  int refreshes = 0;
  std::vector<std::string> drawn;
  std::vector<std::size_t> points;
  std::vector<char> hookFlags;
};

class FeedbackTest : public PolygonHandlerTest {
 protected:
  void SetUp() override {
    PolygonHandlerTest::SetUp();
    // The stage goes in before the visualize object is added, so that the object registers with
    // this stage and not with the null one of the base fixture.
    ASSERT_EQ(handler->SetEndRenderer(stage.Get(), 1000, 1000, 0, DropKind_Side, 1.0, 1.0), S_OK);
    handler->SetViewSize(400, 300);
    ASSERT_EQ(handler->AddVisualizeObjToRenderer(), S_OK);
  }
  // Cuts the link while both objects live. Members of the derived fixture are destroyed before
  // those of the base, so the stage's own pointer here goes before the handler's.
  void TearDown() override { handler->RemoveVisualizeObjFromRenderer(); }
  ComPtr<ICoordPolygon> triangle() {
    ComPtr<ICoordPolygon> p = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
    p->SetPointBuffersFP(std::vector<int>{10, 50, 30}.data(), std::vector<int>{10, 10, 40}.data(), 3, RoundMode_FP, 1,
                         1);
    return p;
  }
  ComPtr<RecordingStage> stage = makeComObject<RecordingStage>();
};

TEST_F(FeedbackTest, AnEmptyPolygonRedrawsNothingNotEvenTheList) {
  handler->AddPolygonToList(triangle().Get(), 1, 0, nullptr);
  handler->FetchPolygon(sink.Get(), 0);
  ASSERT_EQ(handler->ReDraw(1), S_OK);
  // The counter runs from the start of the test, so this also shows that adding to the list and
  // fetching cause no refresh by themselves.
  EXPECT_EQ(stage->refreshes, 0);
}

TEST_F(FeedbackTest, AnExtraPolygonThatGrewHasNoHooksBeyondItsFlags) {
  const ComPtr<ICoordPolygon> p = triangle();
  char flags[3] = {1, 0, 1};
  handler->AddPolygonToList(p.Get(), 1, 1, flags);
  handler->AddPolygonToList(p.Get(), 1, 0, flags);  // the same polygon: one entry
  VEYRA_CHECK(p->AddPoint(createInstance<ICoordPair>(CLSID_CoordPair).Get()), p.Get());
  stage->drawn.clear();
  handler->FetchPolygon(sink.Get(), 0);
  send(kDown, kLeft, 100, 100);  // a refresh draws the list with the working polygon
  EXPECT_GE(std::count(stage->drawn.begin(), stage->drawn.end(), "with hooks"), 1);
  // The flags were given for three points and the polygon now has four. The added point gets 0,
  // which means no hook.
  EXPECT_EQ(stage->hookFlags, (std::vector<char>{1, 0, 1, 0}));
  // The other triangle has the starting points of the listed one but is another object: entries
  // are found by identity, not by shape.
  EXPECT_EQ(handler->RemovePolygonFromList(triangle().Get()), S_FALSE) << "not listed";
  const int before = stage->refreshes;
  stage->drawn.clear();
  EXPECT_EQ(handler->RemovePolygonFromList(p.Get()), S_OK);
  EXPECT_EQ(stage->refreshes, before + 1);
  // The entry must be gone before the refresh that the removal triggers, or it would be drawn once
  // more.
  EXPECT_EQ(std::count(stage->drawn.begin(), stage->drawn.end(), "with hooks"), 0) << "erased";
}

TEST_F(FeedbackTest, TheMaskDecidesHowTheFinishedShapeIsShown) {
  const struct {
    const char* name;
    _EPolyHdlMode mode;
    // Needs 64 bits, as the last row uses a value above the 32-bit range.
    std::int64_t mask;
    bool hideHooks;
    std::vector<std::string> drawn;
  } cases[] = {
      {"rectangle, mask 0: its outline", PolyHdlMode_Rect, 0, false, {"polygon"}},
      {"editable rectangle: its hook frame and centre", PolyHdlMode_Rect, kAll, false, {"frame", "centre"}},
      {"editable rectangle without hooks: nothing", PolyHdlMode_Rect, kAll, true, {}},
      {"own pen without SetPen: a null pen",
       PolyHdlMode_Circle,
       0x100000000,
       false,
       {"pen polygon without pen", "frame"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    handler->SetPolygonMode(c.mode);
    handler->FetchPolygon(sink.Get(), c.mask);
    drag(100, 100, 150, 130);
    if (c.hideHooks) handler->ShowModifyHooks(0);
    // Drops what the drag itself drew, so that only the output of ReDraw is compared, in its
    // order.
    stage->drawn.clear();
    handler->ReDraw(1);
    EXPECT_EQ(stage->drawn, c.drawn);
    // All rows share one handler, so hook display and sink are put back before the next row.
    handler->ShowModifyHooks(1);
    handler->ReleaseSink();
  }
}

// --- the automatic polygon -------------------------------------------------------------

class AutoPolygonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handler = createInstance<IAutoPolygonHandler>(CLSID_AutoPolygonHandler);
    ASSERT_TRUE(handler);
    sink = makeComObject<RecordingSink>();
  }
  // Kept out of SetUp so that a test can fetch without SetEndRenderer having been called.
  void start(unsigned int w, unsigned int h, unsigned int d, _EDropKind kind) {
    ASSERT_EQ(handler->SetEndRenderer(nullptr, 1000, 1000, 0, DropKind_Side, 1.0, 1.0), S_OK);
    handler->SetDimensions(w, h, d, kind);
    handler->FetchPolygon(sink.Get());
  }
  void send(unsigned int m, unsigned int f, int x, int y) { ASSERT_EQ(handler->SetEvent(m, f, x, y, x, y), S_OK); }
  // One free-hand piece through a bump: down, a few moves with the button held.
  void piece(std::initializer_list<std::pair<int, int>> moves) {
    // The last move only leads towards the corner: Return puts the corner in its place. The (0, 0)
    // sent with Return plays no part in the result.
    for (auto [x, y] : moves) send(kMove, kLeft, x, y);
    send(kKeyDown, kReturn, 0, 0);
  }

  ComPtr<IAutoPolygonHandler> handler;
  ComPtr<RecordingSink> sink;
};

TEST_F(AutoPolygonTest, EventsWithoutTheInnerHandlerAreIgnoredAndAFetchDrawsNothing) {
  handler->FetchPolygon(sink.Get());
  send(kDown, kLeft, 10, 10);
  send(kKeyDown, kReturn, 10, 10);
  // Not even "start" is heard, unlike a fetch on the plain polygon handler.
  EXPECT_TRUE(sink->heard.empty());
}

TEST_F(AutoPolygonTest, TheWorkedSideDropExampleBuildsItsOutlinePointByPoint) {
  start(100, 80, 30, DropKind_Side);
  send(kDown, kLeft, 10, 20);
  // Each Return puts the piece's last point on its corner.
  piece({{40, 25}, {80, 15}, {100, 20}});  // ends at (110, 20)
  piece({{115, 35}, {111, 45}});           // ends at (110, 50)
  piece({{105, 75}, {111, 95}});           // ends at (110, 100)
  ASSERT_EQ(sink->heard.back(), "ready");
  // The first point of each piece appears twice. The last free move, here (100, 20), is replaced
  // by the corner (10 + 100, 20).
  const Points top{{10, 20}, {10, 20}, {40, 25}, {80, 15}, {110, 20}};
  const Points right1{{110, 20}, {110, 20}, {115, 35}, {110, 50}};
  const Points right2{{110, 50}, {110, 50}, {105, 75}, {110, 100}};
  Points expected;
  for (const Points* p : {&top, &right1, &right2}) expected.insert(expected.end(), p->begin(), p->end());
  // The other half of the outline is the drawn half walked backwards and shifted. The top moves
  // down by the height 80, so it runs from (110, 100) to (10, 100).
  for (auto it = top.rbegin(); it != top.rend(); ++it) expected.emplace_back(it->first, it->second + 80);
  // Shifted by minus the width and by height less drop, 80 - 30 = 50: (110, 50) becomes (10, 100),
  // where the previous part ended, and the piece stops at (10, 70).
  for (auto it = right1.rbegin(); it != right1.rend(); ++it) expected.emplace_back(it->first - 100, it->second + 50);
  // Shifted by minus the width and minus the drop: (110, 100) becomes (10, 70), and the end (110,
  // 50) becomes (10, 20), which closes the outline on its start.
  for (auto it = right2.rbegin(); it != right2.rend(); ++it) expected.emplace_back(it->first - 100, it->second - 30);
  EXPECT_EQ(sink->ready, expected);
  EXPECT_EQ(sink->ready.front(), sink->ready.back());
}

// The outline tiles the plane: sampled, copies moved by the repeat and the drop cover a
// window exactly once, and its area is W x H. The corners put the next column a drop
// higher (side drop) and the next row a drop to the left (head drop).
int coverage(const Points& outline, double px, double py) {
  // Even-odd rule: each edge crossed to the right of the point flips the state, so an odd number
  // of crossings means inside. The result is 1 or 0 and can be summed over copies.
  bool inside = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const auto [xi, yi] = outline[i];
    const auto [xj, yj] = outline[j];
    // The first test fails for level edges and for repeated points, so yj - yi is never 0 in the
    // division.
    if ((yi > py) != (yj > py) && px < double(xj - xi) * (py - yi) / double(yj - yi) + xi) inside = !inside;
  }
  return inside;
}

struct TileCase {
  const char* name;
  int w, h, d;
  _EDropKind kind;
};

TEST_F(AutoPolygonTest, TheOutlineTilesThePlaneWithTheRepeatAndItsDrop) {
  const TileCase cases[] = {{"side drop", 100, 80, 30, DropKind_Side},
                            {"no drop", 100, 80, 0, DropKind_Side},
                            {"head drop", 100, 80, 40, DropKind_Head}};
  for (const TileCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    start(unsigned(c.w), unsigned(c.h), unsigned(c.d), c.kind);
    // Each piece from its corner to the next with a bump on the way (the last move is
    // replaced by the corner).
    const auto at = [&](int i) { return CAutoPolygonHandler::corner(i, c.w, c.h, c.d, c.kind); };
    // Without a drop two pieces are enough and corner 3 is left out.
    const std::vector<std::pair<int, int>> ends = c.d != 0 ? std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 6}}
                                                           : std::vector<std::pair<int, int>>{{1, 2}, {2, 6}};
    // Starting at (0, 0) lets the corners, which are worked out from the dimensions alone, serve
    // directly as positions.
    send(kDown, kLeft, 0, 0);
    for (auto [from, to] : ends) {
      const auto a = at(from), b = at(to);
      piece({{(a.x + b.x) / 2 + 3, (a.y + b.y) / 2 - 4}, {b.x, b.y}});
    }
    ASSERT_EQ(sink->heard.back(), "ready");
    const Points outline = sink->ready;
    // Sums to twice the signed area, which stays a whole number. The sign depends on the direction
    // of travel, hence the absolute value; here it must be 2 x 100 x 80 = 16000.
    long area2 = 0;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
      area2 += long(outline[j].first) * outline[i].second - long(outline[i].first) * outline[j].second;
    EXPECT_EQ(std::labs(area2), 2L * c.w * c.h);
    // Sample points off every edge's lattice, over a window of copies.
    for (int py = 30; py < 230; py += 7)
      for (int px = 30; px < 330; px += 7) {
        // 0 would be a gap between copies and 2 an overlap.
        int hits = 0;
        for (int col = -4; col <= 4; ++col)
          for (int row = -4; row <= 4; ++row) {
            // With a side drop the next column lies at (100, 30); with a head drop the next row
            // lies at (-40, 80).
            const int dx = c.kind == DropKind_Head ? col * c.w - row * c.d : col * c.w;
            const int dy = c.kind == DropKind_Head ? row * c.h : row * c.h + col * c.d;
            Points moved;
            for (auto [x, y] : outline) moved.emplace_back(x + dx, y + dy);
            // The fractions keep the test ray away from the whole-number heights of the outline
            // points, so it never passes through a vertex.
            hits += coverage(moved, px + 0.37, py + 0.53);
          }
        ASSERT_EQ(hits, 1) << px << ", " << py;
      }
  }
}

TEST_F(AutoPolygonTest, HeadDropPiecesEndAtTheDropAndThenAtTheWidth) {
  // From (10, 20) the pieces end at x = 10 + 40 = 50, then at x = 10 + 100 = 110, and last at y =
  // 20 + 80 = 100.
  start(100, 80, 40, DropKind_Head);
  send(kDown, kLeft, 10, 20);
  piece({{30, 25}, {40, 20}});
  piece({{90, 15}, {100, 20}});
  piece({{115, 60}, {110, 90}});
  ASSERT_EQ(sink->heard.back(), "ready");
  const Points& r = sink->ready;
  EXPECT_NE(std::find(r.begin(), r.end(), std::pair{50, 20}), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), std::pair{110, 20}), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), std::pair{110, 100}), r.end());
  send(kKeyDown, kReturn, 0, 0);  // done: nothing more
  EXPECT_EQ(sink->heard.back(), "ready");
  // A right double click still aborts after the outline is finished.
  send(kRightDouble, 0, 0, 0);
  EXPECT_EQ(sink->heard.back(), "aborted");
}

}  // namespace
}  // namespace veyra::input::test
