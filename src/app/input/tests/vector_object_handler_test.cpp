// The vector object handler over fake vector objects (a rectangle outline and a matrix each):
// the selection rules, the numeric transforms with each object's final matrix against the
// product built here, the frame, the destroy of an object, and the right-button rubber band.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/input/tests/object_handler_test.h"
#include "app/input/vector_object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"
#include "platform/class_table.h"
#include "settings/managers/cursor_manager.h"
#include "testsupport/render_stage_fakes.h"
#include "testsupport/vector_obj_stub.h"

namespace veyra::input::test {
namespace vector_object_handler_test {
namespace {

// Six doubles m11, m12, m21, m22, dx, dy; a x b applies a first.
using M6 = std::array<double, 6>;

// Points are row vectors, so the matrix applied first stands on the left. The last two elements
// carry a's shift through b and then add b's own: a shift of (20, 0) followed by a quarter turn
// becomes (0, 20).
M6 product(const M6& a, const M6& b) {
  return {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],        a[2] * b[0] + a[3] * b[2],
          a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
}

// Takes the expected matrix over in the same element order, so that it can be multiplied in
// doubles and compared with what an object holds.
M6 of(const Oracle& o) { return {o.m[0], o.m[1], o.m[2], o.m[3], o.m[4], o.m[5]}; }

// Stands in for a design's vector object. The outline stays as constructed and only the matrix
// changes, so the handler finds a committed transformation again when it asks for the path.
class FakeVectorObject : public ComObject<FakeVectorObject, veyra::test::VectorObjStub, OutlineOnlyHelper,
                                          CObserverImpl<FakeVectorObject>, CQVErrorImpl> {
 public:
  FakeVectorObject(QRectF outline, M6 matrix) : outline_(outline), matrix(matrix) {}
  // Writes six doubles, so the caller's array must have room for them.
  HRESULT GetTransformationMatrixArray(double* m) override {
    std::copy(matrix.begin(), matrix.end(), m);
    return S_OK;
  }
  HRESULT SetTransformationMatrix(double a, double b, double c, double d, double e, double f) override {
    matrix = {a, b, c, d, e, f};
    ++sets;
    return S_OK;
  }
  // The outline in its current geometry.
  HRESULT GetGraphicsPath(QPainterPath* p) override {
    // The outline goes in as a polygon, so that one without width or height still gives a path
    // with its end points, as the flat selection tests need.
    QPainterPath path;
    path.addPolygon(QPolygonF(outline_));
    *p = QTransform(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]).map(path);
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  // Nothing is painted. The stored matrix is the one the object holds at this call, so a test can
  // see what the handler gave it for drawing even while a drag is not yet released.
  HRESULT RenderForPreview(QPainter*, unsigned int colour, int style, int, int, int, int, double zoomX,
                           double) override {
    previews.push_back({matrix, colour, style, zoomX});
    return S_OK;
  }

  struct Preview {
    M6 matrix;
    unsigned int colour;
    int style;
    double zoom;
  };
  std::vector<Preview> previews;
  QRectF outline_;
  M6 matrix;
  int sets = 0;
};

// Counts how often the handler enters and leaves the renderer, which shows that it does so once
// for a whole selection and not once per object.
class RecordingRenderer : public ComObject<RecordingRenderer, veyra::test::EndRendererStub> {
 public:
  HRESULT AddVisualizeObject(IVisualize*) override {
    ++added;
    return S_OK;
  }
  HRESULT RemoveVisualizeObject(IVisualize*) override {
    ++removed;
    return S_OK;
  }
  int added = 0, removed = 0;
};

// Keeps a count of the modification reports and the rectangles of the rubber band in the order
// they came; deletions are accepted and not recorded.
class SelectionSink : public ComObject<SelectionSink, IVectorObjectHandlerSink> {
 public:
  HRESULT OnObjectsModified() override {
    ++modified;
    return S_OK;
  }
  HRESULT OnObjectsDeleted() override { return S_OK; }
  HRESULT OnSelectionReady(double x, double y, double w, double h) override {
    ready.push_back(QRectF(x, y, w, h));
    return S_OK;
  }
  int modified = 0;
  std::vector<QRectF> ready;
};

constexpr M6 kIdentity = {1, 0, 0, 1, 0, 0};

class Selecting : public ::testing::Test {
 protected:
  // The resolution is 10 pixels per millimetre, so the default square of 10 mm covers 100 pixels.
  // Events sent in these tests must be built with the same 10.
  void SetUp() override {
    handler->SetView(view.Get());
    handler->SetSinkObj(sink.Get());
    handler->SetEndRenderer(renderer.Get(), 1000, 1000, 0, _EDropKind{}, 10, 10);
  }
  static ComPtr<FakeVectorObject> square(M6 m = kIdentity) {
    return makeComObject<FakeVectorObject>(QRectF(0, 0, 10, 10), m);
  }
  // The tolerance leaves room for rounding on the way through the handler, whose points are floats
  // while the object keeps doubles.
  void expectObjectMatrix(const FakeVectorObject& o, const M6& expected) {
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(o.matrix[i], expected[i], 1e-4) << "element " << i;
  }

