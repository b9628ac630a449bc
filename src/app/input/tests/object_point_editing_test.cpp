// Editing single points with both shape handlers: the object handler over its own points and
// the vector object handler over a fake curve object's point list. The deletion and the
// selection run as one table over both; the insertion, the control-point coupling, the drags,
// the faults and the markers grabbed offscreen against the sizes the handlers draw.
#include <QImage>
#include <QPainter>

#include "app/input/tests/object_handler_test.h"
#include "app/input/vector_object_handler_p.h"
#include "framework/interfaces/edit_plugin.h"
#include "framework/interfaces/veyra_command.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/cursor_manager.h"
#include "testsupport/text_manager_stub.h"
#include "testsupport/vector_obj_stub.h"

namespace veyra::input::test {
namespace object_point_editing_test {
namespace {

using namespace objkey;

// Published for the life of a test: the information messages the handlers show.
class InfoTexts : public ComObject<InfoTexts, veyra::test::TextManagerStub> {
 public:
  // The comma expression records the number and still returns S_OK. Keeping the whole list, not
  // just the last number, lets a test notice a message shown twice.
  HRESULT SetInfoDialog(int n) override { return infos.push_back(n), S_OK; }
  std::vector<int> infos;
};

// ObjectEditor turns the kind into a fetch mode, CurveObject into a module number and an outline;
// a new kind needs a branch in each, since the last branch takes whatever is left.
enum class Kind { Polygon, Spline, Bezier };

// A polygon, spline or B-spline object of the transformer's selection: its point list in
// object coordinates, its outline built from it (polygon lines, a spline's three path points a
// segment, B-spline segments as they are) under its matrix, and its module number.
class CurveObject : public ComObject<CurveObject, veyra::test::VectorObjStub, OutlineOnlyHelper, IPlugInModule,
                                     CObserverImpl<CurveObject>, CQVErrorImpl> {
 public:
  // In the initialiser list `points` inside std::move means the parameter, which hides the member
  // of the same name; the caller's copy is moved, not copied again.
  CurveObject(Kind kind, std::vector<PointF> points) : points(std::move(points)), kind_(kind) {}

  HRESULT GetModuleNr(int* nr) override {
    *nr = kind_ == Kind::Polygon ? 4705 : (kind_ == Kind::Spline ? 4701 : 4711);
    return S_OK;
  }
  HRESULT GetModuleDesc(QImage*, QString*, QString*, QString*, QString*, int*) override { return E_NOTIMPL; }
  HRESULT GetModuleContextMenu(QMenu**) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return S_OK; }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  // Writes six doubles, so the receiving array must have room for all of them.
  HRESULT GetTransformationMatrixArray(double* m) override {
    std::copy(matrix.begin(), matrix.end(), m);
    return S_OK;
  }
  HRESULT SetTransformationMatrix(double a, double b, double c, double d, double e, double f) override {
    matrix = {a, b, c, d, e, f};
    return S_OK;
  }
  // Both arrays come from CoTaskMemAlloc and pass to the caller, who has to release them with
  // CoTaskMemFree. The size is at least one double, so an empty point list still allocates a
  // non-empty block while the count says 0.
  HRESULT GetVectorPolygon(double** x, double** y, unsigned int* n) override {
    *x = static_cast<double*>(CoTaskMemAlloc(std::max<std::size_t>(1, points.size()) * sizeof(double)));
    *y = static_cast<double*>(CoTaskMemAlloc(std::max<std::size_t>(1, points.size()) * sizeof(double)));
    for (std::size_t i = 0; i < points.size(); ++i) (*x)[i] = points[i].x, (*y)[i] = points[i].y;
    *n = static_cast<unsigned int>(points.size());
    return S_OK;
  }
  // The refusal comes before anything is touched, so a failed write leaves the points and the
  // counter as they were. Accepted coordinates are narrowed to float, which is why tests compare
  // with a tolerance.
  HRESULT SetVectorPolygon(const double* x, const double* y, unsigned int n) override {
    if (refuseSet) return E_FAIL;
    points.clear();
    for (unsigned int i = 0; i < n; ++i) points.push_back({float(x[i]), float(y[i])});
    ++sets;
    return S_OK;
  }
  // An empty list fails before its first point is read and leaves the output path alone. Otherwise
  // the path is built in object coordinates and mapped by the matrix at the end, so the caller
  // receives the transformed outline.
  HRESULT GetGraphicsPath(QPainterPath* out) override {
    QPainterPath path;
    const auto q = [](PointF p) { return QPointF(p.x, p.y); };
    if (points.empty()) return E_FAIL;
    path.moveTo(q(points[0]));
    if (kind_ == Kind::Bezier) {
      // Takes two control points and an anchor per step and stops when fewer than three points
      // remain: seven points give segments starting at i = 1 and 4, six points give just the one
      // at i = 1.
      for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(q(points[i]), q(points[i + 1]), q(points[i + 2]));
    } else {
      for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF a = q(points[i - 1]), b = q(points[i]);
        // The control points sit at a third and two thirds of the chord, so the segment is
        // straight but still has the three path points of a cubic. From (5, 5) to (15, 15) they
        // are about (8.33, 8.33) and (11.67, 11.67).
        if (kind_ == Kind::Spline)
          path.cubicTo(a + (b - a) / 3, a + (b - a) * 2 / 3, b);
        else
          path.lineTo(b);
      }
    }
    *out = QTransform(matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]).map(path);
    return S_OK;
  }
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT RenderForPreview(QPainter*, unsigned int, int, int, int, int, int, double, double) override { return S_OK; }

  // Public so that a test can read what a handler wrote, or change the list without the handler
  // being told.
  std::vector<PointF> points;
  // The identity, in the order in which the elements go to QTransform: the four linear ones, then
  // the translation.
  std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
  // While set, each write of the point list fails, which lets a test follow a handler through a
  // failing object.
  bool refuseSet = false;
  // Counts accepted writes, so 0 proves that the handler never got as far as changing the object.
  int sets = 0;

 private:
  Kind kind_;
};

// Counts modification notices and accepts the other two kinds without recording them. The count is
// never reset, so it runs on across several loads of the same editor.
class CountingSink : public ComObject<CountingSink, IVectorObjectHandlerSink> {
 public:
  HRESULT OnObjectsModified() override { return ++modified, S_OK; }
  HRESULT OnObjectsDeleted() override { return S_OK; }
  HRESULT OnSelectionReady(double, double, double, double) override { return S_OK; }
  int modified = 0;
};

// File pixels per millimetre: a click at 10.5 mm reaches a handler as file pixel 105, together
// with the exact millimetre value.
constexpr double kRes = 10;  // pick radius 0.6 mm squared, handle tolerance 0.9 mm

// One of the two handlers with a curve loaded, driven by clicks at millimetre positions.
class Editor {
 public:
  // Needed because the tests own their editors through pointers to this base class.
  virtual ~Editor() = default;
  virtual const char* name() const = 0;
  virtual void load(Kind kind, const std::vector<PointF>& points) = 0;
  virtual void send(unsigned int message, unsigned int keys, PointF at) = 0;
  virtual HRESULT selectCurve() = 0;
  virtual HRESULT selectAll() = 0;
  virtual HRESULT deleteSelected() = 0;
  virtual std::vector<PointF> points() const = 0;
  virtual std::vector<int> selection() const = 0;
  // The point under work as an index into the point list, -1 when a press met none. The two
  // handlers keep it under different names, which the subclasses hide.
  virtual int current() const = 0;
  virtual int zone() const = 0;
  virtual int modified() const = 0;
  // The release comes at the same position as the press and without any key, so no drag takes
  // place in between. Shift travels in the key state of the press alone.
  void click(PointF at, bool shift = false) {
    send(LeftDown, shift ? ShiftAndLeft : LeftButton, at);
    send(LeftUp, 0, at);
  }
};

class ObjectEditor : public Editor {
 public:
  // The view and the resolution must be in place before events arrive. Results are not asserted
  // here because gtest's ASSERT macros return from the function, which a constructor does not
  // permit.
  ObjectEditor() {
    handler->SetView(view.Get());
    handler->SetEndRenderer(nullptr, 1000, 1000, 0, _EDropKind{}, kRes, kRes);
  }
  const char* name() const override { return "object handler"; }
  // Fetches under the identity matrix, so the handler's points can be compared directly with the
  // ones passed in. The sink is handed over with each fetch and keeps its earlier reports. A
  // failed ASSERT leaves this function but not the test that called it.
  void load(Kind kind, const std::vector<PointF>& p) override {
    const _EObjHdlMode mode =
        kind == Kind::Polygon ? ObjHdlMode_Polygon : (kind == Kind::Spline ? ObjHdlMode_Spline : ObjHdlMode_BSpline);
    ASSERT_EQ(handler->FetchObjectEx(mode, 1, p.data(), unsigned(p.size()), 1, 0, 0, 1, 0, 0, sink.Get()), S_OK);
  }
  void send(unsigned int message, unsigned int keys, PointF at) override {
    ASSERT_EQ(handler->SetEvent(event(message, keys, at.x, at.y, kRes)), S_OK);
  }
  HRESULT selectCurve() override { return handler->SelectCurve(); }
  HRESULT selectAll() override { return handler->SelectAllPoints(); }
  HRESULT deleteSelected() override { return handler->DeleteSelectedPoints(); }
  std::vector<PointF> points() const override { return handler->points(); }
  std::vector<int> selection() const override { return handler->selection(); }
  int current() const override { return handler->currentPoint(); }
  int zone() const override { return handler->hitZone(); }
  // Leaves out the "changed" reports, which are of another kind, so the number can be compared
  // with that of the vector handler's sink.
  int modified() const override { return sink->count("modified"); }

  ComPtr<CObjectHandler> handler = makeComObject<CObjectHandler>();
  ComPtr<RecordingView> view = makeComObject<RecordingView>();
  ComPtr<RecordingSink> sink = makeComObject<RecordingSink>();
};