  ComPtr<CVectorObjectHandler> handler = makeComObject<CVectorObjectHandler>();
  ComPtr<RecordingView> view = makeComObject<RecordingView>();
  ComPtr<RecordingRenderer> renderer = makeComObject<RecordingRenderer>();
  ComPtr<SelectionSink> sink = makeComObject<SelectionSink>();
};

TEST_F(Selecting, AddingAndRemovingFollowTheSelectionRules) {
  const auto a = square(), b = square(), repeat = square();
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  EXPECT_EQ(renderer->added, 1);
  EXPECT_EQ(view->selection, std::vector<char>{1});
  // Gives the handler a transformation that is not the identity; otherwise the next add could
  // reset it unnoticed.
  ASSERT_EQ(handler->SetMove(2, 0), S_OK);
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  expectMatrix(handler->total(), translation(2, 0));
  EXPECT_EQ(handler->selectedCount(), 1u) << "an object already selected changes nothing";
  // The 2 mm already committed stay in a's own matrix, so starting again from the identity does
  // not move a back.
  ASSERT_EQ(handler->AddVectorObject(b.Get(), 1), S_OK);
  EXPECT_TRUE(handler->total().isIdentity()) << "a new object starts a new transformation";
  EXPECT_EQ(renderer->added, 1);
  ASSERT_EQ(handler->SetAngle(30), S_OK);
  // Unlike b above, a repeat copy must not start a new transformation: the angle of 30 and the
  // matrix below have to survive both calls.
  ASSERT_EQ(handler->AddRepeatVectorObject(repeat.Get()), S_OK);
  ASSERT_EQ(handler->RemoveRepeatVectorObject(repeat.Get()), S_OK);
  double angle = 0;
  handler->GetAngle(&angle);
  EXPECT_EQ(angle, 30) << "repeat copies keep the transformation";
  // a was moved 2 mm along: the frame of both is (0, 0) - (12, 10).
  expectMatrix(handler->total(), rotationAbout(30, 6, 5));
  // The selection still holds b after this call; the handler leaves the renderer once b has gone
  // too.
  ASSERT_EQ(handler->RemoveVectorObject(a.Get(), 1), S_OK);
  ASSERT_EQ(handler->RemoveVectorObject(b.Get(), 1), S_OK);
  EXPECT_EQ(renderer->removed, 1);
  // b is no longer selected, yet the call succeeds and tells the view once more. The list reads 1
  // for the first add, 0 for the last object removed and 0 for this call.
  ASSERT_EQ(handler->RemoveVectorObject(b.Get(), 1), S_OK);
  EXPECT_EQ(view->selection, (std::vector<char>{1, 0, 0})) << "removing from none unregisters again";
}

// Two squares, the second 20 mm to the right by its own matrix: the frame (0, 0) - (30, 10)
// with its centre (15, 5).
TEST_F(Selecting, NumericTransformsCommitIntoEveryObject) {
  // The shift lives in the object's matrix and not in its outline, so the test also shows that the
  // frame is built from the mapped path.
  const M6 m2 = {1, 0, 0, 1, 20, 0};
  const auto a = square(), b = square(m2);
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  ASSERT_EQ(handler->AddVectorObject(b.Get(), 1), S_OK);
  EXPECT_EQ(handler->rotationCentre().x, 15);
  ASSERT_EQ(handler->SetAngle(90), S_OK);
  ASSERT_EQ(handler->SetMove(5, 0), S_OK);
  // The turn comes first and the move second, so the move runs along the design's axes. The corner
  // (0, 0) of a turns to (20, -10) and ends at (25, -10).
  const M6 x = product(of(rotationAbout(90, 15, 5)), of(translation(5, 0)));
  expectObjectMatrix(*a, product(kIdentity, x));
  // The object's own matrix comes before the common one. The corner (0, 0) of b goes to (20, 0),
  // turns to (20, 10) and ends at (25, 10); the reverse order would put it elsewhere.
  expectObjectMatrix(*b, product(m2, x));
  // One report for each of the two calls, although two objects were changed.
  EXPECT_EQ(sink->modified, 2);
  // The move is a position and not a step: zero takes the 5 mm back. The starting values of 9
  // below make an output that was not written show up as a failure.
  ASSERT_EQ(handler->SetMove(0, 0), S_OK);
  double dx = 9, dy = 9;
  ASSERT_EQ(handler->GetMove(&dx, &dy), S_OK);
  EXPECT_NEAR(dx, 0, 1e-5);
  EXPECT_NEAR(dy, 0, 1e-5);
  // Angles are reduced to one turn, so 370 is read back as 10.
  ASSERT_EQ(handler->SetAngle(370), S_OK);
  double angle = 0;
  handler->GetAngle(&angle);
  EXPECT_EQ(angle, 10);
}

TEST_F(Selecting, ScalingIsAbsoluteAndAFactorOfZeroIsRefused) {
  const auto a = square();
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  // A second call with the same factors must not multiply them: the square stays 20 mm wide, from
  // -5 to 15, and does not grow to 40.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(handler->SetScale(2, 2), S_OK);
    expectMatrix(handler->total(), scalingAbout(2, 2, 5, 5));
  }
  EXPECT_EQ(sink->modified, 2) << "the second call still reports";
  // A refused factor returns before anything happens: no further report, and the factor of 2 set
  // earlier stays in force.
  for (double bad : {0.0, std::nan("")}) EXPECT_EQ(handler->SetScale(bad, 1), E_INVALIDARG);
  EXPECT_EQ(sink->modified, 2);
  expectMatrix(handler->total(), scalingAbout(2, 2, 5, 5));
  ASSERT_EQ(handler->SetAngle(45), S_OK);
  // The matrix now mixes turn and scale, so its diagonal no longer holds the factors. They must
  // come back as lengths along the frame's own axes.
  ASSERT_EQ(handler->SetScale(1, 3), S_OK);
  double sx = 0, sy = 0;
  ASSERT_EQ(handler->GetScale(&sx, &sy), S_OK);
  EXPECT_NEAR(sx, 1, 1e-4) << "factors of the rotated frame itself";
  EXPECT_NEAR(sy, 3, 1e-4);
}

TEST_F(Selecting, AFlatSelectionGetsAFrameHalfAMillimetreHigh) {
  // The outline has no height and lies at y = 5. A quarter of a millimetre is added on either
  // side, so the centre keeps its place.
  const auto line = makeComObject<FakeVectorObject>(QRectF(0, 5, 10, 0), kIdentity);
  ASSERT_EQ(handler->AddVectorObject(line.Get(), 1), S_OK);
  EXPECT_FLOAT_EQ(handler->handles()[0].y, 4.75f);
  EXPECT_FLOAT_EQ(handler->handles()[6].y, 5.25f);
  EXPECT_FLOAT_EQ(handler->rotationCentre().y, 5);
}

TEST_F(Selecting, ADestroyedObjectLeavesTheSelectionAndTheFrameFollows) {
  const auto a = square(), b = square({1, 0, 0, 1, 20, 0});
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  ASSERT_EQ(handler->AddVectorObject(b.Get(), 1), S_OK);
  unsigned long id = 0;
  // The handler knows the sender of a notice by this id and not by a pointer, so the test has to
  // fetch b's own.
  ASSERT_EQ(static_cast<IObserverSink*>(b.Get())->GetObserverID(&id), S_OK);
  ASSERT_EQ(handler->InformedAction(id, ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_EQ(handler->selectedCount(), 1u);
  // The lower right corner falls back from 30 to 10, the right side of a alone.
  EXPECT_EQ(handler->handles()[2].x, 10);
}

TEST_F(Selecting, ARightButtonBandReportsTheSameRectangleInEveryDirection) {
  // The same two corners, dragged along both diagonals in both directions. The reported rectangle
  // must have its smallest corner first and positive sizes each time.
  const struct { double x0, y0, x1, y1; } drags[] = {{1, 1, 4, 3}, {4, 3, 1, 1}, {1, 3, 4, 1}, {4, 1, 1, 3}};
  for (const auto& d : drags) {
    view->menu.clear();
    view->parts.clear();
    // No press is sent: the first move with the right button held (keys 2) sets the start corner,
    // the second one the opposite corner, and 0x205 is the button's release.
    ASSERT_EQ(handler->SetEvent(event(objkey::MouseMove, 2, d.x0, d.y0, 10)), S_OK);
    ASSERT_EQ(handler->SetEvent(event(objkey::MouseMove, 2, d.x1, d.y1, 10)), S_OK);
    ASSERT_EQ(handler->SetEvent(event(0x205, 0, d.x1, d.y1, 10)), S_OK);
    ASSERT_FALSE(sink->ready.empty());
    const QRectF r = sink->ready.back();
    EXPECT_NEAR(r.x(), 10, 1e-4);
    EXPECT_NEAR(r.y(), 10, 1e-4);
    EXPECT_NEAR(r.width(), 30, 1e-4);
    EXPECT_NEAR(r.height(), 20, 1e-4);
    ASSERT_EQ(view->parts.size(), 1u);
    // The area to repaint is the band with 7 pixels round it and one more for the far edge: it
    // starts at 3 and is 45 by 35 pixels.
    EXPECT_EQ(view->parts[0], (Invalidated{10 - 7, 10 - 7, 30 + 15, 20 + 15}));
    EXPECT_EQ(view->menu, std::vector<long>{0}) << "the menu stays off until the timer";
  }
  // The menu comes back through a timer, which needs a running event loop. The limit of five
  // seconds keeps a timer that does not fire from hanging the test.
  QElapsedTimer waited;
  waited.start();
  while (view->menu.size() < 2 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(view->menu, (std::vector<long>{0, 1}));
  // A handler that goes with its timer running is never called back.
  ASSERT_EQ(handler->SetEvent(event(objkey::MouseMove, 2, 1, 1, 10)), S_OK);
  ASSERT_EQ(handler->SetEvent(event(objkey::MouseMove, 2, 2, 2, 10)), S_OK);
  ASSERT_EQ(handler->SetEvent(event(0x205, 0, 2, 2, 10)), S_OK);
  // Cleared after the release, so the entry expected below can only come from the handler's end or
  // from a late timer.
  view->menu.clear();
  // Drops the fixture's reference while the timer of the last band is still pending. A callback
  // during the wait that follows would add a second entry to the menu list.
  handler.Reset();
  waited.restart();
  while (waited.elapsed() < 1200) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(view->menu, std::vector<long>{1}) << "only the final release's own";
}

// A square of 100 mm at 8 pixels per millimetre and zoom 1: the hit tolerance is 9 pixels,
// 1.125 mm, and the dead zone 5 pixels, 0.625 mm; both are exact in floats.
class Dragging : public Selecting {
 protected:
  void SetUp() override {
    Selecting::SetUp();
    // Replaces the base fixture's resolution of 10, so events for this fixture must be built with
    // 8, as send does.
    handler->SetEndRenderer(renderer.Get(), 1000, 1000, 0, _EDropKind{}, 8, 8);
    box = makeComObject<FakeVectorObject>(QRectF(0, 0, 100, 100), kIdentity);
    ASSERT_EQ(handler->AddVectorObject(box.Get(), 1), S_OK);
  }
  // A failing assertion here leaves only this helper; the calling test records the failure and
  // goes on.
  void send(unsigned int message, unsigned int keys, double x, double y) {
    ASSERT_EQ(handler->SetEvent(event(message, keys, x, y, 8)), S_OK);
  }
  // Handle i as the selection shows it.
  PointF shown(int i) const {
    // The handles are kept as they were at the start of the transformation. The committed matrix
    // applies first and the drag in progress after it, so the result is the same just before and
    // just after a release.
    Matrix m = handler->total();
    m.multiply(handler->pending());
    return m.map(handler->handles()[std::size_t(i)]);
  }
  // Hovers before pressing, so that the hit state belongs to the start point. With keys 5 (left
  // button and Shift) the hover sends Shift alone. No release is sent: the test can look at the
  // pending matrix first and must release by itself.
  void drag(PointF from, PointF to, unsigned int keys = 1) {
    send(0x200, keys == 5 ? 4 : 0, from.x, from.y);
    send(0x201, keys, from.x, from.y);
    send(0x200, keys, to.x, to.y);
  }
  ComPtr<FakeVectorObject> box;
};

TEST_F(Dragging, HandlesAreHitWithinNinePixelsAndTheCentreWins) {
  // The tolerance counts per axis: (101.125, 51.125) is 9 pixels off the right handle both ways
  // and still hits it, while 10 pixels fall into the rotation band. That band reaches 36 pixels
  // (104.5) but not 38 (104.75). With Shift (keys 4) a corner rotates as well.
  const struct {
    double x, y;
    unsigned int keys;
    int state;
  } cases[] = {
      {101.125, 51.125, 0, Zone_Right}, {101.25, 51.25, 0, Zone_Rotate}, {51.125, 51.125, 0, Zone_Pivot},
      {20, 20, 0, Zone_Move},           {-1, -1, 0, Zone_BottomLeft},    {-1, -1, 4, Zone_Rotate},
      {104.5, 50, 0, Zone_Rotate},      {104.75, 50, 0, Zone_None},
  };
  for (const auto& c : cases) {
    send(0x200, c.keys, c.x, c.y);
    EXPECT_EQ(handler->hitState(), c.state) << "(" << c.x << ", " << c.y << ") keys " << c.keys;
  }
  send(0x100, 'F', 0, 0);
  // This point is 8 pixels from the right handle and outside the square; without the key it would
  // resize.
  send(0x200, 0, 101, 50);
  EXPECT_EQ(handler->hitState(), Zone_Move) << "F turns every hit into a move";
}

TEST_F(Dragging, ADragStartsBeyondTheDeadZoneAndCommitsAtRelease) {
  drag({20, 50}, {20.625, 50});
  EXPECT_TRUE(handler->pending().isIdentity()) << "5 pixels: nothing yet";
  // Six pixels start the drag, and the move counts from the press: the result is the full 0.75 mm,
  // not the part beyond the dead zone.
  send(0x200, 1, 20.75, 50);
  expectMatrix(handler->pending(), translation(0.75, 0));
  send(0x202, 0, 20.75, 50);
  expectMatrix(handler->total(), translation(0.75, 0));
  EXPECT_EQ(sink->modified, 1);
  expectObjectMatrix(*box, of(translation(0.75, 0)));
}

TEST_F(Dragging, EdgeOnlyScalesBothAxesAboutTheCentre) {
  // The edge goes from 50 to 60 mm off the centre, which gives 60 / 50 = 1.2, and Shift applies it
  // to both axes.
  drag({100, 50}, {110, 50}, 5);
  expectMatrix(handler->pending(), scalingAbout(1.2, 1.2, 50, 50));
}

// Pressed on a handle, the dragged corner follows the cursor and the opposite one stays, or
// the dragged edge follows the cursor along the frame's own axis, at any angle.
TEST_F(Dragging, AResizedHandleFollowsTheCursorAndTheOppositeOneStays) {
  for (double angle : {0.0, 45.0}) {
    SCOPED_TRACE(testing::Message() << "angle " << angle);
    handler->UpdateMatrixes();
    ASSERT_EQ(handler->SetAngle(angle), S_OK);
    const double r = angle * M_PI / 180;
    // The direction of the frame's own x axis. An edge follows the cursor along this axis alone,
    // so its shift is laid out on it; at 45 degrees the 20 mm are about (14.14, 14.14).
    const PointF along{float(std::cos(r)), float(std::sin(r))};
    // Handles count counter-clockwise from the lower left corner: even numbers are corners, odd
    // ones edges, and the opposite is four further on. Unturned, corner 2 goes from (100, 0) to
    // (112, -7) while corner 6 stays at (0, 100).
    const struct {
      int handle, opposite;
      PointF shift;
    } cases[] = {{2, 6, {12, -7}}, {4, 0, {-9, 15}}, {3, 7, {20 * along.x, 20 * along.y}}};
    for (const auto& c : cases) {
      // Read anew for each case, because the release at the end of the previous one has already
      // changed the frame.
      const PointF from = shown(c.handle), fixed = shown(c.opposite);
      const PointF to{from.x + c.shift.x, from.y + c.shift.y};
      drag(from, to);
      EXPECT_NEAR(shown(c.handle).x, to.x, 1e-3) << "handle " << c.handle;
      EXPECT_NEAR(shown(c.handle).y, to.y, 1e-3) << "handle " << c.handle;
      EXPECT_NEAR(shown(c.opposite).x, fixed.x, 1e-3);
      EXPECT_NEAR(shown(c.opposite).y, fixed.y, 1e-3);
      send(0x202, 0, to.x, to.y);
    }
  }
}

TEST_F(Dragging, APressOnTheFixedSideIsNoChange) {
  const auto thin = makeComObject<FakeVectorObject>(QRectF(0, 0, 0, 100), kIdentity);
  ASSERT_EQ(handler->RemoveAllVectorObjects(), S_OK);
  ASSERT_EQ(handler->AddVectorObject(thin.Get(), 1), S_OK);
  drag({0.25, 0}, {-0.25, -3});  // the lower right corner pressed, dragged onto the fixed side
  // The two lower corners are half a millimetre apart, closer than the hit tolerance, so this
  // makes sure that the right one was taken and the left side is the fixed one.
  ASSERT_EQ(handler->hitState(), Zone_BottomRight);
  // Dragging onto the fixed side leaves no width, and a factor from that could be infinite or not
  // a number. Neither may reach the pending matrix or, after the release, the object.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(handler->pending().data()[i]));
  send(0x202, 0, -0.25, -3);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(std::isfinite(thin->matrix[std::size_t(i)]));
}

TEST_F(Dragging, RotationsSnapWithShiftAndOnlyKeysMarkTheSelectionModified) {
  // A point 52 mm from the centre. At 0 degrees that is 2 mm outside the right edge, past the
  // handle's 1.125 mm and inside the rotation band.
  const auto at = [](double degrees) {
    const double r = degrees * M_PI / 180;
    return PointF{float(50 + 52 * std::cos(r)), float(50 + 52 * std::sin(r))};
  };
  // Shift rounds the 33 degrees to the nearest step of 10, which is 30; 34 gives the same step, so
  // the matrix must stay equal to the last bit.
  drag(at(0), at(33), 5);
  expectMatrix(handler->pending(), rotationAbout(30, 50, 50));
  const Matrix first = handler->pending();
  send(0x200, 5, at(34).x, at(34).y);
  EXPECT_EQ(handler->pending(), first) << "the same 10-degree step";
  send(0x202, 0, at(34).x, at(34).y);
  EXPECT_EQ(sink->modified, 1);
  char modified = 9;
  handler->AreVectorObjectsModified(&modified);
  // The drag was reported to the sink but does not set this flag, which is why Enter (13) reports
  // nothing next.
  EXPECT_EQ(modified, 0);
  send(0x100, 13, 0, 0);
  EXPECT_EQ(sink->modified, 1) << "Enter reports only a modified selection";
  // Key 100 is 4 on the number pad. It turns by one degree, from 30 to 31, and its release brings
  // the report and sets the flag.
  send(0x100, 100, 0, 0);
  send(0x101, 100, 0, 0);
  handler->AreVectorObjectsModified(&modified);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(sink->modified, 2);
  double angle = 0;
  handler->GetAngle(&angle);
  EXPECT_NEAR(angle, 31, 1e-4);
}

TEST_F(Dragging, TheCentreSnapsOntoAHandle) {
  // The centre is dropped 8 and 4 pixels from the upper right handle, within the tolerance on both
  // axes, and takes the handle's exact place before the button is released.
  drag({50, 50}, {99, 99.5});
  EXPECT_EQ(handler->rotationCentre().x, 100);
  EXPECT_EQ(handler->rotationCentre().y, 100);
}

TEST_F(Dragging, AnArrowMovesOneDesignPixelAndReportsAtItsRelease) {
  // Key 37 is the left arrow. The move happens at the key press, one pixel or 1/8 mm, and the
  // report waits for the key's release, so holding the key does not flood the sink.
  send(0x100, 37, 0, 0);
  EXPECT_EQ(sink->modified, 0);
  send(0x101, 37, 0, 0);
  EXPECT_EQ(sink->modified, 1);
  expectMatrix(handler->total(), translation(-1.0 / 8, 0));
  send(0x100, 107, 0, 0);
  send(0x101, 107, 0, 0);
  send(0x100, 17, 0, 0);
  send(0x100, 39, 0, 0);
  send(0x101, 17, 0, 0);
  SCOPED_TRACE("keypad plus alone and Control arrows do nothing");
  expectMatrix(handler->total(), translation(-1.0 / 8, 0));
}

class ShowingSelection : public Selecting {
 protected:
  // The cursor settings are one instance for the whole process; destroying it keeps a colour or
  // line style set here out of the next test.
  void TearDown() override { GCursorManager::DestroyInstance(); }
  QImage grab(double zoom = 1) {
    QImage image(200, 200, QImage::Format_ARGB32);
    // A mid grey background differs from the black and white the selection is drawn in, so
    // untouched pixels can be told apart.
    image.fill(0xFF808080u);
    QPainter p(&image);
    EXPECT_EQ(handler->DrawEx(&p, 0, 0, 200, 200, 0, 0, 200, 200, zoom, zoom), S_OK);
    return image;
  }
};

// Each object previews itself under the drag in progress; the frame's handles and the centre
// mark are drawn over them in the cursor settings' colour and its contrast.
TEST_F(ShowingSelection, TheObjectsPreviewUnderTheDragWithTheFrameOverThem) {
  GCursorManager::Instance()->SetCursorColor(CursorColor_White, 0);
  GCursorManager::Instance()->SetLineStyle(LineStyle_Normal);
  const auto a = makeComObject<FakeVectorObject>(QRectF(2, 2, 6, 6), kIdentity);
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  // The press is 10 pixels from the lower left handle on both axes, just past the tolerance of 9,
  // and so it moves the square instead of resizing it.
  ASSERT_EQ(handler->SetEvent(event(0x201, 1, 3, 3, 10)), S_OK);
  ASSERT_EQ(handler->SetEvent(event(0x200, 1, 5, 4, 10)), S_OK);  // 20 by 10 pixels
  const QImage shown = grab();
  ASSERT_EQ(a->previews.size(), 1u);
  // The button is still down, yet the object was drawn with the drag's shift of (2, 1) mm: the
  // preview has to include the pending matrix.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a->previews[0].matrix[i], of(translation(2, 1)).at(i), 1e-5);
  EXPECT_EQ(a->previews[0].colour, 0x00FFFFFFu);
  EXPECT_EQ(a->previews[0].zoom, 1);
  // The lower left handle, moved to (40, 30) pixels: y counts down from 199.
  EXPECT_EQ(shown.pixel(40 - 3, 199 - 30 + 3), 0xFFFFFFFFu);
  // The centre (5, 5) has moved to (70, 60) pixels; this pixel lies 5 to the left of it on the
  // cross.
  EXPECT_EQ(shown.pixel(40 - 5 + 30, 199 - 60), qRgb(90, 90, 255)) << "the centre's cross";
  EXPECT_EQ(shown.pixel(150, 20), 0xFF808080u);
}

// An object joining while a drag shows takes the others as they are shown, as a rebuild of
// every matrix would; at rest, joining leaves the others where they are (the appended matrix).
TEST_F(ShowingSelection, AnObjectJoiningTakesTheOthersAsShown) {
  const auto a = makeComObject<FakeVectorObject>(QRectF(2, 2, 6, 6), kIdentity);
  const auto b = makeComObject<FakeVectorObject>(QRectF(12, 2, 6, 6), kIdentity);
  const auto c = makeComObject<FakeVectorObject>(QRectF(2, 12, 6, 6), kIdentity);
  ASSERT_EQ(handler->AddVectorObject(a.Get(), 1), S_OK);
  ASSERT_EQ(handler->SetEvent(event(0x201, 1, 3, 3, 10)), S_OK);
  ASSERT_EQ(handler->SetEvent(event(0x200, 1, 5, 4, 10)), S_OK);
  grab();
  // The drag is still open. The newcomer must not inherit its shift, and a must not jump back to
  // where it was before the drag.
  ASSERT_EQ(handler->AddVectorObject(b.Get(), 1), S_OK);
  grab();
  // A second newcomer repeats the step with a selection that was itself rebuilt during the drag,
  // so a shift applied twice would show in a or b.
  ASSERT_EQ(handler->AddVectorObject(c.Get(), 1), S_OK);
  grab();
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(a->previews.back().matrix[i], of(translation(2, 1)).at(i), 1e-5) << "element " << i;
    EXPECT_NEAR(b->previews.back().matrix[i], kIdentity.at(i), 1e-5) << "element " << i;
    EXPECT_NEAR(c->previews.back().matrix[i], kIdentity.at(i), 1e-5) << "element " << i;
  }
}

TEST_F(ShowingSelection, TheRubberBandIsStippledInTheStippledStyle) {
  GCursorManager::Instance()->SetCursorColor(CursorColor_Black, 0);
  GCursorManager::Instance()->SetLineStyle(LineStyle_Stippled);
  ASSERT_EQ(handler->SetEvent(event(0x200, 2, 2, 2, 10)), S_OK);
  // The band runs from (20, 20) to (150, 120) pixels. The scan below follows its lower edge and
  // stays 5 pixels clear of the corners.
  ASSERT_EQ(handler->SetEvent(event(0x200, 2, 15, 12, 10)), S_OK);
  const QImage shown = grab();
  int black = 0, white = 0, other = 0;
  for (int x = 25; x < 145; ++x) {
    const QRgb c = shown.pixel(x, 199 - 20);
    black += c == 0xFF000000u, white += c == 0xFFFFFFFFu, other += c != 0xFF000000u && c != 0xFFFFFFFFu;
  }
  EXPECT_GT(black, 0);
  EXPECT_GT(white, 0);
  // Stipples must be pure black or white: a gap showing the grey background or a blended pixel
  // would count here.
  EXPECT_EQ(other, 0);
  EXPECT_EQ(shown.pixel(80, 199 - 70), 0xFF808080u) << "the band is not filled";
}

TEST(VectorObjectHandlerClass, IsMadeByItsClassId) {
  ComPtr<IVectorObjectHandler> made;
  ASSERT_EQ(createInstance<IVectorObjectHandler>(CLSID_VectorObjectHandler, made.ReleaseAndGetAddressOf()), S_OK);
  // The class id gives one object that must answer for its other interfaces too. A successful
  // query adds a reference, which is released at once; the check for null lets the loop go on
  // after a failed one.
  for (IID iid : {iid_of<IVisualize>(), iid_of<IObserving>(), iid_of<IObserverSink>(), iid_of<IQVError>()}) {
    void* p = nullptr;
    EXPECT_EQ(made->QueryInterface(iid, &p), S_OK);
    if (p) static_cast<IUnknown*>(p)->Release();
  }
}

}  // namespace
}  // namespace vector_object_handler_test
}  // namespace veyra::input::test