class VectorEditor : public Editor {
 public:
  // Unlike the object handler, this one is given its sink once, ahead of any object.
  VectorEditor() {
    handler->SetView(view.Get());
    handler->SetSinkObj(sink.Get());
    handler->SetEndRenderer(nullptr, 1000, 1000, 0, _EDropKind{}, kRes, kRes);
  }
  const char* name() const override { return "vector object handler"; }
  // The previous object is removed first because point editing is offered for a single curve
  // object; two would switch it off. The new object starts with its own write counter and flags,
  // while the sink's count carries on.
  void load(Kind kind, const std::vector<PointF>& p) override {
    ASSERT_EQ(handler->RemoveAllVectorObjects(), S_OK);
    object = makeComObject<CurveObject>(kind, p);
    ASSERT_EQ(handler->AddVectorObject(object.Get(), 1), S_OK);
  }
  void send(unsigned int message, unsigned int keys, PointF at) override {
    ASSERT_EQ(handler->SetEvent(event(message, keys, at.x, at.y, kRes)), S_OK);
  }
  HRESULT selectCurve() override { return handler->SelectCurve(); }
  HRESULT selectAll() override { return handler->SelectAllPoints(); }
  HRESULT deleteSelected() override { return handler->DeleteSelectedPoints(); }
  // Reads the fake object and not the handler, so a comparison proves that the change was really
  // written back.
  std::vector<PointF> points() const override { return object->points; }
  std::vector<int> selection() const override { return handler->selectedPoints(); }
  int current() const override { return handler->hitAnchor(); }
  int zone() const override { return handler->hitState(); }
  int modified() const override { return sink->modified; }

  ComPtr<CVectorObjectHandler> handler = makeComObject<CVectorObjectHandler>();
  ComPtr<RecordingView> view = makeComObject<RecordingView>();
  ComPtr<CountingSink> sink = makeComObject<CountingSink>();
  ComPtr<CurveObject> object;
};

// A zigzag of five points, the first four of it, and a Bézier curve of three anchors.
const std::vector<PointF> kZigzag = {{5, 5}, {15, 15}, {25, 5}, {35, 15}, {45, 5}};
// Built from the list defined just above; within one source file globals are initialised in order
// of definition, so the two must not be swapped.
const std::vector<PointF> kFour(kZigzag.begin(), kZigzag.begin() + 4);
// Anchors have the indices 0, 3 and 6; the points between them are control points. Selections name
// anchors by these list indices, not by 0, 1, 2.
const std::vector<PointF> kBezier = {{5, 10}, {8, 16}, {12, 16}, {15, 10}, {18, 4}, {22, 4}, {25, 10}};

// Copies the named points in the order given. Indices are not range-checked, so they must lie
// inside the list.
std::vector<PointF> pick(const std::vector<PointF>& from, std::initializer_list<int> indices) {
  std::vector<PointF> out;
  for (int i : indices) out.push_back(from[std::size_t(i)]);
  return out;
}

class PointEditing : public ::testing::Test {
 protected:
  // Runs before the test body creates its handlers, so the recorded messages are available from
  // their first event on.
  void SetUp() override { DllSetLexivar(texts.Get()); }
  // Runs after the body's editors have been destroyed, so no handler is left using the texts or
  // the cursor manager. Dropping the manager keeps colours and line styles set by one test from
  // reaching the next.
  void TearDown() override {
    DllReleaseLexivar();
    GCursorManager::DestroyInstance();
  }
  // Builds a new pair on each call, so a loop that calls it per case starts with empty selections
  // and modification counts of 0.
  static std::vector<std::unique_ptr<Editor>> editors() {
    std::vector<std::unique_ptr<Editor>> e;
    e.push_back(std::make_unique<ObjectEditor>());
    e.push_back(std::make_unique<VectorEditor>());
    return e;
  }
  ComPtr<InfoTexts> texts = makeComObject<InfoTexts>();
};

TEST_F(PointEditing, DeletionKeepsEachKindDrawableAndTakesBezierControlPointsAlong) {
  // A Bézier anchor takes two neighbours along, so that whole segments remain: the middle anchor 3
  // removes 2, 3 and 4, the first removes 0, 1 and 2, the last 4, 5 and 6. Each leaves four
  // points, one segment. The two refused rows would leave an empty polygon and a spline of one
  // point.
  const struct {
    const char* name;
    Kind kind;
    std::vector<PointF> points;
    std::vector<int> selected;  // anchor keys, clicked with Shift
    std::vector<PointF> left;
    bool refused;
  } cases[] = {
      {"four-point polygon, all selected", Kind::Polygon, kFour, {0, 1, 2, 3}, kFour, true},
      {"five-point polygon, two selected", Kind::Polygon, kZigzag, {1, 3}, pick(kZigzag, {0, 2, 4}), false},
      {"Bezier, the middle anchor", Kind::Bezier, kBezier, {3}, pick(kBezier, {0, 1, 5, 6}), false},
      {"Bezier, the first anchor", Kind::Bezier, kBezier, {0}, pick(kBezier, {3, 4, 5, 6}), false},
      {"Bezier, the last anchor", Kind::Bezier, kBezier, {6}, pick(kBezier, {0, 1, 2, 3}), false},
      {"spline, point 2", Kind::Spline, kZigzag, {2}, pick(kZigzag, {0, 1, 3, 4}), false},
      {"two-point spline", Kind::Spline, pick(kZigzag, {0, 1}), {1}, pick(kZigzag, {0, 1}), true},
  };
  for (const auto& c : cases) {
    for (const auto& editor : editors()) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << editor->name());
      // The texts belong to the fixture and outlive the editors, so messages of the previous case
      // have to be cleared.
      texts->infos.clear();
      editor->load(c.kind, c.points);
      ASSERT_EQ(editor->selectCurve(), S_OK);
      // Shift adds each point to the selection; plain clicks would leave just the last one.
      for (int i : c.selected) editor->click(c.points[std::size_t(i)], true);
      ASSERT_EQ(editor->selection(), c.selected);
      // A refusal still answers S_OK. It shows in the message, the untouched points and the
      // missing notice, which the next lines check.
      EXPECT_EQ(editor->deleteSelected(), S_OK);
      expectPoints(editor->points(), c.left);
      EXPECT_EQ(texts->infos, c.refused ? std::vector<int>{49} : std::vector<int>{});
      EXPECT_EQ(editor->modified(), c.refused ? 0 : 1);
      // A refused deletion keeps the selection, a completed one empties it because its indices
      // would no longer fit the shortened list.
      EXPECT_EQ(editor->selection().empty(), !c.refused);
    }
  }
}

TEST_F(PointEditing, SplineFigurePointsFollowADeletion) {
  ObjectEditor e;
  e.load(Kind::Spline, kZigzag);
  // Figure points are indices into the point list, so they have to be renumbered when a point
  // before them goes.
  const unsigned int figures[] = {2, 4};
  ASSERT_EQ(e.handler->SetFigurePoints(figures, 2), S_OK);
  e.selectCurve();
  e.click(kZigzag[2]);
  ASSERT_EQ(e.deleteSelected(), S_OK);
  EXPECT_EQ(e.handler->figurePoints(), std::vector<unsigned int>{3}) << "2 removed, 4 moved down";
  unsigned int* got = nullptr;
  unsigned int n = 0;
  ASSERT_EQ(e.handler->GetFigurePoints(&got, &n), S_OK);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(got[0], 3u);
  // The array was allocated for the caller, who releases it.
  CoTaskMemFree(got);
}

TEST_F(PointEditing, ClicksAndShiftClicksSelectAndAClickOnTheOutlineAloneEmptiesTheSelection) {
  // The steps build on one another: each starts from the selection its predecessor left, so they
  // cannot be reordered. The outline click at (10, 10) is the midpoint between points 0 and 1,
  // about 7 mm from both and so out of reach of either.
  const struct {
    const char* step;
    PointF at;
    bool shift;
    std::vector<int> selection;
    int current;
  } steps[] = {
      {"click point 1", kZigzag[1], false, {1}, 1},
      {"Shift-click point 3", kZigzag[3], true, {1, 3}, 3},
      {"Shift-click point 1 again", kZigzag[1], true, {3}, 3},
      {"click the outline between points 0 and 1", {10, 10}, false, {}, -1},
      {"click point 4", kZigzag[4], false, {4}, 4},
      {"click point 2", kZigzag[2], false, {2}, 2},
  };
  for (const auto& editor : editors()) {
    SCOPED_TRACE(editor->name());
    editor->load(Kind::Polygon, kZigzag);
    ASSERT_EQ(editor->selectCurve(), S_OK);
    for (const auto& s : steps) {
      SCOPED_TRACE(s.step);
      // The checks stand between press and release, which pins the selection to the press.
      editor->send(LeftDown, s.shift ? ShiftAndLeft : LeftButton, s.at);
      EXPECT_EQ(editor->selection(), s.selection);
      EXPECT_EQ(editor->current(), s.current);
      // Compares the addresses of the texts, which is enough to recognise the third step. There
      // the Shift-click has just deselected the point under the pointer, so the press must not
      // start a drag.
      if (s.step == steps[2].step) {
        EXPECT_EQ(editor->zone(), Zone_None) << "nothing left to drag";
      }
      editor->send(LeftUp, 0, s.at);
    }
    EXPECT_EQ(editor->modified(), 0) << "selecting changes no point";
  }
}

TEST_F(PointEditing, SelectAllTakesEveryAnchorOnceAndDraggingMovesThemAll) {
  for (const auto& editor : editors()) {
    SCOPED_TRACE(editor->name());
    editor->load(Kind::Bezier, kBezier);
    ASSERT_EQ(editor->selectAll(), S_OK);
    EXPECT_EQ(editor->selection(), (std::vector<int>{0, 3, 6}));
    // A plain click on an unselected anchor would reduce the selection to it; on a selected one
    // the others must stay, or the group could not be dragged by one of its members.
    editor->click(kBezier[3]);
    EXPECT_EQ(editor->selection(), (std::vector<int>{0, 3, 6})) << "a click on a selected anchor keeps them";
    editor->send(LeftDown, LeftButton, kBezier[3]);
    editor->send(MouseMove, LeftButton, {kBezier[3].x + 2, kBezier[3].y + 1});
    editor->send(LeftUp, 0, {kBezier[3].x + 2, kBezier[3].y + 1});
    std::vector<PointF> moved = kBezier;
    for (PointF& p : moved) p = {p.x + 2, p.y + 1};  // every anchor with its control points
    expectPoints(editor->points(), moved);
    // One notice for the drag; the click before it moved nothing and must not add another.
    EXPECT_EQ(editor->modified(), 1);
  }
}

// A closed spline of four points: its outline ends on its first point again.
TEST_F(PointEditing, SelectAllOnAClosedSplineTakesEachPointOnce) {
  ObjectEditor e;
  e.load(Kind::Spline, kFour);
  // Closing has to come before the selection, because it is the closed outline that meets the
  // first point twice.
  ASSERT_EQ(e.handler->SetObjectClosed(1), S_OK);
  ASSERT_EQ(e.selectAll(), S_OK);
  EXPECT_EQ(e.selection(), (std::vector<int>{0, 1, 2, 3}));
  // Everything is already selected here, so this also shows that selecting all again neither
  // doubles an index nor toggles one off.
  e.send(KeyDown, A, {0, 0});
  EXPECT_EQ(e.selection(), (std::vector<int>{0, 1, 2, 3})) << "the A key";
}

// The control point 4 of anchor 3 = A (30, 0), at (35, 0), is dragged straight up to
// q = (30, 5); its opposite 2 is at (24, 8), 10 from A at 126.87 degrees.
TEST_F(PointEditing, ADraggedControlPointMovesItsOppositeByTheAltAndShiftRules) {
  const std::vector<PointF> curve = {{0, -20}, {10, -20}, {24, 8}, {30, 0}, {35, 0}, {50, 20}, {60, 20}};
  // The drag takes the control point from 0 to 90 degrees around the anchor. Turning the opposite
  // by the same 90 gives 216.87 degrees at its own distance of 10, which is (22, -6).
  const double turned = (126.86989764584402 + 90) * M_PI / 180;  // the dragged one turned by +90
  // The rules differ in the distance they keep: with Shift and Alt the opposite takes the dragged
  // point's old 5 and lands at (30, -5), with Alt alone it keeps its own 10 and lands at (30,
  // -10).
  const struct {
    const char* name;
    bool shift, alt;
    PointF opposite;
  } rows[] = {
      {"Shift and Alt: the mirror at the dragged point's old distance", true, true, {30, -5}},
      {"Shift: unchanged", true, false, {24, 8}},
      {"Alt: on the line through q and the anchor, own distance", false, true, {30, -10}},
      {"neither: turned by the same angle",
       false,
       false,
       {float(30 + 10 * std::cos(turned)), float(10 * std::sin(turned))}},
  };
  for (const auto& r : rows) {
    for (const auto& editor : editors()) {
      SCOPED_TRACE(testing::Message() << r.name << ", " << editor->name());
      editor->load(Kind::Bezier, curve);
      editor->selectCurve();
      // Hovering before the anchor is selected must not find the handle; the same move after the
      // click must.
      editor->send(MouseMove, 0, curve[4]);
      EXPECT_NE(editor->zone(), Zone_FirstControl) << "the handles of an unselected anchor are not offered";
      editor->click(curve[3]);
      editor->send(MouseMove, 0, curve[4]);
      ASSERT_EQ(editor->zone(), Zone_FirstControl) << "a control point of the selected anchor";
      // Alt is sent as a key event of its own before the press and released after the drag,
      // whereas Shift is part of the mouse event's key state.
      if (r.alt) editor->send(SysKeyDown, Alt, curve[4]);
      const unsigned int keys = r.shift ? ShiftAndLeft : LeftButton;
      // The press carries the left button alone and Shift arrives with the move, so the rule has
      // to be chosen from the keys held during the drag.
      editor->send(LeftDown, LeftButton, curve[4]);
      editor->send(MouseMove, keys, {30, 5});
      editor->send(LeftUp, 0, {30, 5});
      if (r.alt) editor->send(KeyUp, Alt, {30, 5});
      // Starts from the whole curve and replaces two points, so the anchor and the neighbouring
      // segments are checked to have stayed put.
      std::vector<PointF> want = curve;
      want[4] = {30, 5};
      want[2] = r.opposite;
      expectPoints(editor->points(), want, 1e-4);
    }
  }
}

TEST_F(PointEditing, AddPointModeInsertsOnTheNearestSegmentAndDragsTheNewPoint) {
  ObjectEditor e;
  // A closed square: a click near its closing edge puts the point in front of the list.
  const std::vector<PointF> square = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  e.load(Kind::Polygon, square);
  ASSERT_EQ(e.handler->SetObjectClosed(1), S_OK);
  ASSERT_EQ(e.handler->SetAddPointMode(1), S_OK);
  char on = 0;
  ASSERT_EQ(e.handler->IsAddPointMode(&on), S_OK);
  EXPECT_EQ(on, 1);
  // Half a millimetre from the edge x = 10 that joins the last point to the first. The new point
  // takes the pointer's position and is not moved onto the edge.
  e.send(LeftDown, LeftButton, {10.5, 20});
  expectPoints(e.points(), {{10.5, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}});
  EXPECT_EQ(e.handler->highlightedPoint(), 0);
  e.send(MouseMove, LeftButton, {8, 22});
  EXPECT_EQ(e.points()[0].x, 8);
  // Reads the count before the release, since the assertion concerns the one notice that the
  // release adds.
  const int before = e.modified();
  e.send(LeftUp, 0, {8, 22});
  EXPECT_EQ(e.modified(), before + 1);
  EXPECT_EQ(e.handler->highlightedPoint(), -1);
  e.send(KeyDown, Delete, {8, 22});
  EXPECT_EQ(e.points().size(), 5u) << "keys are not handled in add-point mode";

  // Bézier curves, by the chords between anchors: three points go in between two anchors, and
  // on the chord from the last anchor back to the first three are appended.
  const std::vector<PointF> bezier = {{0, 0}, {10, -5}, {20, -5}, {30, 0}, {35, 10}, {35, 20}, {30, 30}};
  std::vector<PointF> between = bezier, appended = bezier;
  // Three equal points go in at index 2, behind the old first control point: the new anchor
  // becomes index 3, its handles 2 and 4. The click at (15, 1) is 1 mm from the chord (0, 0) to
  // (30, 0).
  between.insert(between.begin() + 2, 3, PointF{15, 1});
  // The new segment occupies indices 7 to 9. Its first control point lies on the old last anchor
  // (30, 30), the second on the new anchor, which is index 9.
  appended.insert(appended.end(), {{30, 30}, {14, 16}, {14, 16}});
  const struct {
    PointF at;
    std::vector<PointF> points;
    int highlighted;
  } bezierCases[] = {{{15, 1}, between, 3}, {{14, 16}, appended, 9}};
  for (const auto& c : bezierCases) {
    e.load(Kind::Bezier, bezier);
    e.handler->SetAddPointMode(1);
    e.send(LeftDown, LeftButton, c.at);
    expectPoints(e.points(), c.points);
    EXPECT_EQ(e.handler->highlightedPoint(), c.highlighted);
    EXPECT_TRUE(e.handler->controlsShown());
    if (c.highlighted == 3) {
      // The new anchor stays; its handles follow the pointer and the mirror image of it.
      e.send(MouseMove, LeftButton, {20, 5});
      expectPoints(pick(e.points(), {2, 3, 4}), {{10, -3}, {15, 1}, {20, 5}});
    }
    e.send(LeftUp, 0, c.at);
    EXPECT_EQ(e.handler->highlightedPoint(), -1) << "cleared at the release";
    e.handler->SetAddPointMode(0);
  }
}

// A point list that is no Bézier curve of whole segments (six points): only the anchors in
// the list take part, and the insert stays inside it.
TEST_F(PointEditing, AnInsertIntoABezierListOfAnOddCountUsesOnlyItsAnchors) {
  // The anchors inside this list are 0 and 3; a further step of three would reach index 6, one
  // past the end.
  ObjectEditor e;
  e.load(Kind::Bezier, {{0, 0}, {10, 10}, {20, 10}, {30, 0}, {30, 30}, {0, 30}});
  ASSERT_EQ(e.handler->SetAddPointMode(1), S_OK);
  e.send(LeftDown, LeftButton, {15, 2});
  // Three points are added to the six, and the new anchor lands at index 3 as in a regular curve.
  ASSERT_EQ(e.points().size(), 9u);
  EXPECT_EQ(e.handler->highlightedPoint(), 3);
  expectPoints({e.points()[3]}, {{15, 2}});
}

TEST_F(PointEditing, SwitchingAddPointModeOffLeavesPointEditingOnWithNothingSelected) {
  ObjectEditor e;
  e.load(Kind::Polygon, kZigzag);
  // Selects everything first, so that the empty selection afterwards is an effect of switching the
  // mode on.
  e.selectAll();
  ASSERT_EQ(e.handler->SetAddPointMode(1), S_OK);
  EXPECT_TRUE(e.selection().empty());
  ASSERT_EQ(e.handler->SetAddPointMode(0), S_OK);
  // The outline zone shows that the handler has returned to point editing and not to transforming
  // the whole shape.
  EXPECT_EQ(e.zone(), Zone_Outline);
  EXPECT_TRUE(e.selection().empty());
}

TEST_F(PointEditing, TheSelectedCountReadsAsOneByteThatNeverWrapsToNone) {
  ObjectEditor e;
  // Counts above 255 are held at 255. Cut to a byte, 256 would read as 0, meaning nothing
  // selected, and 300 as 44. A rectangle has no selectable points and answers 0.
  const struct {
    _EObjHdlMode mode;
    std::size_t points;
    char answer;
  } cases[] = {
      {ObjHdlMode_Polygon, 5, 5},
      {ObjHdlMode_Polygon, 256, char(255)},
      {ObjHdlMode_Polygon, 300, char(255)},
      {ObjHdlMode_Rect, 4, 0},
  };
  for (const auto& c : cases) {
    std::vector<PointF> p;
    // Alternating y between 0 and 1 makes a zigzag in which no two points coincide.
    for (std::size_t i = 0; i < c.points; ++i) p.push_back({float(i), float(i % 2)});
    ASSERT_EQ(e.handler->FetchObjectEx(c.mode, 1, p.data(), unsigned(p.size()), 1, 0, 0, 1, 0, 0, e.sink.Get()), S_OK);
    ASSERT_EQ(e.handler->SelectAllPoints(), S_OK);
    // 9 is none of the expected answers, so an output left unwritten fails the comparison.
    char answer = 9;
    ASSERT_EQ(e.handler->IsPointInCurveSelected(&answer), S_OK);
    EXPECT_EQ(answer, c.answer) << c.points << " points, mode " << c.mode;
  }
}

TEST_F(PointEditing, TheDeleteKeyDeletesSelectedPointsAndOtherwiseTheShape) {
  ObjectEditor e;
  e.load(Kind::Polygon, kZigzag);
  e.selectCurve();
  e.click(kZigzag[1]);
  e.send(KeyDown, Delete, {0, 0});
  expectPoints(e.points(), pick(kZigzag, {0, 2, 3, 4}));
  EXPECT_EQ(e.sink->kinds(), std::vector<std::string>{"modified"});
  // The first Delete emptied the selection, so the same key now applies to the shape, which is
  // reported as deleted and then as aborted.
  e.send(KeyDown, Delete, {0, 0});
  EXPECT_EQ(e.sink->kinds(), (std::vector<std::string>{"modified", "deleted", "aborted"}));
}

// The transformer's Delete: with points selected they go and the key's release notifies.
TEST_F(PointEditing, TheVectorHandlersDeleteKeyDeletesSelectedPoints) {
  VectorEditor e;
  e.load(Kind::Polygon, kZigzag);
  e.selectCurve();
  e.click(kZigzag[4]);
  e.send(KeyDown, Delete, {0, 0});
  expectPoints(e.points(), kFour);
  EXPECT_TRUE(e.selection().empty());
  // The points go at the key press but the sink hears nothing until the release.
  EXPECT_EQ(e.sink->modified, 0);
  e.send(KeyUp, Delete, {0, 0});
  EXPECT_EQ(e.sink->modified, 1);
  // Handles 0 and 4 are opposite corners of the frame. Without point 4 its right edge has to move
  // from 45 to 35; a frame left from before the deletion would still reach 45.
  const QRectF frame = QRectF(QPointF(e.handler->handles()[0].x, e.handler->handles()[0].y),
                              QPointF(e.handler->handles()[4].x, e.handler->handles()[4].y));
  EXPECT_EQ(frame, QRectF(QPointF(5, 5), QPointF(35, 15))) << "the frame of the new outline";
}

TEST_F(PointEditing, TheVectorHandlerOffersPointEditingForOneCurveObjectOnly) {
  VectorEditor e;
  char answer = 9;
  ASSERT_EQ(e.handler->IsCurveSelectable(&answer), S_OK);
  EXPECT_EQ(answer, 0) << "nothing selected";
  e.load(Kind::Spline, kZigzag);
  ASSERT_EQ(e.handler->IsCurveSelectable(&answer), S_OK);
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(e.handler->IsPointInCurveSelected(&answer), S_OK);
  EXPECT_EQ(answer, 0);
  e.selectAll();
  ASSERT_EQ(e.handler->IsPointInCurveSelected(&answer), S_OK);
  EXPECT_EQ(answer, 1);
  // Adding a second spline must turn both answers to 0, even though all points of the first were
  // selected a moment ago.
  const ComPtr<CurveObject> second = makeComObject<CurveObject>(Kind::Spline, kFour);
  ASSERT_EQ(e.handler->AddVectorObject(second.Get(), 1), S_OK);
  ASSERT_EQ(e.handler->IsCurveSelectable(&answer), S_OK);
  EXPECT_EQ(answer, 0) << "two splines";
  ASSERT_EQ(e.handler->IsPointInCurveSelected(&answer), S_OK);
  EXPECT_EQ(answer, 0);
}

// Select all, then the tool (or an undo) shortens the object: the old indices do not fit.
TEST_F(PointEditing, AVectorDeletionWithAStaleSelectionOrARefusedWriteChangesNothing) {
  VectorEditor e;
  e.load(Kind::Polygon, kZigzag);
  e.selectAll();
  // Shortens the list without telling the handler, whose selection still holds index 4 while the
  // last valid one is now 3.
  e.object->points = kFour;
  EXPECT_EQ(e.deleteSelected(), E_FAIL);
  int error = 0;
  ASSERT_EQ(e.handler->GetError(&error), S_OK);
  EXPECT_EQ(error, 6);
  expectPoints(e.points(), kFour);
  // The stale index must be noticed before the write, not by the object refusing it.
  EXPECT_EQ(e.object->sets, 0);

  e.selectCurve();
  e.click(kFour[1]);
  // This time the selection fits and the object itself fails, so the handler must leave its
  // selection and its modified state as they were.
  e.object->refuseSet = true;
  EXPECT_EQ(e.deleteSelected(), E_FAIL);
  expectPoints(e.points(), kFour);
  EXPECT_EQ(e.selection(), std::vector<int>{1}) << "kept for another try";
  char modified = 9;
  e.handler->AreVectorObjectsModified(&modified);
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(e.sink->modified, 0);
}

// Markers in device pixels: y counts down from the bottom line of the view.
constexpr int kHeight = 300;
// Rounds down as the events do, then flips: file row 0 is the bottom image row 299, and (15, 15)
// mm becomes pixel (150, 149).
QPoint device(PointF p) { return {int(std::floor(p.x * kRes)), kHeight - 1 - int(std::floor(p.y * kRes))}; }

// Draws at zoom 1 on opaque mid-grey, which differs from the black line colour, so a pixel that is
// still grey was not painted. The image covers 60 by 30 mm at this resolution. The draw result
// uses EXPECT because ASSERT cannot be used in a function that returns a value.
QImage grabOf(IVisualize& v) {
  QImage image(600, kHeight, QImage::Format_ARGB32);
  image.fill(0xFF808080u);
  QPainter p(&image);
  EXPECT_EQ(v.DrawEx(&p, 0, 0, 600, kHeight, 0, 0, 600, kHeight, 1, 1), S_OK);
  return image;
}

TEST_F(PointEditing, MarkersShowSelectedAnchorsFilledOthersAsRingsAndTheControlHandles) {
  // Colour and line style come from a shared manager, so both are fixed first; a dashed line or
  // another colour would make single-pixel checks meaningless.
  GCursorManager::Instance()->SetCursorColor(CursorColor_Black, 0);
  GCursorManager::Instance()->SetLineStyle(LineStyle_Normal);
  // Pixels are compared exactly, so a blended edge pixel would match neither colour.
  constexpr QRgb kLine = 0xFF000000u, kGrey = 0xFF808080u;
  for (const auto& editor : editors()) {
    SCOPED_TRACE(editor->name());
    // The zigzag's apexes: the outline runs down from them, the markers' tops are clear of it.
    editor->load(Kind::Polygon, kZigzag);
    editor->selectCurve();
    editor->click(kZigzag[1]);
    // The common editor interface does not expose drawing, so the concrete handler is fetched by a
    // cast to whichever editor this is.
    IVisualize* v = dynamic_cast<ObjectEditor*>(editor.get())
                        ? static_cast<IVisualize*>(dynamic_cast<ObjectEditor*>(editor.get())->handler.Get())
                        : static_cast<IVisualize*>(dynamic_cast<VectorEditor*>(editor.get())->handler.Get());
    QImage shown = grabOf(*v);
    // Both points are apexes at the same height, one selected and one not, so their markers can be
    // probed at the same offsets upwards.
    const QPoint filled = device(kZigzag[1]), ring = device(kZigzag[3]);
    for (int dy : {1, 2, 3}) EXPECT_EQ(shown.pixel(filled + QPoint(0, -dy)), kLine) << "filled, " << dy << " up";
    EXPECT_EQ(shown.pixel(filled + QPoint(0, -6)), kGrey);
    // Together the three probes describe a ring: empty at 1, line at 3, and background again at 5
    // pixels from the centre.
    EXPECT_EQ(shown.pixel(ring + QPoint(0, -1)), kGrey) << "a ring is hollow";
    EXPECT_EQ(shown.pixel(ring + QPoint(0, -3)), kLine) << "a ring of 6";
    EXPECT_EQ(shown.pixel(ring + QPoint(0, -5)), kGrey);

    // A selected Bézier anchor shows the squares of the four control points around it. The
    // last anchor lies further out, so that the frame's centre is clear of the middle one.
    std::vector<PointF> curve = kBezier;
    // With the old last anchor at x = 25 the frame's centre would be at x = 15, right on the
    // middle anchor; at 35 it moves to x = 20, 50 pixels away.
    curve[6] = {35, 10};
    editor->load(Kind::Bezier, curve);
    editor->selectCurve();
    editor->click(curve[3]);
    shown = grabOf(*v);
    // Controls 2 and 4 belong to the selected anchor, 1 and 5 to its neighbours on the far ends of
    // the two adjoining segments.
    for (int i : {1, 2, 4, 5}) {
      const QPoint c = device(curve[std::size_t(i)]);
      // Painted corners at 3 pixels and bare background at 5 bound the size of the square from
      // both sides.
      EXPECT_EQ(shown.pixel(c + QPoint(-3, -3)), kLine) << "square corner of control " << i;
      EXPECT_EQ(shown.pixel(c + QPoint(3, 3)), kLine) << "square corner of control " << i;
      EXPECT_EQ(shown.pixel(c + QPoint(5, 0)), kGrey) << "outside the square of control " << i;
    }
    const QPoint anchor = device(curve[3]);
    // Probed downwards, since the curve passes through this anchor from above to below; 6 pixels
    // away the marker has ended.
    EXPECT_EQ(shown.pixel(anchor + QPoint(0, 3)), kLine) << "the selected anchor, filled";
    EXPECT_EQ(shown.pixel(anchor + QPoint(0, 6)), kGrey);
  }
}

}  // namespace
}  // namespace object_point_editing_test
}  // namespace veyra::input::test
